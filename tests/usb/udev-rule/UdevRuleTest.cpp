// The generated udev rule names the mouse by the same identity the programs are built with, as
// udev writes sysfs ids (four lower-case hex digits), and grants the seat user access.
#include "OstrixBuildConfig.h"

#include <QFile>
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

TEST(UdevRule, GrantsTheSeatUserTheMousesHidrawAndUsbNodesAndMarksTheHidrawNodes)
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
    EXPECT_TRUE(hidraw[0].contains(QStringLiteral("ENV{OSTRIX_DRIVER}=\"com_brafo_driver_OstrixDriver\"")));

    const QStringList usb = rules.filter(QStringLiteral("SUBSYSTEM==\"usb\""));
    ASSERT_EQ(usb.size(), 1);
    EXPECT_TRUE(usb[0].contains(QStringLiteral("ENV{DEVTYPE}==\"usb_device\"")));
    EXPECT_TRUE(usb[0].contains(QStringLiteral("ATTR{idVendor}==\"%1\"").arg(vid)));
    EXPECT_TRUE(usb[0].contains(QStringLiteral("ATTR{idProduct}==\"%1\"").arg(pid)));
    EXPECT_TRUE(usb[0].contains(QStringLiteral("TAG+=\"uaccess\"")));

    for (const QString &rule : rules)
        EXPECT_FALSE(rule.contains('@')) << "unsubstituted: " << rule.toStdString();
}

} // namespace
