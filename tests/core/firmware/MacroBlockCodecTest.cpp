// The macro block: name, length, steps and delays as the protocol shows them, command steps,
// the 2000-byte step area and long delays, repeat modes, and blocks read back.
#include "BlockBytes.h"
#include "MacroBlockCodec.h"

#include <gtest/gtest.h>

using namespace FirmwareTest;
using namespace MacroBlockCodec;

namespace {

// Key codes on the application's side; the codec turns them into the mouse's own codes, for
// example 59 into 0x70 and 8 into 0x06.
constexpr int kControl = 59, kC = 8, kCommandKey = 55;

// The one pause sits on the first step, so the steps take 4 + 1 + 1 + 1 = 7 bytes.
MacroBlockContent copyMacro()
{
    MacroBlockContent m;
    m.name = QStringLiteral("Copy");
    m.steps = {{kControl, kKeyPressed, 20}, {kC, kKeyPressed, 0}, {kC, kKeyReleased, 0}, {kControl, kKeyReleased, 0}};
    return m;
}

constexpr int kA = 0, kQ = 12;

// "MacroInsertMenu" stand-in: command 3 is Command + C, 5 is Q alone, 6 is Control + right
// Command (a key the mouse has no code for), 4 has no keys.
std::vector<int> commandKeys(int command)
{
    // Command 4 and numbers not listed both give an empty list, so the codec sees no difference
    // between a command without keys and an unknown one.
    switch (command) {
    case 3: return {kCommandKey, kC};
    case 5: return {kQ};
    case 6: return {kControl, 54};
    default: return {};
    }
}

std::optional<int> commandOfKeys(const std::vector<int> &keys)
{
    // The reverse of commandKeys. The lists must be equal in order as well as content: Command
    // then C is command 3, C then Command is none.
    for (const int command : {3, 4, 5, 6})
        if (commandKeys(command) == keys)
            return command;
    return std::nullopt;
}

// decode accepts a block only with 0xB0 in byte 0, where encode puts the report ID 4. The block is
// taken by value, so the encoded one stays as it was for further checks.
MacroBlock asRead(MacroBlock block)
{
    block[0] = 0xB0;
    return block;
}

TEST(MacroBlockCodec, WritesTheCopyMacro)
{
    const EncodedMacro out = encode(189, copyMacro());
    const MacroBlock &b = out.block;
    // The block number 189 sits in byte 2, after the report ID.
    EXPECT_EQ(slice(b, 0, 3), (Bytes{4, 0, 189}));
    EXPECT_EQ(slice(b, 6, 1), Bytes{1});
    EXPECT_EQ(slice(b, 7, 2), (Bytes{0x07, 0x00}));
    // The name length counts bytes, not characters: four letters of two bytes each make 8.
    EXPECT_EQ(slice(b, 9, 9), (Bytes{0x08, 0x43, 0, 0x6F, 0, 0x70, 0, 0x79, 0}));
    // Steps start at byte 52. Control pressed is 0x70, followed by the delay marker 0x01 and 20 as
    // a 16-bit value, low byte first. A release is the same code with 0x80 added, so 0x06 becomes
    // 0x86 and 0x70 becomes 0xF0.
    EXPECT_EQ(slice(b, 52, 8), (Bytes{0x70, 0x01, 0x14, 0x00, 0x06, 0x86, 0xF0, 0}));
    // The sum has to come out as zero from byte 3 up to the end of the step area, 52 + 2000 - 1 =
    // 2051. Byte 2052 lies outside it.
    EXPECT_EQ(sumOf(b, 3, 2051), 0);
    EXPECT_EQ(b[2052], 0);
    EXPECT_EQ(out.stepBytes, 7);
    EXPECT_FALSE(out.isCut());
}

TEST(MacroBlockCodec, StepKindsAndTheirSizes)
{
    struct Case {
        const char *what;
        MacroStep step;
        Bytes bytes;
    };
    // A pause is written low byte first, so 300, which is 0x012C, becomes 2C 01. For a command it
    // follows the last release, once for the whole command.
    const Case cases[] = {
        {"left button with delay", {120, kMouseButtonPressed, 300}, {0x78, 0x01, 0x2C, 0x01}},
        {"left button released", {120, kMouseButtonReleased, 0}, {0xF8}},
        {"middle button", {122, kMouseButtonPressed, 0}, {0x7A}},
        {"right shift pressed", {60, kKeyPressed, 0}, {0x75}},
        {"key Q released", {12, kKeyReleased, 5}, {0x94, 0x01, 0x05, 0x00}},
        {"key without mouse code is left out", {54, kKeyPressed, 20}, {}},
        {"command: keys pressed then released", {3, kCommand, 20}, {0x73, 0x06, 0xF3, 0x86, 0x01, 0x14, 0x00}},
        {"command without delay", {3, kCommand, 0}, {0x73, 0x06, 0xF3, 0x86}},
        {"command without keys is left out with its pause", {4, kCommand, 20}, {}},
        {"unknown command", {99, kCommand, 30}, {}},
        {"command with a key the mouse lacks", {6, kCommand, 0}, {}},
        {"delay above 16 bits is held at the top", {120, kMouseButtonPressed, 70000}, {0x78, 0x01, 0xFF, 0xFF}},
        {"negative delay is none", {120, kMouseButtonPressed, -4}, {0x78}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MacroBlockContent m;
        m.steps = {c.step};
        const EncodedMacro out = encode(0, m, commandKeys);
        EXPECT_EQ(out.stepBytes, static_cast<int>(c.bytes.size()));
        // stepSize has to agree with what encode writes, also for steps that are left out, whose
        // size is 0.
        EXPECT_EQ(stepSize(c.step, commandKeys), out.stepBytes);
        // One byte more than expected is compared, and it must be zero, so a stray byte after the
        // step would show. The lambda appends that zero to the expected bytes.
        EXPECT_EQ(slice(out.block, 52, c.bytes.size() + 1), [&] { Bytes b = c.bytes; b.push_back(0); return b; }());
        EXPECT_EQ(slice(out.block, 7, 2), (Bytes{static_cast<std::uint8_t>(c.bytes.size()), 0}));
    }
}

// The fault once measured: a keyless command's bare delay record became the pause of the step
// before it, and the command vanished.
TEST(MacroBlockCodec, AKeylessCommandNeverTakesItsNeighboursPause)
{
    MacroBlockContent m;
    // The pause of 50 belongs to the first step. Had the command left its own delay record behind,
    // the bytes 01 1E 00 would stand between 0x32 0x00 and 0x84, and the length would be 8 instead
    // of 5.
    m.steps = {{kA, kKeyPressed, 50}, {0x12, kCommand, 30}, {kA, kKeyReleased, 0}};
    const EncodedMacro out = encode(0, m, commandKeys);
    EXPECT_EQ(slice(out.block, 7, 2), (Bytes{5, 0}));
    EXPECT_EQ(slice(out.block, 52, 6), (Bytes{0x04, 0x01, 0x32, 0x00, 0x84, 0x00}));
    ASSERT_EQ(out.issues.size(), 1u);
    // The index counts from zero while the description counts from one, so index 1 is reported as
    // step 2.
    EXPECT_EQ(out.issues[0].index, 1);
    EXPECT_EQ(out.issues[0].kind, StepIssueKind::NotCarried);
    EXPECT_EQ(describeIssue(out.issues[0], [](int) { return QStringLiteral("Pause after the selected step"); }),
              QStringLiteral("step 2 (command 18 \"Pause after the selected step\", pause 30 ms) was left out, pause and all: "
                             "the mouse plays a command only as its keys, and this one has none it can play"));
    const auto back = decode(asRead(out.block), commandOfKeys);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps, (std::vector<MacroStep>{{kA, kKeyPressed, 50}, {kA, kKeyReleased, 0}}));
}

// Every kind of step between two neighbours with pauses of their own: what is carried reads back
// as written, what is not is reported and leaves the neighbours exactly as they were.
TEST(MacroBlockCodec, EveryStepKindSurvivesTheRoundTripOrIsReported)
{
    using K = StepIssueKind;
    struct Case {
        const char *what;
        MacroStep step;
        std::vector<MacroStep> readBack; // the step's part of what reads back
        std::optional<K> issue;
    };
    // A command of one key is written as the same bytes as a press and a release of that key, so
    // it comes back as two key steps with the pause on the release. One key without a mouse code
    // drops the whole command, since its other keys alone would be a different command.
    const Case cases[] = {
        {"key pressed", {kA, kKeyPressed, 40}, {{kA, kKeyPressed, 40}}, {}},
        {"key released", {kQ, kKeyReleased, 0}, {{kQ, kKeyReleased, 0}}, {}},
        {"modifier pressed", {kControl, kKeyPressed, 7}, {{kControl, kKeyPressed, 7}}, {}},
        {"right control released", {62, kKeyReleased, 1}, {{62, kKeyReleased, 1}}, {}},
        {"caps lock", {57, kKeyPressed, 0}, {{57, kKeyPressed, 0}}, {}},
        {"left button", {120, kMouseButtonPressed, 300}, {{120, kMouseButtonPressed, 300}}, {}},
        {"right button released", {121, kMouseButtonReleased, 0}, {{121, kMouseButtonReleased, 0}}, {}},
        {"last mouse code", {0x7E, kMouseButtonPressed, 2}, {{0x7E, kMouseButtonPressed, 2}}, {}},
        {"command of two keys", {3, kCommand, 25}, {{3, kCommand, 25}}, {}},
        {"command of two keys without pause", {3, kCommand, 0}, {{3, kCommand, 0}}, {}},
        {"command of one key", {5, kCommand, 9}, {{kQ, kKeyPressed, 0}, {kQ, kKeyReleased, 9}}, K::ReadsBackAsKey},
        {"command without keys", {4, kCommand, 30}, {}, K::NotCarried},
        {"unknown command number", {0x55, kCommand, 30}, {}, K::NotCarried},
        {"command with a key the mouse lacks", {6, kCommand, 30}, {}, K::NotCarried},
        {"key without mouse code", {54, kKeyPressed, 30}, {}, K::NotCarried},
        {"key code out of every table", {-3, kKeyReleased, 30}, {}, K::NotCarried},
        {"mouse code that is the delay marker", {1, kMouseButtonPressed, 30}, {}, K::NotCarried},
        {"mouse code outside the buttons", {0x7F, kMouseButtonReleased, 30}, {}, K::NotCarried},
        {"unknown kind", {kA, 9, 30}, {}, K::NotCarried},
        {"pause beyond 16 bits", {120, kMouseButtonPressed, 70000}, {{120, kMouseButtonPressed, 65535}}, K::PauseShortened},
        {"negative pause is none", {120, kMouseButtonPressed, -4}, {{120, kMouseButtonPressed, 0}}, {}},
    };
    // Both neighbours have pauses, so each takes 4 bytes. A delay record or a byte that slipped
    // from the middle step would change one of them or the total length.
    const MacroStep before{kA, kKeyPressed, 50}, after{kA, kKeyReleased, 70};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MacroBlockContent m;
        m.steps = {before, c.step, after};
        const EncodedMacro out = encode(0, m, commandKeys);
        // The expectation is the step's own part between its untouched neighbours; for a step that
        // is not carried that part is empty.
        std::vector<MacroStep> expected{before};
        expected.insert(expected.end(), c.readBack.begin(), c.readBack.end());
        expected.push_back(after);
        const auto back = decode(asRead(out.block), commandOfKeys);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->steps, expected);
        ASSERT_EQ(out.issues.size(), c.issue ? 1u : 0u);
        if (c.issue) {
            EXPECT_EQ(out.issues[0].kind, *c.issue);
            EXPECT_EQ(out.issues[0].index, 1);
            EXPECT_TRUE(describeIssue(out.issues[0]).startsWith("step 2 (")) << describeIssue(out.issues[0]).toStdString();
        }
        EXPECT_EQ(out.stepBytes, out.block[7] | out.block[8] << 8);
        // The neighbours add 4 bytes each, so the size worked out for the step alone must explain
        // the rest of the length.
        EXPECT_EQ(stepSize(c.step, commandKeys) + 4 + 4, out.stepBytes);
    }
}

