/*
 * Feeds hand-built SDL events through the input feeder and checks what the game would then read
 * from Input; the last tests cover the help text and the default key mapping. Events sent through
 * the fixture change the state of the feeder and the on-screen controls. frame() then carries that
 * state into Input, so expectations on Input come after it. The help toggle is read from the
 * feeder directly and needs no frame.
 */
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/frontend/help_overlay.h"
#include "engine/frontend/letterbox.h"

namespace engine {
namespace {

// A 1600 x 1000 window: the target fills it at twice its size, so window (x, y) is target (x/2,
// y/2).
const PointerSpace kSpace{letterbox(1600, 1000), {1600, 1000}};

// Only the scancode is filled in. The zeroed rest leaves the repeat count at 0, so this is a first
// press and not a key repeat.
SDL_Event keyEvent(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    return e;
}

// Takes target pixels and doubles them for the window described by kSpace: target (400, 200) is
// sent as window (800, 400).
SDL_Event mouseButton(float targetX, float targetY, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(targetX * 2);
    e.button.y = static_cast<int>(targetY * 2);
    return e;
}

// Unlike mouseButton, this takes window pixels, so a motion of 20 should arrive as 10 target
// pixels.
SDL_Event mouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1. Dividing by the target size
// is enough here because the target fills the window without bars.
SDL_Event finger(Uint32 type, SDL_FingerID id, float targetX, float targetY) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = targetX / kRenderWidth;
    e.tfinger.y = targetY / kRenderHeight;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    // padAxis and the removal event use the same id, so that they all speak of one controller.
    e.cbutton.which = 7;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// SDL axis values run from -32768 to 32767, and on a vertical stick axis the positive end is down.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// One feeder, one set of controls and one Input last for a whole test, so whatever is held stays
// held across frames until its release is sent.
class Feeding : public testing::Test {
protected:
    Feeding() { controls_.enabled = true; }
    void send(const SDL_Event& e) { feeder_.handle(e, kSpace, &controls_); }
    // Stands for one turn of the game loop. The feeder's state goes in before beginFrame(), and
    // the tests read presses, releases and deltas afterwards, as a scene would during that frame.
    void frame() {
        feeder_.apply(input_, &controls_);
        input_.beginFrame();
    }
    SdlInputFeeder feeder_{InputMapping::defaults()};
    OnScreenControls controls_;
    Input input_;
};

TEST_F(Feeding, KeysPressButtonsAndMoveAxes) {
    send(keyEvent(SDL_SCANCODE_E, true));
    send(keyEvent(SDL_SCANCODE_W, true));
    send(keyEvent(SDL_SCANCODE_UP, true));
    frame();
    // One key can press several buttons: E gives both keye and hand.
    EXPECT_TRUE(input_.buttonDown("keye"));
    EXPECT_TRUE(input_.buttonDown("hand"));
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 1);  // two keys for one direction do not add past 1
    EXPECT_FLOAT_EQ(input_.axis("gas"), 1);
    EXPECT_TRUE(input_.key(Key::W));
    EXPECT_TRUE(input_.key(Key::Up));

    send(keyEvent(SDL_SCANCODE_E, false));
    send(keyEvent(SDL_SCANCODE_S, true));
    // Up is let go as well, which leaves one key each way: W, held since the first frame, against
    // S.
    send(keyEvent(SDL_SCANCODE_UP, false));
    frame();
    EXPECT_TRUE(input_.buttonUp("hand"));
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 0);  // W and S cancel out
}

TEST_F(Feeding, KeysWalkAndTheRunKeyRuns) {
    send(keyEvent(SDL_SCANCODE_W, true));
    send(keyEvent(SDL_SCANCODE_D, true));
    frame();
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 0.7f);  // not above 0.7: a walk
    EXPECT_FLOAT_EQ(input_.axis("Horizontal"), 0.7f);
    EXPECT_FLOAT_EQ(input_.axis("gas"), 1);  // the car's pedal is not a walk
    // W is still down, so Shift alone lifts the axis from 0.7 to 1.
    send(keyEvent(SDL_SCANCODE_LSHIFT, true));
    frame();
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 1);
}

TEST_F(Feeding, MouseMotionIsMeasuredInTargetPixelsAndTurnsTheViewOnlyWhenCaptured) {
    feeder_.setMouseLook(true);
    send(mouseMotion(400, 300, 20, -8));
    frame();
    EXPECT_EQ(input_.pointerDelta(), (Vec2{10, -4}));
    EXPECT_EQ(input_.pointer(), (Vec2{200, 150}));
    // 10 pixels right and 4 up, at 2.5 / 60 each: a turn, not a rate on the look axes.
    EXPECT_FLOAT_EQ(input_.lookDelta().x, 10 * 2.5f / 60);
    // Screen y grows downwards, so the sign is turned: a delta of -4 becomes 4 * 2.5 / 60, about
    // 0.167.
    EXPECT_FLOAT_EQ(input_.lookDelta().y, 4 * 2.5f / 60);  // moving up is positive
    EXPECT_FLOAT_EQ(input_.axis("MX"), 0);
    // Deltas belong to a single frame. If they stayed, the view would go on turning after the
    // mouse had stopped.
    frame();
    EXPECT_EQ(input_.pointerDelta(), (Vec2{0, 0}));
    EXPECT_EQ(input_.lookDelta(), (Vec2{0, 0}));

    // A freed pointer (Left Alt) moves over panels and turns nothing.
    feeder_.setMouseLook(false);
    send(mouseMotion(500, 300, 40, 0));
    frame();
    EXPECT_EQ(input_.pointerDelta(), (Vec2{20, 0}));
    EXPECT_EQ(input_.lookDelta(), (Vec2{0, 0}));
}

