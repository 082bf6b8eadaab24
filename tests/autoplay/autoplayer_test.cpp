// The autoplayer plays the desk as a player does: aiming the desk ray with the look axes,
// pressing the desk's buttons, dragging the papers back. test/Desk's two cases (Viktor's papers
// in order, Mara's permit forged) are played with the random player's decisions, and what it
// counts as mistakes must be what the game itself judged.
#include "autoplay/autoplayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "autoplay/pilot.h"
#include "game/immigrants/immigrant.h"
#include "game/town/first_person_controller.h"
#include "test_support.h"

namespace {

using autoplay::Autoplayer;
using autoplay::GameSettings;
using autoplay::PolicyKind;
using game::ImmigrandEnum;

// What the test last saw of one person at the desk: the state reached and the game's own answer to
// whether entry is right. The values are copied out each frame, so they can be compared after the
// game has ended without touching the object.
struct CaseSeen {
    ImmigrandEnum state = ImmigrandEnum::Ranked;
    bool access = false;
};

// Several seeds are played because the random policy decides differently with each, so the count
// of mistakes is compared over different sequences of decisions. The expected count is rebuilt
// from the observed states, not taken from the player's own output.
TEST(Autoplayer, PlaysBothDeskCasesThroughInputAndCountsTheGamesJudgement) {
    for (uint32_t seed : {1u, 2u, 5u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::TempEngine fixture(seed);
        engine::Engine& engine = fixture.engine();
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/Desk", &error)) << error;
        GameSettings settings;
        settings.policy = PolicyKind::Random;
        settings.seed = seed;
        settings.maxGameSeconds = 120;
        std::ostringstream out;
        Autoplayer player(engine, settings, out);
        std::map<std::string, CaseSeen> seen;
        // The map is written again after every frame that reports more to play, so the last write
        // for a name is the final state seen. Keying by name keeps an entry even when a later
        // search no longer finds that person.
        while (player.frame())
            for (game::Immigrant* i : engine.findObjectsOfType<game::Immigrant>())
                seen[i->gameObject().name()] = {i->myEnum, i->access};

        const autoplay::GameResult& result = player.result();
        EXPECT_TRUE(result.passed) << result.failure;
        int wrong = 0;
        for (const char* name : {"Viktor", "Mara"}) {
            ASSERT_TRUE(seen.contains(name)) << name;
            const CaseSeen& c = seen[name];
            EXPECT_TRUE(c.state == ImmigrandEnum::Access || c.state == ImmigrandEnum::Reject)
                << name << " was never sent off";
            // A mistake is a mismatch between what was done and what was right: letting in a
            // person whose access is false adds 1, and so does rejecting one whose access is true.
            // The two matching combinations add 0, so the sum runs from 0 to 2.
            wrong += (c.state == ImmigrandEnum::Access) != c.access;
        }
        // This has to stop the test, as back() on an empty list is undefined behaviour.
        ASSERT_FALSE(result.days.empty());
        EXPECT_EQ(result.days.back().mistakes, wrong) << out.str();
    }
}

// The order of calls matters: requests to the pilot take effect at the next beginFrame, and
// beforeFrame then drops whatever was meant for one frame only. The test checks each request on
// both sides of that boundary.
TEST(Pilot, PressLastsOneFrameHoldLastsUntilReleaseAndAxesAreSetAnewEachFrame) {
    engine::Input input;
    autoplay::Pilot pilot(input);
    pilot.press("hand");
    pilot.hold("drag");
    pilot.look(3, -2);
    input.beginFrame();
    EXPECT_TRUE(input.buttonDown("hand"));
    EXPECT_TRUE(input.button("drag"));
    EXPECT_EQ(input.axis("MX"), 3);
    // Ends the one-frame requests: the press of "hand" is lifted and the look axis returns to 0,
    // while the hold on "drag" stays until release is called.
    pilot.beforeFrame();
    input.beginFrame();
    EXPECT_FALSE(input.button("hand"));
    EXPECT_TRUE(input.button("drag"));
    EXPECT_EQ(input.axis("MX"), 0);
    pilot.release("drag");
    // A tap spans two frames: the pointer goes down in the first, and the following beforeFrame
    // lifts it, so the second reports it up.
    pilot.tap({10, 20});
    input.beginFrame();
    EXPECT_FALSE(input.button("drag"));
    EXPECT_TRUE(input.pointerDown());
    pilot.beforeFrame();
    input.beginFrame();
    EXPECT_TRUE(input.pointerUp());
}

TEST(Policies, NamesEndingsAndRefusals) {
    struct Row {
        const char* name;
        PolicyKind kind;
        autoplay::Ending ending;
    } rows[] = {{"careful", PolicyKind::Careful, autoplay::Ending::Normal},
                {"spy", PolicyKind::Spy, autoplay::Ending::Spy},
                {"neglect", PolicyKind::Neglect, autoplay::Ending::Family},
                {"spendthrift", PolicyKind::Spendthrift, autoplay::Ending::Money},
                {"random", PolicyKind::Random, autoplay::Ending::None}};
    // Each name is converted to its kind and back again, so the two conversions must agree as well
    // as match the table.
    for (const Row& r : rows) {
        ASSERT_EQ(autoplay::policyFromName(r.name), r.kind) << r.name;
        EXPECT_EQ(autoplay::policyName(r.kind), r.name);
        EXPECT_EQ(autoplay::Policy(r.kind, 1, false).expectedEnding(), r.ending) << r.name;
    }
    // Names must match exactly: the empty name, a capital letter, another word form and a trailing
    // space each yield no policy.
    for (const char* bad : {"", "Careful", "spies", "random "})
        EXPECT_FALSE(autoplay::policyFromName(bad)) << bad;
}

// Shows what decides each payment. With 30 money and one sick, the careful policy buys medicine;
// with nobody sick or no money it does not, yet food and heat are still chosen at 0 money. The
// neglect policy pays for nothing even with 99.
TEST(Policies, NightPayments) {
    using autoplay::NightChoice;
    struct Row {
        PolicyKind kind;
        bool skipMedicine;
        int money, sick;
        bool food, heat, medicine;
    } rows[] = {
        {PolicyKind::Careful, false, 30, 1, true, true, true},
        {PolicyKind::Careful, false, 30, 0, true, true, false},
        {PolicyKind::Careful, false, 0, 2, true, true, false},  // no money for medicine
        {PolicyKind::Careful, true, 30, 2, true, true, false},
        {PolicyKind::Spy, false, 30, 1, true, true, true},
        {PolicyKind::Neglect, false, 99, 3, false, false, false},
        {PolicyKind::Spendthrift, false, 30, 0, true, true, false},
    };
    for (const Row& r : rows) {
        // The last argument overrides the choice of medicine: with it set, the careful policy
        // leaves out medicine although there are 30 money and two sick.
        autoplay::Policy policy(r.kind, 1, r.skipMedicine);
        const NightChoice c = policy.night(r.money, r.sick);
        EXPECT_EQ(c.food, r.food) << autoplay::policyName(r.kind) << " money " << r.money;
        EXPECT_EQ(c.heat, r.heat) << autoplay::policyName(r.kind) << " money " << r.money;
        EXPECT_EQ(c.medicine, r.medicine) << autoplay::policyName(r.kind) << " money " << r.money;
    }
}

// The papers as the desk's labels show them reach the border's rules by their label names.
TEST(Policies, CasesReadFromTheLabelsAreJudgedByTheBordersRules) {
    using autoplay::CaseReading;
    using autoplay::DocumentReading;
    // Only the expiry date and the country vary between the rows, so a changed verdict can come
    // only from those, the day, the other papers or the wanted names. The keys are the label names
    // by which the reading is turned into a document.
    auto passport = [](const char* expires, const char* country) {
        return DocumentReading{"Passport",
                               {{"nameText", "Ivan Orlov"},
                                {"genderText", "M"},
                                {"expDateText", expires},
                                {"countryText", country},
                                {"passportText", "AB-1234"}}};
    };
    // Name and number repeat the passport's, and the date lies after day 3 (14.03.1986), so the
    // permit passes. The purpose is not "Work", so no work permit is called for.
    const DocumentReading visitPermit{"EntryPermit",
                                      {{"nameText", "Ivan Orlov"},
                                       {"passportNumberText", "AB-1234"},
                                       {"purposeText", "Visit"},
                                       {"expDateText", "20.05.1986"}}};
    // Each reading starts with the day, then the documents and the wanted names. For example, day
    // 1 is 12.03.1986, so a passport dated 10.03.1986 is expired and refused, while one dated
    // 20.05.1988 is accepted. The same valid passport alone fails on day 3, when the entry permit
    // becomes necessary.
    struct Row {
        const char* what;
        CaseReading reading;
        bool admit;
    } rows[] = {
        {"valid passport, day 1", {1, {passport("20.05.1988", "Varnia")}, {}, false}, true},
        {"expired passport", {1, {passport("10.03.1986", "Varnia")}, {}, false}, false},
        {"no passport: a visitor", {1, {}, {}, false}, false},
        {"banned country, day 2", {2, {passport("20.05.1988", "Krosnenyev")}, {}, false}, false},
        {"on the wanted board",
         {2, {passport("20.05.1988", "Varnia")}, {"Ivan Orlov"}, false},
         false},
        {"matching entry permit, day 3",
         {3, {passport("20.05.1988", "Varnia"), visitPermit}, {}, false},
         true},
        {"no entry permit, day 3", {3, {passport("20.05.1988", "Varnia")}, {}, false}, false},
    };
    for (const Row& r : rows) EXPECT_EQ(autoplay::judgeByRules(r.reading), r.admit) << r.what;
}

// The command line: wrong uses are refused with exit code 2 and a message naming the option.
TEST(AutoplayOption, WrongUsesAreRefusedByName) {
    struct Row {
        const char* arguments;
        const char* message;
    } rows[] = {
        {"--headless --autoplay cautious --data-dir /nonexistent", "--autoplay: expected one of"},
        {"--headless --autoplay random", "--autoplay needs --data-dir"},
        {"--headless --autoplay random --frames 10 --data-dir /nonexistent", "takes no --scenario"},
        {"--headless --games 3 --frames 1", "--games and --skip-medicine go with --autoplay"},
        {"--headless --autoplay random --games 0 --data-dir /nonexistent", "--games: expected"},
    };
    for (const Row& r : rows) {
        // The message may go to standard error, which popen does not capture, so the shell folds
        // it into standard output.
        const std::string command = std::string(STAVROSKA_BINARY) + " " + r.arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // The output has been read to its end before this call, so the child cannot be stuck
        // writing into a full pipe. The result is a wait status, from which WEXITSTATUS takes the
        // exit code.
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), 2) << r.arguments << ": " << output;
        EXPECT_NE(output.find(r.message), std::string::npos) << r.arguments << ": " << output;
    }
}

}  // namespace

