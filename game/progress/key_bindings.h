// Rebinding the keyboard key of each on-screen button, on the options panel.
//
// Each row of the panel names one button ("esc", "hand", ...) and shows the key that presses
// it. Clicking a row's key (Listen) waits for the next physical key; the window loop hands that
// key to AssignKey, which stores it under the button's "key_" entry (progress_keys.h) and the
// window loop rebuilds its input mapping from the store. Reset returns every row to its default
// key by deleting the stored entries.
//
// Keys are physical keys (USB HID usage codes, SDL's scancodes), so a binding stays on the same
// place of the keyboard whatever the layout. The game has no keyboard of its own: whoever owns
// one (the window loop) installs `keyboard` to name keys and to say which key a button has by
// default. Without it (headless) a key shows as its number.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class KeyBindings : public engine::Behaviour {
public:
    // The rebindable buttons, one row each, and each row's key label (same order).
    std::vector<std::string> buttons;
    std::vector<engine::Ref<engine::Text>> keyLabels;
    // Shown in a row's key label while it waits for a key.
    std::string waitingText = "...";

    struct Keyboard {
        std::function<std::string(int physicalKey)> name;
        std::function<int(std::string_view button)> defaultKey;  // 0: none
    };
    // Installed by the window loop for as long as its window exists.
    static inline Keyboard keyboard;

    static void describe(engine::TypeBuilder<KeyBindings>& t);

    // Waits for a key for `button` (one of `buttons`; another name is ignored).
    void Listen(std::string button);
    // The key for the button being waited for; ignored while none is. A key that is not
    // positive cancels the wait.
    void AssignKey(int physicalKey);
    void CancelListening();
    void ResetToDefaults();

    // The button waiting for a key, or empty.
    const std::string& waitingFor() const { return waitingFor_; }
    // The key that presses `button` now: the rebound one, else its default (0 when unknown).
    int keyOf(std::string_view button) const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void refreshLabels();
    std::string waitingFor_;
};

}  // namespace game
