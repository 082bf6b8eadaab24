/*
 * Copies the tip chosen by tipsIndex into the label each frame and closes the open panel when its
 * time is up.
 */
#include "game/localization/game_tips.h"

#include "engine/time.h"

namespace game {

engine::Ref<GameTips> GameTips::instance;

void GameTips::describe(engine::TypeBuilder<GameTips>& t) {
    t.field("tipsPanel", &GameTips::tipsPanel);
    t.field("tipsText", &GameTips::tipsText);
    t.field("tipsIndex", &GameTips::tipsIndex);
    t.field("tipsList", &GameTips::tipsList);
    t.field("timer", &GameTips::timer);
    t.field("offerRewardedTip", &GameTips::offerRewardedTip);
    t.method("setTipsIndex", &GameTips::setTipsIndex);
    t.method("setTipsPanelTrue", &GameTips::setTipsPanelTrue);
    t.method("ShowTipsPanel", &GameTips::ShowTipsPanel);
}
ENGINE_COMPONENT(GameTips);

// A later GameTips that wakes replaces an earlier one here.
void GameTips::Awake() { instance = this; }

void GameTips::setTipsIndex(int index) { tipsIndex = index; }

void GameTips::setTipsPanelTrue() { offerRewardedTip.invoke(kOfferText); }

void GameTips::ShowTipsPanel() {
    if (engine::GameObject* panel = tipsPanel.get()) panel->setActive(true);
}

void GameTips::Update() {
    engine::Text* label = tipsText.get();
    // Done before the panel check, so a hidden panel already holds the current tip when
    // ShowTipsPanel opens it.
    if (label && tipsIndex >= 0 && tipsIndex < static_cast<int>(tipsList.size()))
        label->text = tipsList[static_cast<size_t>(tipsIndex)];
    engine::GameObject* panel = tipsPanel.get();
    if (!panel || !panel->activeSelf()) return;
    // Counts only while the panel is active and restarts from 0 on closing below; ShowTipsPanel on
    // an already open panel does not extend the time.
    timer += time().deltaTime;
    if (timer >= kShownSeconds) {
        timer = 0;
        panel->setActive(false);
    }
}

}  // namespace game
