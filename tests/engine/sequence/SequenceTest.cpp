// Timed sequences in game and real time, nesting, and when they stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/sequence/Sequence.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Host : Component {};

// Logs after every wait, so the last entry tells which wait has ended. The log is passed as a
// pointer, which the coroutine keeps across suspensions; the vector must outlive the sequence.
Sequence Steps(std::vector<std::string>* log, float gameWait, float realWait) {
    log->push_back("begin");
    co_await NextFrame();
    log->push_back("frame");
    co_await WaitForSeconds(gameWait);
    log->push_back("game");
    co_await WaitForSecondsRealtime(realWait);
    log->push_back("real");
}

class Sequences : public testing_support::EngineTest {
  protected:
    Host* host = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(Sequences, RunToFirstWaitThenFollowTheClocks) {
    auto h = StartSequence(host, Steps(&log, 1.0f, 0.5f));
    // Starting runs the body up to its first wait at once, before any frame is stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.running());
    Step(1);
    EXPECT_EQ(log.back(), "frame");
    Time::setTimeScale(0.0f);
    Simulate(5.0f);  // game time stands still: the game-time wait never ends
    EXPECT_EQ(log.back(), "frame");
    Time::setTimeScale(2.0f);
    // At double speed 0.49 s gives 0.98 s of game time, just short of the 1 s wait. The next 0.03
    // s brings it to 1.04 s.
    Simulate(0.49f);
    EXPECT_EQ(log.back(), "frame");
    Simulate(0.03f);
    EXPECT_EQ(log.back(), "game");
    Time::setTimeScale(0.0f);  // real-time waits ignore the time scale
    // 0.45 s of the 0.5 s real-time wait has passed here; the next 0.1 s takes it over.
    Simulate(0.45f);
    EXPECT_EQ(log.back(), "game");
    Simulate(0.1f);
    EXPECT_EQ(log.back(), "real");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(RunningSequenceCount(), 0);
}

TEST_F(Sequences, WaitUntilAndNestedSequences) {
    bool go = false;
    auto child = [](std::vector<std::string>* l) -> Sequence {
        l->push_back("child start");
        co_await WaitForSeconds(0.1f);
        l->push_back("child end");
    };
    // Captures live in the lambda object, not in the coroutine's frame, so this lambda, the flag
    // and the child lambda must all stay alive until the sequence ends. As locals of the test they
    // do.
    auto parent = [&](std::vector<std::string>* l) -> Sequence {
        co_await WaitUntil([&] { return go; });
        l->push_back("released");
        co_await child(l);
        l->push_back("after child");
    };
    StartSequence(host, parent(&log));
    Step(5);
    EXPECT_TRUE(log.empty());
    go = true;
    Step(1);
    // The step that sees the flag also enters the child and runs it to its first wait, so both
    // entries appear together.
    EXPECT_EQ(log, (std::vector<std::string>{"released", "child start"}));
    // Longer than the child's 0.1 s wait; when the child ends, the parent carries on after its
    // co_await.
    Simulate(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"released", "child start", "child end", "after child"}));
}

TEST_F(Sequences, StopByHandleByDeactivationAndByDestruction) {
    auto forever = [](int* ticks) -> Sequence {
        for (;;) {
            ++*ticks;
            co_await NextFrame();
        }
    };
    int a = 0, b = 0, c = 0;
    auto ha = StartSequence(host, forever(&a));
    StartSequence(host, forever(&b));
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    StartSequence(other, forever(&c));
    Step(3);
    // One tick on starting plus one for each of the 3 steps.
    EXPECT_EQ(a, 4);
    ha.Stop();
    Step(2);
    EXPECT_EQ(a, 4);
    // The second sequence on the same host is untouched by the handle's Stop: 1 + 3 + 2 ticks.
    EXPECT_EQ(b, 6);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(b, 6);  // deactivating the object stops its sequences for good
    Object::Destroy(other->gameObject());
    Step(2);
    // One sequence was stopped by its handle, one by deactivation and one by its owner's
    // destruction, so none may be left.
    EXPECT_EQ(RunningSequenceCount(), 0);
    // Starting on an inactive object does nothing.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(StartSequence(host, forever(&a)));
    EXPECT_EQ(RunningSequenceCount(), 0);
}

TEST_F(Sequences, ASequenceMayStopItself) {
    int ticks = 0;
    auto self = [&](Host* h) -> Sequence {
        for (;;) {
            // The stop comes from inside the running body, which still goes on to its next wait.
            // It must not be resumed from there, so the count stays at 3 through the remaining
            // steps.
            if (++ticks == 3) StopAllSequences(h);
            co_await NextFrame();
        }
    };
    StartSequence(host, self(host));
    Step(10);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
