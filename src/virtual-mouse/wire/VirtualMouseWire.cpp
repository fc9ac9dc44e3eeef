// Encoders and decoders of the virtual mouse's socket payloads; the format is described in
// VirtualMouseWire.h. Decoders refuse anything malformed rather than guess.
#include "VirtualMouseWire.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <unistd.h>

namespace VirtualMouseWire {
namespace {

// Packs and unpacks socket payloads. The encoders return bare payloads, and frame adds the length
// prefix as a separate step. Binary decoders with several fields read them in a row through
// Cursor, which remembers a shortage instead of stopping, and then test once that the payload was
// neither too short nor too long. Commands on the control socket are JSON text instead.
void putU8(QByteArray &out, std::uint8_t v) { out.append(char(v)); }
void putU16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}
// Lowest byte first: 0x12345678 goes out as 78 56 34 12.
void putU32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

// Reads little-endian numbers from a payload and remembers whether it ran short.
class Cursor {
public:
    // Keeps a reference, not a copy, so the payload must outlive the cursor.
    explicit Cursor(const QByteArray &bytes) : m_bytes(bytes) {}
    std::uint8_t u8()
    {
        // A read past the end gives 0 and sets a flag that stays set, so values read after a
        // shortage mean nothing until ok() has been checked.
        if (m_pos + 1 > m_bytes.size()) {
            m_short = true;
            return 0;
        }
        return std::uint8_t(m_bytes[m_pos++]);
    }
    std::uint16_t u16()
    {
        // Two statements fix the order of the reads; within one expression the compiler could call
        // u8 for the high byte first.
        const std::uint16_t lo = u8();
        const std::uint16_t hi = u8();
        return std::uint16_t(lo | hi << 8);
    }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        // The cast comes before the shift because a byte would otherwise be promoted to a signed
        // int, and 0x80 shifted by 24 does not fit there.
        for (int shift = 0; shift < 32; shift += 8)
            v |= std::uint32_t(u8()) << shift;
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        // All or nothing: when fewer than n bytes remain, none are taken and the position stays.
        if (m_pos + n > m_bytes.size()) {
            m_short = true;
            return {};
        }
        QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }
    bool ok() const { return !m_short; }
    // Not enough without ok(): a u8 that fails at the end leaves the position there, so a short
    // payload can also be "at end".
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_short = false;
};

} // namespace

QString defaultRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("ostrix-virtual"));
    // The user id in the name keeps the folders of different users apart in the shared /tmp. An
    // empty XDG_RUNTIME_DIR leads here as well as an unset one.
    return QStringLiteral("/tmp/ostrix-virtual-%1").arg(getuid());
}

QString controlSocketPath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(id + QLatin1String(controlSocketSuffix));
}

QString deviceSocketPath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(id + QLatin1String(deviceSocketSuffix));
}

QByteArray frame(const QByteArray &payload)
{
    QByteArray out;
    out.reserve(4 + payload.size());
    // The prefix counts the payload alone, not its own four bytes, which is why the frame reader
    // adds 4.
    putU32(out, std::uint32_t(payload.size()));
    out.append(payload);
    return out;
}

QByteArray encodeDescribeRequest() { return QByteArray(1, char(Op::Describe)); }
QByteArray encodeSubscribeRequest() { return QByteArray(1, char(Op::Subscribe)); }

QByteArray encodeControlRequest(const ControlRequest &request)
{
    QByteArray out;
    putU8(out, std::uint8_t(Op::Control));
    putU8(out, request.bmRequestType);
    putU8(out, request.bRequest);
    putU16(out, request.wValue);
    putU16(out, request.wIndex);
    putU16(out, request.wLength);
    if (request.isSet()) {
        // Makes the data exactly wLength bytes, as decodeRequest demands: with wLength 8, three
        // bytes gain five zeros and twelve are cut to eight.
        QByteArray data = request.data.left(request.wLength);
        data.append(QByteArray(request.wLength - data.size(), '\0'));
        out.append(data);
    }
    return out;
}

QByteArray encodeResetRequest(ResetKind kind)
{
    QByteArray out;
    putU8(out, std::uint8_t(Op::Reset));
    putU8(out, std::uint8_t(kind));
    return out;
}

std::optional<Request> decodeRequest(const QByteArray &payload)
{
    Cursor in(payload);
    Request request;
    const std::uint8_t op = in.u8();
    if (!in.ok())
        return std::nullopt;
    switch (op) {
    case std::uint8_t(Op::Describe):
    case std::uint8_t(Op::Subscribe):
        request.op = Op(op);
        break;
    case std::uint8_t(Op::Control): {
        request.op = Op::Control;
        ControlRequest &c = request.control;
        c.bmRequestType = in.u8();
        c.bRequest = in.u8();
        c.wValue = in.u16();
        c.wIndex = in.u16();
        c.wLength = in.u16();
        // ok() is asked first because a header cut short reads as zeros, and a bmRequestType of 0
        // would count as a SET. A GET takes no data, so bytes after its header fail the atEnd test
        // below.
        if (in.ok() && c.isSet())
            c.data = in.bytes(c.wLength);
        break;
    }
    case std::uint8_t(Op::Reset): {
        request.op = Op::Reset;
        const std::uint8_t kind = in.u8();
        // Checked before the cast so that only named kinds become a ResetKind. A missing byte
        // reads as 0, which is neither kind.
        if (kind != std::uint8_t(ResetKind::BusReset) && kind != std::uint8_t(ResetKind::Reenumerate))
            return std::nullopt;
        request.resetKind = ResetKind(kind);
        break;
    }
    default:
        return std::nullopt;
    }
    // Shared by the ops that leave the switch by break: it catches missing fields and also extra
    // bytes, such as anything after a DESCRIBE op.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return request;
}

