// The player's input settings where they meet the window's key table: a rebound key presses
// its button (and the old key no longer does), look speed and inverted look reach the look
// axes, and a tampered store cannot put an impossible key into the table. In the game scene the
// options panel's rebinding, fed by the window's keys, makes the new key work at once.
#if STAVROSKA_HAS_FRONTEND
#include "app/input_settings.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/frontend/letterbox.h"
#include "engine/frontend/sdl_input.h"
#include "engine/ui.h"
#include "game/progress/progress_keys.h"
#include "test_support.h"

namespace {

using engine::InputMapping;
namespace progress = game::progress;

const engine::PointerSpace kSpace{engine::letterbox(800, 500), {800, 500}};

SDL_Event keyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event mouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 400, e.motion.y = 250, e.motion.xrel = dx, e.motion.yrel = dy;
    return e;
}

class InputSettingsTest : public testing::Test {
protected:
    // The feeder with the table the window loop would build from the store now.
    void rebuild() {
        feeder.setMapping(
            app::applyInputSettings(defaults, app::readInputSettings(store, defaults)));
    }
    void press(SDL_Scancode key) {
        feeder.handle(keyEvent(key, true), kSpace, nullptr);
        frame();
    }
    void releaseKey(SDL_Scancode key) {
        feeder.handle(keyEvent(key, false), kSpace, nullptr);
        frame();
    }
    void frame() {
        feeder.apply(input, nullptr);
        input.beginFrame();
    }

    test::TempDir dir;
    engine::PreferencesStore store{dir.path()};
    const InputMapping defaults = InputMapping::defaults();
    engine::SdlInputFeeder feeder{defaults};
    engine::Input input;
};

TEST_F(InputSettingsTest, AReboundKeyPressesItsButtonAndTheOldKeyNoLonger) {
    progress::saveReboundKey(store, "esc", SDL_SCANCODE_P);
    progress::saveReboundKey(store, "keye", SDL_SCANCODE_K);
    rebuild();

    press(SDL_SCANCODE_P);
    EXPECT_TRUE(input.buttonDown("esc"));
    releaseKey(SDL_SCANCODE_P);

    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(input.button("esc"));
    EXPECT_TRUE(input.key(engine::Key::Escape));  // the hardware key itself still reads
    releaseKey(SDL_SCANCODE_ESCAPE);

    // E pressed both "keye" and "hand"; only "keye" moved to K.
    press(SDL_SCANCODE_E);
    EXPECT_TRUE(input.button("hand"));
    EXPECT_FALSE(input.button("keye"));
    releaseKey(SDL_SCANCODE_E);
    press(SDL_SCANCODE_K);
    EXPECT_TRUE(input.buttonDown("keye"));
    EXPECT_FALSE(input.button("hand"));
    releaseKey(SDL_SCANCODE_K);

    // Back to the defaults once the entries are gone.
    progress::clearReboundKey(store, "esc");
    rebuild();
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(input.buttonDown("esc"));
}

TEST_F(InputSettingsTest, StoredKeysThatAreNoPhysicalKeyAreLeftOut) {
    for (int32_t bad : {-3, 0, static_cast<int>(SDL_NUM_SCANCODES), 99999}) {
        SCOPED_TRACE(bad);
        store.setInt(progress::keyBindingKey("stamp"), bad);
        const app::InputSettings settings = app::readInputSettings(store, defaults);
        EXPECT_TRUE(settings.reboundKeys.empty());
        EXPECT_EQ(app::applyInputSettings(defaults, settings).keyFor("stamp"), SDL_SCANCODE_R);
    }
}

TEST_F(InputSettingsTest, LookSpeedAndInvertedLookReachTheLookAxes) {
    struct Case {
        const char* what;
        float speed;  // stored, or 0 for absent
        bool invert;
        float expectedX, expectedY;  // for 10 px right and 10 px up
    };
    const float base = defaults.mouseLook * 10;
    const Case cases[] = {
        {"defaults", 0, false, base, base},
        {"twice as fast", 2, false, 2 * base, 2 * base},
        {"inverted", 0, true, base, -base},
        {"a tampered speed is kept in range", 1000, false, progress::kMaxMouseSensitivity * base,
         progress::kMaxMouseSensitivity * base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.deleteKey(progress::kMouseSensitivity);
        if (c.speed > 0) store.setFloat(progress::kMouseSensitivity, c.speed);
        progress::saveInvertY(store, c.invert);
        rebuild();
        feeder.setMouseLook(true);  // the pointer is captured
        feeder.handle(mouseMotion(10, -10), kSpace, nullptr);
        frame();
        EXPECT_NEAR(input.lookDelta().x, c.expectedX, 1e-4);
        EXPECT_NEAR(input.lookDelta().y, c.expectedY, 1e-4);
    }
}

TEST_F(InputSettingsTest, TheKeyPressedIsReportedOnceAndRepeatsDoNotCount) {
    frame();
    EXPECT_EQ(feeder.keyPressed(), SDL_SCANCODE_UNKNOWN);
    feeder.handle(keyEvent(SDL_SCANCODE_J, true), kSpace, nullptr);
    frame();
    EXPECT_EQ(feeder.keyPressed(), SDL_SCANCODE_J);
    feeder.handle(keyEvent(SDL_SCANCODE_J, true, /*repeat=*/true), kSpace, nullptr);
    frame();
    EXPECT_EQ(feeder.keyPressed(), SDL_SCANCODE_UNKNOWN);
}

// As a player does it: Escape opens the options panel, the Keys page's row for "esc" waits for
// a key, P is pressed and becomes the key; P then closes and opens the panel and Escape no
// longer does. The keys go through the window's feeder and the link the window loop uses.
TEST(InputSettingsInTheGame, ARowGivenANewKeyOnThePanelAnswersToThatKey) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(e.loadScene("Main"));
    const InputMapping defaults = InputMapping::defaults();
    engine::SdlInputFeeder feeder{defaults};
    app::InputSettingsLink link(e, defaults,
                                [&feeder](InputMapping mapping) { feeder.setMapping(mapping); });
    auto frame = [&] {
        feeder.apply(e.input(), nullptr);
        e.step(1.0f / 60);
        link.update(feeder.keyPressed());
    };
    auto tap = [&](SDL_Scancode key) {
        feeder.handle(keyEvent(key, true), kSpace, nullptr);
        frame();
        feeder.handle(keyEvent(key, false), kSpace, nullptr);
        frame();
    };
    auto click = [&](const std::string& path) {
        engine::GameObject* button = e.findPath(path);
        ASSERT_NE(button, nullptr) << path;
        button->getComponent<engine::Button>()->Click();
        frame();
    };
    const char* panel = "/Options/Canvas/Panel";
    auto panelShown = [&] { return e.findPath(panel)->activeInHierarchy(); };
    frame();

    tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(panelShown());
    click("/Options/Canvas/Panel/Frame/Face/KeysButton");
    click("/Options/Canvas/Panel/Keys/Face/Rows/escKey");
    tap(SDL_SCANCODE_P);
    EXPECT_EQ(e.store().getInt(progress::keyBindingKey("esc")), SDL_SCANCODE_P);
    EXPECT_TRUE(panelShown()) << "the key pressed for the row does not act as well";
    click("/Options/Canvas/Panel/Keys/Face/Back");

    tap(SDL_SCANCODE_P);
    EXPECT_FALSE(panelShown()) << "the new key closes the panel";
    EXPECT_FLOAT_EQ(e.time().timeScale, 1);
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(panelShown()) << "the old key no longer opens it";
    tap(SDL_SCANCODE_P);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(e.time().timeScale, 0);
}

}  // namespace
#endif
