#include "engine/engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "core/scheduler.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/wav.h"
#include "scene/scene_assembly.h"
#include "scene/scene_loader.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr int kKeptAcrossLoads = -1;
constexpr int kMaxFixedStepsPerFrame = 8;  // a long stall must not spiral into more work

std::filesystem::path orDefault(const std::filesystem::path& p, const char* repositoryFolder) {
    if (!p.empty()) return p;
    return std::filesystem::path(STAVROSKA_SOURCE_DIR) / repositoryFolder;
}
}  // namespace

Engine* Engine::current() { return g_current; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      sceneDir_(orDefault(config_.sceneDir, "scenes")),
      assetDir_(orDefault(config_.assetDir, "assets")),
      random_(config_.seed) {
    g_current = this;
    log_.setEcho(config_.echoLog);
    store_ = std::make_unique<PreferencesStore>(
        config_.dataDir.empty() ? PreferencesStore::defaultFolder() : config_.dataDir);
    for (const std::string& problem : store_->problems()) log_.error(problem);
    recording_ = std::make_unique<RecordingAudioBackend>(time_);
    audio_ = recording_.get();
    scheduler_ = std::make_unique<Scheduler>(*this);
}

Engine::~Engine() {
    for (auto& hook : sceneUnloadHooks_) hook(sceneId_);
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) destroy(r);
    flushDestruction();
    scheduler_.reset();
    while (!services_.empty()) services_.pop_back();  // newest first
    store_->commit();
    if (g_current == this) g_current = nullptr;
}

std::optional<std::string> Engine::launchSetting(std::string_view name) const {
    auto it = config_.launchSettings.find(std::string(name));
    if (it == config_.launchSettings.end()) return std::nullopt;
    return it->second;
}

void Engine::setLaunchSetting(const std::string& name, std::optional<std::string> value) {
    if (value)
        config_.launchSettings[name] = std::move(*value);
    else
        config_.launchSettings.erase(name);
}