namespace {

// A floor with a wall across it; the goal lies behind the wall, so the walk has to go round.
const char* kWalkLevel = R"({"scene": "Walk", "objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [30, 1, 30]},
     {"type": "NavMeshSource", "size": [30, 1, 30]}]},
  {"name": "Wall", "position": [-2, 1, 5], "components": [{"type": "Collider", "size": [16, 2, 0.4]},
     {"type": "NavMeshSource", "size": [16, 2, 0.4]}]},
  {"name": "Hand", "components": [{"type": "Animator"}]},
  {"name": "Player", "tag": "Player", "position": [0, 0.02, 0], "components": [
     {"type": "CharacterCollider"}, {"type": "AudioSource"},
     {"type": "FirstPersonController", "m_MouseLook": "/Player/Head", "legPosition": "/Player/Leg",
      "handAnimator": "/Hand"}],
   "children": [
     {"name": "Head", "position": [0, 1.6, 0], "components": [{"type": "Camera"}, {"type": "MouseLook"}]},
     {"name": "Leg", "position": [0, 0.1, 0]}]}
]})";

// The wall covers x from -10 to 6 at z = 5. To the goal behind it, the way round the right end is
// about 15.6 long and the way round the left end about 22.4, so the shortest path goes right. The
// other two goals lie on the near side and test turning round and walking sideways.
TEST(Autoplayer, WalksRoundAWallAlongTheNavigationPathWithTheWalkingAxes) {
    struct Row {
        engine::Vec3 goal;
        const char* what;
    } rows[] = {{{0, 0, 10}, "behind the wall"},
                {{-6, 0, -4}, "behind the start, off to the left"},
                {{8, 0, 2}, "to the right"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The flag is static and outlives an engine, so a value left by an earlier row or test
        // would carry over into this walk.
        game::FirstPersonController::mouseStuck = false;
        test::TempEngine fixture;
        engine::Engine& engine = fixture.engine();
        ASSERT_TRUE(test::loadScene(engine, kWalkLevel));
        GameSettings settings;
        settings.maxGameSeconds = 60;
        std::ostringstream out;
        Autoplayer player(engine, settings, out);
        player.planWalk(r.goal, 0.6f);
        const engine::GameObject* body = engine.findPath("/Player");
        float rightmost = 0;  // the wall ends at x = 6: a walk behind it passes beyond
        // Three things end the walk: arrival, the player reporting that it is done, or 1800 frames
        // as an upper bound should neither happen.
        for (int frame = 0; frame < 60 * 30 && player.frame(); ++frame) {
            const engine::Vec3 at = body->transform().position();
            rightmost = std::max(rightmost, at.x);
            // Distance is measured on the ground plane only, so the body's height does not count.
            // The 0.7 is a little wider than the 0.6 given to planWalk.
            if (std::hypot(at.x - r.goal.x, at.z - r.goal.z) < 0.7f) break;
        }
        // Only the goal at z = 10 lies beyond the wall; the others need no detour, so nothing is
        // asked of their rightmost point.
        if (r.goal.z > 5) {
            EXPECT_GT(rightmost, 6) << "did not go round the wall's end";
        }
        const engine::Vec3 at = body->transform().position();
        EXPECT_LT(std::hypot(at.x - r.goal.x, at.z - r.goal.z), 0.7f)
            << "ended at " << at.x << ", " << at.z << "; " << player.result().failure;
    }
}

}  // namespace

