#include "game/progress/end_game_manager.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/first_person_controller.h"

namespace game {

ENGINE_COMPONENT(EndGameManager);
ENGINE_COMPONENT(GameOver);

engine::Ref<EndGameManager> EndGameManager::Instance;

namespace {
constexpr int kNormal = 0, kSpy = 1, kFamily = 2, kMoney = 3;

}  // namespace

void EndGameManager::describe(engine::TypeBuilder<EndGameManager>& t) {
    t.field("endGameTrue", &EndGameManager::endGameTrue);
    t.field("endGameScp", &EndGameManager::endGameScp);
    t.field("endGameFamilyDead", &EndGameManager::endGameFamilyDead);
    t.field("endGameMoneyFinish", &EndGameManager::endGameMoneyFinish);
    t.field("endGameTrueObjects", &EndGameManager::endGameTrueObjects);
    t.field("endGameScpObjects", &EndGameManager::endGameScpObjects);
    t.field("endGameFamilyDeadObjects", &EndGameManager::endGameFamilyDeadObjects);
    t.field("endGameMoneyFinishObjects", &EndGameManager::endGameMoneyFinishObjects);
    t.field("panelCount", &EndGameManager::panelCount);
    t.field("loadingCover", &EndGameManager::loadingCover);
    t.method("EndGamePanel", &EndGameManager::EndGamePanel);
    t.method("MenuButton", &EndGameManager::MenuButton);
}

// Registered in Awake: the night may end the game from its own first steps.
void EndGameManager::Awake() {
    if (!Instance) Instance = this;
}

void EndGameManager::EndGamePanel() {
    const engine::PreferencesStore& s = store();
    // Each test on its own: a routine takes panelCount in its first step, which runs at once.
    const struct {
        bool due;
        const engine::ObjectRef& panel;
        int ending;
    } endings[] = {{progress::normalEndingDue(s), endGameTrue, kNormal},
                   {progress::spyEndingDue(s), endGameScp, kSpy},
                   {progress::familyEndingDue(s), endGameFamilyDead, kFamily},
                   {progress::moneyEndingDue(s), endGameMoneyFinish, kMoney}};
    for (const auto& e : endings) {
        if (!e.due) continue;
        setShown(e.panel, true);
        panelCount = e.ending;
        startRoutine(pages(panelCount));
    }
}

// Hides the pages before `page` and shows `page` (or `lastPage` instead, when given).
void EndGameManager::turnTo(const std::vector<engine::ObjectRef>& list, size_t page,
                            const engine::ObjectRef& lastPage) {
    for (size_t i = 0; i < page && i < list.size(); ++i) setShown(list[i], false);
    if (lastPage)
        setShown(lastPage, true);
    else if (page < list.size())
        setShown(list[page], true);
    AudioManager::request(&AudioManager::switchWet, 0.5f, 0);
}

engine::Routine EndGameManager::pages(int ending) {
    progress::clearGameStarted(store());
    const std::vector<engine::ObjectRef>* list[] = {&endGameTrueObjects, &endGameScpObjects,
                                                    &endGameFamilyDeadObjects,
                                                    &endGameMoneyFinishObjects};
    const std::vector<engine::ObjectRef>& own = *list[ending];
    const size_t count = ending == kNormal || ending == kSpy ? 4 : 3;
    turnTo(own, 0, {});
    for (size_t page = 1; page < count; ++page) {
        co_await engine::waitSeconds(kPageSeconds);
        // The spy ending closes on the normal ending's last page.
        const bool sharedClose = ending == kSpy && page == 3;
        const engine::ObjectRef none;
        turnTo(own, page,
               sharedClose && endGameTrueObjects.size() > 3 ? endGameTrueObjects[3] : none);
    }
}

void EndGameManager::MenuButton() {
    loadingCover.invoke();
    FirstPersonController::mouseStuck = false;
    // Played at once: a request waiting for the next frame would go with the unloaded scene.
    if (AudioManager* audio = AudioManager::Instance.get())
        if (engine::AudioSource* source = audio->mySource.get())
            source->playOneShot(audio->gamblingClick, 1);
    // "gamestart" goes before the load: outside a frame the load replaces the scene at once,
    // and this component with it.
    progress::clearGameStarted(store());
    engine::Engine& e = engine();
    std::string error;
    if (!e.loadScene("Menu", &error)) e.log().error("Menu: " + error);
}

}  // namespace game
