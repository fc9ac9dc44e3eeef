// Keyed archives: round trips of a macro-like object with nested steps, and files that must
// give nothing (wrong kinds, missing or extra keys, garbage, huge or deeply nested input).
#include "TempHome.h"
#include "ZqActionArchive.h"
#include "ZqActionFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The nested element of Macro. The defaulted comparison covers every field, so a field lost on the
// way through the archive makes the round-trip tests fail.
struct Step {
    int keyCode = 0;
    int keyFlag = 0;
    int delay = 0;

    bool operator==(const Step &) const = default;

    QJsonObject encodeWithCoder() const
    {
        // These keys have to match the list in initWithCoder exactly. A key added on one side only
        // makes the type refuse its own archives.
        return {{"keyCode", keyCode}, {"keyFlag", keyFlag}, {"delay", delay}};
    }
    static std::optional<Step> initWithCoder(const QJsonObject &coder)
    {
        if (!ZqArchive::hasExactKeys(coder, {"keyCode", "keyFlag", "delay"}))
            return std::nullopt;
        const auto keyCode = ZqArchive::readInt(coder, "keyCode", 0, 0xFFFF);
        // The bounds are inclusive: the sample macro stores a delay of 65535 and loads again,
        // while the edited keyFlag of 9 lies above 4 and is refused.
        const auto keyFlag = ZqArchive::readInt(coder, "keyFlag", 0, 4);
        const auto delay = ZqArchive::readInt(coder, "delay", 0, 65535);
        // Each reader returns an optional, so all of them must be checked before the dereferences
        // below. One bad field rejects the whole step, and no default value is put in its place.
        if (!keyCode || !keyFlag || !delay)
            return std::nullopt;
        return Step{*keyCode, *keyFlag, *delay};
    }
};

struct Macro {
    QString name;
    int macroId = 0;
    bool hidden = false;
    QList<Step> steps;

    bool operator==(const Macro &) const = default;

    QJsonObject encodeWithCoder() const
    {
        return {{"name", name}, {"macroId", macroId}, {"hidden", hidden},
                {"steps", ZqArchive::encodeArray(steps)}};
    }
    static std::optional<Macro> initWithCoder(const QJsonObject &coder)
    {
        if (!ZqArchive::hasExactKeys(coder, {"name", "macroId", "hidden", "steps"}))
            return std::nullopt;
        const auto name = ZqArchive::readString(coder, "name", 64);
        const auto macroId = ZqArchive::readInt(coder, "macroId", 0, 0x7FFF);
        const auto hidden = ZqArchive::readBool(coder, "hidden");
        // A single invalid step makes the whole list fail, and with it the macro; steps are not
        // skipped one by one. The 1000 bounds the number of elements.
        const auto steps = ZqArchive::readArrayOf<Step>(coder, "steps", 1000);
        if (!name || !macroId || !hidden || !steps)
            return std::nullopt;
        // Aggregate initialisation goes by the order in which the fields are declared, so
        // reordering them in the struct means reordering them here.
        return Macro{*name, *macroId, *hidden, *steps};
    }
};

// Checked at compile time: a type with the encode and decode pair is accepted, and QString, which
// has neither, is not.
static_assert(ZqArchivable<Macro>);
static_assert(!ZqArchivable<QString>);

Macro sampleMacro()
{
    // The name has characters outside ASCII to exercise the text encoding, and the last delay sits
    // on its upper limit.
    return Macro{QStringLiteral("Combo «Ω»"), 7, true, {{30, 0, 25}, {30, 1, 0}, {1, 3, 65535}}};
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ZqArchive, SavedObjectReadsBackEqualAndReplacesTheOldFile)
{
    OstrixTest::TempHome home;
    const QString path = home.root() + QStringLiteral("/combo.mac");
    // With old content in place, the save has to replace an existing file rather than just create
    // one.
    writeRaw(path, "old content");

    const Macro macro = sampleMacro();
    ASSERT_TRUE(ZqAction::SaveObject(macro, path));
    EXPECT_EQ(ZqAction::CopyObject<Macro>(path), macro);
    // Hidden files are listed too, so a temporary file left behind by the save would show up as a
    // second entry.
    EXPECT_EQ(QDir(home.root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("combo.mac")});

    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(ZqAction::SaveObject(macro, home.root() + QStringLiteral("/no/such/folder/x.mac")));
}

TEST(ZqArchive, DeepCopyGoesThroughTheArchive)
{
    const Macro macro = sampleMacro();
    // Given an object, CopyObject returns a plain Macro; given a path, it returns an optional,
    // since a file can be invalid.
    Macro copy = ZqAction::CopyObject(macro);
    EXPECT_EQ(copy, macro);
    // Writing to the copy must not reach the original, whose first delay stays 25.
    copy.steps[0].delay = 1;
    EXPECT_EQ(macro.steps[0].delay, 25);
}

