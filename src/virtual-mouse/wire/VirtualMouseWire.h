// The byte format between ostrix-virtual-mouse and the processes that use it: the device socket
// (what a virtual USB bus speaks) and the control socket (what the program's own commands speak).
// Pure encode/decode; no sockets, no model. This header is the one description of the format.
//
// Runtime folder: $XDG_RUNTIME_DIR/ostrix-virtual/ (or the program's --dir). Each running
// instance with id ID owns there
//   ID.ctl  control socket, present while the program runs;
//   ID.usb  device socket, present only while the virtual mouse is plugged in. Its appearance
//           and disappearance are the arrival and removal a file-system watch sees.
// Both are Unix stream sockets (QLocalSocket/QLocalServer with the full path as name).
//
// Framing (both sockets, both directions): u32 little-endian payload length, then the payload.
// All multi-byte numbers are little-endian. Payloads longer than maxPayloadLength are a broken
// stream: the peer closes the connection. On one connection requests are answered one at a time,
// in order; several connections may be open at once.
//
// Device socket requests (first payload byte = op):
//   1 DESCRIBE                 -> {u8 status 0, u16 vid, u16 pid, u32 serviceNumber,
//                                  u16 nameLength, nameLength bytes UTF-8 product name,
//                                  u32 nodeGeneration}
//      nodeGeneration counts the device's driver bindings: it changes when a re-enumeration
//      replaced its nodes while the device itself (socket, serviceNumber) stayed.
//   2 CONTROL {u8 bmRequestType, u8 bRequest, u16 wValue, u16 wIndex, u16 wLength,
//              then wLength data bytes when it is a SET (bmRequestType bit 7 clear)}
//                              -> {u8 status, u16 length, length data bytes}
//      status 0 is success, anything else an errno value (EPIPE: the device refused or failed
//      the transfer). A GET's data is the answer (the report's bytes, at most wLength); a SET
//      answers length 0. A failed transfer answers length 0.
//   3 SUBSCRIBE                -> {u8 status 0}, after which the connection only carries
//      input-report frames {u8 0x80, u16 length, length report bytes} from the device; the
//      client sends nothing more on it.
//   4 RESET {u8 kind: 1 bus reset, 2 re-enumerate} -> {u8 status}
//      Re-enumeration behaves as the kernel's rebinding of a real mouse's drivers: it answers
//      first, then closes every connection (report streams end, as a hidraw node's reads fail)
//      and for about 50 ms holds the requests of new connections; then it answers them with a
//      new nodeGeneration. The socket and the serviceNumber stay: it is the same USB device.
//   An unknown op or a malformed request is answered {u8 status EINVAL}.
// serviceNumber is non-zero, has bit 31 set (so it never meets a hidraw number that stays
// below it) and is new on every plug-in.
//
// Control socket: request payload = UTF-8 JSON array of strings, the command and its
// arguments, e.g. ["press","3"], ["unplug"], ["replug"], ["fail","2"], ["dump"], ["quit"].
//   reply {u8 status, UTF-8 text}: status 0 done (text: the output, e.g. the dump JSON),
//   1 refused (text: a sentence saying why), 2 bad usage (text: a sentence saying why).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace VirtualMouseWire {

inline constexpr std::uint32_t maxPayloadLength = 1u << 20;
inline constexpr std::uint8_t inputReportTag = 0x80;
inline constexpr const char *productName = "Ostrix Virtual Mouse";
inline constexpr const char *controlSocketSuffix = ".ctl";
inline constexpr const char *deviceSocketSuffix = ".usb";
inline constexpr int reenumerateDelayMs = 50;

enum class Op : std::uint8_t { Describe = 1, Control = 2, Subscribe = 3, Reset = 4 };
enum class ResetKind : std::uint8_t { BusReset = 1, Reenumerate = 2 };

// Control-socket reply status.
enum class CommandStatus : std::uint8_t { Done = 0, Refused = 1, BadUsage = 2 };

struct DeviceDescription {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint32_t serviceNumber = 0;
    QString productName;
    std::uint32_t nodeGeneration = 0;
};

struct ControlRequest {
    std::uint8_t bmRequestType = 0;
    std::uint8_t bRequest = 0;
    std::uint16_t wValue = 0;
    std::uint16_t wIndex = 0;
    std::uint16_t wLength = 0;
    QByteArray data; // SET only: exactly wLength bytes

    bool isSet() const { return (bmRequestType & 0x80) == 0; }
};

struct ControlReply {
    std::uint8_t status = 0;
    QByteArray data;
};

// One decoded device-socket request; `control` is meaningful for Op::Control, `resetKind` for
// Op::Reset.
struct Request {
    Op op = Op::Describe;
    ControlRequest control;
    ResetKind resetKind = ResetKind::BusReset;
};

struct CommandReply {
    CommandStatus status = CommandStatus::Done;
    QString text;
};

// The runtime folder used when no --dir is given: $XDG_RUNTIME_DIR/ostrix-virtual, or
// /tmp/ostrix-virtual-<uid> when XDG_RUNTIME_DIR is unset.
QString defaultRuntimeFolder();
QString controlSocketPath(const QString &folder, const QString &id);
QString deviceSocketPath(const QString &folder, const QString &id);

// Framing: prepends the u32 length.
QByteArray frame(const QByteArray &payload);

// Device socket, client side.
QByteArray encodeDescribeRequest();
QByteArray encodeControlRequest(const ControlRequest &request);
QByteArray encodeSubscribeRequest();
QByteArray encodeResetRequest(ResetKind kind);
std::optional<DeviceDescription> decodeDescribeReply(const QByteArray &payload);
std::optional<ControlReply> decodeControlReply(const QByteArray &payload);
std::optional<std::uint8_t> decodeStatusReply(const QByteArray &payload);
std::optional<QByteArray> decodeInputReport(const QByteArray &payload);

// Device socket, device side. decodeRequest refuses (nullopt) anything malformed: unknown op,
// short header, SET data that is not exactly wLength bytes, trailing bytes, unknown reset kind.
std::optional<Request> decodeRequest(const QByteArray &payload);
QByteArray encodeDescribeReply(const DeviceDescription &description);
QByteArray encodeControlReply(const ControlReply &reply);
QByteArray encodeStatusReply(std::uint8_t status);
QByteArray encodeInputReport(const QByteArray &report);

// Control socket.
QByteArray encodeCommand(const QStringList &words);
std::optional<QStringList> decodeCommand(const QByteArray &payload);
QByteArray encodeCommandReply(const CommandReply &reply);
std::optional<CommandReply> decodeCommandReply(const QByteArray &payload);

} // namespace VirtualMouseWire
