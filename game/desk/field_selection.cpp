#include "game/desk/field_selection.h"

#include <cmath>

#include "engine/animator.h"
#include "game/desk/comparison.h"
#include "game/progress/audio_manager.h"

namespace game::field_selection {

namespace {

// The marker reaches this far beyond the field's label on every side, in canvas pixels, so
// that it frames the text rather than touching it.
constexpr float kMarkerMargin = 3;

struct Placement {
    engine::Vec2 offsetMin, offsetMax;
};

// Where the marker's corners go, relative to the top left of its parent's rectangle, to frame
// `field`: both lie in the same canvas, so their rectangles share one pixel space.
Placement placementOver(const engine::GameObject& marker, const engine::GameObject& field) {
    const engine::Rect f = engine::uiRectOf(field);
    const engine::GameObject* parent = marker.parent();
    const engine::Rect p = parent ? engine::uiRectOf(*parent) : engine::Rect{};
    return {{f.x - p.x - kMarkerMargin, f.y - p.y - kMarkerMargin},
            {f.x - p.x + f.width + kMarkerMargin, f.y - p.y + f.height + kMarkerMargin}};
}

bool near(engine::Vec2 a, engine::Vec2 b) {
    constexpr float kPixel = 0.5f;
    return std::abs(a.x - b.x) < kPixel && std::abs(a.y - b.y) < kPixel;
}

}  // namespace

void resetResultBar(Comparison* comparison) {
    if (!comparison) return;
    comparison->StopComparingOffer();
    comparison->StopComparingResultRoutine();
    // Shut, and kept shut until the next outcome: with "open" left set the bar would open
    // again at once, empty.
    if (engine::Animator* bar = comparison->comparingResultAnim.get()) {
        bar->setTrigger("reset");
        bar->setBool("open", false);
    }
    if (engine::Text* label = comparison->comparingResultText.get()) {
        label->gameObject().setActive(false);
        label->text.clear();
    }
}

bool marks(const engine::GameObject& marker, const engine::GameObject& field) {
    const engine::UIRect* layout = marker.getComponent<engine::UIRect>();
    if (!marker.activeSelf() || !layout) return false;
    const Placement target = placementOver(marker, field);
    return near(layout->anchorMin, {0, 0}) && near(layout->anchorMax, {0, 0}) &&
           near(layout->offsetMin, target.offsetMin) && near(layout->offsetMax, target.offsetMax);
}

void markField(engine::GameObject& marker, const engine::GameObject& field) {
    const Placement target = placementOver(marker, field);
    engine::UIRect* layout = marker.getComponent<engine::UIRect>();
    if (!layout) layout = marker.addComponent<engine::UIRect>();
    layout->anchorMin = layout->anchorMax = {0, 0};
    layout->offsetMin = target.offsetMin;
    layout->offsetMax = target.offsetMax;
    marker.setActive(true);
}

void playTouchSound() { AudioManager::request(&AudioManager::objCheckerButton, 0.2f, 0); }

}  // namespace game::field_selection
