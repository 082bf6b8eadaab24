// The game scene's set-up: the start at the desk or on foot, the intro letter, "gamestart".
//
// When the scene starts it sets the time scale to 1, hides the save icon of a game in
// progress, shows the stored volume and schedules Init 0.5 s later. Init shows either the
// walking player or the seated officer (the desk wins when both are asked for; with neither
// the scene stays as it was built), hides the letter and its door blocker once the letter has
// been signed, or else hides the on-foot interface and has the officer say the intro line, and
// finally marks the game as started, which enables Continue in the menu.
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class ImmigrantManager;

class GameManager : public engine::Behaviour {
public:
    bool isDeskCameraActive = false;
    bool isPlayerMotorActive = false;
    engine::ObjectRef playerDeskCamera;  // the desk view
    engine::ObjectRef playerMotor;       // the walking first-person player
    engine::ObjectRef deskCanvas;        // the desk interface
    engine::ObjectRef generalInfoText;   // the on-foot info label
    engine::ObjectRef civilObj;          // the officer's body seated at the desk
    engine::ObjectRef hudCanvas;         // the on-foot interface
    engine::ObjectRef letter;            // the intro letter lying in the world
    engine::ObjectRef doorBoxCoolder;    // keeps the player in until the letter is read
    engine::ObjectRef saveicon;
    engine::Ref<ImmigrantManager> immigrantManager;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::AudioMixer> audioMixer;

    static constexpr float kInitDelaySeconds = 0.5f;
    // The intro line comes up this long after Init.
    static constexpr float kIntroLineDelaySeconds = 5;

    static void describe(engine::TypeBuilder<GameManager>& t);

    void Init();

protected:
    void Start() override;
};

// Restores the saved day section into the queue when a started game is continued. On a new
// game "gamestart" is still absent when the scene starts, so the queue keeps its scene value.
class GameLoadManager : public engine::Behaviour {
public:
    engine::Ref<ImmigrantManager> immigrantManager;

    static void describe(engine::TypeBuilder<GameLoadManager>& t);

protected:
    void Start() override;
};

}  // namespace game
