// The sound cue service: when a requested cue plays, registration of the service, requests it
// must ignore, and the cue clips of the game.
#include "game/progress/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/recording_audio.h"
#include "engine/wav.h"
#include "expected_cues.h"
#include "test_support.h"

using game::AudioManager;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Requests cues from its own steps, the way the game's components do.
class CueCaller : public engine::Behaviour {
public:
    // Set by a test between frames and used up by the next Update, so that the requests are made
    // from inside a running frame.
    int requestsPerUpdate = 0;
    float delay = 0;
    bool startFoundService = false;
    std::vector<uint64_t> requestFrames;
    static void describe(engine::TypeBuilder<CueCaller>&) {}

protected:
    // Records whether the service was there at this moment; checking later could not tell
    // registration in Awake from registration in Start.
    void Start() override { startFoundService = static_cast<bool>(AudioManager::Instance); }
    void Update() override {
        for (int i = 0; i < requestsPerUpdate; ++i) {
            // The cue is named by a pointer to the service's member, not by a clip, so a caller
            // needs no service at hand and the call can be made even when there is none.
            AudioManager::request(&AudioManager::stamp, 0.5f, delay);
            requestFrames.push_back(time().frameCount);
        }
        // Cleared so that the batch is requested in one frame only. Otherwise each further step
        // would add more plays.
        requestsPerUpdate = 0;
    }
};
ENGINE_COMPONENT(CueCaller);

// The caller comes first in the file, so its Start runs before the service's own would.
constexpr const char* kScene = R"({"objects": [
    {"name": "Caller", "components": [{"type": "CueCaller"}]},
    {"name": "Audio", "components": [
        {"type": "AudioSource", "volume": 0.8},
        {"type": "AudioManager", "mySource": "/Audio", "stamp": "cues/stamp", "drop": "cues/drop"}
    ]}
]})";

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::loadScene(engine, kScene));
        engine.step(kFrame);  // everything has started
        caller = engine.findObjectOfType<CueCaller>();
        service = engine.findObjectOfType<AudioManager>();
        ASSERT_TRUE(caller && service);
    }
    // The recording keeps growing through a test, so the expected sizes are totals since the scene
    // was loaded, not counts per step.
    const std::vector<engine::RecordingAudioBackend::Play>& plays() {
        return engine.recordedAudio().plays();
    }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
    CueCaller* caller = nullptr;
    AudioManager* service = nullptr;
};

TEST_F(AudioManagerTest, RegistersInAwakeSoOtherStartsCanUseIt) {
    EXPECT_EQ(AudioManager::Instance.get(), service);
    EXPECT_TRUE(caller->startFoundService);
}

TEST_F(AudioManagerTest, ZeroDelayPlaysInTheNextFrameAndTwoRequestsOverlap) {
    caller->requestsPerUpdate = 2;
    engine.step(kFrame);
    ASSERT_EQ(caller->requestFrames.size(), 2u);
    EXPECT_TRUE(plays().empty()) << "nothing plays within the requesting frame";

    // The requests were made during the previous frame's Update, and a zero delay means the frame
    // after that. The volume is then 0.8 * 0.5 = 0.4.
    engine.step(kFrame);
    ASSERT_EQ(plays().size(), 2u);
    for (const auto& play : plays()) {
        EXPECT_EQ(play.clip, "cues/stamp");
        EXPECT_EQ(play.frame, caller->requestFrames[0] + 1);
        EXPECT_FLOAT_EQ(play.volume, 0.8f * 0.5f) << "source volume times the request's";
        EXPECT_FALSE(play.loop);
        EXPECT_FALSE(play.stopped) << "the second copy must not cut the first";
    }
    EXPECT_NE(plays()[0].voice, plays()[1].voice) << "two copies, not one restarted";

    // Between frames, as a button handler would call it.
    service->PlaySound(service->drop, 1.0f, 0.0f);
    // Still the two earlier plays: a call made between frames is also held until the next step.
    EXPECT_EQ(plays().size(), 2u);
    engine.step(kFrame);
    ASSERT_EQ(plays().size(), 3u);
    EXPECT_EQ(plays()[2].clip, "cues/drop");
}