void Engine::setTimeScale(float scale) {
    time_.timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

void Engine::setFixedDeltaTime(float seconds) {
    if (seconds > 0 && std::isfinite(seconds)) time_.fixedDeltaTime = seconds;
}

void Engine::setAudioBackend(AudioBackend* backend) {
    audio_ = backend ? backend : recording_.get();
}

// --- The frame ---

void Engine::step(float realDeltaSeconds) {
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    inFrame_ = true;
    ++time_.frameCount;
    const double scaled = static_cast<double>(realDeltaSeconds) * time_.timeScale;
    realClock_ += realDeltaSeconds;
    scaledClock_ += scaled;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time = static_cast<float>(scaledClock_);
    time_.unscaledTime = static_cast<float>(realClock_);

    input_.beginFrame();
    startPending();

    fixedAccumulator_ += static_cast<float>(scaled);
    const float frameDelta = time_.deltaTime;
    int fixedSteps = 0;
    while (fixedAccumulator_ + 1e-6f >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
        if (++fixedSteps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        time_.deltaTime = time_.fixedDeltaTime;  // FixedUpdate reads the fixed step
        walk<&Behaviour::FixedUpdate>(fixedUpdates_);
        runSystems(fixedSystems_, time_.fixedDeltaTime);
        fixedAccumulator_ -= time_.fixedDeltaTime;
    }
    time_.deltaTime = frameDelta;

    walk<&Behaviour::Update>(updates_);
    scheduler_->runDueInvokes();
    scheduler_->resumeRoutines();
    walk<&Behaviour::LateUpdate>(lateUpdates_);
    runSystems(frameSystems_, time_.deltaTime);

    flushDestruction();
    completePendingLoad();
    commitStore();
    inFrame_ = false;
}

void Engine::commitStore() {
    if (store_->commit()) {
        reportedCommitError_.clear();
        return;
    }
    // Unsaved progress is lost data: an error, which reaches stderr even with the log off.
    // The store retries every frame; the same reason is reported once, not every frame.
    if (store_->lastError() == reportedCommitError_) return;
    reportedCommitError_ = store_->lastError();
    log_.error("the preferences could not be saved: " + reportedCommitError_);
}

void Engine::runSystems(const std::vector<std::shared_ptr<System>>& systems, float dt) {
    // A system may create a service that adds another system; holding each one by its own
    // pointer keeps the call safe while the list grows, and the newcomer runs from then on.
    for (size_t i = 0; i < systems.size(); ++i) {
        std::shared_ptr<System> system = systems[i];
        (*system)(dt);
    }
}

// --- The walk lists ---

void Engine::WalkList::insert(Behaviour* c) {
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(after(c->sequence_)), c);
    ++version;
}

void Engine::WalkList::erase(Behaviour* c) {
    auto it = std::lower_bound(items.begin(), items.end(), c->sequence_,
                               [](const Behaviour* b, uint64_t s) { return b->sequence_ < s; });
    if (it != items.end() && *it == c) items.erase(it);
    ++version;
}

size_t Engine::WalkList::after(uint64_t sequence) const {
    auto it = std::upper_bound(items.begin(), items.end(), sequence,
                               [](uint64_t s, const Behaviour* b) { return s < b->sequence_; });
    return static_cast<size_t>(it - items.begin());
}

Engine::WalkList& Engine::walkList(unsigned hookBit) {
    switch (hookBit) {
        case detail::kHookStart:
            return startQueue_;
        case detail::kHookFixedUpdate:
            return fixedUpdates_;
        case detail::kHookUpdate:
            return updates_;
        default:
            return lateUpdates_;
    }
}

void Engine::refreshWalkLists(Behaviour* c) {
    const bool receives = c->awoken_ && c->enabled_ && !c->destroyRequested_ &&
                          !c->object_->destroyRequested_ && c->object_->activeInHierarchy();
    unsigned wanted = 0;
    if (receives) wanted = c->started_ ? c->type_->frameHooks : detail::kHookStart;
    const unsigned changed = wanted ^ c->listed_;
    if (changed == 0) return;
    for (unsigned bit : {detail::kHookStart, detail::kHookFixedUpdate, detail::kHookUpdate,
                         detail::kHookLateUpdate}) {
        if (!(changed & bit)) continue;
        if (wanted & bit)
            walkList(bit).insert(c);
        else
            walkList(bit).erase(c);
    }
    c->listed_ = wanted;
}

template <void (Behaviour::*Hook)()>
void Engine::walk(WalkList& list) {
    // The list holds exactly the components that receive the hook right now. A hook that shows,
    // hides or destroys something changes the list under the walk; the walk then carries on
    // with the first component created after the one just called, as a walk over every
    // component in creation order would. Until a hook changes the list its items stay where
    // they are, so the walk reads them in place and checks only the version after each call;
    // destruction waits for the end of the frame, so the component just called is still there
    // to say where it stood.
    Behaviour* const* items = list.items.data();
    size_t size = list.items.size();
    uint64_t version = list.version;
    for (size_t i = 0; i < size;) {
        Behaviour* c = items[i];
        (c->*Hook)();
        if (list.version == version) {
            ++i;
            continue;
        }
        i = list.after(c->sequence_);
        items = list.items.data();
        size = list.items.size();
        version = list.version;
    }
}

void Engine::startPending() {
    // Only components that are awake, enabled and active wait here; hidden ones join the
    // queue when they are shown. Components that a Start below creates wait for the next
    // frame: they are the ones numbered from here on.
    const uint64_t firstCreatedNow = nextComponentSequence_;
    for (size_t i = 0; i < startQueue_.items.size();) {
        Behaviour* c = startQueue_.items[i];
        if (c->sequence_ >= firstCreatedNow) break;  // the queue is in creation order
        const uint64_t sequence = c->sequence_;
        c->started_ = true;
        refreshWalkLists(c);  // from the queue into the hook lists
        c->Start();
        i = startQueue_.after(sequence);
    }
}

// --- Objects ---

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    return createObjectInScene(std::move(name), parent, parent ? parent->sceneId_ : sceneId_);
}

GameObject* Engine::createObjectInScene(std::string name, GameObject* parent, int sceneId) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name), sceneId));
    GameObject* o = owned.get();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o);
    }
    ++hierarchyVersion_;
    return o;
}