// Over every key code a recording can hold: a key is carried exactly when it reads back as itself.
TEST(MacroBlockCodec, EveryKeyEitherReadsBackAsItselfOrIsLeftOut)
{
    int carried = 0;
    for (int key = 0; key < 128; ++key) {
        SCOPED_TRACE(key);
        MacroBlockContent m;
        // Press and release are both tried because they are encoded separately; a key without a
        // mouse code therefore reports two issues, one per step.
        m.steps = {{key, kKeyPressed, 0}, {key, kKeyReleased, 0}};
        const EncodedMacro out = encode(0, m);
        const auto back = decode(asRead(out.block));
        ASSERT_TRUE(back);
        if (out.issues.empty()) {
            ++carried;
            EXPECT_EQ(back->steps, m.steps);
        } else {
            EXPECT_EQ(out.issues.size(), 2u);
            EXPECT_TRUE(back->steps.empty());
        }
    }
    EXPECT_EQ(carried, 103) << "the 105 pairs of the key table name 103 distinct keys, 54 (right Command) is not among them";
}

// Without the catalog (the agent), or for key steps that merely look alike, nothing is guessed.
TEST(MacroBlockCodec, CommandsAreOnlyRecognisedExactly)
{
    MacroBlockContent m;
    m.steps = {{3, kCommand, 0}};
    const MacroBlock written = asRead(encode(0, m, commandKeys).block);
    // Without a lookup the command stays a row of key steps. The releases come in the same order
    // as the presses, not reversed, and this order is part of what identifies a command.
    EXPECT_EQ(decode(written)->steps, (std::vector<MacroStep>{{kCommandKey, kKeyPressed, 0}, {kC, kKeyPressed, 0},
                                                              {kCommandKey, kKeyReleased, 0}, {kC, kKeyReleased, 0}}));

    // Each of these differs from a written command in one point: releases in reverse order, a
    // pause between the presses, a pause between the releases, or a single key. All must stay key
    // steps, or a recorded macro would change by being read.
    const std::vector<MacroStep> lookalikes[] = {
        {{kCommandKey, kKeyPressed, 0}, {kC, kKeyPressed, 0}, {kC, kKeyReleased, 0}, {kCommandKey, kKeyReleased, 0}},
        {{kCommandKey, kKeyPressed, 5}, {kC, kKeyPressed, 0}, {kCommandKey, kKeyReleased, 0}, {kC, kKeyReleased, 0}},
        {{kCommandKey, kKeyPressed, 0}, {kC, kKeyPressed, 0}, {kCommandKey, kKeyReleased, 5}, {kC, kKeyReleased, 0}},
        {{kQ, kKeyPressed, 0}, {kQ, kKeyReleased, 0}},
    };
    for (const std::vector<MacroStep> &steps : lookalikes) {
        m.steps = steps;
        EXPECT_EQ(decode(asRead(encode(0, m, commandKeys).block), commandOfKeys)->steps, steps);
    }
    // The Control press stands directly before the command's presses, so three presses come in a
    // row. The command has to be found at the end of that row, with two releases matching the last
    // two presses.
    m.steps = {{kControl, kKeyPressed, 0}, {3, kCommand, 8}, {kControl, kKeyReleased, 0}};
    EXPECT_EQ(decode(asRead(encode(0, m, commandKeys).block), commandOfKeys)->steps, m.steps);

    // At the end of a run of more presses than a command holds.
    m.steps = std::vector<MacroStep>(5, MacroStep{kA, kKeyPressed, 0});
    // Here the command's two presses end a row of seven, so the search must not give up on the row
    // for being longer than any command.
    m.steps.push_back({3, kCommand, 0});
    EXPECT_EQ(decode(asRead(encode(0, m, commandKeys).block), commandOfKeys)->steps, m.steps);
    // Right after presses whose pause ends their run, and twice in a row.
    m.steps = {{kA, kKeyPressed, 10}, {kQ, kKeyPressed, 0}, {kA, kKeyPressed, 7}, {3, kCommand, 0}, {3, kCommand, 4},
               {kQ, kKeyReleased, 0}, {kA, kKeyReleased, 0}};
    EXPECT_EQ(decode(asRead(encode(0, m, commandKeys).block), commandOfKeys)->steps, m.steps);
}