TEST_F(AudioManagerTest, DelayCountsOnlyScaledTime) {
    const float requestedAt = engine.time().time;
    service->PlaySound(service->stamp, 1.0f, 2.0f);
    engine.setTimeScale(0);
    // Five paused seconds are more than the 2 s delay, so a delay counted in real time would have
    // played by now.
    test::run(engine, 5.0f, kFrame);
    EXPECT_TRUE(plays().empty()) << "paused time does not count";

    engine.setTimeScale(1);
    // 1.9 s of running time is just short of the delay, and the 0.2 s below brings it to 2.1 s.
    // The play can fall only on a frame, hence the tolerance of one and a half frames.
    test::run(engine, 1.9f, kFrame);
    EXPECT_TRUE(plays().empty());
    test::run(engine, 0.2f, kFrame);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_NEAR(plays()[0].time - requestedAt, 2.0f, 1.5f * kFrame);
}

TEST_F(AudioManagerTest, RequestsWithoutClipServiceOrSourceAreIgnored) {
    service->PlaySound(service->lever, 1.0f, 0.0f);  // a cue left empty in the scene
    service->PlaySound(nullptr, 1.0f, 0.0f);
    engine.step(kFrame);
    EXPECT_TRUE(plays().empty());

    // The source goes while a request waits.
    service->PlaySound(service->stamp, 1.0f, 0.1f);
    // Destroyed while the 0.1 s request is still waiting, so the source has to be checked when the
    // cue comes due, not just when it is requested.
    engine.destroy(service->mySource.get());
    test::run(engine, 0.3f, kFrame);
    EXPECT_TRUE(plays().empty());

    // A waiting request dies with its scene, and the next scene has no service.
    AudioManager::request(&AudioManager::drop, 1.0f, 0.1f);
    // Replaces the scene before the 0.1 s are over. The run further down lasts 0.3 s, long enough
    // for the old request to play if it had survived.
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [{"name": "Empty"}]})"));
    EXPECT_FALSE(AudioManager::Instance);
    AudioManager::request(&AudioManager::stamp, 1.0f, 0.0f);
    test::run(engine, 0.3f, kFrame);
    EXPECT_TRUE(plays().empty());
}

TEST_F(AudioManagerTest, AFirstLiveServiceStaysAndEachNewSceneRegistersItsOwn) {
    engine::GameObject* second = engine.createObject("Second");
    AudioManager* other = second->addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance.get(), service) << "a live service is not replaced";

    engine.destroy(service);
    // Completes the destruction. The second service does not move up into the empty place, so
    // Instance stays empty until a scene brings a new service.
    engine.step(kFrame);
    EXPECT_FALSE(AudioManager::Instance) << "a destroyed service reads absent";
    EXPECT_TRUE(engine::Ref<AudioManager>(other)) << "the other one lives on, unregistered";

    ASSERT_TRUE(test::loadScene(engine, kScene));
    EXPECT_EQ(AudioManager::Instance.get(), engine.findObjectOfType<AudioManager>());
}

// The game scene's cue assignments, as the scene file makes them.
TEST(AudioCues, EveryCueOfTheServiceHasARealClip) {
    // The lists are compared in order, so adding, removing or moving a cue in the service means
    // changing test::kCueNames to match.
    const std::vector<std::string> expectedOrder(test::kCueNames.begin(), test::kCueNames.end());
    std::vector<std::string> cueNames;
    for (const AudioManager::Cue& cue : AudioManager::cues()) cueNames.emplace_back(cue.name);
    EXPECT_EQ(cueNames, expectedOrder);

    test::TempEngine env;
    engine::Engine& engine = env.engine();
    std::string error;
    ASSERT_TRUE(engine.loadScene("test/AudioCues", &error)) << error;
    AudioManager* service = engine.findObjectOfType<AudioManager>();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->mySource);
    for (const AudioManager::Cue& cue : AudioManager::cues()) {
        SCOPED_TRACE(cue.name);
        // Each entry of cues() holds a member pointer, which is applied here to the service of the
        // loaded scene.
        const engine::AudioClip& clip = service->*cue.clip;
        ASSERT_TRUE(clip) << "cue left empty";
        // Ties the clip to its cue's name: the cue stamp must hold "cues/stamp", so two swapped
        // assignments in the scene are caught.
        EXPECT_EQ(clip->name, std::string("cues/") + cue.name);
        EXPECT_GT(engine::peakLevel(*clip), 0.05f) << "silent clip";
        service->PlaySound(clip, 1.0f, 0.0f);
    }
    engine.step(kFrame);
    // All requests were made between frames with no delay, so they fall due in the same step.
    // Equal counts mean that none was dropped.
    EXPECT_EQ(engine.recordedAudio().plays().size(), AudioManager::cues().size());
}

}  // namespace
