// Small steps both wagering tables take on their scene references; each skips a missing target.
#pragma once

#include "engine/animator.h"
#include "engine/object.h"
#include "game/progress/audio_manager.h"
#include "game/show_hide.h"

namespace game::wagering {

inline void switchComponent(const engine::Ref<engine::Behaviour>& component, bool on) {
    if (engine::Behaviour* c = component.get()) c->setEnabled(on);
}

inline void trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
    if (engine::Animator* a = animator.get()) a->setTrigger(name);
}

// The sound of a panel button that acts.
inline void playClick() { AudioManager::request(&AudioManager::gamblingClick, 0.1f, 0); }

// Both tables bet in steps of 5.
inline constexpr int kBetStep = 5;

// The Raise button: one step more while the money shown covers it; otherwise nothing, silently.
inline void raiseBet(int& bet, int money) {
    if (money < bet + kBetStep) return;
    playClick();
    bet += kBetStep;
}

// The Lower button: one step less, down to 0.
inline void lowerBet(int& bet) {
    if (bet <= 0) return;
    playClick();
    bet -= kBetStep;
}

}  // namespace game::wagering