// A game that fails says with which seed and on which day, and the same seed plays the same
// game again: the closing lines of two runs agree word for word (the memory figure aside).
TEST(Autoplayer, AFailedGameNamesItsSeedAndDayAndTheSameSeedReplaysIt) {
    // Each call plays in its own data directory with newly built engines, so nothing saved by the
    // first run can influence the second.
    auto play = [] {
        test::TempDir dir;
        GameSettings settings;
        settings.policy = PolicyKind::Careful;
        settings.seed = 3;
        settings.frameTime = 0.05f;
        settings.maxGameSeconds = 40;  // too short for any ending
        std::ostringstream out;
        // The factory receives the seed of the game about to be played and must pass it to the
        // engine, otherwise the engine's own random choices would not follow the seed.
        const int code = autoplay::playGames(
            settings, 1,
            [&dir](uint32_t seed) {
                engine::EngineConfig config;
                config.dataDir = dir.path();
                config.seed = seed;
                return std::make_unique<engine::Engine>(config);
            },
            out);
        // A failed game gives exit code 1, distinct from the 2 of a wrong command line.
        EXPECT_EQ(code, 1);
        std::string text = out.str();
        // The memory figure differs between runs, so the text is cut before it. If the phrase is
        // absent, find returns npos and the whole text is kept.
        return text.substr(0, text.find("; resident memory"));
    };
    const std::string first = play();
    EXPECT_NE(first.find("autoplay careful seed 3: FAILED on day 1: no ending after 40 s"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("replay: --autoplay careful --seed 3 --frame-time 0.05"),
              std::string::npos)
        << first;
    EXPECT_EQ(play(), first);
}
