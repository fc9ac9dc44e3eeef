// "Tooltip.xml" as found in the support folder: any bytes.
// Checks: the file loads whatever it holds, and every named language read answers for its own
// entries: its first entry of each key gives that entry's text, and the button lookup finds
// the first entry of that view and key. An item without a name is no entry of the key "".
#include "FuzzSupport.h"
#include "OstrixActionSupportFolder.h"
#include "TooltipManager.h"

#include <QSet>

#include <algorithm>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    OstrixFuzz::setUpProcess();
    const QString path = OstrixAction::getSysPath() + QStringLiteral("/") + QLatin1String(TooltipManager::kFileName);
    OstrixFuzz::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));

    TooltipManager manager;
    QSet<QString> seenLanguages;
    for (const LanData &language : manager.infoList()) {
        // A table without a name cannot be selected; lookups then use the fallback.
        if (language.name.isNull() || seenLanguages.contains(language.name))
            continue;
        seenLanguages.insert(language.name);
        manager.setLanByname(language.name);
        QSet<QString> seenKeys;
        for (const TooltipData &entry : language.tooltips) {
            if (entry.name.isNull() || seenKeys.contains(entry.name))
                continue;
            seenKeys.insert(entry.name);
            const QString text = manager.getTooltip(entry.name);
            OstrixFuzz::check(text == entry.text, "a language's first entry of a key gives its text",
                              language.name + QStringLiteral(": ") + entry.name + QStringLiteral(" -> ") + text);
        }
        for (const TooltipData &entry : language.tooltips) {
            // An item without a name has no key (Qt would find its null name equal to "").
            if (entry.name.isNull())
                continue;
            const auto first = std::find_if(language.tooltips.begin(), language.tooltips.end(), [&](const TooltipData &e) {
                return e.viewId == entry.viewId && !e.name.isNull() && e.name == entry.name;
            });
            const QString tag = manager.getBtnIdBy(language.name, entry.name, QString(), entry.viewId);
            OstrixFuzz::check(tag == first->btnTag && tag.isNull() == first->btnTag.isNull(),
                              "the button lookup finds the first entry of that view and key",
                              language.name + QStringLiteral(": ") + entry.name + QStringLiteral(" -> ") + tag);
        }
    }
    return 0;
}