TEST(MacroBlockCodec, StepAreaIsCutAfterTheLastWholeStep)
{
    struct Case {
        const char *what;
        std::vector<MacroStep> steps;
        int length, written;
    };
    const MacroStep four{0, kKeyPressed, 10};
    const MacroStep one{0, kKeyPressed, 0};
    const MacroStep command{3, kCommand, 10}; // 7 bytes
    // Takes the head by value and returns it with n copies of the step appended, so calls can be
    // nested to build a list from several parts.
    const auto repeat = [](std::vector<MacroStep> head, MacroStep step, int n) {
        head.insert(head.end(), static_cast<std::size_t>(n), step);
        return head;
    };
    // Steps are written up to the first that does not fit whole. One byte and 499 steps of 4 make
    // 1997; another step would end at 2001, although its key byte alone would fit. Two bytes and
    // 498 steps make 1994, and the 7 bytes of the command reach 2001 too. Nothing after the cut is
    // written, so the mouse gets an unbroken beginning of the macro.
    const Case cases[] = {
        {"exactly full", repeat({}, four, 500), 2000, 500},
        {"one step over", repeat({}, four, 501), 2000, 500},
        {"a delay record would dangle", repeat(repeat({one}, four, 499), four, 1), 1997, 500},
        {"a command would be split", repeat(repeat({one, one}, four, 498), command, 1), 1994, 500},
        {"later small steps are not squeezed in", repeat(repeat(repeat({one}, four, 499), four, 1), one, 2), 1997, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MacroBlockContent m;
        m.steps = c.steps;
        const EncodedMacro out = encode(0, m, commandKeys);
        EXPECT_EQ(out.stepBytes, c.length);
        EXPECT_EQ(out.stepsWritten, c.written);
        EXPECT_EQ(out.isCut(), c.written < static_cast<int>(c.steps.size()));
        EXPECT_EQ(out.block[7] | out.block[8] << 8, c.length);
        // The rest of the step area must be zero, so no part of the step that was cut remains
        // behind the stated length.
        EXPECT_EQ(slice(out.block, 52 + static_cast<std::size_t>(c.length), 2000 - static_cast<std::size_t>(c.length)),
                  Bytes(2000 - static_cast<std::size_t>(c.length), 0));
        // No lookup is needed: in the one case with a command, the command is the step that was
        // cut, so the steps read back can be counted directly.
        const auto back = decode(asRead(out.block));
        ASSERT_TRUE(back);
        EXPECT_EQ(static_cast<int>(back->steps.size()), c.written);
        EXPECT_EQ(sumOf(out.block, 3, 2051), 0);
    }
}

TEST(MacroBlockCodec, NamesInTheBlock)
{
    struct Case {
        const char *what;
        QString name;
        std::uint8_t length;
        QString readBack;
    };
    // The name has room for 21 characters of two bytes, bytes 10 to 51. Longer names are
    // shortened, but a name with a character outside ASCII is dropped as a whole. Qt treats a null
    // and an empty QString as equal, so the last cases share one expectation.
    const Case cases[] = {
        {"thirty characters keep 21", QStringLiteral("abcdefghijklmnopqrstuvwxyz1234"), 42, QStringLiteral("abcdefghijklmnopqrstu")},
        {"generated names are not written", QStringLiteral("brf_fw_macro_tag_2_5"), 0, QStringLiteral("")},
        {"not ASCII", QStringLiteral("Kopie\u00DF"), 0, QStringLiteral("")},
        {"empty", QStringLiteral(""), 0, QStringLiteral("")},
        {"absent", QString(), 0, QStringLiteral("")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MacroBlockContent m;
        m.name = c.name;
        const MacroBlock block = encode(0, m).block;
        EXPECT_EQ(block[9], c.length);
        for (std::size_t at = 10; at < 52; at += 2)
            EXPECT_EQ(block[at + 1], 0);
        const auto back = decode(asRead(block));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, c.readBack);
    }
}

TEST(MacroBlockCodec, ReadingNamesAndSteps)
{
    MacroBlock block{};
    block[0] = 0xB0;
    EXPECT_TRUE(decode(block)->steps.empty());

    // The 22nd letter lands on byte 52, the first of the step area. Limiting the length to 42
    // keeps it out of the name.
    block[9] = 50; // taken as 42
    for (std::size_t i = 0; i < 22; ++i)
        block[10 + 2 * i] = static_cast<std::uint8_t>('a' + i);
    EXPECT_EQ(decode(block)->name.size(), 21);
    // Byte 14 is the third character; a zero there ends the name early, whatever the length says.
    block[14] = 0;
    EXPECT_EQ(decode(block)->name, QStringLiteral("ab"));
    // A character outside ASCII makes the whole name null, not merely shorter.
    block[12] = 0xE9;
    EXPECT_TRUE(decode(block)->name.isNull());

    // A leading delay has no step to belong to; 0x80 is a key press of code 0x80.
    const Bytes steps = {0x01, 0x05, 0x00, 0x80, 0xFA, 0x01, 0x10, 0x27, 0x7E, 0x04};
    // Read in order: 01 05 00 is dropped, 0x80 gives a press of key 0, 0xFA is the release of
    // button code 0x7A with the pause 0x2710 = 10000, then 0x7E and 0x04 follow without pauses.
    std::copy(steps.begin(), steps.end(), block.begin() + 52);
    block[7] = static_cast<std::uint8_t>(steps.size());
    const std::vector<MacroStep> expected = {{0, kKeyPressed, 0}, {122, kMouseButtonReleased, 10000},
                                             {0x7E, kMouseButtonPressed, 0}, {0, kKeyPressed, 0}};
    EXPECT_EQ(decode(block)->steps, expected);
}

TEST(MacroBlockCodec, ParsingStopsAtTheLengthAndTheBlockEnd)
{
    MacroBlock block{};
    block.fill(0x04); // key A pressed, over and over
    block[0] = 0xB0;
    block[7] = block[8] = 0xFF; // 65535, taken as 2000
    block[52 + 1999] = 0x01; // its value bytes would lie past the block
    // The 1999 bytes before the marker are one press each. The marker in the last byte has no
    // value bytes and adds neither a step nor a pause.
    const auto back = decode(block);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps.size(), 1999u);

    // A marker whose value bytes lie past the step length ends the parse: those bytes belong to
    // no step the mouse plays (the last one is the trailer byte 2052).
    block[52 + 1998] = 0x01;
    // Read past the length, the two bytes would give a pause of 0x2710 = 10000 on the last press,
    // which is why its delay is checked to be 0.
    block[52 + 1999] = 0x10;
    block[2052] = 0x27;
    const auto two = decode(block);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->steps.size(), 1998u);
    EXPECT_EQ(two->steps.back().delay, 0);

    // The same inside a shorter length: the marker at 8 of 10 is not read.
    block[7] = 10;
    block[8] = 0;
    block[52 + 8] = 0x01;
    block[52 + 9] = 0x05;
    block[52 + 10] = 0x00;
    // Bytes 0 to 7 give eight presses. The value bytes of the marker at 8 would be 9 and 10, and
    // 10 is already outside the length, so the last press does not get a pause of 5.
    const auto shortOne = decode(block);
    ASSERT_TRUE(shortOne);
    EXPECT_EQ(shortOne->steps, std::vector<MacroStep>(8, MacroStep{0, kKeyPressed, 0}));
}

