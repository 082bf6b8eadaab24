// The bundle of documents one immigrant carries. It lays them out on the desk when the
// immigrant hands them over, counts the objects still to come back, and lets the immigrant go
// (Immigrant::goTime) once none is left. While the player points at this immigrant with a
// carried object it labels the immigrant "Give".
//
// Lives on the immigrant's object, next to its Immigrant.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class PlayerDeskController;
class DragDropScript;
class ItemInfo;
class Immigrant;

class Papers : public engine::Behaviour {
public:
    // The documents, hidden on the immigrant until laid out. An empty entry is skipped when
    // laying out but still counts in papersCount.
    std::vector<engine::ObjectRef> spawnedPapers;
    // The paper spot on the desk; its world position and rotation are used.
    engine::ObjectRef papersSpawnPoint;
    // Objects still to be given back: the length of spawnedPapers at set-up, lowered by one
    // by the hand-over for every object given to this immigrant (its own or not).
    int papersCount = 0;
    engine::Ref<PlayerDeskController> playerDeskController;  // for the desk's pointer ray
    engine::Ref<DragDropScript> dragDropScript;              // for the carried object
    engine::Ref<ItemInfo> itemInfo;                          // this immigrant's pointer label
    engine::Ref<engine::MeshRenderer> outline;               // its highlight, kept off
    engine::Ref<Immigrant> immigrant;

    // Moves every document still present to the paper spot, detaches it from the immigrant
    // and shows it. Calling it again pulls the documents still on the desk back to the spot.
    void PapersSpawn();

    static void describe(engine::TypeBuilder<Papers>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    void updateGiveLabel();
};

}  // namespace game
