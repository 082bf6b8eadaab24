// The small pieces that dress the walking view: the house ambience and its door volumes, the
// held object's sway, the self-hiding notice, the view-pinned object, the pointer marker's ray,
// and the newspaper page.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics_components.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/desk/crosshair.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/town/first_person_controller.h"
#include "game/town/house_sound_manager.h"
#include "game/town/newspaper.h"
#include "game/town/player_raycast.h"
#include "test_support.h"

namespace test {
namespace {

// Loads small JSON scenes into a temporary engine, feeds them positions, input and stored
// settings, runs time forward and reads the results off the components. The fixtures pair a scene
// with helpers: one moves bodies through door triggers, one turns a camera and feeds look axes,
// one opens and closes a page by day. A change takes effect when the engine next steps, so a
// helper or test runs it before checking. Timed behaviour is checked just before and just after
// its limit.
constexpr float kFrame = 1.0f / 60;

// The house door: a way-in volume at z = 0 and a way-out volume at z = -3; the player is a
// kinematic box moved by its transform.
const char* kHouse = R"({"scene": "House", "objects": [
  {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambient/outdoor_loop", "loop": true, "playOnAwake": true, "volume": 0.065},
                                      {"type": "HouseSoundManager", "ambientAudioSource": "/Ambience", "houseEnterObj": "/WayIn"}]},
  {"name": "WayIn", "position": [0, 1, 0], "components": [{"type": "Collider", "isTrigger": true, "size": [2, 2, 1]}, {"type": "Booler", "houseBool": true}]},
  {"name": "WayOut", "position": [0, 1, -3], "components": [{"type": "Collider", "isTrigger": true, "size": [2, 2, 1]}, {"type": "Booler", "houseBool": false}]},
  {"name": "Player", "tag": "Player", "position": [0, 1, 5], "components": [{"type": "Collider", "size": [0.4, 1, 0.4]}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Cat", "position": [0, 1, 5], "components": [{"type": "Collider", "size": [0.4, 0.4, 0.4]}, {"type": "Rigidbody", "isKinematic": true}]}
]})";

class HouseSoundTest : public ::testing::Test {
protected:
    // A failed load is a fatal failure, after which the test body is not run, so tests can use the
    // two pointers unchecked.
    void SetUp() override {
        ASSERT_TRUE(loadScene(engine, kHouse));
        house = engine.findPath("/Ambience")->getComponent<game::HouseSoundManager>();
        ambient = engine.findPath("/Ambience")->getComponent<engine::AudioSource>();
        run(engine, 0.1f);
    }
    // Jumps to the new spot in one go, touching nothing on the way. The 0.1 s that follow let the
    // physics report the new overlap; a check without them would read the state from before the
    // move.
    void moveTo(const char* path, float z) {
        engine.findPath(path)->transform().setPosition({0, 1, z});
        run(engine, 0.1f);
    }
    bool wayInOn() {
        return engine.findPath("/WayIn")->getComponent<engine::Collider>()->enabled();
    }

    TempEngine env;
    // Bound to env, which therefore has to be declared first: members are built in order of
    // declaration.
    engine::Engine& engine = env.engine();
    game::HouseSoundManager* house = nullptr;
    engine::AudioSource* ambient = nullptr;
};

TEST_F(HouseSoundTest, EnteringLowersTheAmbienceAboutTheRemainingDifferencePerSecond) {
    EXPECT_NEAR(ambient->volume, 0.065f, 1e-4f);
    // The cat has a kinematic body like the player's but no Player tag, so its overlap tells a tag
    // check from plain contact.
    moveTo("/Cat", 0);
    EXPECT_FALSE(house->houseEnter) << "only the player counts";
    moveTo("/Player", 0);
    ASSERT_TRUE(house->houseEnter);
    EXPECT_FALSE(wayInOn()) << "the way in is off while inside";
    // Taken after moveTo, because the fade has already begun within that 0.1 s.
    const float start = ambient->volume;
    run(engine, 1);
    // Closing the remaining gap at its own size per second leaves about 1/e of it.
    const float expected = 0.006f + (start - 0.006f) * std::exp(-1.0f);
    // With a start of 0.060 the gap is 0.054; a second later about 0.020 of it is left, so some
    // 0.026 is expected.
    EXPECT_NEAR(ambient->volume, expected, 0.002f);
    // Six more seconds shrink the gap about 400 times, from some 0.02 to 0.00005, well inside the
    // tolerance below.
    run(engine, 6);
    EXPECT_NEAR(ambient->volume, 0.006f, 2e-4f);
    // The scene has a single audio source, so the last recorded play is the ambience loop.
    EXPECT_NEAR(engine.recordedAudio().plays().back().volume, ambient->volume, 1e-3f)
        << "the playing voice follows the volume";

    moveTo("/Player", -3);
    EXPECT_FALSE(house->houseEnter);
    EXPECT_TRUE(wayInOn());
    run(engine, 8);
    EXPECT_NEAR(ambient->volume, 0.065f, 5e-4f);
}

