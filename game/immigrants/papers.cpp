/*
 * Lays an immigrant's documents on the desk and decides when he may leave. Awake sets the count of
 * objects to come back, PapersSpawn moves the documents out, and Update sets goTime once the
 * count, lowered from outside, has run out. The same Update refreshes the "Give" label from the
 * desk ray and the carried object.
 */
#include "game/immigrants/papers.h"

#include "engine/object.h"
#include "engine/render.h"
#include "game/desk/item_info.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/drag_drop_script.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/localization/localized_text.h"

namespace game {

// Replaces any count stored in the scene: three entries, one of them empty, give 3.
void Papers::Awake() { papersCount = static_cast<int>(spawnedPapers.size()); }

void Papers::PapersSpawn() {
    engine::GameObject* spot = papersSpawnPoint.get();
    for (const engine::ObjectRef& entry : spawnedPapers) {
        // Empty entries, and documents already given back (and so removed), are skipped.
        engine::GameObject* document = entry.get();
        if (!document) continue;
        if (spot) {
            document->transform().setPosition(spot->transform().position());
            document->transform().setRotation(spot->transform().rotation());
        }
        // Detached, the document stays on the desk when the immigrant moves.
        document->setParent(nullptr, true);
        document->setActive(true);
    }
}

// An immigrant with no entries starts at 0, so goTime is set on his first update. The count stays
// at 0 or below, so a goTime cleared elsewhere is set again on the next update.
void Papers::Update() {
    if (Immigrant* person = immigrant.get(); person && papersCount <= 0 && !person->goTime)
        person->goTime = true;
    updateGiveLabel();
    if (engine::MeshRenderer* highlight = outline.get()) highlight->outline = false;
}

void Papers::updateGiveLabel() {
    ItemInfo* label = itemInfo.get();
    if (!label) return;
    const PlayerDeskController* desk = playerDeskController.get();
    const DragDropScript* handOver = dragDropScript.get();
    const engine::GameObject* pointed = desk ? desk->hit.object.get() : nullptr;
    // The ray's object is matched by name, not identity, so this immigrant's name must differ from
    // that of other objects the ray can hit.
    const bool offering =
        pointed && pointed->name() == gameObject().name() && handOver && handOver->targetObj;
    // Clearing on every idle frame keeps an old "Give" from lingering after the pointer moves off
    // or the object is put down.
    if (!offering) {
        label->itemInfo.clear();
        return;
    }
    // Without a text for the language, the label keeps what it had.
    if (auto give = chooseLanguage(store(), {.english = "Give",
                                             .simplifiedchinese = "给",
                                             .russian = "Дать",
                                             .spanish = "Dar",
                                             .german = "Geben",
                                             .portuguese = "Dar",
                                             .french = "Donner",
                                             .turkish = "Evrağı ver!"}))
        label->itemInfo = *give;
}

void Papers::describe(engine::TypeBuilder<Papers>& t) {
    t.field("spawnedPapers", &Papers::spawnedPapers);
    t.field("papersSpawnPoint", &Papers::papersSpawnPoint);
    t.field("papersCount", &Papers::papersCount);
    t.field("playerDeskController", &Papers::playerDeskController);
    t.field("dragDropScript", &Papers::dragDropScript);
    t.field("itemInfo", &Papers::itemInfo);
    t.field("outline", &Papers::outline);
    t.field("immigrant", &Papers::immigrant);
    t.method("PapersSpawn", &Papers::PapersSpawn);
}

ENGINE_COMPONENT(Papers);

}  // namespace game
