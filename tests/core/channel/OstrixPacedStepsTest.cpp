// Transfer sequences as paced steps: the order of the steps and of the ones a step adds, the
// waits between them taken in place or from the event loop, the last wait owed to the next
// transfer, and the sleeper's payment of an owed wait.
#include "OstrixPacedSteps.h"
#include "OstrixPacer.h"
#include "OstrixRecordingPacer.h"
#include "OstrixSleepPacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Waits with a continuation go to the event loop, so start returns before the steps end.
class PostingPacer : public OstrixPacer {
public:
    PostingPacer() { m_previous = OstrixAction::setPacer(this); }
    ~PostingPacer() override { OstrixAction::setPacer(m_previous); }
    void wait(int ms) override { log->push_back("wait " + std::to_string(ms)); }
    void waitThen(int ms, QObject *context, std::function<void()> next) override
    {
        log->push_back("wait " + std::to_string(ms));
        QTimer::singleShot(0, context, std::move(next));
    }
    void owe(int ms) override { log->push_back("owe " + std::to_string(ms)); }

    std::vector<std::string> *log = nullptr;

private:
    OstrixPacer *m_previous = nullptr;
};

// A read of three answers, the second of which asks for two more transfers, then the filing.
std::shared_ptr<OstrixPacedSteps> sampleRead(std::vector<std::string> &log)
{
    auto steps = std::make_shared<OstrixPacedSteps>();
    OstrixPacedSteps *s = steps.get();
    steps->add([&log] { log.push_back("A"); return 30; });
    steps->add([&log, s] {
        log.push_back("B");
        s->add([&log] { log.push_back("B1"); return 5; });
        s->add([&log] { log.push_back("B2"); return 0; });
        return 30;
    });
    steps->add([&log] { log.push_back("C"); return 30; });
    steps->addLocal([&log] { log.push_back("file"); return 0; });
    return steps;
}

TEST(PacedSteps, RunNowTakesEveryWaitInPlaceAndAddedStepsFollowTheirStep)
{
    std::vector<std::string> log;
    OstrixRecordingPacer pacer;
    pacer.onWait = [&log](int ms) { log.push_back("wait " + std::to_string(ms)); };
    sampleRead(log)->runNow();
    const std::vector<std::string> expected{"A", "wait 30", "B", "wait 30", "B1", "wait 5", "B2",
                                            "C", "wait 30", "file"};
    EXPECT_EQ(log, expected);
}

TEST(PacedSteps, StartGoesOnFromTheEventLoopAndOwesTheLastWait)
{
    std::vector<std::string> log;
    PostingPacer pacer;
    pacer.log = &log;
    QObject context;
    bool done = false;
    OstrixPacedSteps::start(sampleRead(log), &context, [&] { log.push_back("done"); done = true; });
    EXPECT_EQ(log, (std::vector<std::string>{"A", "wait 30"})) << "start returns after the first step";
    for (int i = 0; i < 100 && !done; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(done);
    // The same steps and waits, but the wait after C (only the filing follows) is owed.
    const std::vector<std::string> expected{"A", "wait 30", "B", "wait 30", "B1", "wait 5", "B2",
                                            "C", "owe 30", "file", "done"};
    EXPECT_EQ(log, expected);
}

TEST(PacedSteps, AGoneContextEndsTheSequence)
{
    std::vector<std::string> log;
    PostingPacer pacer;
    pacer.log = &log;
    auto context = std::make_unique<QObject>();
    bool done = false;
    auto steps = std::make_shared<OstrixPacedSteps>();
    steps->add([&] { log.push_back("first"); return 30; });
    steps->add([&] { log.push_back("second"); return 30; });
    OstrixPacedSteps::start(steps, context.get(), [&] { done = true; });
    context.reset();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "wait 30"}));
    EXPECT_FALSE(done);
}

// A local step that learns it must ask again: its transfers get their waits as usual.
TEST(PacedSteps, TransfersAddedByALocalStepAreStillPaced)
{
    std::vector<std::string> log;
    PostingPacer pacer;
    pacer.log = &log;
    QObject context;
    bool done = false;
    auto steps = std::make_shared<OstrixPacedSteps>();
    OstrixPacedSteps *s = steps.get();
    steps->add([&] { log.push_back("ask"); return 30; });
    steps->addLocal([&, s] {
        log.push_back("look");
        s->add([&] { log.push_back("ask again"); return 30; });
        s->add([&] { log.push_back("read"); return 30; });
        return 0;
    });
    OstrixPacedSteps::start(steps, &context, [&] { done = true; });
    for (int i = 0; i < 100 && !done; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(done);
    const std::vector<std::string> expected{"ask", "owe 30", "look", "ask again", "wait 30", "read", "owe 30"};
    EXPECT_EQ(log, expected);
}

// Idle work waits for a transfer's wait and runs once its timer is set (a wait of 0 is no
// room for it); what no wait follows runs before done, and runNow keeps the same order.
TEST(PacedSteps, IdleWorkFillsTheNextWaitAfterATransfer)
{
    auto sequence = [](std::vector<std::string> &log) {
        auto steps = std::make_shared<OstrixPacedSteps>();
        OstrixPacedSteps *s = steps.get();
        steps->add([&log] { log.push_back("ask"); return 30; });
        steps->add([&log, s] {
            log.push_back("file");
            s->addIdle([&log] { log.push_back("texts"); });
            return 0;
        });
        steps->add([&log, s] {
            log.push_back("ask name");
            s->addIdle([&log] { log.push_back("late"); });
            return 20;
        });
        steps->add([&log] { log.push_back("read"); return 30; });
        return steps;
    };

    std::vector<std::string> log;
    {
        PostingPacer pacer;
        pacer.log = &log;
        QObject context;
        bool done = false;
        OstrixPacedSteps::start(sequence(log), &context, [&] { log.push_back("done"); done = true; });
        for (int i = 0; i < 100 && !done; ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(done);
    }
    const std::vector<std::string> started{"ask", "wait 30", "file", "ask name", "wait 20", "texts", "late",
                                           "read", "owe 30", "done"};
    EXPECT_EQ(log, started);

    log.clear();
    OstrixRecordingPacer recording;
    recording.onWait = [&log](int ms) { log.push_back("wait " + std::to_string(ms)); };
    sequence(log)->runNow();
    const std::vector<std::string> inPlace{"ask", "wait 30", "file", "ask name", "texts", "late", "wait 20", "read",
                                           "wait 30"};
    EXPECT_EQ(log, inPlace);
}

// The sleeper's owed wait: the next transfer waits for what is left of it.
TEST(PacedSteps, TheSleeperPaysAnOwedWaitBeforeTheNextTransfer)
{
    OstrixSleepPacer sleeper;
    QElapsedTimer clock;
    clock.start();
    sleeper.owe(40);
    sleeper.payOwed();
    EXPECT_GE(clock.elapsed(), 39);
}

} // namespace
