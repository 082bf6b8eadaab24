/*
 * Plays one-shot clips after a delay through a single shared audio source. Awake registers the
 * component in Instance, the static request functions forward to it, and PlaySound starts a
 * routine that waits and then plays. A table of names and member pointers lists the cues and
 * drives their declaration as fields. Requests made before registration are dropped, not queued.
 */
#include "game/progress/audio_manager.h"

#include <array>
#include <utility>

#include "engine/type_registry.h"

namespace game {

// Starts out empty and is filled by Awake.
engine::Ref<AudioManager> AudioManager::Instance;

namespace {

// The one list of the cue fields; the scene-file declaration and the tests go through it.
const std::array<AudioManager::Cue, 72> kCues = {{
    {"drop", &AudioManager::drop},
    {"take", &AudioManager::take},
    {"stamp2", &AudioManager::stamp2},
    {"objCheckerButton", &AudioManager::objCheckerButton},
    {"dataComporision", &AudioManager::dataComporision},
    {"dataIrrelevant", &AudioManager::dataIrrelevant},
    {"dropPassport", &AudioManager::dropPassport},
    {"takePassport", &AudioManager::takePassport},
    {"dataMatched", &AudioManager::dataMatched},
    {"dataMissed", &AudioManager::dataMissed},
    {"sniperShot", &AudioManager::sniperShot},
    {"locked", &AudioManager::locked},
    {"lockerClose", &AudioManager::lockerClose},
    {"lockerOpen", &AudioManager::lockerOpen},
    {"lockOpen", &AudioManager::lockOpen},
    {"smallBoxOpen", &AudioManager::smallBoxOpen},
    {"sniperTake", &AudioManager::sniperTake},
    {"smallBoxClose", &AudioManager::smallBoxClose},
    {"gunRifleDry", &AudioManager::gunRifleDry},
    {"gunReload", &AudioManager::gunReload},
    {"pcOn", &AudioManager::pcOn},
    {"pcClose", &AudioManager::pcClose},
    {"click", &AudioManager::click},
    {"micStart", &AudioManager::micStart},
    {"voice_next", &AudioManager::voice_next},
    {"voice_no", &AudioManager::voice_no},
    {"voice_Okay", &AudioManager::voice_Okay},
    {"voice_PrepareYourDocuments", &AudioManager::voice_PrepareYourDocuments},
    {"voice_Talk1", &AudioManager::voice_Talk1},
    {"voice_Talk2", &AudioManager::voice_Talk2},
    {"voice_Talk3", &AudioManager::voice_Talk3},
    {"voice_Talk4", &AudioManager::voice_Talk4},
    {"error1", &AudioManager::error1},
    {"error2", &AudioManager::error2},
    {"boot", &AudioManager::boot},
    {"pcShutdown", &AudioManager::pcShutdown},
    {"metalLocked", &AudioManager::metalLocked},
    {"horn", &AudioManager::horn},
    {"wood_doorOpen", &AudioManager::wood_doorOpen},
    {"wood_doorClose", &AudioManager::wood_doorClose},
    {"buyMedicine", &AudioManager::buyMedicine},
    {"drinkPotion", &AudioManager::drinkPotion},
    {"enterbed", &AudioManager::enterbed},
    {"yawn", &AudioManager::yawn},
    {"gasDoorOpen", &AudioManager::gasDoorOpen},
    {"gasDoorClose", &AudioManager::gasDoorClose},
    {"metalDoorClose", &AudioManager::metalDoorClose},
    {"metalDoorOpen", &AudioManager::metalDoorOpen},
    {"drawerOpen", &AudioManager::drawerOpen},
    {"drawerClose", &AudioManager::drawerClose},
    {"coindrop", &AudioManager::coindrop},
    {"gamblingClick", &AudioManager::gamblingClick},
    {"takecoin", &AudioManager::takecoin},
    {"throwCoin", &AudioManager::throwCoin},
    {"winCoinSfx", &AudioManager::winCoinSfx},
    {"lever", &AudioManager::lever},
    {"finishHorse", &AudioManager::finishHorse},
    {"truckSfx", &AudioManager::truckSfx},
    {"curtain", &AudioManager::curtain},
    {"alarm", &AudioManager::alarm},
    {"map", &AudioManager::map},
    {"newspaper", &AudioManager::newspaper},
    {"sitChair", &AudioManager::sitChair},
    {"getUpChair", &AudioManager::getUpChair},
    {"signature", &AudioManager::signature},
    {"documanDrop", &AudioManager::documanDrop},
    {"documanGive", &AudioManager::documanGive},
    {"documanKeep", &AudioManager::documanKeep},
    {"documanTake", &AudioManager::documanTake},
    {"talk", &AudioManager::talk},
    {"switchWet", &AudioManager::switchWet},
    {"stamp", &AudioManager::stamp},
}};

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const AudioManager::Cue> AudioManager::cues() { return kCues; }

void AudioManager::describe(engine::TypeBuilder<AudioManager>& t) {
    t.field("mySource", &AudioManager::mySource);
    // Each table entry becomes a declared field. A new cue therefore needs a member, an entry in
    // kCues and a larger array size; a member without an entry would not be declared here.
    for (const Cue& cue : kCues) t.field(cue.name, cue.clip);
}
ENGINE_COMPONENT(AudioManager);

void AudioManager::Awake() {
    // The first component to wake keeps the registration while it exists. A second one does not
    // replace it, but can still play when its own PlaySound is called directly.
    if (!Instance) Instance = this;
}

void AudioManager::PlaySound(engine::AudioClip clip, float volume, float delay) {
    // An empty clip is rejected before a routine is started, so it costs no wait.
    if (!clip) return;
    startRoutine(playSound(std::move(clip), volume, delay));
}

// The parameters are taken by value because the routine resumes after its caller has returned.
// Copies live in the coroutine's frame, whereas a reference to the caller's clip could dangle by
// then.
engine::Routine AudioManager::playSound(engine::AudioClip clip, float volume, float delay) {
    co_await engine::waitSeconds(delay);
    // The source is looked up after the wait, since it may disappear during the delay; a pointer
    // fetched earlier could be stale.
    if (engine::AudioSource* source = mySource.get()) source->playOneShot(clip, volume);
}

// The member pointer names a cue without needing an instance, and `service->*cue` reads it from
// the registered one. With &AudioManager::stamp and a delay of 0.5, that instance's stamp clip
// plays about half a second later.
void AudioManager::request(engine::AudioClip AudioManager::*cue, float volume, float delay) {
    if (AudioManager* service = Instance.get()) service->PlaySound(service->*cue, volume, delay);
}

// PlaySound receives its own copy, so the caller's clip need not outlast this call.
void AudioManager::request(const engine::AudioClip& clip, float volume, float delay) {
    if (AudioManager* service = Instance.get()) service->PlaySound(clip, volume, delay);
}

}  // namespace game
