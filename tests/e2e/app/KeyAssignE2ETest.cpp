// The button assignment dialog end to end: the real ostrix-option, ostrix-daemon and a strict
// ostrix-virtual-mouse on a private desktop, clicked and typed with xdotool. Four buttons get a
// keyboard key, a macro played a number of times, a DPI function and a program to launch, each
// tried with the dialog's Apply and kept with OK; the main window's Apply then writes the page.
// The mouse's profile block must hold exactly those entries and nothing else changed, the macro
// block the macro with its count, and no transfer may have been refused.
#include "ButtonEntryCodec.h"
#include "ButtonMapLayout.h"
#include "DesktopSession.h"
#include "FirmwareLayout.h"
#include "KeyAssignLayout.h"
#include "MacroBlockCodec.h"
#include "MainViewLayout.h"
#include "VirtualMouseLayout.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using OstrixTest::DesktopSession;
using namespace OstrixLayout;

// Qt names a sub-window "<title> — <application name>" for the window manager: found by the
// start of its name.
const QString kDialogTitle = QStringLiteral("Button assignment");
const QString kRepeatTitle = QStringLiteral("Repeat count");
const QString kChooserTitle = QStringLiteral("Choose a program");

class KeyAssignEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        OstrixTest::DesktopOptions options;
        options.strictMouse = true;
        if (const QString missing = desktop.missing(options); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop.begin(options)) << desktop.error().toStdString();
        // A macro in the library and an application on the desktop to choose.
        QFile shipped(":/ostrix/MenuInfo.xml");
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray catalog = shipped.readAll();
        catalog.replace("<MacroList/>", "<MacroList><Item title=\"Reload\" MacroID=\"1\"><LoopTime>1</LoopTime>"
                                        "<KeyItem keyCode=\"15\" keyFlag=\"0\" delay=\"10\"/>"
                                        "<KeyItem keyCode=\"15\" keyFlag=\"1\" delay=\"10\"/></Item></MacroList>");
        writeFile(desktop.supportFolder() + "/MenuInfo.xml", catalog);
        launchEntry = desktop.home.dataHome() + "/applications/ostrix-e2e-launch.desktop";
        writeFile(launchEntry, "[Desktop Entry]\nType=Application\nName=Ostrix Launch Check\nExec=/bin/true\n");
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Top-left corner of the visible window whose name starts with title, or (-1, -1).
    QPoint windowStarting(const QString &title, int timeoutMs) const
    {
        QPoint origin(-1, -1);
        (void)DesktopSession::waitFor([&] {
            const QString id = desktop.xdotool({"search", "--onlyvisible", "--name", "^" + title}).section('\n', 0, 0);
            if (id.isEmpty())
                return false;
            const QString shell = desktop.xdotool({"getwindowgeometry", "--shell", id});
            const QRegularExpression x("X=(\\d+)"), y("Y=(\\d+)");
            origin = QPoint(x.match(shell).captured(1).toInt(), y.match(shell).captured(1).toInt());
            return true;
        }, timeoutMs);
        return origin;
    }

    QPoint captionOf(int btnIndex) const
    {
        const ButtonMapLayout *view = nullptr;
        const ButtonCaption *caption = captionOfBtnIndex(btnIndex, &view);
        const QRect map = mainViewControlNamed(u"subView1")->frame.topLeft();
        return desktop.mainWindow() + map.topLeft() + caption->frame.topLeft().center();
    }
    QRect inDialog(const AssignViewLayout &layout, const char *name) const
    {
        QRect frame = layout.control(QString::fromLatin1(name))->frame.topLeft();
        if (&layout != &keyAssignLayout())
            frame.translate(keyAssignLayout().control(u"keyAssignSetp")->frame.topLeft().topLeft());
        if (&layout == &sensitivitySubLayout())
            frame.translate(sensitivityPageLayout().control(u"subView")->frame.topLeft().topLeft());
        return frame.translated(dialog);
    }
    void click(const QRect &rect) const { desktop.click(rect.center()); }
    // Opens the list of a button and chooses its entry `row` (rows of 22 points under it).
    void chooseRow(const QRect &button, int row) const
    {
        desktop.click(button.center());
        desktop.click(QPoint(button.center().x(), button.bottom() + 2 + 11 + 22 * row));
    }

    void openDialog(int btnIndex, const QString &shot)
    {
        desktop.click(captionOf(btnIndex));
        dialog = windowStarting(kDialogTitle, 15000);
        ASSERT_GE(dialog.x(), 0) << "the dialog did not open for button " << btnIndex;
        desktop.pause(300);
        desktop.screenshot(shot);
    }
    void category(int category) { chooseRow(inDialog(keyAssignLayout(), "comSelBtn"), category - 1); }
    void applyThenOk(const QString &shot)
    {
        click(inDialog(keyAssignLayout(), "applyBtn"));
        // Clicks during a write are dropped: OK once Apply's write has ended.
        ASSERT_TRUE(desktop.transfersSettled()) << "Apply's write did not end";
        desktop.screenshot(shot);
        click(inDialog(keyAssignLayout(), "okBtn"));
        ASSERT_TRUE(DesktopSession::waitFor([&] { return windowStarting(kDialogTitle, 200).x() < 0; }, 10000))
            << "OK did not close the dialog";
    }
    ButtonEntryCodec::ButtonEntry entryOf(const QByteArray &block, int btnIndex) const
    {
        ButtonEntryCodec::ButtonEntry entry{};
        const int at = VirtualMouseLayout::profileButtonsByte + 5 * FirmwareLayout::buttonSlot(btnIndex);
        for (int i = 0; i < 5; ++i)
            entry[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block.at(at + i));
        return entry;
    }

    DesktopSession desktop;
    QPoint dialog;
    QString launchEntry;
};

