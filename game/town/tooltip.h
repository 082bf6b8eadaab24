// The world's one-line hint pop-up ("Press E to sleep"). Callers (the world ray, the car door,
// the work shift) raise it every frame while the player aims at their object; it slides in
// through the animator's bool "on" and slides out by itself as soon as the world ray leaves
// the objects it knows, or a panel holds the player. The text stays 0.7 s after the slide-out
// began, so it is readable while the pop-up moves away; a new hint within that time keeps its
// own text.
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

class PlayerRaycast;
class FirstPersonController;

class Tooltip : public engine::Behaviour {
public:
    // The first tooltip to start; reads as absent once it is destroyed.
    static engine::Ref<Tooltip> Instance;

    static constexpr float kTextCloseSeconds = 0.7f;

    engine::Ref<engine::Text> tooltipText;
    engine::Ref<engine::Animator> anim;  // bool "on": the pop-up is in
    engine::Ref<PlayerRaycast> playerRaycast;
    engine::Ref<FirstPersonController> playerMOtor;  // while it is stuck no hint is shown

    // Shows `text` and cancels every pending clear of the text; ignored while the player is
    // held by a panel.
    void ShowTooltip(std::string text);
    // Starts the slide-out and clears the text 0.7 s later; a clear already pending is not
    // postponed.
    void CloseToolTip();
    void TextClose();

    static void describe(engine::TypeBuilder<Tooltip>& t);

protected:
    void Start() override;
    void Update() override;

private:
    bool playerHeld() const;
    bool aimsAtUsable() const;
};

}  // namespace game
