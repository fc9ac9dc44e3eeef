// The generated udev rule names the mouse by the same identity the programs are built with, as
// udev writes sysfs ids (four lower-case hex digits), and grants the seat user access.
#include "OstrixBuildConfig.h"

#include "HidDescriptorFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QStringList ruleLines()
{
    QFile file(QStringLiteral(OSTRIX_UDEV_RULE_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Join continued lines, drop comments.
    const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\\n"), QString());
    QStringList rules;
    for (const QString &line : text.split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            rules.append(trimmed);
    }
    return rules;
}

TEST(UdevRule, GrantsTheSeatUserTheMousesHidrawAndUsbNodesAndAsksTheProbeWhichToMark)
{
    const QStringList rules = ruleLines();
    ASSERT_FALSE(rules.isEmpty()) << "generated rule missing: " << OSTRIX_UDEV_RULE_FILE;
    const QString vid = QStringLiteral("%1").arg(OstrixBuild::usbVendorId, 4, 16, QLatin1Char('0'));
    const QString pid = QStringLiteral("%1").arg(OstrixBuild::usbProductId, 4, 16, QLatin1Char('0'));

    const QStringList hidraw = rules.filter(QStringLiteral("SUBSYSTEM==\"hidraw\""));
    ASSERT_EQ(hidraw.size(), 1);
    EXPECT_TRUE(hidraw[0].contains(QStringLiteral("ATTRS{idVendor}==\"%1\"").arg(vid))) << hidraw[0].toStdString();
    EXPECT_TRUE(hidraw[0].contains(QStringLiteral("ATTRS{idProduct}==\"%1\"").arg(pid)));
    EXPECT_TRUE(hidraw[0].contains(QStringLiteral("TAG+=\"uaccess\"")));
    // The forwarder's mark comes from the probe, for the vendor interface's node alone.
    EXPECT_FALSE(hidraw[0].contains(QStringLiteral("OSTRIX_DRIVER"))) << "every node would be forwarded";
    EXPECT_TRUE(hidraw[0].contains(QStringLiteral("IMPORT{program}=\"ostrix-hidraw-probe %S%p\"")));

    const QStringList usb = rules.filter(QStringLiteral("SUBSYSTEM==\"usb\""));
    ASSERT_EQ(usb.size(), 1);
    EXPECT_TRUE(usb[0].contains(QStringLiteral("ENV{DEVTYPE}==\"usb_device\"")));
    EXPECT_TRUE(usb[0].contains(QStringLiteral("ATTR{idVendor}==\"%1\"").arg(vid)));
    EXPECT_TRUE(usb[0].contains(QStringLiteral("ATTR{idProduct}==\"%1\"").arg(pid)));
    EXPECT_TRUE(usb[0].contains(QStringLiteral("TAG+=\"uaccess\"")));

    for (const QString &rule : rules)
        EXPECT_FALSE(rule.contains('@')) << "unsubstituted: " << rule.toStdString();
}

// The probe the rule runs, on a HID device's descriptor in a sysfs-like tree: it marks the
// vendor interface's node and says nothing for the pointer's or a keyboard's.
TEST(UdevRule, ProbeMarksOnlyTheNodeOfTheVendorInterface)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::pair<QByteArray, QByteArray> cases[] = {
        {HidDescriptorFixtures::vendorInterface(), "OSTRIX_DRIVER=com_brafo_driver_OstrixDriver\n"},
        {HidDescriptorFixtures::bootMouse(), ""},
        {HidDescriptorFixtures::keyboard(), ""},
    };
    int n = 0;
    for (const auto &[descriptor, expected] : cases) {
        const QString node = root.filePath(QStringLiteral("hid%1/hidraw/hidraw%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(node + "/device"));
        QFile file(node + "/device/report_descriptor");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(descriptor);
        file.close();
        QProcess probe;
        probe.start(QStringLiteral(OSTRIX_HIDRAW_PROBE), {node});
        ASSERT_TRUE(probe.waitForFinished(5000));
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(probe.readAllStandardOutput(), expected) << descriptor.toHex().toStdString();
    }
}

} // namespace
