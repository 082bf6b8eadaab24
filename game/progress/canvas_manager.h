// The money display and the map of the on-foot interface.
//
// The money display shows the stored "money" (a plain decimal number, rewritten every frame)
// for 2.5 s when the Tab key goes down, or when the shift pays the salary (OpenMoneyNoTab).
// Pressing Tab while it shows does not make it last longer. The M key opens and closes the map.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
}

namespace game {

class CanvasManager : public engine::Behaviour {
public:
    // The scene's display; reads as absent once its scene is gone.
    static engine::Ref<CanvasManager> Instance;

    engine::ObjectRef money;              // the money display, with a text label inside
    engine::ObjectRef mapPanel;           // the map overlay
    engine::Ref<engine::Text> moneyText;  // found inside `money` when the scene starts

    static constexpr float kShowSeconds = 2.5f;

    // Shows the money display for 2.5 s.
    void OpenMoneyNoTab();
    // Hides the money display (the timed step after showing it).
    void CloseMoney();

    static void describe(engine::TypeBuilder<CanvasManager>& t) {
        t.field("money", &CanvasManager::money);
        t.field("mapPanel", &CanvasManager::mapPanel);
        t.field("moneyText", &CanvasManager::moneyText);
        t.method("OpenMoneyNoTab", &CanvasManager::OpenMoneyNoTab);
        t.method("CloseMoney", &CanvasManager::CloseMoney);
    }

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
