// The program's command line: what each command takes, and bad usage said in a sentence.
#include "VirtualMouseCommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualMouseCommandLine, AcceptsTheDocumentedForms)
{
    // A null error pointer is allowed; the parser then reports success or failure through the
    // returned optional alone.
    auto run = VirtualMouseCommandLine::parse({"run", "--dir", "/d", "--state", "s.json", "--log", "l", "--strict"}, nullptr);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->command, "run");
    EXPECT_EQ(run->dir, "/d");
    EXPECT_EQ(run->stateFile, "s.json");
    EXPECT_EQ(run->logFile, "l");
    EXPECT_TRUE(run->strict);
    // An option that was not given stays a null string, which differs from an empty one.
    EXPECT_TRUE(run->id.isNull());

    // The button number may stand between options.
    auto press = VirtualMouseCommandLine::parse({"press", "--dir", "/d", "15", "--id", "m1"}, nullptr);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->argument, "15");
    EXPECT_EQ(press->id, "m1");
    EXPECT_EQ(VirtualMouseCommandLine::parse({"fail", "3"}, nullptr)->argument, "3");
    for (const char *c : {"unplug", "replug", "dump", "quit"})
        EXPECT_TRUE(VirtualMouseCommandLine::parse({c}, nullptr)) << c;
}

TEST(VirtualMouseCommandLine, RefusesBadUsage)
{
    // Button 18 is one past the last button, 17. The option --strict is known but refused for
    // press, and an id may not contain a slash.
    const std::vector<QStringList> bad{
        {}, {"jump"}, {"press"}, {"press", "18"}, {"press", "x"}, {"press", "1", "2"}, {"fail", "-1"},
        {"dump", "extra"}, {"run", "--dir"}, {"press", "1", "--strict"}, {"run", "--id", "a/b"}, {"run", "--bogus"},
    };
    for (const QStringList &args : bad) {
        // Declared inside the loop so that a message left by one case cannot hide a missing one in
        // the next.
        QString error;
        EXPECT_FALSE(VirtualMouseCommandLine::parse(args, &error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
