// The options beyond the volume: look speed, inverted look and subtitle size stored and put
// back on the panel, rebinding a key row by row, and all of them kept by a new game.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/progress/control_options.h"
#include "game/progress/key_bindings.h"
#include "game/progress/progress_keys.h"
#include "test_support.h"

namespace {

namespace progress = game::progress;
// Changes options by calling the setters of ControlOptions and KeyBindings directly, then checks
// the store, the widgets on the panel and the labels that depend on them. The scene tests load
// Main into a temporary engine and step it so that its components can run. The last two tests need
// no scene and work on a bare PreferencesStore, writing through the progress functions or straight
// to a key. The key rows depend on a static keyboard, which the KeyRows fixture installs before
// loading and clears afterwards.
constexpr float kFrame = 1.0f / 60;
constexpr const char* kFace = "/Options/Canvas/Panel/Frame/Face";
constexpr const char* kRows = "/Options/Canvas/Panel/Keys/Face/Rows";

// The slash is added here, so rest must not start with one: kRows and "stampKey/Label" give a path
// ending in "Rows/stampKey/Label".
std::string path(const char* base, const std::string& rest) { return base + ("/" + rest); }

TEST(Options, ControlSettingsAreStoredAndShownAgainInTheGameScene) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(e.loadScene("Main"));
    e.step(kFrame);
    // Nothing is stored until the player changes something.
    for (std::string_view key :
         {progress::kMouseSensitivity, progress::kInvertY, progress::kSubtitleSize})
        EXPECT_FALSE(e.store().hasKey(key)) << key;

    auto* controls = e.findObjectOfType<game::ControlOptions>();
    controls->SetMouseSensitivity(2.5f);
    controls->SetInvertY(true);
    controls->SetSubtitleSize(30);
    controls->SetSubtitleSize(-4);  // refused: a label cannot be sized below nothing
    EXPECT_FLOAT_EQ(progress::mouseSensitivity(e.store()), 2.5f);
    EXPECT_TRUE(progress::invertY(e.store()));
    EXPECT_FLOAT_EQ(progress::subtitleSize(e.store()), 30);
    // No frame runs between the setter and this check, so the label on screen has to take the new
    // size within the call itself.
    EXPECT_FLOAT_EQ(
        e.findPath("/TalkCanvas/TalkPanel/Text")->getComponent<engine::Text>()->fontSize, 30);

    // From here on no setter is called, so the reloaded scene has to take 2.5, the inverted look
    // and 30 from the store.
    ASSERT_TRUE(e.loadScene("Main"));
    e.step(kFrame);
    EXPECT_FLOAT_EQ(e.findPath(path(kFace, "Sensitivity"))->getComponent<engine::Slider>()->value(),
                    2.5f);
    EXPECT_TRUE(e.findPath(path(kFace, "InvertY"))->getComponent<engine::Toggle>()->isOn());
    EXPECT_FLOAT_EQ(
        e.findPath(path(kFace, "SubtitleSize"))->getComponent<engine::Slider>()->value(), 30);
    for (const char* label : {"/TalkCanvas/TalkPanel/Text", "/Subtitles/UIText2/Label"})
        EXPECT_FLOAT_EQ(e.findPath(label)->getComponent<engine::Text>()->fontSize, 30) << label;
}

class KeyRows : public testing::Test {
protected:
    void SetUp() override {
        // A keyboard as the window loop installs it: "stamp" defaults to key 21 (R).
        game::KeyBindings::keyboard = {
            [](int key) { return "k" + std::to_string(key); },
            [](std::string_view button) { return button == "stamp" ? 21 : 0; }};
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs with
        // keys still null.
        ASSERT_TRUE(e.loadScene("Main"));
        e.step(kFrame);
        // The rows sit under both objects, so both are switched on, and the step after them gives
        // the rows a frame while active.
        e.findPath("/Options/Canvas/Panel")->setActive(true);
        e.findPath("/Options/Canvas/Panel/Keys")->setActive(true);
        e.step(kFrame);
        keys = e.findPath(kRows)->getComponent<game::KeyBindings>();
    }
    // The keyboard is static and would outlive the fixture, so it is emptied for whichever test
    // runs next.
    void TearDown() override { game::KeyBindings::keyboard = {}; }
    std::string label(const std::string& button) {
        return e.findPath(path(kRows, button + "Key/Label"))->getComponent<engine::Text>()->text;
    }
    test::TempEngine env;
    // Initialised from env, so it must stay declared after it.
    engine::Engine& e = env.engine();
    game::KeyBindings* keys = nullptr;
};

