// The immigrant queue of a working day: calling, the loudspeaker, the end of the day, the
// penalties and the fine, the mumbling, and the desk's two resets.
#include <gtest/gtest.h>

#include <set>

#include "day_queue_fixture.h"
#include "engine/ui.h"
#include "game/immigrants/reason.h"

using game::ImmigrandEnum;
using game::Immigrant;

namespace test {
namespace {

// Plays a three-call day from press to exit. Each round presses for the next person, waits for
// them at the window, hands the papers back and then waits for two separate moments: the window
// becoming free and the person being gone. Only after the third round may the player leave.
TEST_F(DayQueueTest, ADayCallsEveryoneOnceAndReleasesThePlayerAfterTheLastHasGone) {
    object("/Booth/WorkDesk").getComponent<game::WorkDeskManager>()->isWork = true;
    // The day's crowd stands in the scene; tomorrow's does not yet.
    EXPECT_TRUE(object("/Crowd/Anna").activeSelf());
    EXPECT_FALSE(object("/Crowd/Dmitri").activeSelf());

    // Names go into a set, so calling the same person twice would leave fewer than three entries
    // after three calls.
    std::set<std::string> called;
    for (int call = 1; call <= 3; ++call) {
        Immigrant& p = callToWindow();
        called.insert(p.gameObject().name());
        // While someone is being served _next stays false. It turns true again only after the
        // hand-over, which is what the wait further down looks for.
        EXPECT_FALSE(manager->_next);
        // A second press while someone stands at the window calls nobody (after the last
        // call it only logs, checked below).
        if (call < 3) manager->Next();
        EXPECT_EQ(manager->activeImmigrant.get(), &p);
        EXPECT_EQ(manager->dayEnd, call == 3) << "the day ends at its last call";
        // The verdict is the person's own access value, so nobody is wronged. That is why the
        // penalty panel must still be hidden after the loop.
        giveBack(p, p.access);
        // A Ref rather than the plain reference p, because the person is destroyed at the exit.
        // The Ref then tests false, while p may no longer be used.
        engine::Ref<Immigrant> leaving = &p;
        EXPECT_TRUE(runUntil([&] { return manager->_next; }, 5));
        EXPECT_TRUE(leaving) << "the window frees before the person reaches the exit";
        EXPECT_TRUE(runUntil([&] { return !leaving; }, 30)) << "never reached its exit";
        EXPECT_EQ(manager->youCanExit, call == 3) << "released once the last has been dealt with";
    }
    EXPECT_EQ(called.size(), 3u);
    EXPECT_EQ(logCount("NEXT IMMIGRANT"), 3);
    EXPECT_FALSE(object("/DeskCanvas/PenaltyPanel").activeSelf());
    engine.step(kFrame);
    EXPECT_TRUE(manager->youCanExit);
    EXPECT_TRUE(manager->dayEnd2);
    EXPECT_TRUE(object("/Booth/WorkDesk").getComponent<game::WorkDeskManager>()->youCanExit);

    // A further press only logs.
    const size_t soundsBefore = engine.recordedAudio().plays().size();
    manager->Next();
    // Two seconds are enough to catch a late loudspeaker voice too, since that follows its click
    // by one second. The number of sounds must not have grown by then.
    test::run(engine, 2);
    EXPECT_EQ(logCount("TOMMORROW COME"), 1);
    EXPECT_EQ(engine.recordedAudio().plays().size(), soundsBefore);
}

// Skips the hand-overs to separate two things that fall close together in a normal day: dayEnd,
// which comes with the last call, and youCanExit, which needs the last person to be dealt with.
// The third person is deliberately not released.
TEST_F(DayQueueTest, TheLastCallEndsTheDayAtOnceAndTheHornSoundsAtTheDesk) {
    object("/Booth/WorkDesk").getComponent<game::WorkDeskManager>()->isWork = true;
    for (int call = 1; call <= 3; ++call) {
        manager->Next();
        engine.step(kFrame);
        if (call < 3) active()->NextImmigrantOpen();  // frees the window at once
    }
    // The last one called is still on its way, yet the day is over.
    EXPECT_EQ(active()->myEnum, ImmigrandEnum::Query);
    EXPECT_GT(active()->queryPosDistance, 0.5f);
    EXPECT_TRUE(manager->dayEnd);
    EXPECT_FALSE(manager->youCanExit) << "its hand-over step has not run";

    const float dayEnded = engine.time().time;
    // The 25 s limit lies beyond the latest accepted horn, so a horn that is merely late fails on
    // the bounds below with its measured time.
    ASSERT_TRUE(runUntil([&] { return plays("cues/horn") > 0; }, 25));
    const float hornAfter = engine.time().time - dayEnded;
    // The horn may fall anywhere from 15 to 19 s after the day's end, plus a fixed 2 s. With 0.1 s
    // of slack for frame steps, 16.9 to 21.1 s pass.
    EXPECT_GE(hornAfter, 15 + 2 - 0.1f);
    EXPECT_LE(hornAfter, 19 + 2 + 0.1f);
    test::run(engine, 5);
    EXPECT_EQ(plays("cues/horn"), 1);
}

// Timeline from the first press: the burst of five takes about 0.08 s, the press at about 2.8 s is
// refused, and the one at about 4 s is accepted. That last press comes only 1.2 s after the
// refused one, so a refused press must not start the three seconds afresh.
TEST_F(DayQueueTest, CallingAgainWhileServedAsksForDocumentsAtMostEveryThreeSeconds) {
    callToWindow();
    // The call itself already played the microphone click, so the recording is emptied before
    // counting.
    engine.recordedAudio().clear();
    for (int press = 0; press < 5; ++press) {
        manager->Next();
        engine.step(kFrame);
    }
    test::run(engine, 1.2f);
    EXPECT_EQ(plays("cues/voice_PrepareYourDocuments"), 1);
    EXPECT_EQ(plays("cues/micStart"), 1);
    test::run(engine, 1.5f);  // 2.8 s after the first press
    manager->Next();
    test::run(engine, 1.2f);
    EXPECT_EQ(plays("cues/voice_PrepareYourDocuments"), 1);
    manager->Next();  // past the 3 s
    test::run(engine, 1.2f);
    EXPECT_EQ(plays("cues/voice_PrepareYourDocuments"), 2);
}

TEST_F(DayQueueTest, TheNextVoiceFollowsTheMicrophoneClickByOneSecond) {
    manager->Next();
    test::run(engine, 1.5f);
    const auto& all = engine.recordedAudio().plays();
    // Recorded times start at zero, so -1 marks a clip that was not played. The two assertions
    // below stop the test before it subtracts such a value.
    float click = -1, voice = -1;
    for (const auto& p : all) {
        if (p.clip == "cues/micStart") click = p.time;
        if (p.clip == "cues/voice_next") voice = p.time;
    }
    ASSERT_GE(click, 0);
    ASSERT_GE(voice, 0);
    // Sounds start on frame boundaries, so the gap may be off by two frames, about 0.033 s.
    EXPECT_NEAR(voice - click, 1.0f, 2 * kFrame);
}

// With nobody to call, the press leaves the window empty but still counts as the start of the day.
// One frame is allowed for dayEnd and a further one for youCanExit.
TEST_F(DayQueueTest, AnEmptySectionEndsTheDayOnceSomeoneWasEverCalled) {
    manager->section = 7;  // no immigrants
    manager->Next();       // the window is free: nobody comes, but the day has started
    EXPECT_EQ(active(), nullptr);
    EXPECT_EQ(plays("cues/micStart"), 0);
    engine.step(kFrame);
    EXPECT_TRUE(manager->dayEnd);
    engine.step(kFrame);
    EXPECT_TRUE(manager->youCanExit);
}

class PenaltyTest : public DayQueueTest {
protected:
    // Reads the label afresh on each call, so it also shows a text left over from an earlier
    // mistake. The language test depends on that.
    std::string message() {
        return object("/DeskCanvas/PenaltyPanel/PenaltyText").getComponent<engine::Text>()->text;
    }
};

TEST_F(PenaltyTest, CountsThreeMistakesThenFinesFiveAndCountsAgain) {
    engine.store().setInt("money", 12);
    const std::string count = " mistakes.The penalty will be applied after the 4th fault.";
    const std::string expected[] = {"You made 1" + count, "You made 2" + count,
                                    "You made 3" + count, "-5 credit penalty was cut!",
                                    "You made 1" + count};
    // Starting from 12, three warnings cost nothing, the fourth mistake takes 5 and leaves 7, and
    // the fifth is counted as the first of a new round.
    const int moneyAfter[] = {12, 12, 12, 7, 7};
    for (int i = 0; i < 5; ++i) {
        manager->PENALTY();
        EXPECT_EQ(message(), expected[i]) << "mistake " << i + 1;
        EXPECT_EQ(engine.store().getInt("money"), moneyAfter[i]) << "mistake " << i + 1;
    }
    // The log line belongs to the fine alone: five mistakes, one entry.
    EXPECT_EQ(logCount("PENALTY!!!"), 1);
    EXPECT_TRUE(object("/DeskCanvas/PenaltyPanel").activeSelf());
    engine.step(kFrame);
    // Either error sound may be chosen, so only their sum is fixed. The fine makes a sound just as
    // the warnings do.
    EXPECT_EQ(plays("cues/error1") + plays("cues/error2"), 5);
}

TEST_F(PenaltyTest, AFineNeverTakesMoneyBelowZero) {
    struct Case {
        // Money before and after a fine of 5. With 3 the result stops at 0 instead of -2, 5 lands
        // exactly on 0, and 6 keeps 1.
        int before, after;
    } cases[] = {{3, 0}, {5, 0}, {0, 0}, {6, 1}};
    for (const Case& c : cases) {
        engine.store().setInt("money", c.before);
        // Three mistakes on the counter make the next call the fine. It has to be set in each
        // round, because a fine puts the counter back to 0.
        manager->penalty = 3;
        manager->PENALTY();
        EXPECT_EQ(engine.store().getInt("money"), c.after) << "from " << c.before;
    }
}

TEST_F(PenaltyTest, MessagesFollowTheLanguageAndKeepTheLastTextWithoutOne) {
    // SetUp switched English on with 50. It is set to 0 first so that only one language flag is on
    // at a time.
    engine.store().setInt("english", 0);
    engine.store().setInt("turkish", 50);
    manager->penalty = 1;
    manager->PENALTY();
    EXPECT_EQ(message(), "2 hata yaptınız. 4. hatadan sonra ceza uygulanacak.");

    engine.store().setInt("turkish", 0);
    engine.store().setInt("simplifiedchinese", 50);
    engine.store().setInt("money", 9);
    // The Turkish part left the counter at 2. The first call makes it 3, the second is the fine
    // and brings the money from 9 to 4.
    manager->PENALTY();
    manager->PENALTY();
    EXPECT_EQ(message(), "-5信用点被削减！");

    // No flag: the fine and the counter go on, the message stays.
    engine.store().setInt("simplifiedchinese", 0);
    manager->penalty = 3;
    manager->PENALTY();
    EXPECT_EQ(message(), "-5信用点被削减！");
    EXPECT_EQ(manager->penalty, 0);
    // The 4 credits left from the previous fine are less than 5, so this one ends at 0.
    EXPECT_EQ(engine.store().getInt("money"), 0);
}

TEST_F(PenaltyTest, TheDetailsLineShowsTheWrongedImmigrantsReason) {
    Immigrant& p = callToWindow();
    manager->PENALTY();
    // Compared with the Reason component of whoever was called, so the test does not depend on
    // which person comes first.
    EXPECT_EQ(object("/DeskCanvas/PenaltyPanel/DetailsText").getComponent<engine::Text>()->text,
              p.gameObject().getComponent<game::Reason>()->reason);
}

TEST_F(DayQueueTest, MumblingNeverPlaysTheSameClipTwiceInARow) {
    for (int line = 0; line < 300; ++line) {
        manager->Talk();
        engine.step(kFrame);
    }
    std::vector<std::string> mumbles;
    // Other sounds may be recorded as well, so only clips under "voices/" are counted.
    for (const auto& p : engine.recordedAudio().plays())
        if (p.clip.starts_with("voices/")) {
            mumbles.push_back(p.clip);
            EXPECT_NEAR(p.volume, 0.2f, 1e-4f);
        }
    ASSERT_EQ(mumbles.size(), 300u);
    for (size_t i = 1; i < mumbles.size(); ++i) EXPECT_NE(mumbles[i], mumbles[i - 1]) << i;
    // All six clips must turn up within the 300 lines. Avoiding repeats by alternating between two
    // of them would pass the loop above but fail here.
    EXPECT_EQ(std::set<std::string>(mumbles.begin(), mumbles.end()).size(), 6u);

    // One clip: it is played, the call returns.
    manager->voices.resize(1);
    manager->Talk();
    manager->Talk();
    engine.step(kFrame);
    EXPECT_GT(plays("voices/mumble_1"), 0);
}

TEST_F(DayQueueTest, TakingTheSeatShowsTheAnnouncementsOfEverySectionReached) {
    struct Case {
        int section;
        int shown;  // announcements 1..shown visible
    } cases[] = {{0, 0}, {1, 1}, {4, 4}, {6, 6}, {7, 6}};
    // The rounds run in rising order of section, so announcements left visible by one round could
    // hide a failure in the next. Everything is therefore hidden again first. Section 7 still
    // shows six, as there are no more.
    for (const Case& c : cases) {
        for (int i = 1; i <= 6; ++i)
            object("/Booth/Computer/Announcement" + std::to_string(i)).setActive(false);
        object("/Booth/Computer/DiplomatButton").setActive(false);
        // Both flags are raised beforehand, otherwise the checks that taking the seat clears them
        // would prove nothing.
        manager->youCanExit = manager->dayEnd2 = true;
        manager->section = c.section;
        manager->SitDownToForWorkFirstTime();
        EXPECT_FALSE(manager->youCanExit);
        EXPECT_FALSE(manager->dayEnd2);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(object("/Booth/Computer/Announcement" + std::to_string(i)).activeSelf(),
                      i <= c.shown)
                << "section " << c.section << ", announcement " << i;
        EXPECT_EQ(object("/Booth/Computer/DiplomatButton").activeSelf(), c.shown > 0);
    }
}

TEST_F(DayQueueTest, RelayingThePapersNeedsLaidOutPapersEmptyHandsAndTwoSeconds) {
    auto* desk = object("/Booth/Desk").getComponent<game::PlayerDeskController>();
    manager->RestartPapersDocuments();  // nobody served: only the click
    engine.step(kFrame);
    EXPECT_EQ(plays("cues/click"), 1);

    Immigrant& p = callToWindow();
    ASSERT_TRUE(runUntil([&] { return p.dropedDocuments; }, 3)) << "the took gesture lays them out";
    engine::GameObject* passport = p.papers->spawnedPapers[0].get();
    const engine::Vec3 spot = object("/Booth/PaperSpot").transform().position();
    test::expectNear(passport->transform().position(), spot);
    // Puts the passport well away from its spot, so that finding it there again can only come from
    // the relaying.
    auto moveAway = [&] { passport->transform().setPosition({5, 1, 5}); };

    // The steps run on one clock. The refusal with full hands does not start the 2 s, as the next
    // press works at once. One second later a press is refused, and 1.2 s after that, 2.2 s since
    // the last relaying, it works, so a refusal does not extend the wait either.
    struct Step {
        const char* what;
        bool holding;
        float waitBefore;
        bool relaid;
    } steps[] = {{"hands full", true, 0, false},
                 {"hands empty", false, 0, true},
                 {"within 2 s", false, 1.0f, false},
                 {"after 2 s", false, 1.2f, true}};
    for (const Step& s : steps) {
        test::run(engine, s.waitBefore);
        moveAway();
        desk->movingObj = s.holding ? passport : nullptr;
        manager->RestartPapersDocuments();
        const bool back = distance(passport->transform().position(), spot) < 1e-3f;
        EXPECT_EQ(back, s.relaid) << s.what;
    }

    // The desk's stamp reset: the held stamp is dropped, the one on the desk goes home.
    engine::GameObject& home = object("/Booth/Gift");
    // Any object can play the stamp here: the passport takes the denied stamp's place and the gift
    // serves as its home. The reset is asked of the manager and its effect read from the desk.
    desk->_deniedStampPlaceHolder = passport;
    desk->deniedStampPos = &home;
    desk->movingStampName = "approved";
    manager->RestartStamp();
    EXPECT_EQ(desk->movingStampName, "");
    test::expectNear(passport->transform().position(), home.transform().position());
}

}  // namespace
}  // namespace test
