/*
 * Writes results to standard output and messages to standard error, and escapes control characters
 * in messages. err() and the log handler both go through escaped(), so a line break inside a
 * message cannot start a new line.
 */
#include "CtlOutput.h"

#include <QtGlobal>

#include <cstdio>

namespace Ctl {

void out(const QString &text)
{
    // The byte count is passed along, so a NUL inside the text does not cut the output short.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString escaped(const QString &text, bool backslashes)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' && backslashes)
            out += QStringLiteral("\\\\");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (u >= 0x80 && u <= 0x9F)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void err(const QString &text)
{
    const QByteArray bytes = ("ostrixctl: " + escaped(text, false) + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

namespace {
QtMessageHandler previousHandler = nullptr;
bool escapingInstalled = false;

void escapingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString safe = escaped(message, false);
    if (previousHandler) {
        previousHandler(type, context, safe);
        return;
    }
    const QByteArray bytes = (safe + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}
} // namespace

void installLogEscaping()
{
    // Installing twice would make previousHandler point to escapingHandler itself, which would
    // then call itself without end.
    if (escapingInstalled)
        return;
    escapingInstalled = true;
    previousHandler = qInstallMessageHandler(escapingHandler);
}

Status usageError(const QString &text, const QString &command)
{
    err(text);
    // The space belongs to the command: "status" gives 'ostrixctl status --help', an empty command
    // 'ostrixctl --help'.
    err(QStringLiteral("see 'ostrixctl %1--help'").arg(command.isEmpty() ? QString() : command + ' '));
    return kUsage;
}

std::optional<int> parseSlot(const QString &text)
{
    bool ok = false;
    const int slot = text.toInt(&ok);
    // toInt() ignores surrounding spaces, so the comparison with the trimmed text is what refuses
    // " 3". A leading zero is accepted: "03" is slot 3.
    if (!ok || slot < 0 || slot > 9 || text.trimmed() != text)
        return std::nullopt;
    return slot;
}

} // namespace Ctl
