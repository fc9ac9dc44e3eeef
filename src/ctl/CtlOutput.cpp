#include "CtlOutput.h"

#include <cstdio>

namespace Ctl {

void out(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void err(const QString &text)
{
    const QByteArray bytes = ("ostrixctl: " + text + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

Status usageError(const QString &text, const QString &command)
{
    err(text);
    err(QStringLiteral("see 'ostrixctl %1--help'").arg(command.isEmpty() ? QString() : command + ' '));
    return kUsage;
}

std::optional<int> parseSlot(const QString &text)
{
    bool ok = false;
    const int slot = text.toInt(&ok);
    if (!ok || slot < 0 || slot > 9 || text.trimmed() != text)
        return std::nullopt;
    return slot;
}

} // namespace Ctl
