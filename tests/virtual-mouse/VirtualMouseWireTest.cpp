// The socket format: each payload decodes to what was encoded, byte layouts match the header's
// description, and malformed input is refused rather than guessed at.
#include "VirtualMouseFrameReader.h"
#include "VirtualMouseWire.h"

#include <gtest/gtest.h>

namespace {

using namespace VirtualMouseWire;

TEST(VirtualMouseWire, ControlRequestLayoutAndRoundTrip)
{
    const ControlRequest set{0x21, 0x09, 0x0305, 1, 3, QByteArray::fromHex("050102")};
    const QByteArray bytes = encodeControlRequest(set);
    // The op byte 02 comes first, then request type and request, then three 16-bit fields, low
    // byte first: wValue 0x0305 becomes 05 03, wIndex 1 becomes 01 00, wLength 3 becomes 03 00.
    // The data follows directly.
    EXPECT_EQ(bytes, QByteArray::fromHex("02" "21" "09" "0503" "0100" "0300" "050102"));
    const auto back = decodeRequest(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->op, Op::Control);
    EXPECT_EQ(back->control.wValue, 0x0305);
    EXPECT_EQ(back->control.data, set.data);

    const ControlRequest get{0xA1, 0x01, 0x0300, 0, 8, {}};
    // The same nine header bytes as a SET. wLength stays 8, although nothing follows, as it tells
    // how much the reply may hold.
    EXPECT_EQ(encodeControlRequest(get), QByteArray::fromHex("02a101000300000800")) << "a GET carries no data";
    EXPECT_TRUE(decodeRequest(encodeControlRequest(get)));
}

TEST(VirtualMouseWire, RepliesRoundTrip)
{
    const DeviceDescription d{0x1209, 0x0001, 0x80001234u, QString::fromUtf8("Ostrix Virtual Mouse"), 7};
    const QByteArray describe = encodeDescribeReply(d);
    // Status 00, then vendor, product and the 32-bit service number with the low byte first, then
    // the length of the name: 14 hex is 20, the bytes in "Ostrix Virtual Mouse".
    EXPECT_EQ(describe.left(11), QByteArray::fromHex("00" "0912" "0100" "34120080" "1400"));
    const auto back = decodeDescribeReply(describe);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serviceNumber, d.serviceNumber);
    EXPECT_EQ(back->productName, d.productName);
    EXPECT_EQ(back->nodeGeneration, 7u);
    EXPECT_FALSE(decodeDescribeReply(describe.chopped(4))) << "the generation is part of the reply";

    const auto control = decodeControlReply(encodeControlReply({0, QByteArray::fromHex("a0b0")}));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->data, QByteArray::fromHex("a0b0"));
    // Status 32 is 20 hex, and the two zero bytes are the data length, which is written even when
    // there is no data. On Linux 32 is EPIPE, the status the program gives a refused transfer.
    EXPECT_EQ(encodeControlReply({32, {}}), QByteArray::fromHex("200000"));

    // The leading 80 marks an input report, and 02 00 is its length. The mark lets a reader tell
    // it from other frames.
    EXPECT_EQ(encodeInputReport(QByteArray::fromHex("03a3")), QByteArray::fromHex("800200" "03a3"));
    EXPECT_EQ(*decodeInputReport(encodeInputReport(QByteArray::fromHex("03a3"))), QByteArray::fromHex("03a3"));
    EXPECT_EQ(encodeResetRequest(ResetKind::Reenumerate), QByteArray::fromHex("0402"));

    // Numbers travel as text: the argument is the string "3", and a JSON number in its place is
    // refused below.
    const auto command = decodeCommand(encodeCommand({"press", "3"}));
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, QStringList({"press", "3"}));
    const auto reply = decodeCommandReply(encodeCommandReply({CommandStatus::Refused, "unplugged"}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, CommandStatus::Refused);
    EXPECT_EQ(reply->text, "unplugged");
}

TEST(VirtualMouseWire, MalformedPayloadsAreRefused)
{
    // Payloads must fit exactly, with neither missing nor extra bytes. The short SET announces 3
    // bytes in wLength and brings 2; the short header stops after 5 of its 9 bytes.
    const std::vector<QByteArray> bad{
        {},
        QByteArray::fromHex("09"),                         // unknown op
        QByteArray::fromHex("0221090003"),                 // short header
        QByteArray::fromHex("022109000301000300" "0501"),  // SET data shorter than wLength
        QByteArray::fromHex("02a101000300000800" "00"),  // GET with trailing bytes
        QByteArray::fromHex("0403"),                       // unknown reset kind
        QByteArray::fromHex("0100"),                       // DESCRIBE with trailing byte
    };
    for (const QByteArray &b : bad)
        EXPECT_FALSE(decodeRequest(b)) << b.toHex().toStdString();
    // Announces three data bytes but carries one.
    EXPECT_FALSE(decodeControlReply(QByteArray::fromHex("000300a0")));
    // Length and data agree here; only the first byte is wrong, 81 where a report has 80.
    EXPECT_FALSE(decodeInputReport(QByteArray::fromHex("810100ff")));
    // A command has to be a JSON array, not empty and made of strings only; the three lines break
    // one of these rules each.
    EXPECT_FALSE(decodeCommand("{\"press\":3}"));
    EXPECT_FALSE(decodeCommand("[]"));
    EXPECT_FALSE(decodeCommand("[\"press\", 3]"));
    EXPECT_FALSE(decodeCommandReply(QByteArray::fromHex("07")));
}

TEST(VirtualMouseFrameReader, SplitsAndJoinsFramesAcrossReads)
{
    // The empty frame in the middle checks that a payload of length zero is handed out as well.
    const QByteArray stream = frame("abc") + frame({}) + frame("defgh");
    VirtualMouseFrameReader reader;
    // Feeds single bytes, the worst way a socket can split the data. Five bytes end inside the
    // first frame, so nothing may come out yet.
    for (char byte : stream.left(5))
        reader.append(QByteArray(1, byte));
    EXPECT_FALSE(reader.takePayload());
    // One read that completes the first frame and brings two more; the reader has to keep the rest
    // for the later calls.
    reader.append(stream.mid(5));
    EXPECT_EQ(*reader.takePayload(), "abc");
    // An empty payload is a value and differs from nullopt, which means that no whole frame is
    // there.
    EXPECT_EQ(*reader.takePayload(), QByteArray());
    EXPECT_EQ(*reader.takePayload(), "defgh");
    EXPECT_FALSE(reader.takePayload());
    // Running out of data is normal and must not mark the reader as broken.
    EXPECT_FALSE(reader.broken());

    VirtualMouseFrameReader huge;
    // The length alone is enough to give up: the reader must report the stream as broken instead
    // of waiting for that much data.
    huge.append(QByteArray::fromHex("ffffff7f"));
    EXPECT_FALSE(huge.takePayload());
    EXPECT_TRUE(huge.broken());
}

} // namespace
