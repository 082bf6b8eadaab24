/*
 * Takes the player through the night in two halves, with the sleep panel between them. Sleep()
 * swaps the player for sleepCivil and starts night(), which fades to black and opens the panel;
 * WakeUp() checks the money, swaps the two back and starts morning(), which closes the panel.
 */
#include "game/town/sleep_manager.h"

#include "engine/animator.h"
#include "engine/object.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/sleep_panel.h"

namespace game {

ENGINE_COMPONENT(SleepManager);

SleepPanel* SleepManager::panel() const {
    engine::GameObject* o = sleepPanel.get();
    return o ? o->getComponent<SleepPanel>() : nullptr;
}

// Shows the fader's object and sets "on" in the same frame, so that the animator's first step
// already heads the right way.
void SleepManager::fade(bool toBlack) {
    engine::Animator* animator = fader.get();
    if (!animator) return;
    animator->gameObject().setActive(true);
    animator->setBool("on", toBlack);
}

void SleepManager::Sleep() {
    setShown(sleepCivil, true);
    setShown(PlayerMotor, false);
    startRoutine(night());
}

engine::Routine SleepManager::night() {
    co_await engine::waitSeconds(kFallAsleepSeconds);
    fade(true);
    if (SleepPanel* p = panel()) p->DayEnd();
    co_await engine::waitSeconds(kFadeSeconds);
    setShown(sleepPanel, true);
    if (engine::Animator* animator = fader.get()) {
        animator->setBool("on", false);
        animator->gameObject().setActive(false);
    }
}

void SleepManager::WakeUp() {
    SleepPanel* p = panel();
    if (p) p->updateSelection();  // a toggle changed since the panel's last frame counts too
    const int spending = p ? p->_spending : 0;
    // Costs count as negative spending: with 30 in hand, -30 leaves 0 and passes, while -40 gives
    // -10 and is refused. A refusal returns before the player is shown again or morning() starts.
    if (progress::money(store()) + spending < 0) {
        log("Money Error");
        return;
    }
    setShown(PlayerMotor, true);
    setShown(sleepCivil, false);
    startRoutine(morning());
}

engine::Routine SleepManager::morning() {
    if (SleepPanel* p = panel()) p->ProgressEnd();
    setShown(sleepPanel, false);
    // night() left the fader's object hidden, so it has to be shown again here.
    fade(false);
    co_await engine::waitSeconds(kFadeSeconds);
    if (engine::Animator* animator = fader.get()) animator->gameObject().setActive(false);
}

}  // namespace game
