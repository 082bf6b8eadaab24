/*
 * Polls the keyboard once a frame to drive the money display and the map. Awake caches the label
 * and hides the display, Update keeps the label's text current, and both ways of showing the
 * display end in a CloseMoney call scheduled by name.
 */
#include "game/progress/canvas_manager.h"

#include <string>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"

namespace game {

ENGINE_COMPONENT(CanvasManager);

engine::Ref<CanvasManager> CanvasManager::Instance;

// Registered in Awake, so the shift may pay (and show the money) from its own Start.
void CanvasManager::Awake() {
    // The first instance to wake takes the slot; a later one leaves it alone while that reference
    // still resolves.
    if (!Instance) Instance = this;
    if (engine::GameObject* display = money.get()) {
        moneyText = display->getComponentInChildren<engine::Text>(true);
        display->setActive(false);
    }
}

void CanvasManager::Update() {
    if (engine::Text* label = moneyText.get())
        label->text = std::to_string(progress::money(store()));
    engine::GameObject* display = money.get();
    // The activeSelf test keeps a second Tab from scheduling another CloseMoney while the display
    // is up.
    if (display && input().keyDown(engine::Key::Tab) && !display->activeSelf()) {
        display->setActive(true);
        invoke("CloseMoney", kShowSeconds);
    }
    if (input().keyDown(engine::Key::M)) {
        if (engine::GameObject* map = mapPanel.get()) map->setActive(!map->activeSelf());
        AudioManager::request(&AudioManager::map, 0.5f, 0);
    }
}

void CanvasManager::OpenMoneyNoTab() {
    if (engine::GameObject* display = money.get()) display->setActive(true);
    invoke("CloseMoney", kShowSeconds);
}

void CanvasManager::CloseMoney() {
    if (engine::GameObject* display = money.get()) display->setActive(false);
}

}  // namespace game