// A press shorter than a frame (a quick tap between two polls) must still reach the game: held
// in the frame it happened in, released in the next.
TEST_F(Feeding, APressReleasedWithinOneFrameCountsAsPressedInThatFrame) {
    // Each pair is the press and release of one control, and `button` is the game button it is
    // bound to by default.
    struct Case {
        const char* what;
        SDL_Event down, up;
        const char* button;
    };
    const Case cases[] = {
        {"key", keyEvent(SDL_SCANCODE_R, true), keyEvent(SDL_SCANCODE_R, false), "stamp"},
        {"pad button", padButton(SDL_CONTROLLER_BUTTON_X, true),
         padButton(SDL_CONTROLLER_BUTTON_X, false), "stamp"},
        {"mouse button", mouseButton(700, 20, true), mouseButton(700, 20, false), "shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        send(c.down);
        send(c.up);
        // Both events came before this frame, so the control is already up again and the press has
        // to be remembered.
        frame();
        EXPECT_TRUE(input_.buttonDown(c.button));
        frame();
        EXPECT_TRUE(input_.buttonUp(c.button));
        // The third frame also leaves the button at rest for the next case, which matters because
        // key R and pad X share stamp.
        frame();
        EXPECT_FALSE(input_.button(c.button));
    }
    send(keyEvent(SDL_SCANCODE_E, true));
    send(keyEvent(SDL_SCANCODE_E, false));
    frame();
    EXPECT_TRUE(input_.keyDown(Key::E));
}

TEST_F(Feeding, AClickOnAControlIsNotAClickInTheGame) {
    const OnScreenButton& hand = controls_.buttons[1];
    // The index depends on the order of the control list. If that order changes, the test stops
    // here instead of clicking another control.
    ASSERT_EQ(hand.name, "hand");
    send(mouseButton(hand.center.x, hand.center.y, true));
    frame();
    EXPECT_TRUE(input_.button("hand"));
    // The control takes the press whole: neither the pointer nor shot, which a left click
    // elsewhere gives, may see it.
    EXPECT_FALSE(input_.pointerHeld());
    EXPECT_FALSE(input_.button("shot"));
    send(mouseButton(hand.center.x, hand.center.y, false));
    frame();
    EXPECT_FALSE(input_.button("hand"));

    send(mouseButton(400, 200, true));
    frame();
    EXPECT_TRUE(input_.pointerDown());
    EXPECT_EQ(input_.pointer(), (Vec2{400, 200}));
    EXPECT_TRUE(input_.button("shot"));
}

TEST_F(Feeding, FingersWorkTheJoystickAndButtonsTogether) {
    const Vec2 stick = controls_.joystick.center;
    const OnScreenButton& stamp = controls_.buttons[3];
    ASSERT_EQ(stamp.name, "stamp");
    // The ids keep the touches apart: finger 1 holds the joystick, finger 2 the stamp button, and
    // finger 3, on no control, acts as the pointer.
    send(finger(SDL_FINGERDOWN, 1, stick.x, stick.y));
    send(finger(SDL_FINGERMOTION, 1, stick.x + 200, stick.y));  // dragged past the rim
    send(finger(SDL_FINGERDOWN, 2, stamp.center.x, stamp.center.y));
    send(finger(SDL_FINGERDOWN, 3, 400, 100));
    frame();
    EXPECT_FLOAT_EQ(input_.axis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 0);
    EXPECT_TRUE(input_.button("stamp"));
    EXPECT_TRUE(input_.pointerHeld());
    EXPECT_NEAR(input_.pointer().x, 400, 0.01f);

    send(finger(SDL_FINGERMOTION, 1, stick.x, stick.y - controls_.joystick.radius / 2));
    frame();
    // Finger positions go through a division and back, so a small rounding error is allowed. Half
    // the radius upwards gives half the axis, 0.5.
    EXPECT_NEAR(input_.axis("Horizontal"), 0, 1e-4f);
    EXPECT_NEAR(input_.axis("Vertical"), 0.5f, 1e-4f);  // up on screen is forward
    // The position sent is (0, 0), not where the fingers were, so the id has to tell which control
    // is let go.
    send(finger(SDL_FINGERUP, 1, 0, 0));
    send(finger(SDL_FINGERUP, 2, 0, 0));
    frame();
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 0);
    EXPECT_TRUE(input_.buttonUp("stamp"));
    EXPECT_TRUE(input_.pointerHeld());  // finger 3 is still down
}

