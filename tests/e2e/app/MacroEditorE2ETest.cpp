// The macro editor end to end: the real application, agent and virtual mouse on a private
// desktop. A macro is recorded from xdotool key presses (one with Shift held) with a fixed
// pause, kept with OK, bound to a button of slot 0 with ostrixctl; the macro block the mouse then
// holds must be exactly the block of those steps.
#include "DesktopSession.h"
#include "FirmwareLayout.h"
#include "MacroBlockCodec.h"
#include "MacroViewLayout.h"
#include "MainViewLayout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using OstrixTest::DesktopSession;
using OstrixLayout::MacroControl;

// Drives the editor by screen clicks and the mouse by ostrixctl, then compares the stored macro
// block with one encoded here. The test stores the editor's origin in `editor` once the window is
// open, and `click` adds each control's place to it, so no click may come earlier. `ctl` runs
// ostrixctl in the environment of `desktop`, which also supplies the memory dump for the
// comparison.
class MacroEditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        // A skip raised in SetUp keeps the test body from running, so nothing below relies on a
        // desktop that never began.
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
    }

    void click(MacroControl id)
    {
        desktop.click(editor + OstrixLayout::macroViewControl(id).frame.topLeft().center());
        QTest::qWait(150);
    }
    // ostrixctl with this desktop's environment; its exit code and standard output.
    int ctl(const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(desktop.environment);
        process.start(DesktopSession::ctlProgram(), arguments);
        // Also false when the program could not be started, so -1 covers both that and a run
        // longer than 30 seconds.
        if (!process.waitForFinished(30000))
            return -1;
        if (output)
            *output = process.readAllStandardOutput();
        // Records a failure without leaving the function, so the exit code still reaches the
        // caller, whose ASSERT_EQ ends the test.
        if (process.exitCode() != 0)
            ADD_FAILURE() << "ostrixctl " << arguments.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
        return process.exitCode();
    }

    DesktopSession desktop;
    QPoint editor;
};

TEST_F(MacroEditorEndToEnd, RecordedKeysReachTheMouseAsTheirMacroBlock)
{
    desktop.startAgent();
    desktop.startOption();
    const QPoint window = desktop.mainWindow();
    ASSERT_GE(window.x(), 0) << "the main window did not appear";
    QTest::qWait(800);

    desktop.click(window + OstrixLayout::mainViewControl(117)->frame.topLeft().center());
    editor = desktop.windowOrigin("Macro editor", 15000);
    ASSERT_GE(editor.x(), 0) << "the macro editor did not open";
    QTest::qWait(400);
    desktop.screenshot("macro-e2e-1-opened");

    click(MacroControl::newMacroBtn);
    click(MacroControl::defDelayChk); // fixed pauses of 50 ms: the block does not depend on timing
    click(MacroControl::recordBtn);
    desktop.screenshot("macro-e2e-2-recording");
    // Shift goes down and up by separate commands so that the press and release of "a" fall
    // between them; the expected steps rely on this nesting.
    desktop.xdotool({"keydown", "Shift_L"});
    QTest::qWait(60);
    desktop.key("a");
    QTest::qWait(60);
    desktop.xdotool({"keyup", "Shift_L"});
    QTest::qWait(60);
    desktop.key("b");
    QTest::qWait(300);
    click(MacroControl::stopBtn);
    QTest::qWait(300);
    desktop.screenshot("macro-e2e-3-recorded");
    click(MacroControl::okBtn);

    const QString catalogPath = desktop.supportFolder() + "/MenuInfo.xml";
    QByteArray catalog;
    // The file is reopened on each try, and one that cannot be opened counts as empty, so the wait
    // goes on until the new macro's name appears.
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        QFile file(catalogPath);
        catalog = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return catalog.contains("NewMacro_1");
    }, 10000)) << "OK did not save the macro library";
    // Three keys, each with a press and a release: 3 * 2 = 6 items.
    EXPECT_EQ(catalog.count("<KeyItem"), 6) << catalog.toStdString();
    EXPECT_TRUE(desktop.windowGone("Macro editor"));
    desktop.screenshot("macro-e2e-4-closed");

    // Button 5 of slot 0 plays macro 1, written by ostrixctl from the library OK saved.
    const QString page = desktop.home.root() + "/page.pro";
    ASSERT_EQ(ctl({"read", "0", page}), 0);
    QByteArray shown;
    ASSERT_EQ(ctl({"show", "--json", page}, &shown), 0);
    QJsonObject profile = QJsonDocument::fromJson(shown).object();
    // Qt's JSON getters return copies, so the changed array must be put back into `data`, and
    // `data` into `profile`, before writing.
    QJsonObject data = profile["profile"].toObject();
    QJsonArray buttons = data["btnInfo"].toArray();
    ASSERT_EQ(buttons.size(), 16) << shown.toStdString();
    buttons[5] = QJsonObject{{"FuncID", 6}, {"FuncTableId", 6}, {"btnType", 2}, {"KeyBit", QJsonArray{1, 1, 0, 0}}, {"MacroID", 1}};
    data["btnInfo"] = buttons;
    profile["profile"] = data;
    const QString json = desktop.home.root() + "/page.json";
    QFile out(json);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(profile).toJson());
    // Closing flushes the buffered text; ostrixctl, a separate process, could otherwise read an
    // incomplete file.
    out.close();
    ASSERT_EQ(ctl({"pack", json, page}), 0);
    ASSERT_EQ(ctl({"write", "0", page}), 0);

    MacroBlockCodec::MacroBlockContent expected;
    expected.name = QStringLiteral("NewMacro_1");
    BTN_INFO button{};
    // The same KeyBit as in the JSON above, so that the expected repeat type and count come from
    // the same setting.
    button.KeyBit = {1, 1, 0, 0};
    MacroBlockCodec::repeatTypeOfButton(button, expected.repeatType, expected.repeatCount);
    // Each step is key code, 0 for press or 1 for release, and the pause after it: Shift (56)
    // down, a (0) down and up, Shift up, b (11) down and up. The pauses are the fixed 50, not the
    // 60 ms waited above, and the last step has 0.
    expected.steps = {{56, 0, 50}, {0, 0, 50}, {0, 1, 50}, {56, 1, 50}, {11, 0, 50}, {11, 1, 0}};
    const MacroBlockCodec::EncodedMacro encoded = MacroBlockCodec::encode(FirmwareLayout::macroBlockNumber(0, 5), expected);
    const QByteArray want(reinterpret_cast<const char *>(encoded.block.data()), static_cast<qsizetype>(encoded.block.size()));
    const QByteArray got = DesktopSession::macroBlock(desktop.dump(), 0, FirmwareLayout::buttonSlot(5));
    // The first 160 hex digits, 80 bytes, keep a mismatch readable; the next check compares the
    // whole block.
    EXPECT_EQ(got.toHex().left(160).toStdString(), want.toHex().left(160).toStdString());
    EXPECT_EQ(got, want) << "the macro block differs further on";
    EXPECT_EQ(desktop.refusedTransfers(), 0);
}

} // namespace
