/*
 * Runs the rebinding of keys as a small state machine whose only state is waitingFor_, where empty
 * means no row is waiting. Listen enters the wait; AssignKey, CancelListening, ResetToDefaults and
 * disabling the component end it. Keys are read back from the store on each refresh, so labels
 * cannot drift from what is saved.
 */
#include "game/progress/key_bindings.h"

#include <algorithm>

#include "game/progress/progress_keys.h"

namespace game {

void KeyBindings::describe(engine::TypeBuilder<KeyBindings>& t) {
    t.field("buttons", &KeyBindings::buttons);
    t.field("keyLabels", &KeyBindings::keyLabels);
    t.field("waitingText", &KeyBindings::waitingText);
    t.method("Listen", &KeyBindings::Listen);
    t.method("AssignKey", &KeyBindings::AssignKey);
    t.method("CancelListening", &KeyBindings::CancelListening);
    t.method("ResetToDefaults", &KeyBindings::ResetToDefaults);
}
ENGINE_COMPONENT(KeyBindings);

void KeyBindings::Start() { refreshLabels(); }

// A panel that closes stops waiting, so a key pressed later in the game is not taken.
void KeyBindings::OnDisable() { waitingFor_.clear(); }

void KeyBindings::Listen(std::string button) {
    // An unknown name returns before waitingFor_ changes, so a wait already running for another
    // row goes on.
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) return;
    waitingFor_ = std::move(button);
    // Redraws all rows, so a row that was waiting before gets its key label back.
    refreshLabels();
}

void KeyBindings::AssignKey(int physicalKey) {
    if (waitingFor_.empty()) return;
    if (physicalKey > 0) {
        // Choosing the default key again needs no entry of its own.
        if (keyboard.defaultKey && keyboard.defaultKey(waitingFor_) == physicalKey)
            progress::clearReboundKey(store(), waitingFor_);
        else
            progress::saveReboundKey(store(), waitingFor_, physicalKey);
    }
    // Cleared before the refresh; otherwise the row would keep showing waitingText.
    waitingFor_.clear();
    refreshLabels();
}

void KeyBindings::CancelListening() { AssignKey(0); }

void KeyBindings::ResetToDefaults() {
    for (const std::string& button : buttons) progress::clearReboundKey(store(), button);
    waitingFor_.clear();
    refreshLabels();
}

int KeyBindings::keyOf(std::string_view button) const {
    // A stored value of 0 counts as no rebinding and falls through to the default key.
    if (int32_t key = progress::reboundKey(store(), button)) return key;
    return keyboard.defaultKey ? keyboard.defaultKey(button) : 0;
}

void KeyBindings::refreshLabels() {
    // Stops at the shorter list: five buttons with three labels refresh three rows.
    for (size_t i = 0; i < buttons.size() && i < keyLabels.size(); ++i) {
        engine::Text* label = keyLabels[i].get();
        if (!label) continue;
        if (buttons[i] == waitingFor_) {
            label->text = waitingText;
            continue;
        }
        const int key = keyOf(buttons[i]);
        // With no keyboard installed, a row rebound to key 4 reads "#4", and a row without a
        // rebinding reads "-".
        if (key == 0)
            label->text = "-";
        else
            label->text = keyboard.name ? keyboard.name(key) : "#" + std::to_string(key);
    }
}

}  // namespace game