// A held object and a pinned one, under a camera.
const char* kView = R"({"scene": "View", "objects": [
  {"name": "Camera", "position": [1, 2, 3], "components": [{"type": "Camera", "fieldOfView": 60}], "children": [
    {"name": "Hand", "position": [0.3, -0.3, 0.5], "components": [{"type": "Sway"}]}]},
  {"name": "Pinned", "components": [{"type": "RightHand", "cam": "/Camera"}]},
  {"name": "Notice", "active": false, "components": [{"type": "SetOff", "time": 1}]}
]})";

class ViewPiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadScene(engine, kView));
        run(engine, kFrame);
    }
    // The path has to exist, since the result is dereferenced unchecked. Inactive objects are
    // found too, which the notice relies on.
    engine::GameObject& object(const char* path) { return *engine.findPath(path); }

    TempEngine env;
    engine::Engine& engine = env.engine();
};

// The object moves 0.055 against each unit of look input, up to 0.09. An input of 3 would give
// 0.165, so x and y are each cut to 0.09.
TEST_F(ViewPiecesTest, TheHeldObjectSwaysAgainstTheLookWithinItsLimit) {
    struct Case {
        float mx, my;
        engine::Vec3 offset;
    };
    const Case cases[] = {
        {1, 0, {-0.055f, 0, 0}},
        {0, -1, {0, 0.055f, 0}},
        {3, 3, {-0.09f, -0.09f, 0}},  // limited on each axis
    };
    const engine::Vec3 rest{0.3f, -0.3f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mx << ", " << c.my);
        engine.input().setAxis("MX", c.mx);
        engine.input().setAxis("MY", c.my);
        // Four seconds give the object time to reach its offset. The same again with the axes at
        // zero brings it back to rest, so no case starts from the leftovers of the one before.
        run(engine, 4);
        expectNear(object("/Camera/Hand").transform().localPosition(), rest + c.offset, 1e-3f);
        engine.input().setAxis("MX", 0);
        engine.input().setAxis("MY", 0);
        run(engine, 4);
        expectNear(object("/Camera/Hand").transform().localPosition(), rest, 1e-3f);
    }
}

TEST_F(ViewPiecesTest, ThePinnedObjectKeepsItsPlaceInTheViewAsTheCameraTurns) {
    engine::Transform& camera = object("/Camera").transform();
    run(engine, kFrame);
    // Compared in the camera's space, where the place has to stay the same; the world position
    // changes with the camera.
    const engine::Vec3 local =
        camera.inverseTransformPoint(object("/Pinned").transform().position());
    EXPECT_NEAR(local.z, -0.5f, 1e-4f) << "half a unit behind the eye, along the view";
    // Turned and moved together, so one frame has to make up for both.
    camera.setEulerAngles({20, 75, 0});
    camera.setPosition({-4, 1, 9});
    run(engine, kFrame);
    expectNear(camera.inverseTransformPoint(object("/Pinned").transform().position()), local,
               1e-4f);
}

TEST_F(ViewPiecesTest, TheNoticeHidesItselfAfterItsTimeEachTimeItIsShown) {
    engine::GameObject& notice = object("/Notice");
    notice.setActive(true);
    run(engine, 0.9f);
    EXPECT_TRUE(notice.activeSelf());
    run(engine, 0.2f);
    EXPECT_FALSE(notice.activeSelf());

    // Hidden early by someone else and shown again: the new showing gets its whole time.
    notice.setActive(true);
    run(engine, 0.6f);
    notice.setActive(false);
    notice.setActive(true);
    // This is 1.2 s since the notice was shown again but 0.6 s into the present showing. A timer
    // running on from the earlier one would have hidden it by now.
    run(engine, 0.6f);
    EXPECT_TRUE(notice.activeSelf());
    run(engine, 0.5f);
    EXPECT_FALSE(notice.activeSelf());
}

