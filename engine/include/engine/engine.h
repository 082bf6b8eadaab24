// The engine: owner of every scene object, the frame loop, the clocks and the services.
//
// One Engine exists at a time (Engine::current()); it runs entirely on the calling thread.
// The front end or the headless runner calls step() once per frame. The frame, in order:
//
//   1. clocks advance; input turns held states into this frame's edges
//   2. Start for components that have not started yet (created before this frame)
//   3. fixed steps: FixedUpdate, then the physics world, as many as scaled time asks
//   4. Update
//   5. timed steps that are due, then routines whose wait is over
//   6. LateUpdate
//   7. frame systems (animation, navigation, audio)
//   8. end of frame: deferred destruction, a requested scene change, the store commit
//
// Structural changes during a walk (new objects, new components, destruction) are safe: new
// components join the walks from the next frame, destroyed ones are skipped at once and freed
// in step 8.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {

class PreferencesStore;
class Scheduler;
class SceneLoader;
class RecordingAudioBackend;

struct EngineConfig {
    // Where the preferences store lives; empty: the default folder under XDG_DATA_HOME.
    std::filesystem::path dataDir;
    // Where scene files (<name>.json) and assets are found; empty: the repository's folders.
    std::filesystem::path sceneDir;
    std::filesystem::path assetDir;
    uint32_t seed = 1;
    bool echoLog = false;
    // Settings of this run given from outside (the program's command line), by name. The
    // engine does not read them; the game's components ask for theirs with launchSetting().
    std::map<std::string, std::string> launchSettings;
};

