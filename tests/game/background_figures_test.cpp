// The life of the border post: a soldier's patrol between two points, the coin tosser's sounds
// from his animation, and the wanted board showing only the current day's three pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/recording_audio.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/soldier.h"
#include "game/immigrants/wanted_panel.h"
#include "test_support.h"

using Json = nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A soldier standing exactly on his first point, the second 6 units away.
constexpr const char* kPatrolScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
     "components": [{"type": "NavMeshSource"}]},
    {"name": "Post1", "position": [0, 0, 0]},
    {"name": "Post2", "position": [0, 0, 6]},
    {"name": "Soldier", "position": [0, 0, 0], "components": [
        {"type": "NavMeshAgent", "speed": 1, "radius": 0.3},
        {"type": "Animator", "machine": {"default": "Idle", "states": [{"name": "Idle", "length": 1}]}},
        {"type": "Soldier", "myAgent": "/Soldier", "anim": "/Soldier",
         "soldierPos1": "/Post1", "soldierPos2": "/Post2"}]}
]})";

class SoldierPatrol : public ::testing::Test {
protected:
    // Loads without stepping, so the soldier's first standing time begins with the test's first
    // run.
    void SetUp() override {
        ASSERT_TRUE(test::loadScene(engine, kPatrolScene));
        soldier = engine.findObjectOfType<game::Soldier>();
        ASSERT_TRUE(soldier);
    }
    float toPost(const char* post) {
        return engine::distance(soldier->transform().position(),
                                engine.findPath(post)->transform().position());
    }
    // Reads the flag that drives the animation, so standing and walking are checked apart from the
    // distance covered.
    bool walking() { return soldier->anim->getBool("walk"); }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
    game::Soldier* soldier = nullptr;
};

TEST_F(SoldierPatrol, StandsThreeSecondsAtEachPointThenWalksToTheOther) {
    test::run(engine, 2.8f);
    EXPECT_LT(toPost("/Post1"), 0.5f) << "still standing at the first point";
    EXPECT_FALSE(walking());
    // True both on the way to the first point and while standing there. It changes when the
    // standing time is over, not on arrival.
    EXPECT_TRUE(soldier->goPos1);

    // Brings the total to 3.4 s, just past the 3 s of standing.
    test::run(engine, 0.6f);
    EXPECT_FALSE(soldier->goPos1) << "turned round towards the second point";
    test::run(engine, 1.0f);
    EXPECT_TRUE(walking());
    EXPECT_GT(toPost("/Post1"), 0.3f);

    // About 6 s at speed 1 to the second point; then 3 s standing there.
    float waited = 0;
    // The limit of about 12 s makes a stuck soldier fail the assertion below instead of looping
    // forever.
    while (toPost("/Post2") > 0.5f && waited < 12) {
        test::run(engine, 0.1f);
        waited += 0.1f;
    }
    ASSERT_LT(toPost("/Post2"), 0.5f) << "never reached the second point";
    // By the start of the loop he has walked for about 1.4 s and covered at most 1.4 of the 6
    // units. To come within 0.5 of the second point he still needs about 4.1 units, so at speed 1
    // less than 4 s would be too fast.
    EXPECT_GT(waited, 4.0f) << "walked faster than the patrol speed";
    test::run(engine, 0.2f);
    EXPECT_FALSE(walking());
    EXPECT_FALSE(soldier->goPos1);
    // With the 0.2 s above he has now stood for at least 3.2 s, so he must have turned back.
    test::run(engine, 3.0f);
    EXPECT_TRUE(soldier->goPos1) << "heads back to the first point";
}

// The coin tosser's toss calls his three sound hooks; each plays its cue at 0.6.
constexpr const char* kTosserScene = R"({"objects": [
    {"name": "Audio", "components": [
        {"type": "AudioSource", "volume": 1},
        {"type": "AudioManager", "mySource": "/Audio", "coindrop": "cues/coindrop",
         "takecoin": "cues/takecoin", "throwCoin": "cues/throwCoin"}]},
    {"name": "Tosser", "components": [
        {"type": "RussianBiker"},
        {"type": "Animator", "machine": {"default": "Toss", "states": [
            {"name": "Toss", "length": 3, "events": [
                {"time": 0.1, "call": [{"target": "/Tosser", "component": "RussianBiker", "method": "ThrowCoin"}]},
                {"time": 0.9, "call": [{"target": "/Tosser", "component": "RussianBiker", "method": "CoinDropSFX"}]},
                {"time": 2.0, "call": [{"target": "/Tosser", "component": "RussianBiker", "method": "TakeCoin"}]}
            ]}]}}]}
]})";

