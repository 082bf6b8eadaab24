// Going to bed and getting up: the fade, the body in the bed and the night panel's timing.
//
// The bed (through the world ray, once the day's queue is done) calls Sleep: the officer lies
// down, 4 s later the screen fades to black while the night's accounting runs (SleepPanel::
// DayEnd), and 1.5 s after that the panel shows. The panel's confirm button calls WakeUp, which
// pays and changes the day (SleepPanel::ProgressEnd) if the selection is affordable, and fades
// back in over 1.5 s.
//
// The fader's Animator reads the bool "on": true fades to black, false fades back from black.
#pragma once

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
}

namespace game {

class SleepPanel;

class SleepManager : public engine::Behaviour {
public:
    engine::ObjectRef sleepCivil;         // the body lying in the bed; shown while asleep
    engine::ObjectRef PlayerMotor;        // the walking player; hidden while asleep
    engine::Ref<engine::Animator> fader;  // the full-screen fade
    engine::ObjectRef sleepPanel;         // carries the SleepPanel
    static constexpr float kFallAsleepSeconds = 4;
    static constexpr float kFadeSeconds = 1.5f;

    // Starts the night.
    void Sleep();
    // Ends the night, unless money would not cover tonight's selection: then it only logs
    // "Money Error" and the panel stays.
    void WakeUp();

    static void describe(engine::TypeBuilder<SleepManager>& t) {
        t.field("sleepCivil", &SleepManager::sleepCivil);
        t.field("PlayerMotor", &SleepManager::PlayerMotor);
        t.field("fader", &SleepManager::fader);
        t.field("sleepPanel", &SleepManager::sleepPanel);
        t.method("Sleep", &SleepManager::Sleep);
        t.method("WakeUp", &SleepManager::WakeUp);
    }

private:
    SleepPanel* panel() const;
    void fade(bool toBlack);
    engine::Routine night();
    engine::Routine morning();
};

}  // namespace game
