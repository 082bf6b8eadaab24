#include "game/town/tooltip.h"

#include <array>
#include <string_view>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/town/first_person_controller.h"
#include "game/town/player_raycast.h"

namespace game {

engine::Ref<Tooltip> Tooltip::Instance;

namespace {
// The tags whose objects keep a hint in: everything the world ray, the car door and the work
// shift raise one for.
constexpr std::array<std::string_view, 18> kUsableTags = {
    "door",   "bed",    "medicine",    "gasolina", "doorgas",   "metaldoor",
    "drawer", "heads",  "horseracing", "bus",      "newspaper", "letter",
    "wife",   "mother", "uncle",       "son",      "table",     "cardoor"};
}  // namespace

void Tooltip::describe(engine::TypeBuilder<Tooltip>& t) {
    t.field("tooltipText", &Tooltip::tooltipText);
    t.field("anim", &Tooltip::anim);
    t.field("playerRaycast", &Tooltip::playerRaycast);
    t.field("playerMOtor", &Tooltip::playerMOtor);
    t.method("ShowTooltip", &Tooltip::ShowTooltip);
    t.method("CloseToolTip", &Tooltip::CloseToolTip);
    t.method("TextClose", &Tooltip::TextClose);
}
ENGINE_COMPONENT(Tooltip);

void Tooltip::Start() {
    if (!Instance) Instance = this;
}

void Tooltip::Update() {
    if (playerHeld() || !aimsAtUsable()) CloseToolTip();
}

bool Tooltip::playerHeld() const {
    const FirstPersonController* motor = playerMOtor.get();
    return motor && motor->stuck;
}

bool Tooltip::aimsAtUsable() const {
    const PlayerRaycast* ray = playerRaycast.get();
    if (!ray || !ray->gameObject().activeInHierarchy()) return false;
    const engine::GameObject* target = ray->hit.object.get();
    if (!target) return false;
    for (std::string_view tag : kUsableTags)
        if (target->tag() == tag) return true;
    return false;
}

void Tooltip::ShowTooltip(std::string text) {
    if (playerHeld()) return;
    if (engine::Text* label = tooltipText.get()) label->text = std::move(text);
    if (engine::Animator* a = anim.get()) a->setBool("on", true);
    cancelInvoke("TextClose");
}

// Called every frame while the aim is elsewhere: only the first request schedules the clear,
// so the text goes 0.7 s after the aim left, not 0.7 s after the last frame.
void Tooltip::CloseToolTip() {
    if (engine::Animator* a = anim.get(); a && a->getBool("on")) a->setBool("on", false);
    if (!isInvoking("TextClose")) invoke("TextClose", kTextCloseSeconds);
}

void Tooltip::TextClose() {
    if (engine::Text* label = tooltipText.get()) label->text.clear();
}

}  // namespace game
