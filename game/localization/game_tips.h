// The context tip panel: a tip for the current stage of the game, offered for a rewarded ad.
//
// Other parts of the game choose the tip (setTipsIndex: 1 when the letter is opened, 2 when
// the shift starts, 3 when the desk computer boots). The tip button (setTipsPanelTrue) asks
// the ad bridge to offer a rewarded ad; the bridge calls ShowTipsPanel as the reward. The panel
// closes by itself after 10 s of game time. The tip texts are scene data.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class GameTips : public engine::Behaviour {
public:
    // The scene's tip panel, registered when its object is created.
    static engine::Ref<GameTips> instance;
    static GameTips* Instance() { return instance.get(); }

    engine::ObjectRef tipsPanel;
    engine::Ref<engine::Text> tipsText;
    int tipsIndex = 0;  // an index outside tipsList shows nothing new
    std::vector<std::string> tipsList;
    float timer = 0;  // seconds the panel has been shown
    // The ad bridge's reward dialog, bound in the scene; it receives the dialog's question.
    engine::Event offerRewardedTip;

    static constexpr float kShownSeconds = 10;
    static constexpr const char* kOfferText = "是否观看视频获取游戏提示";

    static void describe(engine::TypeBuilder<GameTips>& t);

    void setTipsIndex(int index);
    void setTipsPanelTrue();
    // The reward: shows the tip panel.
    void ShowTipsPanel();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
