// One immigrant's way through the checkpoint: to the window, the papers, the exit that matches
// the decision, the judgement 3 s after walking off, the marker extras and the footsteps.
#include <gtest/gtest.h>

#include "day_queue_fixture.h"
#include "game/immigrants/markers.h"

using game::ImmigrandEnum;
using game::Immigrant;

namespace test {
namespace {

// Follows the arrival in order: the person stands near the query position, turns to the officer
// within half a second, and hands over the papers some time after that but within a further 2.5 s.
TEST_F(DayQueueTest, TheCalledPersonWalksToTheWindowFacesTheOfficerAndHandsOverPapers) {
    Immigrant& p = callToWindow();
    test::expectNear(p.transform().position(), object("/Window/QueryPos").transform().position(),
                     0.5f);
    // Facing the officer about the vertical axis only.
    test::run(engine, 0.5f);
    const engine::Vec3 look = object("/Window/QueryLookPos").transform().position();
    engine::Vec3 toLook = look - p.transform().position();
    // Dropping the height difference leaves the horizontal direction, which is the one the person
    // turns to; a look point higher or lower than the person would otherwise spoil the comparison.
    toLook.y = 0;
    // A dot product of 0.99 between unit vectors allows about 8 degrees of error.
    EXPECT_GT(dot(p.transform().forward(), toLook.normalized()), 0.99f);
    EXPECT_NEAR(p.transform().forward().y, 0, 1e-4f);

    EXPECT_FALSE(p.dropedDocuments);
    ASSERT_TRUE(runUntil([&] { return p.dropedDocuments; }, 2.5f));
    EXPECT_TRUE(p.papers->spawnedPapers[0]->activeSelf());
}

struct Judgement {
    bool access;   // the person's expected outcome
    bool approve;  // the player's stamp
    // Expected when the stamp and the proper outcome differ, in either direction.
    bool penalty;
};

// Gives each combination its own freshly started queue, so the penalty count begins at 0.
class JudgementTest : public DayQueueTest, public ::testing::WithParamInterface<Judgement> {};

TEST_P(JudgementTest, TheDecisionIsJudgedThreeSecondsAfterWalkingOffThroughTheMatchingExit) {
    const Judgement c = GetParam();
    Immigrant& called = callToWindow();
    // The person is removed at the exit, after which a plain reference would dangle. The Ref turns
    // null instead, and the loop below uses that to stop.
    engine::Ref<Immigrant> p = &called;
    p->access = c.access;
    giveBack(*p, c.approve);
    runUntilWalkingOff(*p);
    // The two runs bracket the 3 s: nothing is judged at 2.9 s, and at 3.1 s the window is free
    // and any penalty is shown.
    test::run(engine, 2.9f);
    EXPECT_FALSE(manager->_next);
    EXPECT_FALSE(object("/DeskCanvas/PenaltyPanel").activeSelf());
    test::run(engine, 0.2f);
    EXPECT_TRUE(manager->_next);
    EXPECT_TRUE(p->end);
    EXPECT_EQ(object("/DeskCanvas/PenaltyPanel").activeSelf(), c.penalty);
    EXPECT_EQ(manager->penalty, c.penalty ? 1 : 0);
    // Judged once: asking again changes nothing.
    p->NextImmigrantOpen();
    EXPECT_EQ(manager->penalty, c.penalty ? 1 : 0);

    const engine::Vec3 exit =
        object(c.approve ? "/AccessExit" : "/RejectExit").transform().position();
    // Updated before each step, because the position can no longer be read once the person is
    // gone. It ends up as the last place he was seen, which tells the exit he took.
    engine::Vec3 last;
    for (int i = 0; i < 60 * 30 && p; ++i) {
        last = p->transform().position();
        engine.step(kFrame);
    }
    EXPECT_FALSE(p) << "never removed";
    EXPECT_LT(distance(last, exit), 0.6f);
}

// The four combinations of proper outcome and stamp. Turning away someone who should enter costs a
// penalty just as letting in someone who should not.
INSTANTIATE_TEST_SUITE_P(Decisions, JudgementTest,
                         ::testing::Values(Judgement{true, false, true},
                                           Judgement{false, true, true},
                                           Judgement{false, false, false},
                                           Judgement{true, true, false}));

// The decision and the paper count are set directly, which separates the two conditions for
// leaving: a decision alone is not enough while the count is above 0.
TEST_F(DayQueueTest, APersonStaysAtTheWindowUntilTheLastDocumentIsBack) {
    Immigrant& p = callToWindow();
    p.SetEnumAccess();
    p.papers->papersCount = 1;  // the passport is back, a permit still lies on the desk
    const engine::Vec3 at = p.transform().position();
    // Longer than the 3 s to a judgement, so a person who had walked off too early would have
    // freed the window by now.
    test::run(engine, 4);
    EXPECT_EQ(p.speed, 0);
    test::expectNear(p.transform().position(), at, 0.05f);
    EXPECT_FALSE(manager->_next);

    p.papers->papersCount = 0;
    test::run(engine, 3 * kFrame);
    EXPECT_EQ(p.speed, Immigrant::WALK_SPEED);
}

TEST_F(DayQueueTest, ThreeApprovedSpiesRaiseTheSpyCountToSix) {
    // Boris carries the marker in the scene; Anna and Chen get one here.
    person("Anna").gameObject().addComponent<game::SpyMan>();
    person("Chen").gameObject().addComponent<game::SpyMan>();
    for (int spy = 1; spy <= 3; ++spy) {
        Immigrant& p = callToWindow();
        giveBack(p, true);
        runUntilWalkingOff(p);
        // The count is stored as soon as the spy walks off, ahead of the judgement, and grows by 2
        // each time: 2, 4, 6.
        EXPECT_EQ(engine.store().getInt("endgamescp"), 2 * spy);
        // The next person can be called once the window is free, which comes with the judgement.
        ASSERT_TRUE(runUntil([&] { return manager->_next; }, 4));
    }
}

// With these two marked as well as Boris, it does not matter which of the three is called. The key
// must not exist at all, which is stricter than a count of 0.
TEST_F(DayQueueTest, ADeniedSpyIsNotCounted) {
    person("Anna").gameObject().addComponent<game::SpyMan>();
    person("Chen").gameObject().addComponent<game::SpyMan>();
    Immigrant& p = callToWindow();
    giveBack(p, false);
    runUntilWalkingOff(p);
    test::run(engine, 0.5f);
    EXPECT_FALSE(engine.store().hasKey("endgamescp"));
}

TEST_F(DayQueueTest, AnApprovedFarmerLeavesHisGiftAtThePaperSpot) {
    // Replaces the queue so that Chen is the one called.
    manager->section1_immigrants = {&person("Chen")};
    Immigrant& p = callToWindow();
    EXPECT_FALSE(object("/Booth/Gift").activeSelf());
    giveBack(p, true);
    runUntilWalkingOff(p);
    // The gift appears as he walks off, without waiting for the judgement.
    EXPECT_TRUE(object("/Booth/Gift").activeSelf());
    test::expectNear(object("/Booth/Gift").transform().position(),
                     object("/Booth/PaperSpot").transform().position());
}

TEST_F(DayQueueTest, FootstepsSoundEveryHalfSecondWhileWalkingAndStopAtTheWindow) {
    // Collects the start times of the footstep clips recorded so far, so calling it again later
    // shows whether any were added.
    auto footsteps = [&] {
        std::vector<float> times;
        for (const auto& p : engine.recordedAudio().plays())
            if (p.clip.starts_with("footsteps/")) times.push_back(p.time);
        return times;
    };
    Immigrant& p = callToWindow();
    const float arrived = engine.time().time;
    std::vector<float> walking = footsteps();
    // Stops the test before back() is called on an empty list, and makes sure there are several
    // gaps to measure.
    ASSERT_GE(walking.size(), 4u);
    for (size_t i = 1; i < walking.size(); ++i)
        EXPECT_NEAR(walking[i] - walking[i - 1], 0.5f, 0.05f);
    // The last step lies no more than about one interval before the arrival, so the sound went on
    // right up to the window.
    EXPECT_GT(walking.back(), arrived - 0.55f);

    test::run(engine, 3);
    EXPECT_EQ(footsteps().size(), walking.size()) << "silent while standing";
    giveBack(p, true);
    runUntilWalkingOff(p);
    test::run(engine, 1.1f);
    // At one step each half second, 1.1 s of walking has room for at least two more.
    EXPECT_GE(footsteps().size(), walking.size() + 2);
}

// The exit is moved to about 1.4 units from the window, so the person reaches it before the 3 s
// are up. The judgement then has to happen on removal, or the queue would stay blocked. He should
// have been let in and was denied, hence the one penalty.
TEST_F(DayQueueTest, AnExitTooCloseStillJudgesAndFreesTheWindow) {
    Immigrant& p = callToWindow();
    object("/RejectExit")
        .transform()
        .setPosition(p.transform().position() + engine::Vec3{1, 0, -1});
    p.access = true;
    engine::Ref<Immigrant> ref = &p;
    giveBack(p, false);
    ASSERT_TRUE(runUntil([&] { return !ref; }, 2.5f)) << "removed before its 3 s were up";
    EXPECT_TRUE(manager->_next);
    EXPECT_EQ(manager->penalty, 1);
}

}  // namespace
}  // namespace test