void Engine::registerComponent(Behaviour* c) {
    c->id_ = detail::SlotTable<Behaviour>::instance().add(c);
    c->sequence_ = nextComponentSequence_++;
    c->time_ = &time_;
    ++hierarchyVersion_;
    if (building_ == 0 && c->object_->activeInHierarchy()) {
        c->awoken_ = true;
        refreshWalkLists(c);
        c->Awake();
        if (c->enabled_ && !c->destroyRequested_ && c->object_->activeInHierarchy()) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
    }
}

void Engine::awakeIfActive(GameObject* root) {
    if (building_ > 0 || !root->activeInHierarchy()) return;
    // Collect first: Awake may create, destroy or hide objects.
    std::vector<detail::ComponentId> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) subtree.push_back(c->id_);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(*it);
    }
    // Every Awake of the subtree runs before any OnEnable, so set-up code may rely on the
    // fields other components set in their Awake.
    for (detail::ComponentId id : subtree) {
        Behaviour* c = detail::resolveComponent(id);
        if (!c || c->awoken_ || c->destroyRequested_ || !c->object_->activeInHierarchy()) continue;
        c->awoken_ = true;
        refreshWalkLists(c);
        c->Awake();
    }
    for (detail::ComponentId id : subtree) {
        Behaviour* c = detail::resolveComponent(id);
        if (!c || !c->awoken_ || !c->enabled_ || c->onEnableCalled_ || c->destroyRequested_)
            continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->onEnableCalled_ = true;
        c->OnEnable();
    }
}

void Engine::setParent(GameObject* object, GameObject* newParent) {
    ++hierarchyVersion_;
    if (GameObject* old = object->parent_)
        std::erase(old->children_, object);
    else
        std::erase(roots_, object);
    object->parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(object);
        // An object belongs to the scene of its parent.
        std::vector<GameObject*> stack{object};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->sceneId_ = newParent->sceneId_;
            for (GameObject* c : o->children_) stack.push_back(c);
        }
    } else {
        roots_.push_back(object);
    }
}

GameObject* Engine::instantiate(const Template& templ, Vec3 position, Quat rotation,
                                GameObject* parent) {
    std::string error;
    ++building_;
    GameObject* root = SceneLoader::buildTemplate(*this, templ, parent,
                                                  parent ? parent->sceneId_ : sceneId_, &error);
    --building_;
    if (!root) {
        log_.error("instantiate: " + error);
        return nullptr;
    }
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    awakeIfActive(root);
    return root;
}

void Engine::destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyRequested_ = true;
        for (auto& c : o->components_) refreshWalkLists(c.get());
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    pendingObjectDestroy_.push_back(object);
}

void Engine::destroy(Behaviour* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    refreshWalkLists(component);
    pendingComponentDestroy_.push_back(component);
}

void Engine::keepAcrossLoads(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        log_.warning("keepAcrossLoads: " + object->path() + " is not a root; its root is kept");
        while (object->parent_) object = object->parent_;
    }
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneId_ = kKeptAcrossLoads;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

void Engine::flushDestruction() {
    // OnDestroy may request more destruction; keep going until nothing is pending.
    while (!pendingObjectDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Behaviour*> components;
        components.swap(pendingComponentDestroy_);
        for (Behaviour* c : components) {
            GameObject* o = c->object_;
            if (o->destroyRequested_) continue;  // goes with its object below
            scheduler_->stopAll(*c);
            scheduler_->cancelAllInvokes(*c);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            refreshWalkLists(c);  // already out of every list; kept sound if a hook re-listed it
            std::erase_if(o->components_, [c](const auto& p) { return p.get() == c; });
            ++hierarchyVersion_;
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingObjectDestroy_);
        std::unordered_set<GameObject*> done;
        for (GameObject* o : objects) destroyNow(o, done);
        release(objects);
    }
}

void Engine::destroyNow(GameObject* root, std::unordered_set<GameObject*>& done) {
    if (!detail::resolveObject(root->id_)) return;  // already freed
    // An object can be in the batch together with an ancestor; its hooks run once.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (done.insert(o).second) subtree.push_back(o);
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            scheduler_->stopAll(*c);
            scheduler_->cancelAllInvokes(*c);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
}

