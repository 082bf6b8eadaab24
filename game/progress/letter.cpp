/*
 * Handles the two buttons of the opened letter, which are meant to be pressed in order: signing
 * reveals the close button and saves the fact, and closing gives the world back to the player.
 * Only the signing is stored; closing changes just the running scene.
 */
#include "game/progress/letter.h"

#include "engine/engine.h"
#include "engine/physics_components.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/first_person_controller.h"

namespace game {

void Letter::describe(engine::TypeBuilder<Letter>& t) {
    t.field("playerMotor", &Letter::playerMotor);
    t.field("closeButton", &Letter::closeButton);
    t.field("signButton", &Letter::signButton);
    t.field("signatureImage", &Letter::signatureImage);
    t.field("placeHolderBoxCollider", &Letter::placeHolderBoxCollider);
    t.field("hudCanvas", &Letter::hudCanvas);
    t.field("doorBlocker", &Letter::doorBlocker);
    t.method("SignButton", &Letter::SignButton);
    t.method("CloseButtonn", &Letter::CloseButtonn);
}
ENGINE_COMPONENT(Letter);

void Letter::SignButton() {
    setShown(signatureImage, true);
    setShown(signButton, false);
    setShown(closeButton, true);
    AudioManager::request(&AudioManager::signature, 0.5f, 0);
    // GameManager::Init looks this up at the next scene start to decide whether the letter still
    // lies there.
    progress::markLetterSigned(store());
}

void Letter::CloseButtonn() {
    if (engine::Collider* place = placeHolderBoxCollider.get()) place->setEnabled(false);
    if (FirstPersonController* motor = playerMotor.get()) motor->stuck = false;
    // Hiding its own object does not end this call, so the steps below still run.
    gameObject().setActive(false);
    AudioManager::request(&AudioManager::newspaper, 0.2f, 0);
    setShown(hudCanvas, true);
    setShown(doorBlocker, false);
}

}  // namespace game