TEST_F(KeyRows, ARowWaitsForItsKeyAndStoresOnlyWhatDiffersFromTheDefault) {
    // The label passes through both keyboard functions: "stamp" gives 21, and 21 gives "k21".
    EXPECT_EQ(label("stamp"), "k21");
    EXPECT_EQ(label("esc"), "-");  // no default known for it here

    keys->Listen("nosuchbutton");
    EXPECT_EQ(keys->waitingFor(), "");
    keys->AssignKey(30);  // nobody waits: ignored
    EXPECT_FALSE(e.store().hasKey(progress::keyBindingKey("stamp")));

    keys->Listen("stamp");
    EXPECT_EQ(label("stamp"), "...");
    keys->AssignKey(30);
    // 30 differs from the default 21, so it gets an entry. Taking the key also ends the wait,
    // which is why the next change calls Listen again.
    EXPECT_EQ(progress::reboundKey(e.store(), "stamp"), 30);
    EXPECT_EQ(label("stamp"), "k30");
    EXPECT_EQ(keys->waitingFor(), "");

    keys->Listen("stamp");
    keys->AssignKey(21);  // the default again: no entry of its own
    EXPECT_FALSE(e.store().hasKey(progress::keyBindingKey("stamp")));

    // Cancelling brings the label back from "..." to the key in force and writes nothing.
    keys->Listen("stamp");
    keys->CancelListening();
    EXPECT_EQ(label("stamp"), "k21");
    EXPECT_FALSE(e.store().hasKey(progress::keyBindingKey("stamp")));
}

TEST_F(KeyRows, ClosingThePanelStopsWaitingAndResetClearsEveryRow) {
    keys->Listen("esc");
    keys->AssignKey(19);
    keys->Listen("brake");
    // Hiding the panel, a parent of the rows, ends the wait at once, without a frame in between.
    e.findPath("/Options/Canvas/Panel")->setActive(false);
    EXPECT_EQ(keys->waitingFor(), "");
    keys->AssignKey(40);  // a key pressed later in the game is not taken
    EXPECT_FALSE(e.store().hasKey(progress::keyBindingKey("brake")));

    // The reset has to work while the panel is hidden.
    keys->ResetToDefaults();
    EXPECT_FALSE(e.store().hasKey(progress::keyBindingKey("esc")));
}

TEST(Options, ANewGameKeepsTheControlOptionsButNotTheProgress) {
    test::TempDir dir;
    engine::PreferencesStore store(dir.path());
    progress::saveMouseSensitivity(store, 3);
    progress::saveInvertY(store, true);
    progress::saveSubtitleSize(store, 26);
    progress::saveReboundKey(store, "esc", 19);
    store.setInt(progress::kGameStart, 50);
    // Volume is the one option here that a new game does not keep; its key must be gone after the
    // reset.
    progress::saveVolume(store, -10);

    progress::newGameReset(store, 1, false);

    EXPECT_FLOAT_EQ(progress::mouseSensitivity(store), 3);
    EXPECT_TRUE(progress::invertY(store));
    EXPECT_FLOAT_EQ(progress::subtitleSize(store), 26);
    EXPECT_EQ(progress::reboundKey(store, "esc"), 19);
    EXPECT_FALSE(store.hasKey(progress::kGameStart));
    EXPECT_FALSE(store.hasKey(progress::kVolume));
}

// The values go straight into the store, past the setter, so the limits have to be applied when
// reading.
TEST(Options, TamperedLookSpeedsReadWithinRange) {
    test::TempDir dir;
    engine::PreferencesStore store(dir.path());
    struct Case {
        const char* what;
        bool isInt;
        float stored;
        float reads;
    };
    // The int case uses 3, a speed that reads back as 3 when stored as a float. Getting the
    // minimum instead shows that the int is not converted.
    const Case cases[] = {{"zero would freeze looking", false, 0, progress::kMinMouseSensitivity},
                          {"negative would flip it", false, -2, progress::kMinMouseSensitivity},
                          {"huge", false, 1e9f, progress::kMaxMouseSensitivity},
                          {"an int where a float belongs", true, 3, progress::kMinMouseSensitivity},
                          {"a normal value", false, 1.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.isInt)
            store.setInt(progress::kMouseSensitivity, static_cast<int32_t>(c.stored));
        else
            store.setFloat(progress::kMouseSensitivity, c.stored);
        EXPECT_FLOAT_EQ(progress::mouseSensitivity(store), c.reads);
    }
}

}  // namespace
