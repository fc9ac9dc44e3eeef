// The report forwarder: the message each report becomes, its log line, the removal message and
// clients coming and going while messages are delivered.
#include "ScriptedDrivers.h"
#include "ZqDriverMessages.h"
#include "com_brafo_driver_OstrixDriver.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Takes ints so that values above 0x7F, such as 0xA3, can be listed without a narrowing error;
// char(v) keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

struct Received {
    std::uint32_t type;
    // Copied from the callback's pointer with the delivered size as its length, so comparing it
    // checks the size too.
    QByteArray argument;
};

TEST(Forwarder, ReportBecomesTypeLengthAndNineBytes)
{
    struct Case {
        QByteArray report;
        std::uint32_t type;
        QByteArray argument;
        const char *logLine;
    };
    // The expected type is the report's length modulo 256, and that reduced length also limits how
    // many bytes are copied, up to nine. Five bytes are padded with zeros; twelve give type 12 but
    // only the first nine bytes. 300 gives 44, logged as hex 2c, still enough for nine; 256 gives
    // 0, so none of its 0x11 bytes appear and the argument is all zeros.
    const Case cases[] = {
        {bytes({0x03, 0xA3, 0x02, 0x20, 0x20, 0, 0, 0, 0}), 9, bytes({0x03, 0xA3, 0x02, 0x20, 0x20, 0, 0, 0, 0}),
         "Ostrix Mouse3 Report: 3 a3 2 20 20 0 0 0 0 leng=9"},
        {bytes({1, 2, 3, 4, 5}), 5, bytes({1, 2, 3, 4, 5, 0, 0, 0, 0}),
         "Ostrix Mouse3 Report: 1 2 3 4 5 0 0 0 0 leng=5"},
        {bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 12, bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}),
         "Ostrix Mouse3 Report: 1 2 3 4 5 6 7 8 9 leng=c"},
        {QByteArray(300, char(0xEE)), 300 % 256, QByteArray(9, char(0xEE)),
         "Ostrix Mouse3 Report: ee ee ee ee ee ee ee ee ee leng=2c"},
        {QByteArray(256, char(0x11)), 0, QByteArray(9, '\0'), "Ostrix Mouse3 Report: 0 0 0 0 0 0 0 0 0 leng=0"},
    };
    for (const Case &c : cases) {
        // The driver takes ownership; the raw pointer is kept only to feed reports and must not be
        // used once the driver is gone.
        auto *source = new ScriptedReportSource;
        com_brafo_driver_OstrixDriver driver({}, std::unique_ptr<ZqDriverReportSource>(source));
        std::vector<Received> got;
        driver.addInterest([&](std::uint32_t type, const void *argument, std::size_t size) {
            got.push_back({type, QByteArray(static_cast<const char *>(argument), qsizetype(size))});
        });
        source->feed(c.report);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, c.type) << c.logLine;
        EXPECT_EQ(got[0].argument, c.argument) << c.logLine;
        EXPECT_EQ(com_brafo_driver_OstrixDriver::reportLogLine(com_brafo_driver_OstrixDriver::reportMessage(c.report)),
                  c.logLine);
    }
}

TEST(Forwarder, ClassRecordPropertiesAndReturnCodes)
{
    com_brafo_driver_OstrixDriver driver({{"idVendor", 0x1209}, {"idProduct", 1}}, nullptr);
    EXPECT_STREQ(driver.getMetaClass()->className, "com_brafo_driver_OstrixDriver");
    EXPECT_STREQ(driver.getMetaClass()->superClassName, "IOUSBHIDDriver");
    // Success is expected although nothing is stored: idVendor must still read 0x1209 below.
    EXPECT_EQ(driver.setProperties({{"idVendor", 7}, {"anything", "x"}}), 0);
    EXPECT_EQ(driver.registryProperties().value("idVendor").toInt(), 0x1209) << "properties are not changed";
    EXPECT_EQ(driver.handleReport(bytes({3, 0xA1, 1}), 1, 0), 0) << "no clients: still success";
}

TEST(Forwarder, EveryClientGetsEveryReportAndTheRemovalOnce)
{
    auto *source = new ScriptedReportSource;
    com_brafo_driver_OstrixDriver driver({}, std::unique_ptr<ZqDriverReportSource>(source));
    std::vector<std::uint32_t> first, second;
    driver.addInterest([&](std::uint32_t type, const void *, std::size_t) { first.push_back(type); });
    driver.addInterest([&](std::uint32_t type, const void *, std::size_t) { second.push_back(type); });
    EXPECT_EQ(source->opens, 1) << "opened once, at the first registration";
    source->feed(bytes({3, 0xA2, 4, 0, 0, 0, 0, 0, 0}));
    source->end();
    // A second end and a report after it must add nothing, so each list holds just the report's
    // length 9 and one closing message.
    source->end();
    source->feed(bytes({3, 0xA2, 5, 0, 0, 0, 0, 0, 0}));
    const std::vector<std::uint32_t> expected{9, ZqDriverMessage::serviceWasClosed};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    EXPECT_TRUE(driver.isTerminated());
    // Zero means no registration: a terminated driver takes no new clients.
    EXPECT_EQ(driver.addInterest([](std::uint32_t, const void *, std::size_t) {}), 0u);
}

TEST(Forwarder, ClientLeavingDuringDeliveryStopsOnlyItsOwnMessages)
{
    auto *source = new ScriptedReportSource;
    com_brafo_driver_OstrixDriver driver({}, std::unique_ptr<ZqDriverReportSource>(source));
    int firstCalls = 0, secondCalls = 0;
    // Set only after the first client is registered; the lambda captures it by reference, so it
    // reads the real number when a report comes.
    std::uint64_t second = 0;
    driver.addInterest([&](std::uint32_t, const void *, std::size_t) {
        ++firstCalls;
        driver.removeInterest(second); // the later client leaves before its turn
    });
    second = driver.addInterest([&](std::uint32_t, const void *, std::size_t) { ++secondCalls; });
    source->feed(bytes({3, 0xA4}));
    source->feed(bytes({3, 0xA4}));
    EXPECT_EQ(firstCalls, 2);
    // Zero, not one: the removal must count within the delivery already under way. The second
    // report repeats the removal with a number no longer registered, and the first client must
    // still be called.
    EXPECT_EQ(secondCalls, 0);
}

TEST(Forwarder, SourceThatCannotOpenLeavesTheInstanceAlive)
{
    auto *source = new ScriptedReportSource;
    // open() returns this when the client registers; the registration must still yield a nonzero
    // number and send no message.
    source->openError = EACCES;
    com_brafo_driver_OstrixDriver driver({}, std::unique_ptr<ZqDriverReportSource>(source));
    std::vector<std::uint32_t> got;
    EXPECT_NE(driver.addInterest([&](std::uint32_t type, const void *, std::size_t) { got.push_back(type); }), 0u);
    EXPECT_FALSE(driver.isTerminated()) << "a missing permission is not a removal";
    EXPECT_TRUE(got.empty());
}

} // namespace
