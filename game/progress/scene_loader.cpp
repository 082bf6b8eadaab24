#include "game/progress/scene_loader.h"

#include <cmath>
#include <optional>

#include "engine/time.h"
#include "game/localization/language_flags.h"
#include "game/progress/progress_keys.h"

namespace game {

namespace {

// The loading label has no English text: the English and the Chinese flag both show the
// Chinese one; from Russian on each language has its own; no flag, no text.
std::optional<std::string> loadingLabel(const engine::PreferencesStore& store) {
    constexpr const char* kTexts[kLanguageCount] = {
        "载入中...",       "载入中...",     "загрузка...",   "Cargando...",
        "Wird geladen...", "Carregando...", "Chargement...", "Yükleniyor..."};
    const std::optional<int32_t> language = firstSetLanguage(store);
    if (!language) return std::nullopt;
    return kTexts[*language];
}

// 0 -> 1 -> 0 over two units of `t`.
float pingPong(float t) {
    const float phase = std::fmod(t, 2.0f);
    return phase <= 1 ? phase : 2 - phase;
}

}  // namespace

void SceneLoader::describe(engine::TypeBuilder<SceneLoader>& t) {
    t.field("loadScene", &SceneLoader::loadScene);
    t.field("scene", &SceneLoader::scene);
    t.field("loadingText", &SceneLoader::loadingText);
    t.field("showBanner", &SceneLoader::showBanner);
    t.method("GoGame", &SceneLoader::GoGame);
}
ENGINE_COMPONENT(SceneLoader);

void SceneLoader::Start() {
    if (engine::Text* label = loadingText.get()) label->text.clear();
    if (progress::adsShown(store())) showBanner.invoke();
}

void SceneLoader::GoGame() {
    if (loadScene) return;
    loadScene = true;
    if (engine::Text* label = loadingText.get())
        if (std::optional<std::string> text = loadingLabel(store())) label->text = *text;
    startRoutine(loading());
}

engine::Routine SceneLoader::loading() {
    co_await engine::waitSeconds(kDelaySeconds);
    load_ = engine().loadSceneAsync(kGameScene);
    // The engine replaces the menu when the load is done (and this routine dies with it); a
    // failed load is logged by the engine and the label keeps blinking.
    co_await engine::waitUntil([this] { return load_->isDone || !load_->error.empty(); });
}

void SceneLoader::Update() {
    if (!loadScene) return;
    if (engine::Text* label = loadingText.get()) label->color.a = pingPong(time().time);
}

}  // namespace game
