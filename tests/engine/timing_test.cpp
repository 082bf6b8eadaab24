// Clocks, timed steps, routines and the random source.
#include <gtest/gtest.h>

#include "core/scheduler.h"
#include "engine/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.1f;  // a coarse frame keeps the tables short

class Timer : public Behaviour {
public:
    std::vector<float> rings;  // scaled time of each call of Ring
    std::vector<std::string> routineLog;
    static void describe(TypeBuilder<Timer>& t) { t.method("Ring", &Timer::Ring); }
    void Ring() { rings.push_back(time().time); }

    Routine waitThenNote(float seconds, std::string label) {
        co_await waitSeconds(seconds);
        routineLog.push_back(label + "@" + std::to_string(time().frameCount));
    }
    Routine waitRealThenNote(float seconds) {
        co_await waitRealSeconds(seconds);
        routineLog.push_back("real@" + std::to_string(time().frameCount));
    }
};
ENGINE_COMPONENT(Timer);

class TimingTest : public ::testing::Test {
protected:
    TimingTest() {
        timer = engine.createObject("timer")->addComponent<Timer>();
        engine.step(kFrame);  // frame 1: the timer starts
    }
    test::TempEngine env;
    Engine& engine = env.engine();
    Timer* timer;
};

TEST_F(TimingTest, TimedStepsRunOnceEachAndCancelByName) {
    timer->invoke("Ring", 0.25f);
    timer->invoke("Ring", 0.25f);  // a second request is a second call, not a reset
    EXPECT_TRUE(timer->isInvoking("Ring"));
    test::run(engine, 0.2f, kFrame);
    EXPECT_TRUE(timer->rings.empty());
    engine.step(kFrame);  // t = 0.4 >= 0.1 + 0.25
    EXPECT_EQ(timer->rings.size(), 2u);
    EXPECT_FALSE(timer->isInvoking("Ring"));

    timer->invoke("Ring", 0.1f);
    timer->cancelInvoke("Ring");
    test::run(engine, 0.5f, kFrame);
    EXPECT_EQ(timer->rings.size(), 2u);
}

TEST_F(TimingTest, ZeroDelaysWaitForTheNextFrame) {
    timer->invoke("Ring", 0);
    timer->startRoutine(timer->waitThenNote(0, "zero"));
    EXPECT_TRUE(timer->rings.empty());
    EXPECT_TRUE(timer->routineLog.empty());
    engine.step(kFrame);
    EXPECT_EQ(timer->rings.size(), 1u);
    EXPECT_EQ(timer->routineLog, std::vector<std::string>{"zero@2"});
}

TEST_F(TimingTest, PausedTimeHoldsScaledWaitsButNotRealOnes) {
    // Frame table: the scaled wait of 0.2 s is issued at t = 0.1, the game pauses for 5
    // frames, then resumes; the wait completes 0.2 s of game time later, at frame 8.
    timer->startRoutine(timer->waitThenNote(0.2f, "scaled"));
    timer->startRoutine(timer->waitRealThenNote(0.2f));
    timer->invoke("Ring", 0.2f);
    engine.setTimeScale(0);
    test::run(engine, 0.5f, kFrame);  // frames 2..6
    EXPECT_EQ(timer->routineLog, std::vector<std::string>{"real@3"});
    EXPECT_TRUE(timer->rings.empty());
    EXPECT_FLOAT_EQ(engine.time().time, 0.1f);
    engine.setTimeScale(1);
    engine.step(kFrame);  // frame 7, t = 0.2
    EXPECT_EQ(timer->routineLog.size(), 1u);
    engine.step(kFrame);  // frame 8, t = 0.3
    EXPECT_EQ(timer->routineLog, (std::vector<std::string>{"real@3", "scaled@8"}));
    EXPECT_EQ(timer->rings.size(), 1u);
}

TEST_F(TimingTest, TimedStepsAndRoutinesDieWithTheirObject) {
    timer->invoke("Ring", 0.1f);
    timer->startRoutine(timer->waitThenNote(0.1f, "never"));
    engine.destroy(&timer->gameObject());
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_EQ(engine.scheduler().pendingInvokeCount(), 0u);
    EXPECT_EQ(engine.scheduler().runningRoutineCount(), 0u);
}

TEST_F(TimingTest, FixedStepsFollowScaledTime) {
    struct Counter : Behaviour {
        int steps = 0;
        static void describe(TypeBuilder<Counter>&) {}
        void FixedUpdate() override { ++steps; }
    };
    static const bool registered = (TypeRegistry::instance().add<Counter>("TimingCounter"), true);
    (void)registered;
    auto* counter = engine.createObject("c")->addComponent<Counter>();
    engine.step(0.0f);  // the counter starts
    engine.step(0.1f);  // 0.1 s of 0.02 s steps
    EXPECT_EQ(counter->steps, 5);
    engine.setTimeScale(0);
    engine.step(0.1f);
    EXPECT_EQ(counter->steps, 5);
    engine.setTimeScale(0.5f);
    engine.step(0.1f);
    EXPECT_EQ(counter->steps, 7);  // 0.05 s of game time: two steps, a remainder carried
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirEnds) {
    Random a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        sawMin |= x == 3;
        sawMaxMinusOne |= x == 6;
        float f = a.value();
        EXPECT_EQ(f, b.value());
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(a.range(5, 5), 5);  // empty range
}

}  // namespace