TEST(MacroBlockCodec, AFullStepAreaReadBackIsWrittenWhole)
{
    // 1998 presses, then a marker at 1998 whose value bytes would lie past the length of 2000:
    // read back and written again, no step is cut.
    MacroBlock block{};
    block[0] = 0xB0;
    block[7] = 0xD0; // 2000
    block[8] = 0x07;
    std::fill_n(block.begin() + 52, 1998, std::uint8_t{0x04});
    block[52 + 1998] = 0x01;
    block[52 + 1999] = 0x10;
    const auto first = decode(block);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->steps.size(), 1998u);

    // 1998 presses without pauses need 1998 bytes. Had the incomplete marker been taken as a pause
    // of the last press, that step would grow by 3 bytes to 2001 and be cut on writing.
    const EncodedMacro again = encode(7, *first);
    EXPECT_FALSE(again.isCut());
    EXPECT_TRUE(again.issues.empty());
    EXPECT_EQ(again.stepsWritten, 1998);
    const auto second = decode(asRead(again.block));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->steps, first->steps);
}

TEST(MacroBlockCodec, BlocksWithoutTheHeldMarkAreIgnored)
{
    MacroBlock block = encode(5, copyMacro()).block; // byte 0 is the report ID 4
    // A block that was just encoded and one full of zeros are both refused; changing byte 0 alone
    // makes the first one readable, so the mark is what decides.
    EXPECT_FALSE(decode(block));
    EXPECT_FALSE(decode(MacroBlock{}));
    block[0] = 0xB0;
    const auto back = decode(block);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("Copy"));
    EXPECT_EQ(back->steps, copyMacro().steps);
}