// The scene gives neither marker a path to the ray, so Bottle has to find it by itself at start,
// while deskItem leaves the reference empty on Stamp.
TEST(PointerMarkerTest, TownObjectsFindTheWorldRayAndDeskObjectsDoNot) {
    TempEngine env;
    ASSERT_TRUE(loadScene(env.engine(), R"({"scene": "M", "objects": [
      {"name": "Player", "active": false, "components": [{"type": "PlayerRaycast"}]},
      {"name": "Glow", "components": [{"type": "MeshRenderer", "outline": true}]},
      {"name": "Bottle", "components": [{"type": "Crosshair", "outline": "/Glow"}]},
      {"name": "Stamp", "components": [{"type": "Crosshair", "deskItem": true}]}]})"));
    run(env.engine(), kFrame);
    auto marker = [&](const char* path) {
        return env.engine().findPath(path)->getComponent<game::Crosshair>();
    };
    EXPECT_TRUE(marker("/Bottle")->playerRay.get()) << "found on a hidden player too";
    EXPECT_FALSE(marker("/Stamp")->playerRay.get());
    // Glow is loaded with its outline on, so finding it off shows that the marker switched it off.
    EXPECT_FALSE(env.engine().findPath("/Glow")->getComponent<engine::MeshRenderer>()->outline);
}

// The page with its two texts, two pictures, the closing hint, the queue that knows the day,
// and a walking player to release.
const char* kPage = R"({"scene": "Page", "objects": [
  {"name": "Queue", "components": [{"type": "ImmigrantManager"}]},
  {"name": "Player", "components": [{"type": "FirstPersonController"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Page", "active": false, "components": [{"type": "Newspaper", "immigrationManager": "/Queue",
        "header": "/HUD/Page/Header", "header2": "/HUD/Page/Article", "image1": "/HUD/Page/Picture1", "image2": "/HUD/Page/Picture2",
        "_1headerSectionSprite": "newspaper/day1_a", "_1header2section1Sprite": "newspaper/day1_b",
        "_2headerSectionSprite": "newspaper/day2_a", "_2header2section1Sprite": "newspaper/day2_b",
        "_3headerSectionSprite": "newspaper/day3_a", "_3header2section1Sprite": "newspaper/day3_b",
        "_4headerSectionSprite": "newspaper/day4_a", "_4header2section1Sprite": "newspaper/day4_b",
        "_5headerSectionSprite": "newspaper/day5_a", "_5header2section1Sprite": "newspaper/day5_b",
        "_6headerSectionSprite": "newspaper/day6_a", "_6header2section1Sprite": "newspaper/day6_b",
        "newspaperTips": "/HUD/Page/Tips", "playerMotor": "/Player"}],
     "children": [
       {"name": "Header", "components": [{"type": "Text"}]},
       {"name": "Article", "components": [{"type": "Text"}]},
       {"name": "Picture1", "components": [{"type": "Image"}]},
       {"name": "Picture2", "components": [{"type": "Image"}]},
       {"name": "Tips", "active": false, "components": [{"type": "Text", "text": "X: close"}]}]}]},
  {"name": "AudioManager", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "mySource": "/AudioManager", "newspaper": "cues/newspaper"}]}
]})";

// Starts in English with the page closed. The page takes its news when it becomes active, so tests
// close it with pressQuit() before they open another day.
class NewspaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadScene(engine, kPage));
        engine.store().setInt("english", 50);
        run(engine, kFrame);
    }
    engine::GameObject& object(const std::string& path) { return *engine.findPath(path); }
    // The day has to be set before the page is activated, because the page reads it on being
    // shown.
    void open(int section) {
        object("/Queue").getComponent<game::ImmigrantManager>()->section = section;
        object("/HUD/Page").setActive(true);
        engine.step(kFrame);
    }
    std::string text(const std::string& path) {
        return object(path).getComponent<engine::Text>()->text;
    }
    std::string picture(const std::string& path) {
        return object(path).getComponent<engine::Image>()->image;
    }
    // The second frame runs with the button up, so the press does not carry over into the next
    // open().
    void pressQuit() {
        engine.input().setButton("quit", true);
        engine.step(kFrame);
        engine.input().setButton("quit", false);
        engine.step(kFrame);
    }

    TempEngine env;
    engine::Engine& engine = env.engine();
};

TEST_F(NewspaperTest, EachDayHasItsNewsAndItsOwnTwoPictures) {
    const char* headlines[] = {
        "The border crossing opened.",     "Krosnenyev Shock decision!",
        "New measures by the government!", "Crisis in neighboring countries!",
        "Don't leave your home.",          "Prisoners escaped."};
    // Days count from 1 and the array from 0: day 2 takes headlines[1] and the pictures
    // newspaper/day2_a and newspaper/day2_b.
    for (int section = 1; section <= 6; ++section) {
        SCOPED_TRACE(section);
        open(section);
        EXPECT_EQ(text("/HUD/Page/Header"), headlines[section - 1]);
        EXPECT_FALSE(text("/HUD/Page/Article").empty());
        const std::string day = "newspaper/day" + std::to_string(section);
        EXPECT_EQ(picture("/HUD/Page/Picture1"), day + "_a");
        EXPECT_EQ(picture("/HUD/Page/Picture2"), day + "_b");
        // Matching names would not reveal a missing picture, so the files are looked up on disk as
        // well.
        EXPECT_TRUE(std::filesystem::exists(engine::imageAssetPath(engine, day + "_a")));
        EXPECT_TRUE(std::filesystem::exists(engine::imageAssetPath(engine, day + "_b")));
        pressQuit();
    }
    // Going back from day 6 to day 1 works too. The loop asked only for some article; here its
    // wording is compared.
    open(1);
    EXPECT_EQ(text("/HUD/Page/Article"),
              " From now on, Stavroska can be accessed from the outside.");
}

