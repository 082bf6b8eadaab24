// The escape incident and the gun locker, played from the desk of the shift test scene: when
// the runner comes out, the locker's door, ammunition box, rifle and scope, the shot, the fall,
// and the runner who gets away.
#include <gtest/gtest.h>

#include <string>

#include "engine/animator.h"
#include "engine/nav_agent.h"
#include "engine/physics_components.h"
#include "game/desk/item_info.h"
#include "game/desk/tips_managers_for_desk.h"
#include "game/immigrants/escape_manager.h"
#include "game/immigrants/locker.h"
#include "game/progress/progress_keys.h"
#include "shift_fixture.h"

namespace test {
namespace {

// Plays the escape incident through the same aiming and key presses a player uses, on top of the
// shift scene. The helpers form a chain: startRunner brings the man out and waits for the alarm
// that grants gunAccess, the key opens the locker, the rifle opens the scope, and a loaded bullet
// lets a shot be fired. Each step leaves the state the next one needs, and the ASSERT at the end
// of a helper reports where the chain broke. The incident ends with a hit or with the runner at
// his goal, and both must put the locker and its key back in order.
class EscapeTest : public ShiftTest {
protected:
    void SetUp() override {
        ShiftTest::SetUp();
        escape = object("/Escape").getComponent<game::EscapeManager>();
        locker = object("/Locker").getComponent<game::Locker>();
        sitDown();
    }
    engine::Animator& animator(const std::string& path) {
        return *object(path).getComponent<engine::Animator>();
    }
    std::string label(const std::string& path) {
        return object(path).getComponent<game::ItemInfo>()->itemInfo;
    }
    // Fills today's list with `waiting` entries; only their number matters to the incident.
    void waitingToday(int section, int waiting) {
        // The section is today's day, and its list is replaced as a whole by default entries, so
        // calling this again sets a new number and does not add to the old one.
        queue->section = section;
        queue->sectionList(section)->assign(waiting, {});
    }
    // The runner out, the alarm sounded.
    void startRunner() {
        // The drawn threshold may be anything from 3 to 6; fixing it at 3 makes 2 waiting people
        // enough, since 2 is below 3. The 2.1 s then just cover the 2 s between his coming out and
        // the alarm.
        escape->escapeMan1RandCount = 3;
        waitingToday(2, 2);
        wait(2.1f);
        ASSERT_TRUE(locker->gunAccess);
    }
    void takeKey() {
        aimAndPress("/GunKey", "hand");
        // The key needs time to reach the hand; its name is checked only after that.
        wait(1.1f);
        ASSERT_EQ(desk->movingHandObjName, "gunkey");
    }
    void openLockerAndTakeRifle() {
        takeKey();
        aimAndPress("/Locker/Door", "hand");
        // Outlasts the 0.8 s for which a keyed use locks the door, before the rifle behind it is
        // aimed at.
        wait(0.9f);
        aimAndPress("/Locker/Rifle", "hand");
        ASSERT_TRUE(shown("/Desk/Scope"));
    }
    void loadBullet() {
        aimAndPress("/Bullet", "hand");
        ASSERT_EQ(locker->ammo, 1);
    }
    void shootAtRunner() {
        // The runner moves on during the step, so the aim is taken a second time at where he is
        // now, immediately before the shot.
        aim("/Runner", {0, 1.0f, 0});
        engine.step(kFrame);
        aim("/Runner", {0, 1.0f, 0});
        press("shot");
    }

