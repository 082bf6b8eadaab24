/*
 * Measures how far the player or the car is from three places each frame and raises a banner on
 * entering one. Update picks the reference point, stores the distances and tests the places in
 * order; announce then moves the latch, writes the label, starts the animation and schedules
 * HideBanner. The three latch flags carry the state between frames, with at most one set after an
 * announcement.
 */
#include "game/localization/location_text.h"

#include <limits>
#include <optional>
#include <string>

#include "game/localization/localized_text.h"
#include "game/town/first_person_controller.h"

namespace game {

namespace {

constexpr LocalizedText kHome{"Home", "家", "Главная", "Casa", "Zuhause", "Casa", "Accueil", "Ev"};
constexpr LocalizedText kHighway{"Highway",  "高速公路", "Шоссе",     "Autopista",
                                 "Autobahn", "Rodovia",  "Autoroute", "Otoban"};
constexpr LocalizedText kBorder{"Border", "边界",      "бордюр",    "Frontera",
                                "Rand",   "Fronteira", "Frontière", "Sınır"};

// Infinitely far when the place is not in the scene, so it is never announced.
float distance(engine::Vec3 from, const engine::ObjectRef& place) {
    const engine::GameObject* o = place.get();
    return o ? (o->transform().position() - from).length() : std::numeric_limits<float>::infinity();
}

}  // namespace

void LocationText::describe(engine::TypeBuilder<LocationText>& t) {
    t.field("locationAnim", &LocationText::locationAnim);
    t.field("locationTxt", &LocationText::locationTxt);
    t.field("playerPos", &LocationText::playerPos);
    t.field("homePos", &LocationText::homePos);
    t.field("highwayPos", &LocationText::highwayPos);
    t.field("borderPos", &LocationText::borderPos);
    t.field("carDist", &LocationText::carDist);
    t.field("playerMotor", &LocationText::playerMotor);
    t.field("homeDist", &LocationText::homeDist);
    t.field("highwayDist", &LocationText::highwayDist);
    t.field("borderDist", &LocationText::borderDist);
    t.field("homeBool", &LocationText::homeBool);
    t.field("highwayBool", &LocationText::highwayBool);
    t.field("borderBool", &LocationText::borderBool);
    // announce schedules the method by this same string, so the two must be changed together.
    t.method("HideBanner", &LocationText::HideBanner);
}
ENGINE_COMPONENT(LocationText);

void LocationText::Update() {
    const FirstPersonController* player = playerMotor.get();
    // The condition groups as (player && player->stuck), so a missing controller falls back to
    // playerPos.
    const engine::GameObject* reference = player && player->stuck ? carDist.get() : playerPos.get();
    // Without a reference object the distances and latches keep their previous values.
    if (!reference) return;
    const engine::Vec3 from = reference->transform().position();
    homeDist = distance(from, homePos);
    highwayDist = distance(from, highwayPos);
    borderDist = distance(from, borderPos);

    if (homeDist < kHomeRadius) {
        // Returning here also skips the later places: at 20 m from home and 10 m from the highway,
        // with homeBool set, nothing new is announced.
        if (homeBool) return;
        announce(homeBool, kHome);
    } else if (highwayDist < kHighwayRadius) {
        if (highwayBool) return;
        announce(highwayBool, kHighway);
    } else if (borderDist < kBorderRadius && !borderBool) {
        announce(borderBool, kBorder);
    }
}

void LocationText::announce(bool& latch, const LocalizedText& name) {
    // `latch` refers to one of these three flags, so clearing must come first; the other order
    // would erase the new latch and announce again every frame.
    homeBool = highwayBool = borderBool = false;
    latch = true;
    if (engine::Text* label = locationTxt.get())
        if (std::optional<std::string> text = chooseLanguage(store(), name)) label->text = *text;
    if (engine::Animator* banner = locationAnim.get()) banner->setBool("on", true);
    invoke("HideBanner", kShownSeconds);
}

void LocationText::HideBanner() {
    if (engine::Animator* banner = locationAnim.get()) banner->setBool("on", false);
}

}  // namespace game
