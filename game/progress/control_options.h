// The options players of a desktop game expect besides the volume: how fast the mouse turns
// the view, whether moving it up looks down, and how large the subtitles are.
//
// Each setting is stored under its own key (progress_keys.h) the moment it changes. The look
// settings are applied where mouse motion becomes the look axes, by the window loop's input
// mapping, so the walking player and the seated officer both follow them. The subtitle size is
// put on the subtitle labels when the scene starts and whenever it changes. Lives on an object
// that stays active while the panel is hidden.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class ControlOptions : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> sensitivitySlider;  // a factor, 1 is the default speed
    engine::Ref<engine::Toggle> invertToggle;
    engine::Ref<engine::Slider> subtitleSlider;  // the text height in target pixels
    std::vector<engine::Ref<engine::Text>> subtitleTexts;

    static void describe(engine::TypeBuilder<ControlOptions>& t);

    void SetMouseSensitivity(float factor);
    void SetInvertY(bool on);
    void SetSubtitleSize(float pixels);

protected:
    void Start() override;

private:
    void sizeSubtitles(float pixels);
};

}  // namespace game