TEST(MacroBlockCodec, RepeatModes)
{
    struct Case {
        std::uint32_t mode, count;
        std::uint8_t type, countByte;
        int modeBack;
        std::uint32_t countBack;
    };
    // Mode 2 stores its count less one, so 3 becomes 2 and reads back as 3, while 0 stays 0 and
    // reads back as 1. Of a larger count one byte remains: 0x105 becomes 4 and reads back as 5.
    // Type 4 serves modes 2 and 4, and the count byte tells them apart: 0xFF means mode 4, so a
    // count of 0xFF in mode 2 comes back as mode 4.
    const Case cases[] = {
        {1, 0, 5, 0xFF, 1, 0xFF},  {2, 3, 4, 2, 2, 3},        {2, 0, 4, 0, 2, 1},     {2, 0xFF, 4, 0xFF, 4, 0xFF},
        {2, 0x105, 4, 4, 2, 5},    {3, 9, 7, 0xFF, 3, 0xFF},  {4, 9, 4, 0xFF, 4, 0xFF}, {0, 9, 0, 0xFF, 0, 0xFF},
        {9, 9, 0, 0xFF, 0, 0xFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode * 1000 + c.count);
        BTN_INFO b;
        b.KeyBit = {c.mode, c.count, 0, 0};
        // Both start at 1, a value no case expects in either, so an output that was not set would
        // be noticed.
        std::uint8_t type = 1, count = 1;
        repeatTypeOfButton(b, type, count);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(count, c.countByte);
        EXPECT_EQ(repeatModeOfType(type, count), c.modeBack);
        EXPECT_EQ(repeatCountOfByte(count), c.countBack);
    }
    EXPECT_EQ(repeatModeOfType(6, 3), 6);        // unknown types are taken as the mode
    // 0xFE plus one gives 0xFF, the same count that the byte 0xFF itself stands for.
    EXPECT_EQ(repeatCountOfByte(0xFE), 0xFFu);
}

} // namespace
