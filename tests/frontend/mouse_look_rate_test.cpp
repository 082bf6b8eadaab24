// The view turns by how far the mouse moves, not by how many frames that took: the same mouse
// movement turns the walking player and the seated officer equally far at 30 and at 120 frames
// a second. The look stick stays a rate (turned by the frame's time), as before.
#if STAVROSKA_HAS_FRONTEND
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/frontend/letterbox.h"
#include "engine/frontend/sdl_input.h"
#include "test_support.h"

namespace engine {
namespace {

struct Scene {
    const char* name;
    const char* view;  // the object the look turns left and right
};

// The view's heading in degrees after `seconds` at `fps`, with the mouse moving `pixels` to the
// right in all (spread evenly over the frames) and the look stick held at `stick`.
float headingAfter(const Scene& scene, int fps, float seconds, int pixels, float stick) {
    test::TempEngine env;
    Engine& engine = env.engine();
    std::string error;
    if (!engine.loadScene(scene.name, &error)) throw std::runtime_error(error);
    SdlInputFeeder feeder(InputMapping::defaults());
    feeder.setMouseLook(true);
    // A window the size of the layout: window pixels are target pixels.
    const PointerSpace space{letterbox(kRenderWidth, kRenderHeight), {kRenderWidth, kRenderHeight}};
    const int frames = static_cast<int>(std::lround(seconds * fps));
    engine.step(1.0f / fps);
    for (int i = 0; i < frames; ++i) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 400, motion.motion.y = 250;
        motion.motion.xrel = pixels / frames;
        feeder.handle(motion, space, nullptr);
        feeder.apply(engine.input(), nullptr);
        engine.input().setAxis("MX", stick);
        engine.step(1.0f / fps);
    }
    engine.input().setAxis("MX", 0);
    test::run(engine, 1.0f, 1.0f / fps);  // a smoothed look settles
    const Vec3 forward = engine.findPath(scene.view)->transform().forward();
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}

float turned(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

TEST(MouseLookRate, TheSameMouseMovementTurnsEquallyFarAtAnyFrameRate) {
    const Scene scenes[] = {{"test/WalkLevel", "/Player/Head"}, {"test/Desk", "/DeskCamera"}};
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const float still = headingAfter(scene, 60, 0.5f, 0, 0);
        // 120 pixels at 2.5 / 60 look units each, sensitivity 2, 2 degrees a unit: 20 degrees.
        const float slow = turned(still, headingAfter(scene, 30, 0.5f, 120, 0));
        const float fast = turned(still, headingAfter(scene, 120, 0.5f, 120, 0));
        EXPECT_NEAR(slow, 20, 0.5f);
        EXPECT_NEAR(fast, slow, 0.25f) << "the turn depends on the frame rate";
        // The stick is a rate: held at 5 for half a second, 5 x 0.5 x 2 x 2 = 10 degrees.
        const float stickSlow = turned(still, headingAfter(scene, 30, 0.5f, 0, 5));
        const float stickFast = turned(still, headingAfter(scene, 120, 0.5f, 0, 5));
        EXPECT_NEAR(stickSlow, 10, 0.5f);
        EXPECT_NEAR(stickFast, stickSlow, 0.25f);
    }
}

}  // namespace
}  // namespace engine
#endif
