// The state JSON: what a dump holds, a round trip of a changed image, and bad files refused
// with a sentence that names the problem.
#include "VirtualMouseFactoryImage.h"
#include "VirtualMouseStateJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace VirtualMouseLayout;

TEST(VirtualMouseStateJson, DumpHasTheDocumentedShape)
{
    // A changed copy of the factory image: slot 2 loses its name and gains one macro, while slot 0
    // stays as it was for comparison.
    VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    image.slotImages[2].name.reset();
    image.slotImages[2].macros[17] = QByteArray(macroBlockSize, '\x4a');
    const QJsonObject o = VirtualMouseStateJson::toJson(image);
    // The default of -1 keeps a missing key from passing as slot 0.
    EXPECT_EQ(o.value("activeSlot").toInt(-1), 0);
    EXPECT_EQ(o.value("memory").toObject().value("25").toInt(), 160);
    const QJsonArray slotArray = o.value("slots").toArray();
    ASSERT_EQ(slotArray.size(), 10);
    const QJsonObject s0 = slotArray.at(0).toObject();
    EXPECT_EQ(s0.value("profile").toString(), QString::fromLatin1(image.slotImages[0].profile->toHex()));
    // Each byte takes two hex digits, hence twice the block size.
    EXPECT_EQ(s0.value("profile").toString().size(), 2 * profileBlockSize);
    EXPECT_EQ(s0.value("name").toString().size(), 2 * nameBlockSize);
    // A slot without macros still has the key, with an empty object.
    EXPECT_TRUE(s0.value("macros").toObject().isEmpty());
    const QJsonObject s2 = slotArray.at(2).toObject();
    // An unset block is written as null, so it stays apart from a block full of zeros.
    EXPECT_TRUE(s2.value("name").isNull());
    // Macros are keyed by their decimal slot number, and each 0x4a byte becomes the text "4a".
    EXPECT_EQ(s2.value("macros").toObject().value("17").toString(), QString("4a").repeated(macroBlockSize));
}