TEST(CoinTosser, HisTossPlaysTheThrowTheDropAndThePickUp) {
    test::TempEngine env;
    ASSERT_TRUE(test::loadScene(env.engine(), kTosserScene));
    // Long enough for the last event at 2.0 s, yet shorter than the 3 s state, so a repeated toss
    // cannot add to the three plays.
    test::run(env.engine(), 2.5f);
    const auto& plays = env.engine().recordedAudio().plays();
    ASSERT_EQ(plays.size(), 3u);
    const char* expected[] = {"cues/throwCoin", "cues/coindrop", "cues/takecoin"};
    // These are the event times in the scene's animation. The tolerance of 0.05 s is three frames,
    // which leaves room for a cue that plays a frame after its request.
    const float at[] = {0.1f, 0.9f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plays[i].clip, expected[i]);
        EXPECT_NEAR(plays[i].volume, 0.6f, 1e-4f);
        EXPECT_NEAR(plays[i].time, at[i], 0.05f) << expected[i];
    }
}

// The board's 18 pictures, picture 1 shown in the scene; the board itself hidden.
std::string boardScene(int section) {
    Json pictures = Json::array();
    // The loop fills in one reference per picture, so the field image4 points to /Board/Picture4.
    // The numbers have to agree, because the tests identify pictures by name.
    Json panel = {{"type", "WantedPanel"}, {"immigrationManager", "/Queue"}};
    for (int i = 1; i <= 18; ++i) {
        pictures.push_back({{"name", "Picture" + std::to_string(i)}, {"active", i == 1}});
        panel["image" + std::to_string(i)] = "/Board/Picture" + std::to_string(i);
    }
    Json scene = {{"objects",
                   {{{"name", "Queue"},
                     {"components", {{{"type", "ImmigrantManager"}, {"section", section}}}}},
                    {{"name", "Board"},
                     {"active", false},
                     {"components", {panel}},
                     {"children", pictures}}}}};
    return scene.dump();
}

class WantedBoard : public ::testing::Test {
protected:
    // Replaces the whole scene, so the board is hidden again and just picture 1 is on, whatever an
    // earlier load left behind.
    void load(int section) {
        ASSERT_TRUE(test::loadScene(engine, boardScene(section)));
        board = engine.findPath("/Board");
    }
    // The step after activation gives the panel a frame to choose its pictures before a test reads
    // them.
    void show() {
        board->setActive(true);
        engine.step(kFrame);
    }
    void hide() {
        board->setActive(false);
        engine.step(kFrame);
    }
    // Reads each picture's own flag, not its state in the hierarchy, so the result does not depend
    // on whether the board is visible.
    std::vector<int> shown() {
        std::vector<int> on;
        for (int i = 1; i <= 18; ++i)
            if (engine.findPath("/Board/Picture" + std::to_string(i))->activeSelf())
                on.push_back(i);
        return on;
    }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
    engine::GameObject* board = nullptr;
};

TEST_F(WantedBoard, ShowsTheDaysThreePicturesEachTimeItIsShown) {
    load(3);
    show();
    // From section 2 on, the first picture is 3 * section - 5: section 3 starts at 4, section 4 at
    // 7 and section 7 at 16.
    EXPECT_EQ(shown(), (std::vector<int>{4, 5, 6}));
    hide();
    // Changed while the board is hidden, so the panel has to read the section each time it is
    // shown. It must also turn off 4 to 6, which are still active from the last showing.
    engine.findObjectOfType<game::ImmigrantManager>(true)->section = 4;  // the night
    show();
    EXPECT_EQ(shown(), (std::vector<int>{7, 8, 9})) << "never both days' pictures";
}

TEST_F(WantedBoard, ByDaySection) {
    struct Case {
        int section;
        std::vector<int> shown;
    } cases[] = {
        {1, {1}},  // day 1 has nobody wanted: the board keeps what the scene shows
        {2, {1, 2, 3}},
        {7, {16, 17, 18}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps one section's pictures from carrying over into the
        // next.
        load(c.section);
        show();
        EXPECT_EQ(shown(), c.shown) << "section " << c.section;
    }
}

TEST_F(WantedBoard, CloseAllImageHidesEveryPicture) {
    load(5);
    // Shown first, so that the panel has made its own choice of pictures before they are all
    // hidden.
    show();
    engine.findObjectOfType<game::WantedPanel>()->CloseAllImage();
    EXPECT_TRUE(shown().empty());
}

}  // namespace
