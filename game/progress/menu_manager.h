// The main menu: New Game, Continue, Options and Exit.
//
// When the menu starts it sets the time scale back to 1 (a paused game may have left it at 0),
// enables Continue only when a game has been started, and shows the stored volume. New Game
// over a started game opens the confirmation window first; its Okay resets the store like a
// New Game without a save. Starting or continuing forces Simplified Chinese, disables both
// start buttons (no second start), has the scene loader load the game scene and tells the ad
// bridge that a game starts.
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class LanguagePanel;
class SceneLoader;

class MenuManager : public engine::Behaviour {
public:
    engine::Ref<engine::Button> newGameButton;
    engine::Ref<engine::Button> continueBtn;
    engine::ObjectRef checkWindow;  // the confirmation over an existing save
    engine::ObjectRef optionsPanel;
    engine::Ref<engine::AudioSource> mySource;
    engine::AudioClip clipButton;  // the click, played at 0.6
    engine::Ref<SceneLoader> sceneLoader;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::AudioMixer> audioMixer;
    engine::Ref<LanguagePanel> languagePanel;
    // Build setting: whether the confirmed reset also records that ads are removed.
    bool adsDelete = false;
    // The ad bridge's part of starting a game: its first loading cover and the start of its
    // reward timer, bound in the menu scene.
    engine::Event startAds;

    static constexpr float kClickVolume = 0.6f;

    static void describe(engine::TypeBuilder<MenuManager>& t);

    void NewGameButton();
    void ContinueButton();
    void OpenOptionsPanel();
    void ExitGame();
    void CheckWindowOkayButton();
    void ButtonSfx();

protected:
    void Start() override;

private:
    void StartGame();
    bool starting() const;
    // The new-game reset with the language the panel shows.
    void resetStore(bool writeNoAds);
};

}  // namespace game
