// Which interface the forwarder serves, decided from real report descriptors: the vendor
// interface only, never the pointer (whose unnumbered report may start with byte 3) or a keyboard.
#include "HidDescriptorFixtures.h"
#include "ZqHidReportDescriptor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    QByteArray descriptor;
    QList<int> inputIds;
    bool vendor;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class InterfaceSelection : public ::testing::TestWithParam<Case> {};

TEST_P(InterfaceSelection, FromTheReportDescriptor)
{
    const Case &c = GetParam();
    EXPECT_EQ(ZqHidReportDescriptor::inputReportIds(c.descriptor), c.inputIds);
    EXPECT_EQ(ZqHidReportDescriptor::deliversVendorReports(c.descriptor), c.vendor);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, InterfaceSelection,
    ::testing::Values(
        Case{"BootMouse", HidDescriptorFixtures::bootMouse(), {0}, false},
        Case{"VendorInterface", HidDescriptorFixtures::vendorInterface(), {2, 3}, true},
        Case{"Keyboard", HidDescriptorFixtures::keyboard(), {0}, false},
        Case{"KeyboardWithFeatureReportThree", HidDescriptorFixtures::keyboardWithFeatureThree(), {1}, false},
        // Push keeps report ID 3 across a report 1 declared in between.
        Case{"PushAndPop", QByteArray::fromHex("8503a4850181 02b4 8102"), {1, 3}, true},
        // Cut inside the input item of report 3: what came before still counts, nothing more.
        Case{"CutShort", HidDescriptorFixtures::vendorInterface().left(46), {2}, false},
        // A long item is stepped over whole, its data never read as items.
        Case{"LongItem", QByteArray::fromHex("fe0300 850381 8503 8102"), {3}, true},
        Case{"Empty", QByteArray(), {}, false}),
    [](const ::testing::TestParamInfo<Case> &c) { return std::string(c.param.name); });

TEST(InterfaceSelectionFromSysfs, ReadsTheHidDevicesDescriptorWhenTheNodeCannotBeOpened)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString hidraw = root.filePath("0003:1209:0001.0005/hidraw/hidraw3");
    ASSERT_TRUE(QDir().mkpath(hidraw + "/device"));
    QFile file(hidraw + "/device/report_descriptor");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(HidDescriptorFixtures::vendorInterface());
    file.close();
    EXPECT_EQ(ZqHidReportDescriptor::readFromNode(root.filePath("no-such-node"), hidraw),
              HidDescriptorFixtures::vendorInterface());
    EXPECT_TRUE(ZqHidReportDescriptor::readFromNode(QString(), root.filePath("elsewhere")).isEmpty());
}

} // namespace
