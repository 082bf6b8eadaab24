// The desk's one-line hint pop-up ("Press E to take the stamp."). Callers raise it every frame
// while the desk ray rests on their object; it slides out by itself once the ray is on nothing
// it knows. The text stays 0.7 s after the pop-up starts to hide, so it is still readable
// during the hide animation; a new text within that time keeps its own text.
//
// One per game scene, reached through Instance. The references belong to the scene.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class PlayerDeskController;

class TooltipForDesk : public engine::Behaviour {
public:
    // The first tooltip to start; reads as absent once it is destroyed.
    static engine::Ref<TooltipForDesk> Instance;

    static constexpr float kTextCloseSeconds = 0.7f;

    engine::Ref<engine::Text> tooltipText;
    engine::Ref<engine::Animator> anim;  // bool "on": the pop-up is shown
    engine::Ref<PlayerDeskController> playerDeskRaycast;
    engine::ObjectRef computerCamera;  // the computer close-up view

    // Shows `text` and cancels every pending clear of the text.
    void ShowTooltip(std::string text);
    // Starts hiding the pop-up and clears the text 0.7 s later; a clear already pending is not
    // postponed.
    void CloseToolTip();
    void TextClose();

    static void describe(engine::TypeBuilder<TooltipForDesk>& t);

protected:
    void Start() override;
    void Update() override;

private:
    bool pointsAtTouchable() const;
};

}  // namespace game