    game::EscapeManager* escape = nullptr;
    game::Locker* locker = nullptr;
};

TEST_F(EscapeTest, TheThresholdsAreDrawnFromThreeToSix) {
    // The thresholds are random, so one run checks only the two values drawn for this scene and
    // not that the whole range can occur.
    for (int threshold : {escape->escapeMan1RandCount, escape->escapeMan2RandCount}) {
        EXPECT_GE(threshold, 3);
        EXPECT_LE(threshold, 6);
    }
}

// The runner comes out once fewer than the threshold wait in his day's list: with 8 waiting
// and a threshold of 3, right after the sixth call. Other days never see him.
TEST_F(EscapeTest, TheRunnerComesOutPartWayThroughHisDaysQueueAndTheAlarmFollows) {
    struct Case {
        const char* what;
        int section;
        int startWaiting;
        int shownAtWaiting;  // -1: never
    } cases[] = {
        {"DayTwo", 2, 8, 2},
        {"DayFive", 5, 8, 2},
        {"ThresholdAboveTheWholeList", 2, 2, 2},
        {"DayThree", 3, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both thresholds and both flags are set, whichever of them the row's day uses. The flags
        // let the runner out only once, so without setting them to true again a later row would
        // never see him.
        escape->escapeMan1RandCount = escape->escapeMan2RandCount = 3;
        escape->_escapeMan1 = escape->_escapeMan2 = true;
        locker->gunAccess = false;
        setShown("/Runner", false);
        // He disappears for good on reaching his goal, and the later rows still need him, so each
        // row starts him well away from it.
        object("/Runner").getComponent<engine::NavMeshAgent>()->warp(
            {0, 0, -5});  // far from the goal
        // One frame per person called. With 8 at the start and a threshold of 3, he must stay
        // hidden for 8 down to 3 and be out at 2; for day three the count runs to 0 without him.
        for (int waiting = c.startWaiting; waiting >= 0; --waiting) {
            waitingToday(c.section, waiting);
            engine.step(kFrame);
            const bool out = c.shownAtWaiting >= 0 && waiting <= c.shownAtWaiting;
            ASSERT_EQ(shown("/Runner"), out) << waiting << " waiting";
            if (out) break;
        }
        if (c.shownAtWaiting < 0) continue;
        const int alarms = plays("cues/alarm");
        // 1.9 s and then 0.2 s more bracket the alarm, which has to come about 2 s after he
        // appears, neither with him nor much later.
        wait(1.9f);
        EXPECT_FALSE(locker->gunAccess);
        wait(0.2f);
        EXPECT_TRUE(locker->gunAccess);
        EXPECT_EQ(plays("cues/alarm"), alarms + 1);
        // Once per day in a run of the scene.
        setShown("/Runner", false);
        // An empty list is below any threshold, so only the rule of once per day keeps him hidden
        // here.
        waitingToday(c.section, 0);
        engine.step(kFrame);
        EXPECT_FALSE(shown("/Runner"));
    }
}

TEST_F(EscapeTest, TheAmmunitionBoxOnlyRattlesBeforeTheAlarm) {
    aimAndPress("/Locker/AmmoBox", "hand");
    EXPECT_EQ(label("/Locker/AmmoBox/Label"), "To open it, you need permission!");
    EXPECT_FALSE(animator("/Locker/AmmoBox").getBool("open"));
    EXPECT_EQ(plays("cues/locked"), 1);

    // The permission is given directly, without the incident, so the box is tested apart from the
    // runner and the alarm.
    locker->gunAccess = true;
    aimAndPress("/Locker/AmmoBox", "hand");
    EXPECT_TRUE(animator("/Locker/AmmoBox").getBool("open"));
    EXPECT_EQ(plays("cues/smallBoxOpen"), 1);
    engine.step(kFrame);
    EXPECT_EQ(label("/Locker/AmmoBox/Label"), "Close");
    aimAndPress("/Locker/AmmoBox", "hand");
    EXPECT_FALSE(animator("/Locker/AmmoBox").getBool("open"));
    // The closing sound comes later than the press, unlike the opening sound, which is checked
    // with no wait.
    wait(0.6f);
    EXPECT_EQ(plays("cues/smallBoxClose"), 1);
}

// Opening needs the key in hand, closing does not; a keyed use locks the door for 0.8 s.
TEST_F(EscapeTest, TheLockerOpensOnlyWithTheKey) {
    aimAndPress("/Locker/Door", "hand");
    EXPECT_EQ(label("/Locker/Door"), "You need a key!");
    EXPECT_FALSE(animator("/Locker").getBool("open"));
    EXPECT_EQ(plays("cues/metalLocked"), 1);

    takeKey();
    aimAndPress("/Locker/Door", "hand");
    EXPECT_TRUE(animator("/Locker").getBool("open"));
    EXPECT_EQ(plays("cues/lockOpen"), 1);
    // Without the lock this second press would close the door again, as the door is a toggle.
    press("hand");  // within 0.8 s
    EXPECT_TRUE(animator("/Locker").getBool("open"));
    EXPECT_EQ(label("/Locker/Door"), "Close");
    wait(0.8f);
    press("quit");  // the key is dropped; closing still works
    ASSERT_EQ(desk->movingHandObjName, "");
    aimAndPress("/Locker/Door", "hand");
    EXPECT_FALSE(animator("/Locker").getBool("open"));
    wait(0.5f);
    EXPECT_EQ(plays("cues/lockerClose"), 1);
}

TEST_F(EscapeTest, TheRifleGoesIntoTheScopeAndBackOnQuit) {
    openLockerAndTakeRifle();
    EXPECT_FALSE(shown("/Locker/Rifle"));
    EXPECT_FALSE(shown("/Desk/HandKey"));
    EXPECT_FALSE(shown("/DeskUI/Crosshair"));
    // The tip about leaving the scope is checked only after another kShowSeconds have gone by, not
    // together with the scope.
    wait(game::TipsManagersForDesk::kShowSeconds + 0.1f);
    EXPECT_TRUE(shown("/DeskUI/ExitSniperTips"));
    EXPECT_EQ(desk->movingHandObjName, "") << "taking the rifle drops the key";
    EXPECT_EQ(plays("cues/sniperTake"), 1);
    // Taking the rifle has already made the hand drop the key, so the sound of putting the rifle
    // back is counted from here and not from zero.
    const int drops = plays("cues/drop");
    press("quit");
    EXPECT_FALSE(shown("/Desk/Scope"));
    EXPECT_TRUE(shown("/Locker/Rifle"));
    EXPECT_TRUE(shown("/DeskUI/Crosshair"));
    EXPECT_FALSE(shown("/DeskUI/ExitSniperTips"));
    EXPECT_EQ(plays("cues/drop"), drops + 1);
}

TEST_F(EscapeTest, ShootingNeedsTheOneBulletAndAMissLeavesTheRunnerRunning) {
    startRunner();
    openLockerAndTakeRifle();
    // The scope is open but no bullet is loaded: the trigger gives the dry click and no shot.
    press("shot");
    EXPECT_EQ(plays("cues/gunRifleDry"), 1);
    EXPECT_EQ(plays("cues/sniperShot"), 0);

    loadBullet();
    EXPECT_FALSE(engine.findPath("/Bullet")) << "the loaded bullet leaves the scene";
    EXPECT_EQ(plays("cues/gunReload"), 1);
    aim("/RunGoal", {0, 30, 0});  // at the sky
    engine.step(kFrame);
    press("shot");
    EXPECT_EQ(locker->ammo, 0);
    EXPECT_EQ(plays("cues/sniperShot"), 1);
    // _shot is false while the rifle recovers and true once it may fire again, about a second
    // later.
    EXPECT_FALSE(locker->_shot);
    press("shot");  // during the recovery, and empty anyway
    EXPECT_EQ(plays("cues/sniperShot"), 1);
    wait(1.0f);
    EXPECT_TRUE(locker->_shot);
    EXPECT_FALSE(object("/Runner").getComponent<game::EscapeMan>()->dead);
    EXPECT_TRUE(shown("/Desk/Scope")) << "a miss ends nothing";
}

// A hit: he falls (his parts become loose bodies and keep his speed, his box drops), his agent
// stops, and the locker is put back in order with the key, held or not, at its spawn point.
TEST_F(EscapeTest, AHitFellsTheRunnerAndPutsTheLockerBackInOrder) {
    startRunner();
    openLockerAndTakeRifle();
    aimAndPress("/Locker/AmmoBox", "hand");
    ASSERT_TRUE(animator("/Locker/AmmoBox").getBool("open"));
    loadBullet();
    wait(1.0f);  // he runs
    // The reference is taken before the shot because the hit detaches the box, and "/Runner/Box"
    // would not find it afterwards.
    engine::GameObject& box = object("/Runner/Box");
    shootAtRunner();

    const auto* runner = object("/Runner").getComponent<game::EscapeMan>();
    EXPECT_TRUE(runner->dead);
    EXPECT_EQ(plays("cues/sniperShot"), 1);
    EXPECT_EQ(box.parent(), nullptr) << "the box dropped";
    EXPECT_FALSE(box.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(object("/Runner/Body").getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(object("/Runner").getComponent<engine::Collider>()->enabled());
    engine::Animator& fall = *object("/Runner").getComponent<engine::Animator>();
    wait(0.1f);
    EXPECT_TRUE(fall.isInState("Fall")) << "the shot leads his animator into the fall";
    EXPECT_FALSE(shown("/Desk/Scope"));
    EXPECT_TRUE(shown("/Locker/Rifle"));
    EXPECT_FALSE(animator("/Locker").getBool("open"));
    EXPECT_FALSE(animator("/Locker/AmmoBox").getBool("open"));
    EXPECT_FALSE(locker->gunAccess);
    // The key is reached through the manager's own reference and not by path, which also checks
    // that the manager still points to a live key after putting it back.
    const engine::GameObject* key = escape->gunKeyTransform.get();
    ASSERT_NE(key, nullptr);
    expectNear(key->transform().position(), object("/KeySpawn").transform().position());

    // At his running speed of 2 units per second he would cover 4 units in the 2 s below; under
    // 0.3 shows that only the fall moved him.
    const engine::Vec3 downAt = object("/Runner").transform().position();
    wait(2.0f);
    EXPECT_EQ(object("/Runner").getComponent<engine::NavMeshAgent>()->speed, 0);
    EXPECT_LT((object("/Runner").transform().position() - downAt).length(), 0.3f)
        << "his agent stopped";
    // The y of the up vector is the cosine of the tilt: 1 when upright, 0.5 at 60 degrees, so less
    // than 0.5 means he leans further than that.
    EXPECT_LT(object("/Runner/Body").transform().up().y, 0.5f) << "he fell over";
    EXPECT_TRUE(engine.findPath("/Runner")) << "the body stays";
}

TEST_F(EscapeTest, TheKeyInHandGoesBackToItsSpawnPointWhenTheIncidentEnds) {
    startRunner();
    takeKey();
    // Ends the incident by a direct call while the key is still held, with no hit and no escape,
    // to test the putting back alone.
    escape->CloseGunLockedDoors();
    EXPECT_EQ(desk->movingHandObjName, "");
    const engine::GameObject* key = escape->gunKeyTransform.get();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->tag(), "gunkey");
    expectNear(key->transform().position(), object("/KeySpawn").transform().position());
}

TEST_F(EscapeTest, ARunnerWhoReachesHisGoalDisappearsWithoutAPenalty) {
    engine.store().setInt("money", 40);
    startRunner();
    takeKey();
    aimAndPress("/Locker/Door", "hand");
    ASSERT_TRUE(animator("/Locker").getBool("open"));
    // The way takes 12.5 s, which leaves a margin of 1.5 s, besides the time already spent on the
    // alarm, the key and the door.
    wait(14.0f);  // 25 units at 2 units per second
    EXPECT_FALSE(engine.findPath("/Runner"));
    EXPECT_FALSE(animator("/Locker").getBool("open"));
    EXPECT_FALSE(locker->gunAccess);
    EXPECT_EQ(desk->movingHandObjName, "");
    expectNear(escape->gunKeyTransform->transform().position(),
               object("/KeySpawn").transform().position());
    EXPECT_EQ(game::progress::money(engine.store()), 40);
    EXPECT_EQ(queue->penalty, 0);
}

TEST(LockerRecoil, TheRandomValuePicksTheRecoil) {
    struct Case {
        float r;
        const char* trigger;
    } cases[] = {{0.0f, "shot1"},  {0.2f, "shot1"}, {0.33f, "shot3"}, {0.5f, "shot2"},
                 {0.66f, "shot3"}, {0.8f, "shot3"}, {1.0f, "shot3"}};
    // The values 0.33 and 0.66, on either side of the middle recoil, give shot3 and not shot2, so
    // both are kept in the table next to 0.5, which gives shot2.
    for (const Case& c : cases) EXPECT_STREQ(game::Locker::recoilFor(c.r), c.trigger) << c.r;
}

}  // namespace
}  // namespace test