TEST(ZqArchive, HostileArchivesGiveNothing)
{
    OstrixTest::TempHome home;
    const QString path = home.root() + QStringLiteral("/hostile.mac");
    // toJson() indents by default and puts a space after each colon. The search texts below rely
    // on that spacing, and the compact format would match none of them.
    const QByteArray valid = QJsonDocument(sampleMacro().encodeWithCoder()).toJson();
    ASSERT_TRUE(QJsonDocument::fromJson(valid).isObject());

    // Only the first match is replaced. For "keyFlag": 1 that is the second step, because the
    // first one has the flag 0. The check on the position catches a search text that no longer
    // occurs, which would otherwise leave the archive unedited.
    auto edited = [&](const char *from, const char *to) {
        QByteArray bytes = valid;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(qstrlen(from)), to);
    };
    // QJsonObject keeps its keys sorted, so hidden comes first and is followed by the comma that
    // two of the edits include. The long name has 65 characters against a limit of 64. The garbage
    // bytes need an explicit length because they start with a zero byte, which would end a C
    // string at once.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"number as text", edited("\"macroId\": 7", "\"macroId\": \"7\"")},
        {"fraction", edited("\"macroId\": 7", "\"macroId\": 7.5")},
        {"out of range", edited("\"macroId\": 7", "\"macroId\": 1e300")},
        {"negative", edited("\"macroId\": 7", "\"macroId\": -1")},
        {"bool as number", edited("\"hidden\": true", "\"hidden\": 1")},
        {"missing key", edited("\"hidden\": true,", "")},
        {"extra key", edited("\"hidden\": true,", "\"hidden\": true, \"shell\": \"rm -rf\",")},
        {"null value", edited("\"hidden\": true", "\"hidden\": null")},
        {"step of wrong kind", edited("\"keyFlag\": 1", "\"keyFlag\": 9")},
        {"steps not objects", edited("\"steps\": [", "\"steps\": [1, ")},
        {"name too long", edited("\"name\": \"Combo «Ω»\"", "\"name\": \"" + QByteArray(65, 'n') + "\"")},
        {"top-level array", "[" + valid + "]"},
        {"top-level string", "\"Combo\""},
        {"truncated", valid.left(valid.size() / 2)},
        {"empty file", ""},
        {"garbage", QByteArray("\x00\xff\xfe{\"name\"", 9)},
        {"deep nesting", "{\"name\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"},
    };
    for (const auto &c : cases) {
        writeRaw(path, c.bytes);
        EXPECT_FALSE(ZqAction::CopyObject<Macro>(path).has_value()) << c.what;
    }

    // The untouched archive still loads, so the refusals above come from the edits.
    writeRaw(path, valid);
    EXPECT_TRUE(ZqAction::CopyObject<Macro>(path).has_value());
}

TEST(ZqArchive, PathsThatAreNoArchiveGiveNothing)
{
    OstrixTest::TempHome home;
    EXPECT_FALSE(ZqAction::CopyObject<Macro>(home.root()).has_value());
    EXPECT_FALSE(ZqAction::CopyObject<Macro>(home.root() + QStringLiteral("/missing.mac")).has_value());
    EXPECT_FALSE(ZqAction::CopyObject<Macro>(QString()).has_value());

    // Over the read limit: a sparse file, so the test stays cheap.
    const QString huge = home.root() + QStringLiteral("/huge.mac");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{");
    // One byte over the limit is the smallest size that must be refused. Resizing extends the file
    // and keeps the brace already written.
    ASSERT_TRUE(file.resize(ZqAction::kMaxReadFileSize + 1));
    file.close();
    EXPECT_FALSE(ZqAction::CopyObject<Macro>(huge).has_value());
}

TEST(ZqArchive, TypedReaders)
{
    const QJsonObject coder{{"int", 42},       {"neg", -3},      {"frac", 1.5},
                            {"big", 1e300},    {"text", "42"},   {"flag", false},
                            {"list", QJsonArray{1, 2, 3}},        {"obj", QJsonObject{}}};
    EXPECT_EQ(ZqArchive::readInt(coder, "int"), 42);
    EXPECT_EQ(ZqArchive::readInt(coder, "neg"), -3);
    EXPECT_FALSE(ZqArchive::readInt(coder, "neg", 0, 10).has_value());
    EXPECT_FALSE(ZqArchive::readInt(coder, "int", 0, 41).has_value());
    // Without explicit bounds the range comes from the integer type: quint8 starts at 0, so -3
    // does not fit.
    EXPECT_FALSE(ZqArchive::readInt<quint8>(coder, "neg").has_value());
    EXPECT_FALSE(ZqArchive::readInt(coder, "frac").has_value());
    // 1e300 is a whole number but far outside 64 bits, so it has to be refused before any
    // conversion.
    EXPECT_FALSE(ZqArchive::readInt<qint64>(coder, "big").has_value());
    EXPECT_FALSE(ZqArchive::readInt(coder, "text").has_value());
    EXPECT_FALSE(ZqArchive::readInt(coder, "absent").has_value());
    EXPECT_EQ(ZqArchive::readDouble(coder, "frac"), 1.5);
    // The comparison holds only if the optional has a value and that value is false. Testing the
    // optional by itself would only show that the key was read.
    EXPECT_EQ(ZqArchive::readBool(coder, "flag"), false);
    EXPECT_FALSE(ZqArchive::readBool(coder, "int").has_value());
    EXPECT_EQ(ZqArchive::readString(coder, "text"), QStringLiteral("42"));
    // "42" has two characters and the limit is 1; the text is refused, not shortened.
    EXPECT_FALSE(ZqArchive::readString(coder, "text", 1).has_value());
    EXPECT_FALSE(ZqArchive::readString(coder, "int").has_value());
    EXPECT_EQ(ZqArchive::readArray(coder, "list")->size(), 3);
    EXPECT_FALSE(ZqArchive::readArray(coder, "list", 2).has_value());
    EXPECT_TRUE(ZqArchive::readObject(coder, "obj").has_value());
    EXPECT_FALSE(ZqArchive::readObject(coder, "list").has_value());
    EXPECT_TRUE(ZqArchive::hasExactKeys(QJsonObject{{"a", 1}, {"b", 2}}, {"a", "b"}));
    // The number of keys is right here, so comparing counts would not be enough: c stands where b
    // is required.
    EXPECT_FALSE(ZqArchive::hasExactKeys(QJsonObject{{"a", 1}, {"c", 2}}, {"a", "b"}));
    EXPECT_FALSE(ZqArchive::hasExactKeys(QJsonObject{{"a", 1}}, {"a", "b"}));
}

} // namespace
