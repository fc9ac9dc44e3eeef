/*
 * Turns a key into display text through the tooltip manager, falling back to the key itself.
 */
#include "AssignText.h"

#include "OstrixGlobals.h"
#include "TooltipManager.h"

namespace AssignText {

QString localized(const char *key)
{
    TooltipManager *tooltips = sysTooltip ? sysTooltip : TooltipManager::shareTooltipManager();
    const QString english = QString::fromUtf8(key);
    const QString text = tooltips->getTooltip(english);
    // An empty text counts as missing, except for "NoTooltip", whose empty text is returned; a
    // null one yields the key.
    if (text.isNull() || (text.isEmpty() && english != QLatin1String("NoTooltip")))
        return english;
    return text;
}

} // namespace AssignText
