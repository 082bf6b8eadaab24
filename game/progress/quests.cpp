#include "game/progress/quests.h"

#include "game/progress/progress_keys.h"

namespace game {

ENGINE_COMPONENT(Quests);

// A flag already raised by the scene (or by a hand-over before Start) is not lowered again.
void Quests::Start() {
    if (progress::racistGeneralQuestActive(store())) racistGeneralQuest = true;
    if (progress::medicQuestActive(store())) medicQuest = true;
}

}  // namespace game
