/*
 * Carries the control settings between the store, the option widgets and the subtitle labels.
 * Start pushes stored values into the widgets, and the Set methods write a changed value back.
 * Only the subtitle size is also applied here, through sizeSubtitles, which both paths share.
 */
#include "game/progress/control_options.h"

#include "game/progress/progress_keys.h"

namespace game {

void ControlOptions::describe(engine::TypeBuilder<ControlOptions>& t) {
    t.field("sensitivitySlider", &ControlOptions::sensitivitySlider);
    t.field("invertToggle", &ControlOptions::invertToggle);
    t.field("subtitleSlider", &ControlOptions::subtitleSlider);
    t.field("subtitleTexts", &ControlOptions::subtitleTexts);
    t.method("SetMouseSensitivity", &ControlOptions::SetMouseSensitivity);
    t.method("SetInvertY", &ControlOptions::SetInvertY);
    t.method("SetSubtitleSize", &ControlOptions::SetSubtitleSize);
}
ENGINE_COMPONENT(ControlOptions);

// The widgets show what is stored; a widget already at that value calls nothing, so a
// fresh store stays without entries until the player changes something.
void ControlOptions::Start() {
    if (engine::Slider* slider = sensitivitySlider.get())
        slider->setValue(progress::mouseSensitivity(store()));
    if (engine::Toggle* toggle = invertToggle.get()) toggle->setIsOn(progress::invertY(store()));
    // A size that is not above zero leaves the slider and the labels as the scene built them.
    if (const float size = progress::subtitleSize(store()); size > 0) {
        if (engine::Slider* slider = subtitleSlider.get()) slider->setValue(size);
        // Called directly because the slider calls nothing when it already stands at the stored
        // size.
        sizeSubtitles(size);
    }
}

void ControlOptions::SetMouseSensitivity(float factor) {
    progress::saveMouseSensitivity(store(), factor);
}

void ControlOptions::SetInvertY(bool on) { progress::saveInvertY(store(), on); }

void ControlOptions::SetSubtitleSize(float pixels) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(pixels > 0)) return;
    progress::saveSubtitleSize(store(), pixels);
    sizeSubtitles(pixels);
}

void ControlOptions::sizeSubtitles(float pixels) {
    for (const engine::Ref<engine::Text>& text : subtitleTexts)
        if (engine::Text* label = text.get()) label->fontSize = pixels;
}

}  // namespace game
