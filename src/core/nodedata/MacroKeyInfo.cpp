// Archive of a macro step.
#include "MacroKeyInfo.h"

#include "ArchiveFields.h"

// Stores a step's three numbers under fixed keys and reads them back under the same ones.
QJsonObject MacroKeyInfo::encodeWithCoder() const
{
    QJsonObject coder;
    coder.insert(QStringLiteral("keyCode"), keyCode);
    coder.insert(QStringLiteral("keyFlag"), keyFlag);
    coder.insert(QStringLiteral("delay"), delay);
    return coder;
}

std::optional<MacroKeyInfo> MacroKeyInfo::initWithCoder(const QJsonObject &coder)
{
    MacroKeyInfo step;
    // Reading stops at the first bad key and drops the local step, so the caller gets a complete
    // step or nothing.
    if (!ArchiveFields::readInt(coder, "keyCode", step.keyCode)
        || !ArchiveFields::readInt(coder, "keyFlag", step.keyFlag)
        || !ArchiveFields::readInt(coder, "delay", step.delay))
        return std::nullopt;
    return step;
}
