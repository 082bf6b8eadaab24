// The opened intro letter: the page the officer signs before the first working day.
//
// The world ray shows this view (and holds the walking player) when the player reads the letter
// lying on the living-room table. Sign puts the signature on the page, swaps the sign button for
// the close button and records in the store that the letter was signed, so a continued game
// starts without it. Close puts the letter away for good: its place in the world no longer
// answers the ray, the player may walk again, and the on-foot interface comes back. Close also
// takes away the door blocker: the game start only removes it when a continued game begins,
// so without this the player of a new game would stay shut in the house for the whole day.
//
// Lives on the letter view object, which it hides on closing; the references belong to the scene.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class FirstPersonController;

class Letter : public engine::Behaviour {
public:
    engine::Ref<FirstPersonController> playerMotor;        // released on closing
    engine::ObjectRef closeButton;                         // shown once the letter is signed
    engine::ObjectRef signButton;                          // hidden once the letter is signed
    engine::ObjectRef signatureImage;                      // the officer's signature on the page
    engine::Ref<engine::Collider> placeHolderBoxCollider;  // the letter's place in the world
    engine::ObjectRef hudCanvas;                           // the on-foot interface
    engine::ObjectRef doorBlocker;  // keeps the player in until the letter is closed

    // Bound to the view's buttons.
    void SignButton();
    void CloseButtonn();

    static void describe(engine::TypeBuilder<Letter>& t);
};

}  // namespace game