void Engine::destroyUnborn(const std::vector<GameObject*>& objects) { release(objects); }

void Engine::release(const std::vector<GameObject*>& roots) {
    // Everything goes in one batch: unloading a scene releases thousands of roots, and
    // detaching them one by one from the object lists would cost time quadratic in their count.
    std::unordered_set<GameObject*> doomed;
    std::vector<GameObject*> stack;
    for (GameObject* root : roots) {
        if (!detail::resolveObject(root->id_) || doomed.count(root)) continue;
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            doomed.insert(o);
            for (GameObject* c : o->children_) stack.push_back(c);
        }
    }
    if (doomed.empty()) return;
    auto isDoomed = [&](GameObject* o) { return doomed.count(o) > 0; };
    std::unordered_set<GameObject*> survivingParents;
    for (GameObject* o : doomed)
        if (o->parent_ && !isDoomed(o->parent_)) survivingParents.insert(o->parent_);
    for (GameObject* p : survivingParents) std::erase_if(p->children_, isDoomed);
    std::erase_if(roots_, isDoomed);
    // Components go first, while every object of the batch still exists. An object created
    // under a doomed parent after the destruction request was never marked, so its components
    // may still be listed; nothing freed stays in a walk list.
    for (GameObject* o : doomed) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) refreshWalkLists(c.get());
        o->components_.clear();
    }
    ++hierarchyVersion_;
    std::erase_if(objects_,
                  [&](const std::unique_ptr<GameObject>& p) { return isDoomed(p.get()); });
}

const std::vector<Behaviour*>& Engine::componentsOfType(std::type_index type, TypeTest test) const {
    TypeIndexEntry& entry = typeIndex_[type];
    if (entry.version == hierarchyVersion_) return entry.components;
    entry.components.clear();
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_)
            if (test(*c)) entry.components.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    entry.version = hierarchyVersion_;
    return entry.components;
}

GameObject* Engine::findPath(std::string_view path) const {
    if (!path.starts_with("/")) return nullptr;
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name_ != rootName || r->destroyRequested_) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* found = r->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
template <class Pred>
GameObject* findFirstActive(const std::vector<GameObject*>& roots, Pred pred) {
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->destroyRequested()) continue;
        if (pred(o)) return o;
        const auto& children = o->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}
}  // namespace

GameObject* Engine::findByName(std::string_view name) const {
    return findFirstActive(roots_, [&](GameObject* o) { return o->name() == name; });
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    return findFirstActive(roots_, [&](GameObject* o) { return o->tag() == tag; });
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    findFirstActive(roots_, [&](GameObject* o) {
        if (o->tag() == tag) out.push_back(o);
        return false;
    });
    return out;
}

// --- Scenes ---

namespace {
bool readFile(const std::filesystem::path& path, std::string& text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot be opened";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Scene names are parts of [A-Za-z0-9_-] joined by single '/' ("test/ScenarioProbe" for a
// scene in a subfolder). No part can be "." or "..", so a name never leaves the scene folder.
bool validSceneName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    char previous = 0;
    for (char ch : name) {
        if (ch == '/' && previous == '/') return false;
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '/'))
            return false;
        previous = ch;
    }
    return true;
}
}  // namespace

std::shared_ptr<const Json> Engine::readScene(std::string_view text, const std::string& fileName,
                                              std::string* error) const {
    auto document = SceneLoader::parse(text, fileName, error);
    if (!document) return nullptr;
    return assembleScene(document, fileName, sceneDir_, error);
}

bool Engine::loadScene(std::string_view name, std::string* error) {
    std::string fileName = (sceneDir_ / (std::string(name) + ".json")).string();
    if (!validSceneName(name)) {
        if (error) *error = "invalid scene name \"" + std::string(name) + "\"";
        return false;
    }
    std::string text;
    if (!readFile(fileName, text, error)) return false;
    auto document = readScene(text, fileName, error);
    if (!document) return false;
    if (inFrame_) {
        // Replacing the scene under a running walk would pull objects from under it; the
        // replacement happens at the end of this frame instead.
        auto progress = std::make_shared<SceneLoad>();
        progress->sceneName = std::string(name);
        pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{progress, document, fileName, 2});
        return true;
    }
    return replaceScene(std::string(name), document, fileName, error);
}