// Progress of an asynchronous scene load.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;  // 0 to 1
    bool isDone = false;
    std::string error;  // set when the load failed; the current scene then stays
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or nullptr.
    static Engine* current();

    // A setting of this run from EngineConfig::launchSettings; nothing when it was not given.
    std::optional<std::string> launchSetting(std::string_view name) const;
    // Sets or (with nothing) clears one; for tests that play several runs in one process.
    void setLaunchSetting(const std::string& name, std::optional<std::string> value);

    // --- The frame ---
    // Runs one frame of `realDeltaSeconds` of real time (scaled by the time scale).
    void step(float realDeltaSeconds);
    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    // The exact clocks behind time().time and time().unscaledTime, in seconds.
    double scaledClock() const { return scaledClock_; }
    double realClock() const { return realClock_; }
    void setFixedDeltaTime(float seconds);

    // --- Services ---
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    PreferencesStore& store() { return *store_; }
    AudioBackend& audio() { return *audio_; }
    // The recording back end, always present; it is the active one unless another is set.
    RecordingAudioBackend& recordedAudio() { return *recording_; }
    // Installs a device back end (the front end's); nullptr returns to recording.
    void setAudioBackend(AudioBackend* backend);
    Scheduler& scheduler() { return *scheduler_; }
    const EngineConfig& config() const { return config_; }

    // A per-engine service (the physics world, the navigation mesh), made on first use as
    // T(Engine&) and destroyed after every object, so components may use it in OnDestroy.
    template <class T>
    T& service();

    // Systems stepped by the frame loop: fixed systems after each FixedUpdate walk (physics),
    // frame systems after LateUpdate (navigation, animation, audio sources). `dt` is in scaled
    // seconds. They run on the main thread like everything else.
    using System = std::function<void(float dt)>;
    void addFixedSystem(System system) {
        fixedSystems_.push_back(std::make_shared<System>(std::move(system)));
    }
    void addFrameSystem(System system) {
        frameSystems_.push_back(std::make_shared<System>(std::move(system)));
    }
    // Called for every scene replaced (before its objects' OnDestroy) and on shutdown.
    void addSceneUnloadHook(std::function<void(int sceneId)> hook) {
        sceneUnloadHooks_.push_back(std::move(hook));
    }
    bool inFrame() const { return inFrame_; }

    // --- Objects ---
    // A new empty object at the scene root (or under `parent`), active.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template into the scene. Its components get Awake/OnEnable now and Start in the
    // next frame. nullptr (and a logged error) when the template is broken.
    GameObject* instantiate(const Template& templ, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Requests destruction at the end of the frame (children go with their parent).
    void destroy(GameObject* object);
    void destroy(Behaviour* component);
    // Keeps an object (a root) alive across scene loads.
    void keepAcrossLoads(GameObject* object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // "/Root/Child" from the scene root; nullptr when absent.
    GameObject* findPath(std::string_view path) const;
    // The first active object with that name, searching the whole hierarchy.
    GameObject* findByName(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // --- Scenes ---
    // Loads <sceneDir>/<name>.json at once, replacing the current scene (objects kept across
    // loads stay). Returns false with `error` set (the current scene then stays) when the
    // file cannot be read or is refused.
    bool loadScene(std::string_view name, std::string* error = nullptr);
    // Requests a load that completes over the next frames; the replacement happens at the end
    // of a frame. The returned progress stays valid until the next request.
    std::shared_ptr<const SceneLoad> loadSceneAsync(std::string_view name);
    // Loads a scene from JSON text, for tests. `fileName` names it in error messages.
    bool loadSceneFromText(std::string_view json, std::string_view fileName,
                           std::string* error = nullptr);
    const std::string& sceneName() const { return sceneName_; }
    int sceneId() const { return sceneId_; }

    // --- Assets ---
    // A clip by asset name ("cues/stamp" for <assetDir>/audio/cues/stamp.wav), cached.
    AudioClip clip(std::string_view name, std::string* error = nullptr);
    const std::filesystem::path& assetDir() const { return assetDir_; }
    const std::filesystem::path& sceneDir() const { return sceneDir_; }

    // --- Internals used by GameObject, Behaviour and the scene loader ---
    void registerComponent(Behaviour* component);
    // Awake then OnEnable for the subtree's components that are active and not yet woken.
    void awakeIfActive(GameObject* root);
    void setParent(GameObject* object, GameObject* newParent);
    GameObject* createObjectInScene(std::string name, GameObject* parent, int sceneId);
    // Frees an object that was built but never woken (a refused scene), without hooks.
    void destroyUnborn(const std::vector<GameObject*>& objects);
    size_t objectCount() const { return objects_.size(); }
    // Puts the component into, or takes it out of, the walk lists its state now asks for:
    // called whenever it wakes, starts, is enabled or disabled, shown or hidden, or destroyed.
    void refreshWalkLists(Behaviour* component);

private:
    // Components in creation order (Behaviour::sequence_) that receive one hook. `version`
    // changes with every insertion or removal, so a walk notices when a hook changed its list.
    struct WalkList {
        std::vector<Behaviour*> items;
        uint64_t version = 0;
        void insert(Behaviour* c);
        void erase(Behaviour* c);
        // The index of the first item created after the component of `sequence`.
        size_t after(uint64_t sequence) const;
    };
    WalkList& walkList(unsigned hookBit);
    // The hook is a template argument, so each walk makes a plain virtual call.
    template <void (Behaviour::*Hook)()>
    void walk(WalkList& list);
    // Every component of a type that casts to the one asked for, in hierarchy order (each
    // object's components, then its children depth-first), including hidden ones and those
    // waiting for destruction. Built on first use and again only after the hierarchy changed.
    using TypeTest = bool (*)(const Behaviour&);
    const std::vector<Behaviour*>& componentsOfType(std::type_index type, TypeTest test) const;
    void runSystems(const std::vector<std::shared_ptr<System>>& systems, float dt);
    void release(const std::vector<GameObject*>& roots);
    void startPending();
    void flushDestruction();
    // Runs the destruction hooks of `object`'s subtree, skipping objects already in `done`.
    void destroyNow(GameObject* object, std::unordered_set<GameObject*>& done);
    void completePendingLoad();
    // Commits the store, logging a failure as an error once per distinct reason.
    void commitStore();
    // Parses a scene file's text and resolves its area includes (relative to the scene folder).
    std::shared_ptr<const Json> readScene(std::string_view text, const std::string& fileName,
                                          std::string* error) const;
    bool replaceScene(const std::string& name, std::shared_ptr<const Json> document,
                      const std::string& fileName, std::string* error);
    template <class T>
    static T* castFound(Behaviour* found, bool includeInactive);

    EngineConfig config_;
    std::filesystem::path sceneDir_, assetDir_;
    Time time_;
    double scaledClock_ = 0, realClock_ = 0;  // exact sums behind time_.time/unscaledTime
    float fixedAccumulator_ = 0;
    Input input_;
    Random random_;
    Log log_;
    std::unique_ptr<PreferencesStore> store_;
    std::string reportedCommitError_;  // the commit failure last logged; empty after a success
    std::unique_ptr<RecordingAudioBackend> recording_;
    AudioBackend* audio_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<std::shared_ptr<System>> fixedSystems_;
    std::vector<std::shared_ptr<System>> frameSystems_;
    std::vector<std::function<void(int)>> sceneUnloadHooks_;
    bool inFrame_ = false;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every live object, unordered
    std::vector<GameObject*> roots_;                    // scene roots, in creation order
    uint64_t nextComponentSequence_ = 1;
    WalkList startQueue_, fixedUpdates_, updates_, lateUpdates_;
    // Bumped by every change to the objects, their parents or their components.
    uint64_t hierarchyVersion_ = 1;
    struct TypeIndexEntry {
        uint64_t version = 0;
        std::vector<Behaviour*> components;
    };
    mutable std::unordered_map<std::type_index, TypeIndexEntry> typeIndex_;
    std::vector<GameObject*> pendingObjectDestroy_;
    std::vector<Behaviour*> pendingComponentDestroy_;
    std::unordered_map<std::string, AudioClip> clips_;

    std::string sceneName_;
    int sceneId_ = 0;
    int nextSceneId_ = 1;
    int building_ = 0;  // > 0 while a scene or template is being built: no hooks yet
    struct PendingLoad {
        std::shared_ptr<SceneLoad> progress;
        std::shared_ptr<const Json> document;
        std::string fileName;
        int framesWaited = 0;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;
};

template <class T>
T& Engine::service() {
    const std::type_index key(typeid(T));
    for (auto& [type, instance] : services_)
        if (type == key) return *static_cast<T*>(instance.get());
    auto instance = std::make_shared<T>(*this);
    T& ref = *instance;
    services_.emplace_back(key, std::move(instance));
    return ref;
}

template <class T>
T* Engine::castFound(Behaviour* found, bool includeInactive) {
    if (found->destroyRequested_ || (!includeInactive && !found->object_->activeInHierarchy()))
        return nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return static_cast<T*>(found);
    else
        return dynamic_cast<T*>(found);
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    auto test = [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
    for (Behaviour* found : componentsOfType(typeid(T), test))
        if (T* t = castFound<T>(found, includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    auto test = [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
    std::vector<T*> out;
    for (Behaviour* found : componentsOfType(typeid(T), test))
        if (T* t = castFound<T>(found, includeInactive)) out.push_back(t);
    return out;
}

}  // namespace engine
