#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/frontend/sdl_audio.h"

namespace engine {
namespace {

AudioClip clip(std::vector<float> samples, int channels = 1, int rate = 100) {
    auto data = std::make_shared<AudioClipData>();
    data->name = "test";
    data->sampleRate = rate;
    data->channels = channels;
    data->samples = std::move(samples);
    return data;
}

// Mixes `frames` stereo frames and returns the left channel.
std::vector<float> left(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.mix(out.data(), frames);
    std::vector<float> l;
    for (int i = 0; i < frames; ++i) l.push_back(out[i * 2]);
    return l;
}

TEST(Mixer, OneShotsOverlapAndEnd) {
    Mixer mixer(100, 2);
    AudioClip a = clip({0.1f, 0.1f, 0.1f});
    VoiceId first = mixer.play(a, 1, 1, false);
    VoiceId second = mixer.play(clip({0.2f, 0.2f}), 0.5f, 1, false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    std::vector<float> l = left(mixer, 5);
    EXPECT_FLOAT_EQ(l[0], 0.2f);        // 0.1 + 0.2 * 0.5
    EXPECT_FLOAT_EQ(l[2], 0.1f);        // the second clip has ended
    EXPECT_FLOAT_EQ(l[4], 0.0f);        // silence afterwards overwrites the buffer's old contents
    EXPECT_EQ(mixer.voiceCount(), 0u);  // finished one-shots are dropped
}

TEST(Mixer, LoopsWrapUntilStopped) {
    Mixer mixer(100, 2);
    VoiceId loop = mixer.play(clip({0.1f, 0.2f, 0.3f}), 1, 1, true);
    std::vector<float> l = left(mixer, 7);
    EXPECT_FLOAT_EQ(l[3], 0.1f);
    EXPECT_FLOAT_EQ(l[6], 0.1f);
    mixer.stop(loop);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.stop(loop);  // stopping twice, or an unknown voice, is harmless
    mixer.stop(12345);
}

TEST(Mixer, PitchAndRateChangeSpeedWithInterpolation) {
    struct Case {
        float pitch;
        int clipRate;
        std::vector<float> expected;  // first frames of a 0, 1, 2, 3 ramp (scaled by 0.1)
    } cases[] = {
        {1, 100, {0, 0.1f, 0.2f, 0.3f}},
        {2, 100, {0, 0.2f, 0, 0}},  // twice as fast: over after half the frames
        {0.5f, 100, {0, 0.05f, 0.1f, 0.15f}},
        {1, 50, {0, 0.05f, 0.1f, 0.15f}},  // a clip at half the device rate is stretched
    };
    for (const Case& c : cases) {
        Mixer mixer(100, 2);
        mixer.play(clip({0, 0.1f, 0.2f, 0.3f}, 1, c.clipRate), 1, c.pitch, false);
        std::vector<float> l = left(mixer, 4);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(l[i], c.expected[i], 1e-6f) << "pitch " << c.pitch << " frame " << i;
    }
}

TEST(Mixer, VolumesScaleAndTheSumIsClipped) {
    Mixer mixer(100, 2);
    VoiceId v = mixer.play(clip({0.4f, 0.4f, 0.4f, 0.4f}, 1), 1, 1, true);
    mixer.play(clip({0.4f, 0.4f, 0.4f, 0.4f}, 1), 1, 1, true);
    mixer.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(left(mixer, 1)[0], 0.4f);
    mixer.setVoiceVolume(v, 0);
    EXPECT_FLOAT_EQ(left(mixer, 1)[0], 0.2f);
    mixer.setMasterVolume(10);
    mixer.setVoiceVolume(v, 3);
    EXPECT_FLOAT_EQ(left(mixer, 1)[0], 1.0f);
    mixer.setMasterVolume(-1);  // nonsense volumes mean silence, not inverted sound
    EXPECT_FLOAT_EQ(left(mixer, 1)[0], 0.0f);
}

TEST(Mixer, ChannelsMapToTheOutput) {
    Mixer stereoOut(100, 2);
    stereoOut.play(clip({0.1f, -0.3f}, 2), 1, 1, false);
    std::vector<float> out(2);
    stereoOut.mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.3f);

    Mixer monoOut(100, 1);
    monoOut.play(clip({0.5f, 0.5f}, 1), 1, 1, false);
    float one = 0;
    monoOut.mix(&one, 1);
    EXPECT_FLOAT_EQ(one, 0.5f);
}

// A voice's balance shares it out between the two channels; a mono output is unaffected. A
// new pitch takes effect from the next mixed frame on.
TEST(Mixer, BalanceAndPitchOfAPlayingVoice) {
    struct Case {
        float pan, left, right;
    };
    for (const Case& c : {Case{-1, 0.5f, 0}, Case{0.5f, 0.25f, 0.5f}, Case{0, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.pan);
        Mixer mixer(100, 2);
        VoiceId v = mixer.play(clip({0.5f, 0.5f}), 1, 1, true);
        mixer.setVoicePan(v, c.pan);
        std::vector<float> out(2);
        mixer.mix(out.data(), 1);
        EXPECT_FLOAT_EQ(out[0], c.left);
        EXPECT_FLOAT_EQ(out[1], c.right);
    }
    Mixer monoOut(100, 1);
    monoOut.setVoicePan(monoOut.play(clip({0.5f, 0.5f}), 1, 1, true), 1);
    float one = 0;
    monoOut.mix(&one, 1);
    EXPECT_FLOAT_EQ(one, 0.5f);

    Mixer mixer(100, 2);
    VoiceId ramp = mixer.play(clip({0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), 1, 1, false);
    EXPECT_NEAR(left(mixer, 2)[1], 0.1f, 1e-6f);
    mixer.setVoicePitch(ramp, 2);  // from frame 2 on, two source frames per output frame
    std::vector<float> l = left(mixer, 2);
    EXPECT_NEAR(l[0], 0.2f, 1e-6f);
    EXPECT_NEAR(l[1], 0.4f, 1e-6f);
    mixer.setVoicePan(12345, 1);  // unknown voices are ignored
    mixer.setVoicePitch(12345, 2);
}

TEST(Mixer, RefusesClipsThatCannotPlay) {
    Mixer mixer(100, 2);
    EXPECT_EQ(mixer.play(nullptr, 1, 1, false), 0u);
    EXPECT_EQ(mixer.play(clip({}), 1, 1, true), 0u);
    EXPECT_EQ(mixer.play(clip({0.1f}, 0), 1, 1, true), 0u);
    EXPECT_EQ(mixer.play(clip({0.1f}, 1, 0), 1, 1, true), 0u);
    // A pitch of 0 would hold a one-shot forever; it is kept to a minimum rate instead.
    mixer.play(clip({0.1f, 0.1f}), 1, 0, false);
    std::vector<float> out(2 * 200);
    mixer.mix(out.data(), 200);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(SdlAudioBackend, WithoutADeviceItIsSilentAndKeepsWorking) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudioBackend audio;
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.problem().empty());
    VoiceId a = audio.play(clip({0.1f}), 1, 1, true);
    VoiceId b = audio.play(clip({0.1f}), 1, 1, false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    audio.setVoiceVolume(a, 0.5f);
    audio.setMasterVolume(0.2f);
    audio.stop(a);
}

TEST(SdlAudioBackend, PlaysOnADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // SDL's device that consumes sound silently
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.available()) << audio.problem();
    VoiceId v = audio.play(clip(std::vector<float>(4800, 0.1f), 1, 48000), 1, 1, true);
    EXPECT_NE(v, 0u);
    audio.setVoiceVolume(v, 0.3f);
    audio.stop(v);
}

}  // namespace
}  // namespace engine
#endif