TEST_F(KeyAssignEndToEnd, KeyMacroDpiAndLaunchButtonsReachTheMouseByteForByte)
{
    desktop.startAgent();
    ASSERT_NE(desktop.startOption(), nullptr);
    ASSERT_GE(desktop.mainWindow().x(), 0);
    desktop.pause(1500);
    const QByteArray before = DesktopSession::slotBlock(desktop.dump(), 0, "profile");
    ASSERT_EQ(before.size(), VirtualMouseLayout::profileBlockSize);
    const auto old = [&](int btnIndex) { return entryOf(before, btnIndex); };
    const auto opened = [](std::uint8_t code) { return static_cast<std::uint8_t>(code < 2 || code > 163 ? 64 : code); };

    // Button 7: Shift, then A, on the keyboard choice.
    openDialog(7, "assign-01-opened");
    category(3);
    click(inDialog(singleKeyPageLayout(), "keybordChk"));
    desktop.key("shift shift+a");
    desktop.screenshot("assign-02-key-captured");
    applyThenOk("assign-03-key-applied");
    EXPECT_EQ(entryOf(DesktopSession::slotBlock(desktop.dump(), 0, "profile"), 7), (ButtonEntryCodec::ButtonEntry{0x02, 0x00, 0x04, 0x00, 0x00}))
        << "Apply wrote the key live";

    // Button 8: the macro, repeated three times per press.
    openDialog(8, "assign-04-macro-opened");
    category(2);
    chooseRow(inDialog(tkeyPageLayout(), "tkeySelBtn"), 0);
    chooseRow(inDialog(tkeyPageLayout(), "repeatSelBtn"), 1);
    ASSERT_GE(windowStarting(kRepeatTitle, 10000).x(), 0) << "the repeat-count window did not open";
    desktop.pause(200);
    desktop.type("3");
    desktop.screenshot("assign-05-repeat-count");
    desktop.key("Return");
    ASSERT_TRUE(DesktopSession::waitFor([&] { return windowStarting(kRepeatTitle, 200).x() < 0; }, 5000));
    applyThenOk("assign-06-macro-applied");

    // Button 9: DPI shift with the values it opens with.
    openDialog(9, "assign-07-dpi-opened");
    category(4);
    chooseRow(inDialog(sensitivityPageLayout(), "selBtn"), 0);
    desktop.screenshot("assign-08-dpi-shift");
    applyThenOk("assign-09-dpi-applied");

    // Button 5: the desktop application, found by typing its name into the chooser.
    openDialog(5, "assign-10-launch-opened");
    category(5);
    click(inDialog(launchPageLayout(), "launchProBtn"));
    ASSERT_GE(windowStarting(kChooserTitle, 10000).x(), 0) << "the program chooser did not open";
    desktop.pause(200);
    desktop.type("Ostrix Launch");
    desktop.screenshot("assign-11-chooser");
    desktop.key("Return");
    desktop.pause(300);
    desktop.screenshot("assign-12-launch-chosen");
    applyThenOk("assign-13-launch-applied");

    // The page is marked unsaved: the main window's Apply writes the whole slot.
    const MainViewControl *apply = mainViewControl(128);
    desktop.click(desktop.mainWindow() + apply->frame.topLeft().center());
    desktop.pause(1500);
    desktop.screenshot("assign-14-page-applied");

    const QJsonObject memory = desktop.dump();
    const QByteArray after = DesktopSession::slotBlock(memory, 0, "profile");
    ASSERT_EQ(after.size(), before.size());
    QByteArray expected = before;
    const auto put = [&](int btnIndex, const ButtonEntryCodec::ButtonEntry &entry) {
        const int at = VirtualMouseLayout::profileButtonsByte + 5 * FirmwareLayout::buttonSlot(btnIndex);
        for (int i = 0; i < 5; ++i)
            expected[at + i] = static_cast<char>(entry[static_cast<std::size_t>(i)]);
    };
    put(7, {0x02, 0x00, 0x04, 0x00, 0x00});
    put(8, {0x06, 0x02, 0x03, old(8)[3], old(8)[4]});
    put(9, {0x10, opened(old(9)[1]), opened(old(9)[2]), old(9)[3], old(9)[4]});
    put(5, {0x0F, old(5)[1], old(5)[2], old(5)[3], old(5)[4]});
    // Everything but the checksum byte, which the new content decides, and the LED zones: the
    // page write encodes the lighting of the page's LED mode, which the start-up's live mode
    // write leaves differently (a matter of the main window, not of this dialog).
    const auto outsideZones = [](QByteArray block) {
        block[VirtualMouseLayout::blockChecksumByte] = 0;
        return block.left(VirtualMouseLayout::profileZonesByte).toHex(' ').toStdString() + " | "
               + block.mid(VirtualMouseLayout::profileButtonsByte).toHex(' ').toStdString();
    };
    EXPECT_EQ(outsideZones(after), outsideZones(expected));

    // The macro's block: its two steps, played three times.
    const QByteArray macroBytes = DesktopSession::macroBlock(memory, 0, FirmwareLayout::buttonSlot(8));
    ASSERT_EQ(macroBytes.size(), VirtualMouseLayout::macroBlockSize);
    MacroBlockCodec::MacroBlock block{};
    std::copy(macroBytes.begin(), macroBytes.end(), reinterpret_cast<char *>(block.data()));
    // As the mouse answers a read of a block it holds.
    block[0] = VirtualMouseLayout::macroHeldMark;
    const std::optional<MacroBlockCodec::MacroBlockContent> macro = MacroBlockCodec::decode(block);
    ASSERT_TRUE(macro.has_value()) << "no macro stored for button 8";
    EXPECT_EQ(macro->steps, (std::vector<MacroBlockCodec::MacroStep>{{15, 0, 10}, {15, 1, 10}}));
    BTN_INFO macroButton;
    macroButton.FuncID = 6;
    macroButton.FuncTableId = 6;
    macroButton.KeyBit = {2, 3, 0, 0};
    std::uint8_t type = 0, count = 0;
    MacroBlockCodec::repeatTypeOfButton(macroButton, type, count);
    EXPECT_EQ(macro->repeatType, type);
    EXPECT_EQ(macro->repeatCount, count);

    // The agent finds the program of slot 0, button 5.
    QSettings preferences(desktop.preferencesPath(), QSettings::IniFormat);
    EXPECT_EQ(preferences.value("Profile_0_5").toString(), launchEntry);
    EXPECT_EQ(desktop.refusedTransfers(), 0) << "the strict mouse refused a transfer";
}

} // namespace