TEST(VirtualMouseStateJson, RoundTripKeepsEverything)
{
    VirtualMouseMemoryImage image = VirtualMouseFactoryImage::image();
    image.activeSlot = 7;
    // Agrees with active slot 7, as 0xA0 + 7 is 0xA7, so the image does not contradict itself.
    image.memory[0x0019] = 0xA7;
    // The highest address with a zero value: the entry has to come back as an entry and not be
    // dropped for being zero. The next line does the same for the largest byte.
    image.memory[0xFFFF] = 0;
    image.memory[0x1234] = 255;
    image.slotImages[9].profile.reset();
    // Macro slots 0 and 18 are the two ends of the range; 19 is refused further down.
    image.slotImages[0].macros[0] = QByteArray(macroBlockSize, '\x01');
    image.slotImages[0].macros[18] = QByteArray(macroBlockSize, '\xfe');
    QString error;
    const auto back = VirtualMouseStateJson::fromBytes(VirtualMouseStateJson::toBytes(image), &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Compares the whole image, so a field lost on either the way out or the way in shows up here.
    EXPECT_EQ(*back, image);
}

// A hand-written state may leave out what it does not care about.
TEST(VirtualMouseStateJson, LeftOutKeysTakeTheirEmptyValues)
{
    // The slots may be empty objects, but there still have to be ten of them.
    QJsonArray slotArray;
    for (int s = 0; s < 10; ++s)
        slotArray.append(QJsonObject{});
    // A name is stored as a whole block, so the helper builds one instead of the bare text being
    // put into the JSON.
    const QByteArray name = VirtualMouseFactoryImage::nameBlock(4, QStringLiteral("Four"));
    slotArray.replace(4, QJsonObject{{"name", QString::fromLatin1(name.toHex())}});
    QString error;
    const auto image = VirtualMouseStateJson::fromBytes(
        QJsonDocument(QJsonObject{{"activeSlot", 4}, {"slots", slotArray}}).toJson(), &error);
    ASSERT_TRUE(image) << error.toStdString();
    EXPECT_EQ(image->activeSlot, 4);
    EXPECT_EQ(image->memory.at(0x0019), 0xA4) << "the active-slot register follows activeSlot";
    // No memory was given, so the one entry is the register at 0x0019, derived from activeSlot as
    // 0xA0 + 4.
    EXPECT_EQ(image->memory.size(), 1u);
    EXPECT_EQ(image->slotImages[4].name, std::optional<QByteArray>(name));
    EXPECT_FALSE(image->slotImages[4].profile);
    EXPECT_FALSE(image->slotImages[0].name);
    EXPECT_TRUE(image->slotImages[0].macros.empty());
}

TEST(VirtualMouseStateJson, BadFilesAreRefusedWithAReason)
{
    // Each case starts from this valid state and, apart from the first two, changes one thing, so
    // the reason for the refusal is known.
    const QJsonObject good = VirtualMouseStateJson::toJson(VirtualMouseFactoryImage::image());
    // Works on a copy of the good state, so the cases do not affect one another.
    auto with = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject o = good;
        change(o);
        return QJsonDocument(o).toJson();
    };
    // Qt's JSON types hand out copies, so the changed slot has to be put back into the array and
    // the array back into the object; without that the change would be lost.
    auto slot0 = [](QJsonObject &o, const std::function<void(QJsonObject &)> &change) {
        QJsonArray slotArray = o.value("slots").toArray();
        QJsonObject s = slotArray.at(0).toObject();
        change(s);
        slotArray.replace(0, s);
        o.insert("slots", slotArray);
    };
    // "mentions" is a piece of text the error has to contain; "what" only labels a failing case in
    // the test output.
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *mentions;
    };
    // Several cases sit just past a limit: slot 10 after 9, address 65536 after 65535, byte 256
    // after 255, macro slot 19 after 18. The hex address is refused because keys are decimal.
    const std::vector<Case> cases{
        {"not JSON", "{\"activeSlot\": 0,", "JSON"},
        {"an array", "[]", "object"},
        {"slot 10", with([](QJsonObject &o) { o.insert("activeSlot", 10); }), "activeSlot"},
        {"fractional slot", with([](QJsonObject &o) { o.insert("activeSlot", 1.5); }), "activeSlot"},
        {"memory not an object", with([](QJsonObject &o) { o.insert("memory", QJsonArray{25, 160}); }), "memory"},
        {"hex address", with([](QJsonObject &o) { o.insert("memory", QJsonObject{{"0x19", 1}}); }), "0x19"},
        {"address too big", with([](QJsonObject &o) { o.insert("memory", QJsonObject{{"65536", 1}}); }), "65536"},
        {"byte too big", with([](QJsonObject &o) { o.insert("memory", QJsonObject{{"25", 256}}); }), "25"},
        {"nine slotArray", with([](QJsonObject &o) { QJsonArray a = o.value("slots").toArray(); a.removeLast(); o.insert("slots", a); }), "ten"},
        {"short profile", with([&](QJsonObject &o) { slot0(o, [](QJsonObject &s) { s.insert("profile", "0500"); }); }), "slot 0 \"profile\""},
        {"not hex", with([&](QJsonObject &o) { slot0(o, [](QJsonObject &s) { s.insert("name", QString(140, 'z')); }); }), "hex"},
        {"name not a string", with([&](QJsonObject &o) { slot0(o, [](QJsonObject &s) { s.insert("name", 7); }); }), "slot 0 \"name\""},
        {"macros not an object", with([&](QJsonObject &o) { slot0(o, [](QJsonObject &s) { s.insert("macros", QJsonArray{}); }); }), "macros"},
        {"macro slot 19", with([&](QJsonObject &o) { slot0(o, [](QJsonObject &s) { s.insert("macros", QJsonObject{{"19", QString(4106, '0')}}); }); }), "19"},
        {"short macro", with([&](QJsonObject &o) { slot0(o, [](QJsonObject &s) { s.insert("macros", QJsonObject{{"3", "04"}}); }); }), "macro 3"},
    };
    for (const Case &c : cases) {
        // A new string for each case, so a message left from the case before cannot satisfy the
        // check.
        QString error;
        EXPECT_FALSE(VirtualMouseStateJson::fromBytes(c.bytes, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions))) << c.what << ": " << error.toStdString();
    }
}

} // namespace