bool Engine::loadSceneFromText(std::string_view json, std::string_view fileName,
                               std::string* error) {
    auto document = readScene(json, std::string(fileName), error);
    if (!document) return false;
    std::string name(fileName);
    if (document->is_object() && document->contains("scene") && (*document)["scene"].is_string())
        name = (*document)["scene"].get<std::string>();
    if (inFrame_) {  // as in loadScene: replaced at the end of the frame
        auto progress = std::make_shared<SceneLoad>();
        progress->sceneName = name;
        pendingLoad_ = std::make_unique<PendingLoad>(
            PendingLoad{progress, document, std::string(fileName), 2});
        return true;
    }
    return replaceScene(name, document, std::string(fileName), error);
}

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto progress = std::make_shared<SceneLoad>();
    progress->sceneName = std::string(name);
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{progress, nullptr, "", 0});
    return progress;
}

void Engine::completePendingLoad() {
    if (!pendingLoad_) return;
    PendingLoad& p = *pendingLoad_;
    ++p.framesWaited;
    if (!p.document) {
        // First frame after the request: read and parse the file.
        p.fileName = (sceneDir_ / (p.progress->sceneName + ".json")).string();
        std::string text, error;
        if (!validSceneName(p.progress->sceneName)) {
            error = "invalid scene name \"" + p.progress->sceneName + "\"";
        } else if (readFile(p.fileName, text, &error)) {
            p.document = readScene(text, p.fileName, &error);
        }
        if (!p.document) {
            p.progress->error = error;
            p.progress->isDone = true;
            log_.error("scene load failed: " + error);
            pendingLoad_.reset();
            return;
        }
        p.progress->progress = 0.9f;
        return;
    }
    if (p.framesWaited < 2) return;
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
    std::string error;
    if (!replaceScene(load->progress->sceneName, load->document, load->fileName, &error)) {
        load->progress->error = error;
        log_.error("scene load failed: " + error);
    }
    load->progress->progress = 1;
    load->progress->isDone = true;
}

bool Engine::replaceScene(const std::string& name, std::shared_ptr<const Json> document,
                          const std::string& fileName, std::string* error) {
    const int newId = nextSceneId_++;
    std::vector<GameObject*> created;
    ++building_;
    bool ok = SceneLoader::buildScene(*this, document, fileName, newId, &created, error);
    --building_;
    if (!ok) return false;

    // The old scene goes first, with its hooks, so that the new scene's set-up sees only
    // itself (a service of the old scene no longer counts as live).
    const int oldId = sceneId_;
    for (auto& hook : sceneUnloadHooks_) hook(oldId);
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (r->sceneId_ != kKeptAcrossLoads && r->sceneId_ != newId) destroy(r);
    flushDestruction();

    sceneId_ = newId;
    sceneName_ = name;
    roots = roots_;
    for (GameObject* r : roots)
        if (r->sceneId_ == newId) awakeIfActive(r);
    return true;
}

// --- Assets ---

AudioClip Engine::clip(std::string_view name, std::string* error) {
    auto cached = clips_.find(std::string(name));
    if (cached != clips_.end()) return cached->second;
    std::filesystem::path relative(std::string(name) + ".wav");
    bool safe = !name.empty() && relative.is_relative();
    for (const auto& part : relative)
        if (part == "..") safe = false;
    if (!safe) {
        if (error) *error = "invalid clip name \"" + std::string(name) + "\"";
        return nullptr;
    }
    std::filesystem::path path = assetDir_ / "audio" / relative;
    std::string loadError;
    std::optional<AudioClipData> data = loadWav(path, &loadError);
    if (!data) {
        if (error) *error = loadError.empty() ? path.string() + ": cannot be read" : loadError;
        return nullptr;
    }
    data->name = std::string(name);
    AudioClip clip = std::make_shared<const AudioClipData>(std::move(*data));
    clips_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace engine