TEST_F(Feeding, ControllerSticksHaveADeadZoneAndUnplugReleases) {
    // 3000 of 32767 is about 9% of the full travel and must read as no movement.
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // resting drift
    // Fully up. The result must be exactly 1, although -32768 divided by 32767 goes slightly past
    // it.
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
    send(padButton(SDL_CONTROLLER_BUTTON_A, true));
    frame();
    EXPECT_FLOAT_EQ(input_.axis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 1);
    EXPECT_TRUE(input_.button("keye"));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // A removal event carries the instance id, so this matches the earlier pad events. No button
    // or axis release is sent; the removal alone must clear both.
    removed.cdevice.which = 7;
    send(removed);
    frame();
    EXPECT_FALSE(input_.button("keye"));
    EXPECT_FLOAT_EQ(input_.axis("Vertical"), 0);
}

TEST_F(Feeding, ReleaseAllForgetsHeldDevices) {
    send(keyEvent(SDL_SCANCODE_E, true));
    send(mouseButton(400, 200, true));
    send(finger(SDL_FINGERDOWN, 1, controls_.joystick.center.x + 50, controls_.joystick.center.y));
    frame();
    // No release events are sent. The controls are passed along because finger 1 still holds their
    // joystick, and Input sees the change only at the next frame.
    feeder_.releaseAll(&controls_);
    frame();
    EXPECT_FALSE(input_.button("hand"));
    EXPECT_FALSE(input_.pointerHeld());
    EXPECT_FLOAT_EQ(input_.axis("Horizontal"), 0);
}

TEST_F(Feeding, HelpShowsWhileHIsHeldOrAfterF1) {
    EXPECT_FALSE(feeder_.helpVisible());
    send(keyEvent(SDL_SCANCODE_H, true));
    EXPECT_TRUE(feeder_.helpVisible());
    send(keyEvent(SDL_SCANCODE_H, false));
    // F1 flips the help on its press, and its release changes nothing: the first tap leaves it
    // shown, the next press hides it.
    send(keyEvent(SDL_SCANCODE_F1, true));
    send(keyEvent(SDL_SCANCODE_F1, false));
    EXPECT_TRUE(feeder_.helpVisible());
    send(keyEvent(SDL_SCANCODE_F1, true));
    EXPECT_FALSE(feeder_.helpVisible());
}

TEST(HelpOverlay, SpeaksThePlayersWordsForTheBoundControlsOnly) {
    const InputMapping m = InputMapping::defaults();
    // Each entry pairs a control's name with the words for it. "nothing bound" has no binding, so
    // "fly" must not appear in any line.
    const std::vector<HelpEntry> help = {
        {"hand", "take / use"}, {"stamp", "stamp"}, {"nothing bound", "fly"}, {"", "look around"}};
    struct Case {
        bool mouseLook;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {true,
         {"E, Pad A: take / use", "R, Pad X: stamp", "Mouse: look around", "F10: screenshot",
          "F11: full screen / window", "Left Alt: free the pointer / look around again",
          "H (hold), F1: this help"}},
        {false,
         {"E, Pad A: take / use", "R, Pad X: stamp", "Mouse: look around", "F10: screenshot",
          "F11: full screen / window", "H (hold), F1: this help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseLook);
        // The two expected lists differ only in the Left Alt line, which has a use only while the
        // mouse turns the view.
        EXPECT_EQ(helpLines(m, help, c.mouseLook), c.lines);
    }
    // Nothing the scene reads, nothing of the game listed: no "X: quit", no "Left click: shot".
    const std::vector<std::string> bare = helpLines(m, {}, false);
    // The three lines left are the fixed ones: F10, F11 and the help keys.
    EXPECT_EQ(bare.size(), 3u);
    // Controller controls in words, not SDL's names ("Pad Lefty").
    EXPECT_EQ(helpLines(m, {{"Vertical", "walk"}, {"drop3", "put down"}}, false).front(),
              "W, Up, S, Down, Left stick: walk");
    // front() finds the entry because the scene's lines come before the fixed ones.
    EXPECT_EQ(helpLines(m, {{"drop3", "put down"}}, false).front(),
              "G, Pad Left shoulder: put down");
}

TEST(DefaultMapping, GivesEveryNamedControlOfTheGameAKey) {
    InputMapping m = InputMapping::defaults();
    const char* buttons[] = {"hand",    "stamp",    "drop3",     "supervision", "drag",
                             "quit",    "shot",     "home",      "keye",        "esc",
                             "exitcar", "ignation", "handbrake", "brake"};
    // Only key bindings are searched, so a control bound to nothing but the mouse or a pad fails
    // here, and its name is printed.
    for (const char* name : buttons)
        EXPECT_TRUE(std::any_of(m.keyButtons.begin(), m.keyButtons.end(),
                                [&](const KeyToButton& b) { return b.button == name; }))
            << name;
    const char* axes[] = {"Horizontal", "Vertical", "gas", "carHorizontal"};
    for (const char* name : axes)
        EXPECT_TRUE(std::any_of(m.keyAxes.begin(), m.keyAxes.end(), [&](const KeyToAxis& a) {
            return a.axis == name;
        })) << name;
}

}  // namespace
}  // namespace engine
#endif
