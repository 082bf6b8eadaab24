// The options panel: master volume, window size and full screen, and, in the game scene, the
// pause behind the "esc" button with the way back to the menu.
//
// It is the only writer of the stored volume. In the game scene (isMainOptions) the "esc"
// button opens the panel, pausing the game (time scale 0) and freezing looking around, and
// closes it again, resuming at time scale 1. While a key is being rebound on the panel, "esc"
// belongs to the rebinding and does not close the panel. OpenMenu loads the menu at once; the
// menu sets the time scale back to 1 when it starts.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class SettingsMenu : public engine::Behaviour {
public:
    engine::Ref<engine::AudioMixer> audioMixer;  // its "volume" is the master level (dB)
    engine::Ref<engine::Dropdown> resolutionDropdown;
    // The window sizes offered (width, height in screen units); index = the drop-down entry.
    std::vector<engine::Vec2> resolutions;
    int currentResolutionIndex = 0;  // a scene setting the panel does not read
    engine::Ref<engine::Slider> volumeSlider;
    bool isMainOptions = false;  // the game scene's panel: "esc" opens and closes it
    engine::ObjectRef optionsPanel;
    bool cursorActuallyVisible = false;  // a scene setting the panel does not read

    static constexpr const char* kMenuScene = "Menu";
    static constexpr float kClickVolume = 0.1f;

    static void describe(engine::TypeBuilder<SettingsMenu>& t);

    void SetVolume(float volume);
    // An index outside `resolutions` is ignored (and logged).
    void SetResolution(int resolutionIndex);
    void SetFullScreen(bool isFullscreen);
    void CloseOptionsMenu();
    void OpenMenu();

protected:
    void Start() override;
    void Update() override;

private:
    void showPanel(bool open);
};

}  // namespace game
