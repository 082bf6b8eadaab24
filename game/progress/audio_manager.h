// The sound cue service: the one component through which nearly every one-shot sound of the
// game scene is played.
//
// The game scene holds one AudioManager with an audio source and 72 named clips, the cues,
// assigned in the scene file. A caller names a cue, a volume and a delay:
//
//     AudioManager::request(&AudioManager::stamp, 1.0f, 0.5f);
//
// and the service waits the delay in scaled game time (frozen while the time scale is 0) and
// plays the clip once on its source, overlapping whatever already plays there. Even a delay of
// 0 waits for the next frame. Looping sounds, footsteps, the bus engine and the hoofbeats have
// their own sources and do not come through here.
#pragma once

#include <span>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace game {

class AudioManager : public engine::Behaviour {
public:
    // The registered service; reads as absent while none is registered, and once the scene
    // that held it is gone (so a newly loaded game scene registers its own).
    static engine::Ref<AudioManager> Instance;

    // The source every cue plays through (scene-assigned).
    engine::Ref<engine::AudioSource> mySource;

    // The cues, in their fixed order (scene-assigned; shared, immutable clip data).
    engine::AudioClip drop;
    engine::AudioClip take;
    engine::AudioClip stamp2;
    engine::AudioClip objCheckerButton;
    engine::AudioClip dataComporision;
    engine::AudioClip dataIrrelevant;
    engine::AudioClip dropPassport;
    engine::AudioClip takePassport;
    engine::AudioClip dataMatched;
    engine::AudioClip dataMissed;
    engine::AudioClip sniperShot;
    engine::AudioClip locked;
    engine::AudioClip lockerClose;
    engine::AudioClip lockerOpen;
    engine::AudioClip lockOpen;
    engine::AudioClip smallBoxOpen;
    engine::AudioClip sniperTake;
    engine::AudioClip smallBoxClose;
    engine::AudioClip gunRifleDry;
    engine::AudioClip gunReload;
    engine::AudioClip pcOn;
    engine::AudioClip pcClose;
    engine::AudioClip click;
    engine::AudioClip micStart;
    engine::AudioClip voice_next;
    engine::AudioClip voice_no;
    engine::AudioClip voice_Okay;
    engine::AudioClip voice_PrepareYourDocuments;
    engine::AudioClip voice_Talk1;
    engine::AudioClip voice_Talk2;
    engine::AudioClip voice_Talk3;
    engine::AudioClip voice_Talk4;
    engine::AudioClip error1;
    engine::AudioClip error2;
    engine::AudioClip boot;
    engine::AudioClip pcShutdown;
    engine::AudioClip metalLocked;
    engine::AudioClip horn;
    engine::AudioClip wood_doorOpen;
    engine::AudioClip wood_doorClose;
    engine::AudioClip buyMedicine;
    engine::AudioClip drinkPotion;
    engine::AudioClip enterbed;
    engine::AudioClip yawn;
    engine::AudioClip gasDoorOpen;
    engine::AudioClip gasDoorClose;
    engine::AudioClip metalDoorClose;
    engine::AudioClip metalDoorOpen;
    engine::AudioClip drawerOpen;
    engine::AudioClip drawerClose;
    engine::AudioClip coindrop;
    engine::AudioClip gamblingClick;
    engine::AudioClip takecoin;
    engine::AudioClip throwCoin;
    engine::AudioClip winCoinSfx;
    engine::AudioClip lever;
    engine::AudioClip finishHorse;
    engine::AudioClip truckSfx;
    engine::AudioClip curtain;
    engine::AudioClip alarm;
    engine::AudioClip map;
    engine::AudioClip newspaper;
    engine::AudioClip sitChair;
    engine::AudioClip getUpChair;
    engine::AudioClip signature;
    engine::AudioClip documanDrop;
    engine::AudioClip documanGive;
    engine::AudioClip documanKeep;
    engine::AudioClip documanTake;
    engine::AudioClip talk;
    engine::AudioClip switchWet;
    engine::AudioClip stamp;

    // One cue field: its name in scene files and the member holding it.
    struct Cue {
        const char* name;
        engine::AudioClip AudioManager::*clip;
    };
    // Every cue, in the fixed order.
    static std::span<const Cue> cues();

    static void describe(engine::TypeBuilder<AudioManager>& t);

    // Plays `clip` once at one-shot volume scale `volume` (0 to 1) after `delay` seconds of
    // scaled time, at the earliest in the next frame. Returns at once. Any clip is accepted,
    // not only the cues; an empty clip is ignored. A request still waiting when the scene
    // unloads is dropped.
    void PlaySound(engine::AudioClip clip, float volume, float delay);

    // The routine PlaySound starts: waits, then plays on mySource (skipped if it is gone).
    engine::Routine playSound(engine::AudioClip clip, float volume, float delay);

    // PlaySound on the registered service, for callers that do not hold one: plays the cue
    // (or the caller's own clip) and ignores the request while no service is registered.
    static void request(engine::AudioClip AudioManager::*cue, float volume, float delay);
    static void request(const engine::AudioClip& clip, float volume, float delay);

protected:
    // Registration happens in Awake rather than Start: every Awake of a scene runs before any
    // Start, so other components may already play cues from their own Start.
    void Awake() override;
};

}  // namespace game
