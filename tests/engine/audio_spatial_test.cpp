// Positioned sound: the distance and balance arithmetic, which listener is used, and the
// recording of a source that drives past the listener.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio.h"
#include "engine/audio_listener.h"
#include "engine/recording_audio.h"
#include "engine/render.h"
#include "test_support.h"

namespace engine {
namespace {

// Each row puts the listener at the origin with a minimum distance of 2 and a maximum of 50. The
// expected gain is 2/d, held at 1 inside the minimum and 0 beyond the maximum; the expected pan is
// the sideways part of the unit direction to the source.
TEST(Spatialize, GainFallsWithDistanceAndPanFollowsTheSide) {
    const Quat facingPlusZ = Quat::identity();
    const Quat facingPlusX = Quat::euler(0, 90, 0);  // the listener's right is then -Z
    struct Case {
        const char* what;
        Quat listener;
        Vec3 source;
        float blend;
        float gain, pan;
    };
    // In the half blend row the source is 4 m away, so its full gain is 2/4 = 0.5 and its full pan
    // 1; a blend of 0.5 goes halfway there from the flat result (gain 1, pan 0), giving 0.75 and
    // 0.5.
    const Case cases[] = {
        {"straight ahead, within min", facingPlusZ, {0, 0, 0.5f}, 1, 1, 0},
        {"ahead at 4 m: min/d", facingPlusZ, {0, 0, 4}, 1, 0.5f, 0},
        {"square to the right", facingPlusZ, {2, 0, 0}, 1, 1, 1},
        {"square to the left", facingPlusZ, {-2, 0, 0}, 1, 1, -1},
        {"ahead and right at 45 degrees",
         facingPlusZ,
         {2, 0, 2},
         1,
         2 / std::sqrt(8.0f),
         std::sqrt(0.5f)},
        {"behind is centred", facingPlusZ, {0, 0, -2}, 1, 1, 0},
        {"straight above is centred", facingPlusZ, {0, 5, 0}, 1, 0.4f, 0},
        {"beyond max is silent", facingPlusZ, {0, 0, 60}, 1, 0, 0},
        {"half blend", facingPlusZ, {4, 0, 0}, 0.5f, 0.75f, 0.5f},
        {"flat source ignores place", facingPlusZ, {40, 0, 0}, 0, 1, 0},
        {"turned listener: +Z is its left", facingPlusX, {0, 0, 2}, 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpatialSound s = spatialize({0, 0, 0}, c.listener, c.source, 2, 50, c.blend);
        EXPECT_NEAR(s.gain, c.gain, 1e-4f);
        EXPECT_NEAR(s.pan, c.pan, 1e-4f);
    }
    // A source at a non-finite place is silent rather than poisoning the mix.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // NaN equals nothing, so a gain that came out as NaN would fail this comparison too.
    EXPECT_EQ(spatialize({}, facingPlusZ, {kNaN, 0, 0}, 1, 50, 1).gain, 0);
}

TEST(Spatialize, PanGainsKeepTheNearSideFull) {
    struct Case {
        float pan, left, right;
    };
    const Case cases[] = {{0, 1, 1},
                          {1, 0, 1},
                          {-1, 1, 0},
                          {0.25f, 0.75f, 1},
                          {-0.5f, 1, 0.5f},
                          {3, 0, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        // No row expects -1, so a side that panGains left unwritten would fail.
        float l = -1, r = -1;
        panGains(c.pan, l, r);
        EXPECT_FLOAT_EQ(l, c.left);
        EXPECT_FLOAT_EQ(r, c.right);
    }
}

// Two cameras, each with a listener, stand 100 m apart; Ears has depth 1 and is the one heard from
// at first. The tests move objects or switch components, run a frame and read the result from the
// recording backend.
class PositionedSound : public ::testing::Test {
protected:
    // When an ASSERT fails in SetUp, gtest skips the test body, so the tests can look up this
    // scene's objects without checking for null.
    void SetUp() override {
        ASSERT_TRUE(test::loadScene(env.engine(), R"({"objects": [
            {"name": "Ears", "components": [{"type": "Camera", "depth": 1}, {"type": "AudioListener"}]},
            {"name": "OtherEars", "position": [0, 0, 100],
             "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
            {"name": "Engine", "position": [-30, 0, 5], "components": [{"type": "AudioSource",
                "clip": "car/engine_loop", "loop": true, "playOnAwake": true, "volume": 0.8,
                "spatialBlend": 1, "minDistance": 5, "maxDistance": 200}]},
            {"name": "Radio", "position": [-30, 0, 5], "components": [{"type": "AudioSource",
                "clip": "ambient/outdoor_loop", "loop": true, "playOnAwake": true, "volume": 0.6}]}
        ]})"));
        // Gives the playOnAwake sources time to start, so that both loops are in the recording
        // before a test asks for them.
        test::run(env.engine(), 0.1f);
    }
    // Returns the first recorded play of the clip. A running loop keeps this one entry, whose
    // volume, pan and pitch follow the source from frame to frame.
    const RecordingAudioBackend::Play& play(const std::string& clip) {
        for (const auto& p : env.engine().recordedAudio().plays())
            if (p.clip == clip) return p;
        ADD_FAILURE() << clip << " never played";
        // Static because the function returns a reference, which must stay valid after the call;
        // the failure above does not stop the test.
        static RecordingAudioBackend::Play none{};
        return none;
    }
    // The path must exist, since the result of findPath is used without a null check.
    Transform& at(const char* path) { return env.engine().findPath(path)->transform(); }
    test::TempEngine env;
};

// The engine drives along x past the listener, who faces +Z: the recording shows it coming
// from the left, loudest when closest, and leaving on the right, while the flat radio beside
// it stays as it was.
TEST_F(PositionedSound, ASourceDrivingPastIsHeardMovingLeftToRight) {
    struct Sample {
        float x, gain, pan;
    };
    std::vector<Sample> heard;
    // Whole steps of 2 are exact in a float, so the loop meets x = 0 and x = 30 precisely and
    // takes 31 samples.
    for (float x = -30; x <= 30; x += 2) {
        at("/Engine").setPosition({x, 0, 5});
        test::run(env.engine(), 1.0f / 60);
        heard.push_back({x, play("car/engine_loop").volume, play("car/engine_loop").pan});
        EXPECT_FLOAT_EQ(play("ambient/outdoor_loop").volume, 0.6f);
        EXPECT_FLOAT_EQ(play("ambient/outdoor_loop").pan, 0);
    }
    for (const Sample& s : heard) {
        SCOPED_TRACE(s.x);
        const float distance = std::hypot(s.x, 5.0f);
        // The closest point is 5 m away, which is just the minimum distance, so the gain peaks at
        // the source's own 0.8. At x = -30 the distance is 30.41, which gives a gain of 0.132 and
        // a pan of -0.986.
        EXPECT_NEAR(s.gain, 0.8f * 5 / distance, 1e-3f);
        EXPECT_NEAR(s.pan, s.x / distance, 1e-3f);
    }
    EXPECT_LT(heard.front().pan, -0.98f);
    EXPECT_GT(heard.back().pan, 0.98f);
}

TEST_F(PositionedSound, TheActiveCamerasListenerIsUsedAndPitchFollowsTheSource) {
    at("/Engine").setPosition({0, 0, 90});  // 90 m from Ears, 10 m from OtherEars
    test::run(env.engine(), 1.0f / 60);
    EXPECT_NEAR(play("car/engine_loop").volume, 0.8f * 5 / 90, 1e-4f);

    // The other camera becomes the active one: its listener is heard from instead.
    env.engine().findPath("/OtherEars")->getComponent<Camera>()->depth = 2;
    test::run(env.engine(), 1.0f / 60);
    EXPECT_NEAR(play("car/engine_loop").volume, 0.8f * 5 / 10, 1e-4f);

    // Without any listener the active camera listens; without a camera the source plays flat.
    for (const char* ears : {"/Ears", "/OtherEars"})
        env.engine().findPath(ears)->getComponent<AudioListener>()->setEnabled(false);
    // Puts Ears, at depth 1, back on top. Its camera is 90 m from the source, so a wrong choice of
    // camera would show as 0.4 instead of 0.044.
    env.engine().findPath("/OtherEars")->getComponent<Camera>()->depth = 0;
    test::run(env.engine(), 1.0f / 60);
    EXPECT_NEAR(play("car/engine_loop").volume, 0.8f * 5 / 90, 1e-4f);
    for (const char* ears : {"/Ears", "/OtherEars"})
        env.engine().findPath(ears)->getComponent<Camera>()->setEnabled(false);
    test::run(env.engine(), 1.0f / 60);
    EXPECT_FLOAT_EQ(play("car/engine_loop").volume, 0.8f);
    EXPECT_FLOAT_EQ(play("car/engine_loop").pan, 0);

    auto* engineSound = env.engine().findPath("/Engine")->getComponent<AudioSource>();
    // The pitch is changed while the loop is already playing and has to reach the same recorded
    // play with the next frame.
    engineSound->pitch = 1.6f;
    test::run(env.engine(), 1.0f / 60);
    EXPECT_FLOAT_EQ(play("car/engine_loop").pitch, 1.6f);
}

TEST_F(PositionedSound, OneShotsStartWhereTheSourceIsHeard) {
    auto* engineSound = env.engine().findPath("/Engine")->getComponent<AudioSource>();
    at("/Engine").setPosition({10, 0, 0});
    // No frame runs between the move and this call, so the volume and pan must be worked out as
    // the shot starts. The 0.5 multiplies the source's volume: 0.8 * 0.5 * 5/10 = 0.2.
    engineSound->playOneShot(env.engine().clip("car/carStart"), 0.5f);
    const auto& shot = play("car/carStart");
    EXPECT_NEAR(shot.volume, 0.8f * 0.5f * 5 / 10, 1e-4f);
    EXPECT_FLOAT_EQ(shot.pan, 1);
}

}  // namespace
}  // namespace engine
