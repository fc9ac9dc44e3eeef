// Formats transfer records as compact JSON lines.
#include "VirtualMouseTransferLog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace VirtualMouseTransferLog {

// Builds a JSON object from one transfer record and serialises it on a single line, with "note"
// present only when it has text.
QByteArray jsonLine(const VirtualMouseTransferRecord &r)
{
    QJsonObject o{
        {"t", r.t},
        {"dir", r.transfer.isSet() ? "set" : "get"},
        {"bmRequestType", r.transfer.bmRequestType},
        {"bRequest", r.transfer.bRequest},
        {"wValue", r.transfer.wValue},
        {"wIndex", r.transfer.wIndex},
        {"wLength", r.transfer.wLength},
        {"data", QString::fromLatin1(r.data.toHex())},
        {"accepted", r.accepted},
        {"status", r.status},
    };
    if (!r.note.isEmpty())
        o.insert("note", r.note);
    // Compact output has no line breaks, and JSON escapes those inside strings, so the '\n' added
    // here is the record's only one.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace VirtualMouseTransferLog