TEST_F(NewspaperTest, TheFirstDayInTheEightLanguages) {
    struct Case {
        const char* flag;
        const char* header;
        const char* article;
    };
    const Case cases[] = {
        {"english", "The border crossing opened.",
         " From now on, Stavroska can be accessed from the outside."},
        {"simplifiedchinese", "过境点开通了。", "从现在开始，Stavroska可以从外面进入。"},
        {"russian", "Пограничный переход открыт.",
         "Отныне к Ставроске можно получить доступ снаружи."},
        {"spanish", "El cruce de la frontera se abrió.",
         "A partir de ahora, se puede acceder a Stavroska desde el exterior."},
        {"german", "Der Grenzübergang wurde eröffnet.",
         "Ab sofort ist Stavroska von außen zugänglich."},
        {"portuguese", "A passagem da fronteira foi aberta.",
         "A partir de agora, o Stavroska pode ser acessado pelo lado de fora."},
        {"french", "La frontière a ouvert.", "Stavroska est désormais accessible de l’extérieur."},
        {"turkish", "Sınır geçişi açıldı.", "Bundan böyle Stavroska'ya dışarıdan erişilebilir."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // SetUp chose English and the previous case left its own flag, so all are cleared to have
        // exactly one set when the page opens.
        for (const Case& other : cases) engine.store().setInt(other.flag, 0);
        engine.store().setInt(c.flag, 50);
        open(1);
        EXPECT_EQ(text("/HUD/Page/Header"), c.header);
        EXPECT_EQ(text("/HUD/Page/Article"), c.article);
        pressQuit();
    }
}

TEST_F(NewspaperTest, ADayWithoutNewsOrALanguageLeavesWhatThePageShowed) {
    open(3);
    pressQuit();
    // Day 7 has no news, so the page comes up with what day 3 put there.
    open(7);
    EXPECT_EQ(text("/HUD/Page/Header"), "New measures by the government!");
    EXPECT_EQ(picture("/HUD/Page/Picture1"), "newspaper/day3_a");
    pressQuit();

    // Texts need a day and a language, pictures a day alone. With English cleared, day 5 changes
    // the pictures while the header is still that of day 3.
    engine.store().setInt("english", 0);
    open(5);
    EXPECT_EQ(text("/HUD/Page/Header"), "New measures by the government!")
        << "no language: texts stay";
    EXPECT_EQ(picture("/HUD/Page/Picture1"), "newspaper/day5_a")
        << "the pictures change all the same";
}

TEST_F(NewspaperTest, QuitClosesThePageReleasesThePlayerAndCancelsTheHint) {
    auto* motor = object("/Player").getComponent<game::FirstPersonController>();
    // Set by hand, because open() does not hold the player; quitting then has something to
    // release.
    motor->stuck = true;
    open(2);
    run(engine, 1.0f);
    pressQuit();
    EXPECT_FALSE(object("/HUD/Page").activeSelf());
    EXPECT_FALSE(motor->stuck);
    // With the second before quitting this passes 1.5 s from opening, so a hint still pending
    // would have appeared by now.
    run(engine, 1.0f);
    EXPECT_FALSE(object("/HUD/Page/Tips").activeSelf()) << "closed within 1.5 s: no hint";
    EXPECT_EQ(engine.recordedAudio().count("cues/newspaper"), 1);

    open(2);
    // open() has already run a frame, so this reaches about 1.42 s, and the next 0.15 s lead to
    // about 1.57 s, past the hint's 1.5 s.
    run(engine, 1.4f);
    EXPECT_FALSE(object("/HUD/Page/Tips").activeSelf());
    run(engine, 0.15f);
    EXPECT_TRUE(object("/HUD/Page/Tips").activeSelf());
    EXPECT_EQ(text("/HUD/Page/Header"), "Krosnenyev Shock decision!")
        << "the same news twice a day";
    pressQuit();
    // activeSelf ignores the parent, so the hint itself was switched off and not merely hidden
    // along with the page.
    EXPECT_FALSE(object("/HUD/Page/Tips").activeSelf());
}

}  // namespace
}  // namespace test
