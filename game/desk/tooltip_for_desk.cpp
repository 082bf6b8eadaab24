#include "game/desk/tooltip_for_desk.h"

#include <array>
#include <string_view>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/desk/player_desk_controller.h"
#include "game/desk/stamp.h"
#include "game/immigrants/obj.h"

namespace game {

engine::Ref<TooltipForDesk> TooltipForDesk::Instance;

namespace {
// The tags whose objects raise a tooltip: the desk's own and the gun locker's.
constexpr std::array<std::string_view, 10> kTouchableTags = {
    "computer", "gunkey",  "next",   "5grevne", "10grevne",
    "20grevne", "ammobox", "locker", "bullet",  "rifle"};
}  // namespace

void TooltipForDesk::describe(engine::TypeBuilder<TooltipForDesk>& t) {
    t.field("tooltipText", &TooltipForDesk::tooltipText);
    t.field("anim", &TooltipForDesk::anim);
    t.field("playerDeskRaycast", &TooltipForDesk::playerDeskRaycast);
    t.field("computerCamera", &TooltipForDesk::computerCamera);
    t.method("ShowTooltip", &TooltipForDesk::ShowTooltip);
    t.method("CloseToolTip", &TooltipForDesk::CloseToolTip);
    t.method("TextClose", &TooltipForDesk::TextClose);
}
ENGINE_COMPONENT(TooltipForDesk);

void TooltipForDesk::Start() {
    if (!Instance) Instance = this;
}

void TooltipForDesk::Update() {
    if (!pointsAtTouchable()) CloseToolTip();
}

bool TooltipForDesk::pointsAtTouchable() const {
    const PlayerDeskController* desk = playerDeskRaycast.get();
    if (!desk || !desk->gameObject().activeInHierarchy()) return false;
    if (const engine::GameObject* closeUp = computerCamera.get();
        closeUp && closeUp->activeInHierarchy())
        return false;
    const engine::GameObject* target = desk->hit.object.get();
    if (!target) return false;
    if (target->getComponent<Stamp>() || target->getComponent<Obj>()) return true;
    for (std::string_view tag : kTouchableTags)
        if (target->tag() == tag) return true;
    return false;
}

void TooltipForDesk::ShowTooltip(std::string text) {
    if (engine::Text* label = tooltipText.get()) label->text = std::move(text);
    if (engine::Animator* a = anim.get()) a->setBool("on", true);
    cancelInvoke("TextClose");
}

// Called every frame while the ray is elsewhere: only the first request schedules the clear,
// so the text goes 0.7 s after the ray left, not 0.7 s after it last moved.
void TooltipForDesk::CloseToolTip() {
    if (engine::Animator* a = anim.get(); a && a->getBool("on")) a->setBool("on", false);
    if (!isInvoking("TextClose")) invoke("TextClose", kTextCloseSeconds);
}

void TooltipForDesk::TextClose() {
    if (engine::Text* label = tooltipText.get()) label->text.clear();
}

}  // namespace game
