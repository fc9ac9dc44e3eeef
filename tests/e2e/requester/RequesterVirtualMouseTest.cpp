// A real ostrix-virtual-mouse process, found by this process's shared requester through the
// runtime folder: a request goes through, then the mouse is unplugged, plugged in again and
// reset, and the requester follows each time without being asked to list again.
#include "OstrixActionChannel.h"
#include "OstrixGlobals.h"
#include "ZqDeviceRequester.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString program()
{
    const QString fromEnvironment = qEnvironmentVariable("OSTRIX_VIRTUAL_MOUSE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef OSTRIX_VIRTUAL_MOUSE_PROGRAM
    return QStringLiteral(OSTRIX_VIRTUAL_MOUSE_PROGRAM);
#else
    return QString();
#endif
}

QString runtimeFolder() { return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("ostrix-virtual"); }

int command(const QStringList &words)
{
    return QProcess::execute(program(), words + QStringList{"--dir", runtimeFolder(), "--id", "e2e"});
}

TEST(RequesterWithVirtualMouseProcess, FindsItSendsAndFollowsUnplugReplugAndReset)
{
    if (program().isEmpty())
        GTEST_SKIP() << "ostrix-virtual-mouse is not part of this build";
    ASSERT_FALSE(qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty());

    QProcess mouse;
    mouse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mouse.start(program(), {"run", "--dir", runtimeFolder(), "--id", "e2e"});
    ASSERT_TRUE(mouse.waitForStarted(5000));

    OstrixAction::startListenDev();
    ASSERT_EQ(sysDeviceReq, ZqDeviceRequester::shareDeviceReq());
    EXPECT_TRUE(QTest::qWaitFor([] { return OstrixAction::checkListenDev(); }, 5000)) << "the virtual mouse never appeared";
    ASSERT_TRUE(sysDeviceReq->currDevDic().has_value());
    EXPECT_EQ(sysDeviceReq->currDevDic()->dev->bus->objectName(), "virtual");

    OstrixAction::setProfileIndexToDevice(3);
    EXPECT_EQ(OstrixAction::getProfileIndexByDevice(), 3);

    ASSERT_EQ(command({"unplug"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !OstrixAction::checkListenDev(); }, 5000)) << "removal not seen";
    std::uint8_t probe[8] = {0xDF, 0x19};
    EXPECT_FALSE(OstrixAction::SetCommand(probe, 8));

    ASSERT_EQ(command({"replug"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return OstrixAction::checkListenDev(); }, 5000)) << "replug not seen";
    EXPECT_EQ(OstrixAction::getProfileIndexByDevice(), 3); // the mouse keeps its memory

    // Reset and re-enumeration while this thread blocks in the reset wait: the slot read after it
    // reaches the mouse on its new nodes, and the requester follows the removal and the arrival
    // of the same device (a new entry, as after any arrival).
    const std::shared_ptr<ZqDeviceHandle> before = sysDeviceReq->currDevDic()->dev;
    OstrixAction::resetDevPro();
    EXPECT_TRUE(QTest::qWaitFor(
        [before] { return OstrixAction::checkListenDev() && sysDeviceReq->currDevDic()->dev != before; }, 5000));
    EXPECT_EQ(OstrixAction::getProfileIndexByDevice(), 3);

    EXPECT_EQ(command({"quit"}), 0);
    EXPECT_TRUE(mouse.waitForFinished(5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !OstrixAction::checkListenDev(); }, 5000));
    resetOstrixGlobals();
}

} // namespace