QByteArray encodeDescribeReply(const DeviceDescription &description)
{
    // The length field is a u16, so the name is cut to 65535 bytes first; otherwise the written
    // size could wrap and disagree with the bytes that follow.
    const QByteArray name = description.productName.toUtf8().left(0xFFFF);
    QByteArray out;
    putU8(out, 0);
    putU16(out, description.vendorId);
    putU16(out, description.productId);
    putU32(out, description.serviceNumber);
    putU16(out, std::uint16_t(name.size()));
    out.append(name);
    putU32(out, description.nodeGeneration);
    return out;
}

std::optional<DeviceDescription> decodeDescribeReply(const QByteArray &payload)
{
    Cursor in(payload);
    DeviceDescription d;
    const std::uint8_t status = in.u8();
    d.vendorId = in.u16();
    d.productId = in.u16();
    d.serviceNumber = in.u32();
    const std::uint16_t nameLength = in.u16();
    const QByteArray name = in.bytes(nameLength);
    d.nodeGeneration = in.u32();
    // A reply holding only an error status runs short in the fields after it, so it also ends as
    // nullopt and the caller does not learn the errno.
    if (!in.ok() || !in.atEnd() || status != 0)
        return std::nullopt;
    d.productName = QString::fromUtf8(name);
    return d;
}

QByteArray encodeControlReply(const ControlReply &reply)
{
    const QByteArray data = reply.data.left(0xFFFF);
    QByteArray out;
    putU8(out, reply.status);
    putU16(out, std::uint16_t(data.size()));
    out.append(data);
    return out;
}

// A non-zero status is still a valid reply here, unlike in decodeDescribeReply: nullopt means
// malformed, and the caller must look at `status` to learn whether the transfer worked.
std::optional<ControlReply> decodeControlReply(const QByteArray &payload)
{
    Cursor in(payload);
    ControlReply reply;
    reply.status = in.u8();
    const std::uint16_t length = in.u16();
    reply.data = in.bytes(length);
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return reply;
}

QByteArray encodeStatusReply(std::uint8_t status) { return QByteArray(1, char(status)); }

// Any byte value passes, since it may be an errno; only a payload that is not one byte long is
// refused.
std::optional<std::uint8_t> decodeStatusReply(const QByteArray &payload)
{
    if (payload.size() != 1)
        return std::nullopt;
    return std::uint8_t(payload[0]);
}

QByteArray encodeInputReport(const QByteArray &report)
{
    const QByteArray bytes = report.left(0xFFFF);
    QByteArray out;
    putU8(out, inputReportTag);
    putU16(out, std::uint16_t(bytes.size()));
    out.append(bytes);
    return out;
}

std::optional<QByteArray> decodeInputReport(const QByteArray &payload)
{
    Cursor in(payload);
    const std::uint8_t tag = in.u8();
    const std::uint16_t length = in.u16();
    QByteArray report = in.bytes(length);
    // The tag separates reports from other payloads; the one-byte status that answers SUBSCRIBE is
    // refused here.
    if (!in.ok() || !in.atEnd() || tag != inputReportTag)
        return std::nullopt;
    return report;
}

QByteArray encodeCommand(const QStringList &words)
{
    return QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact);
}

std::optional<QStringList> decodeCommand(const QByteArray &payload)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QStringList words;
    for (const QJsonValue &v : doc.array()) {
        // One element that is not a string refuses the whole command; ["press",3] fails where
        // ["press","3"] passes.
        if (!v.isString())
            return std::nullopt;
        words.append(v.toString());
    }
    // The first word is the command, so callers can rely on at least one being there.
    if (words.isEmpty())
        return std::nullopt;
    return words;
}

// The text carries no length of its own: it runs to the end of the frame, and the decoder takes
// everything after byte 0.
QByteArray encodeCommandReply(const CommandReply &reply)
{
    QByteArray out;
    putU8(out, std::uint8_t(reply.status));
    out.append(reply.text.toUtf8());
    return out;
}

std::optional<CommandReply> decodeCommandReply(const QByteArray &payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    const auto status = std::uint8_t(payload[0]);
    // BadUsage is the highest status value, so a status added above it needs this bound raised
    // too.
    if (status > std::uint8_t(CommandStatus::BadUsage))
        return std::nullopt;
    return CommandReply{CommandStatus(status), QString::fromUtf8(payload.mid(1))};
}

} // namespace VirtualMouseWire
