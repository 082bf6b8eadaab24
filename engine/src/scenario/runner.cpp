// Carries out a parsed scenario against a live engine, one command after another, and stops at
// the first check that fails or command that cannot be carried out.
#include <cmath>
#include <ostream>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/scenario.h"
#include "scenario/call_driver.h"
#include "scenario/compare.h"
#include "scenario/members.h"
#include "scenario/script.h"

namespace engine {

using scenario::Command;
using scenario::CommandKind;
using scenario::ScenarioCallDriver;

namespace {

// Why a command stopped the run: a check that found something else, or a command that could
// not be carried out.
struct Problem {
    bool failedCheck;
    std::string detail;
};
using Result = std::optional<Problem>;

Result found(std::string actual) { return Problem{true, std::move(actual)}; }
Result error(std::string why) { return Problem{false, std::move(why)}; }

// A wait that makes no progress for this much frame time is stuck: the time scale is 0.
constexpr double kStalledWaitSeconds = 10;
constexpr float kVolumeTolerance = 1e-3f;

std::string quoted(const std::string& text) { return Json(text).dump(); }

}  // namespace

class ScenarioRunner::Execution {
public:
    Execution(Engine& engine, const ScenarioSettings& settings, const scenario::Script& script)
        : engine_(engine),
          settings_(settings),
          script_(script),
          context_(engine),
          pointerHeld_(engine.input().pointerHeld()) {}

    ScenarioOutcome run() {
        ScenarioOutcome outcome;
        for (const Command& c : script_.commands) {
            Result problem = execute(c);
            if (!problem) continue;
            outcome.passed = false;
            outcome.line = c.line;
            outcome.failure = script_.fileName + ":" + std::to_string(c.line) + ": " + c.text +
                              (problem->failedCheck ? "\n  actual: " : "\n  error: ") +
                              problem->detail;
            break;
        }
        if (ScenarioCallDriver* driver = driver_.get()) engine_.destroy(&driver->gameObject());
        outcome.framesRun = frames_;
        return outcome;
    }

private:
    Result execute(const Command& c) {
        Input& input = engine_.input();
        switch (c.kind) {
            case CommandKind::Scene: {
                std::string why;
                if (!engine_.loadScene(c.name, &why)) return error(why);
                return {};
            }
            case CommandKind::Frames:
                for (int64_t i = 0; i < static_cast<int64_t>(c.number); ++i) stepFrame();
                return {};
            case CommandKind::Wait:
                return wait(c.number);
            case CommandKind::TimeScale:
                engine_.setTimeScale(static_cast<float>(c.number));
                return {};
            case CommandKind::Seed:
                engine_.random().seed(static_cast<uint32_t>(c.number));
                return {};
            case CommandKind::Echo:
                if (settings_.echo) *settings_.echo << c.name << '\n';
                return {};
            case CommandKind::Mark:
                markedPlays_ = engine_.recordedAudio().plays().size();
                markedLogLines_ = engine_.log().lines().size();
                return {};
            case CommandKind::Press:
                input.setButton(c.name, true);
                std::erase(pressed_, c.name);
                pressed_.push_back(c.name);
                return {};
            case CommandKind::Hold:
            case CommandKind::Release:
                input.setButton(c.name, c.kind == CommandKind::Hold);
                std::erase(pressed_, c.name);
                return {};
            case CommandKind::Axis:
                input.setAxis(c.name, static_cast<float>(c.number));
                return {};
            case CommandKind::Key:
                input.setKey(c.key, c.flag);
                return {};
            case CommandKind::Pointer:
                if (c.hasFlag) pointerHeld_ = c.flag;
                input.setPointer(c.position, pointerHeld_);
                return {};
            case CommandKind::Camera:
                cameraPath_ = c.name;
                return {};
            case CommandKind::Aim:
                return aim(c);
            case CommandKind::Call:
                return call(c);
            case CommandKind::Set:
                return set(c);
            case CommandKind::Expect:
                return expect(c);
            case CommandKind::ExpectActive:
                return expectActive(c);
            case CommandKind::ExpectExists: {
                bool exists = engine_.findPath(c.name) != nullptr;
                if (exists == c.flag) return {};
                return found(exists ? "true" : "false");
            }
            case CommandKind::StoreSet:
                return storeSet(c);
            case CommandKind::StoreDelete:
                engine_.store().deleteKey(c.name);
                return {};
            case CommandKind::StoreClear:
                engine_.store().deleteAll();
                return {};
            case CommandKind::ExpectStore:
                return expectStore(c);
            case CommandKind::ExpectSound:
            case CommandKind::ExpectNoSound:
                return expectSound(c);
            case CommandKind::ExpectLog:
            case CommandKind::ExpectNoLog:
                return expectLog(c);
        }
        return error("unhandled command");
    }

    // One frame; a `press` lasts exactly one frame, so its button is let go after it.
    void stepFrame() {
        engine_.step(settings_.frameSeconds);
        ++frames_;
        for (const std::string& button : pressed_) engine_.input().setButton(button, false);
        pressed_.clear();
    }

    Result wait(double seconds) {
        const double target = engine_.scaledClock() + seconds;
        const double allowedStall = kStalledWaitSeconds / settings_.frameSeconds;
        int stalledFrames = 0;
        // The clock sums float frame times; a hair short of the target counts as there.
        while (engine_.scaledClock() < target - 1e-6) {
            double before = engine_.scaledClock();
            stepFrame();
            if (engine_.scaledClock() > before) {
                stalledFrames = 0;
            } else if (++stalledFrames > allowedStall) {
                return error("scaled time stood still for " + std::to_string(stalledFrames) +
                             " frames (the time scale is 0); `frames N` steps paused time");
            }
        }
        return {};
    }

    Result object(const std::string& path, GameObject*& out) {
        out = engine_.findPath(path);
        if (!out) return found("no object at " + path);
        return {};
    }

    // The object, and the component the member belongs to (nullptr for the transform).
    Result target(const Command& c, GameObject*& object, Behaviour*& component) {
        if (Result r = this->object(c.name, object)) return r;
        bool has = false;
        component = scenario::componentFor(*object, c.member, has);
        if (!has) return found(c.name + " has no " + c.member.component);
        return {};
    }

    // The object of the first enabled component of type "Camera" in an active object.
    GameObject* activeCamera() const {
        const TypeInfo* cameraType = TypeRegistry::instance().find("Camera");
        if (!cameraType) return nullptr;
        std::vector<GameObject*> stack(engine_.roots().rbegin(), engine_.roots().rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (const auto& c : o->components())
                if (cameraType->isInstance(*c) && c->isActiveAndEnabled()) return o;
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(*it);
        }
        return nullptr;
    }

    Result aim(const Command& c) {
        GameObject* aimAt = nullptr;
        if (Result r = object(c.name, aimAt)) return error(r->detail);
        GameObject* camera = activeCamera();
        if (!camera && cameraPath_.empty())
            return error(
                "no enabled Camera component in the scene, and no `camera /Path` line "
                "names the object to turn");
        if (!camera && !(camera = engine_.findPath(cameraPath_)))
            return error("no enabled Camera component in the scene, and no object at " +
                         cameraPath_ + " (named by `camera`)");
        Vec3 to = aimAt->transform().position();
        if (distance(camera->transform().position(), to) < 1e-4f)
            return error("the camera " + camera->path() + " stands at " + c.name +
                         "; there is no direction to turn to");
        camera->transform().lookAt(to);
        return {};
    }

    ScenarioCallDriver* driver() {
        if (ScenarioCallDriver* d = driver_.get()) return d;
        GameObject* o = engine_.createObject("ScenarioCallDriver");
        engine_.keepAcrossLoads(o);
        ScenarioCallDriver* d = o->addComponent<ScenarioCallDriver>();
        driver_ = d;
        return d;
    }

    Result call(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return error(r->detail);
        const MethodInfo* method = c.member.type->method(c.member.member);
        driver()->queue({Ref<Behaviour>(component), method, c.value, &context_});
        stepFrame();
        ScenarioCallDriver* d = driver_.get();
        if (!d || !d->delivered())
            return error(
                "the call was not delivered: the scenario's ScenarioCallDriver object "
                "was removed or hidden during the frame");
        if (!d->error().empty())
            return error(c.member.component + "." + c.member.member + ": " + d->error());
        return {};
    }

    Result set(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return error(r->detail);
        std::string why = scenario::writeMember(*o, component, c.member, c.value, context_);
        if (!why.empty()) return error(c.member.component + "." + c.member.member + ": " + why);
        return {};
    }

    Result expect(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return r;
        Json actual = scenario::readMember(*o, component, c.member);
        std::string why;
        bool holds = scenario::compare(actual, c.op, c.value, c.member.rotation, why);
        if (!why.empty()) return found(scenario::quote(actual) + " (" + why + ")");
        if (!holds) return found(scenario::quote(actual));
        return {};
    }

    Result expectActive(const Command& c) {
        GameObject* o = nullptr;
        if (Result r = object(c.name, o)) return r;
        bool active = o->activeInHierarchy();
        if (active == c.flag) return {};
        if (!active && o->activeSelf())
            return found("false (the object is shown, a parent is hidden)");
        return found(active ? "true" : "false");
    }

    Result storeSet(const Command& c) {
        PreferencesStore& store = engine_.store();
        bool stored = c.storeType == scenario::StoreType::Int
                          ? store.setInt(c.name, c.value.get<int32_t>())
                          : store.setFloat(c.name, c.value.get<float>());
        if (!stored) return error(scenario::quote(c.value) + " cannot be stored as a 32-bit value");
        return {};
    }

    Result expectStore(const Command& c) {
        const PreferencesStore& store = engine_.store();
        const bool present = store.hasKey(c.name);
        if (c.expectAbsent) {
            if (present == (c.op == scenario::CompareOp::NotEqual)) return {};
            return found(present ? describeStored(c.name) : "absent");
        }
        // The value as the game would read it: with the named type's getter, or whichever type
        // the key holds.
        const int32_t asInt = store.getInt(c.name);
        const float asFloat = store.getFloat(c.name);
        Json value;
        switch (c.storeType) {
            case scenario::StoreType::Int:
                value = asInt;
                break;
            case scenario::StoreType::Float:
                value = asFloat;
                break;
            case scenario::StoreType::Any:
                value = asFloat != 0 ? Json(asFloat) : Json(asInt);
                break;
        }
        std::string why;
        if (scenario::compare(value, c.op, c.value, false, why)) return {};
        std::string read = scenario::quote(value);
        if (!present) return found(read + " (the key is absent)");
        std::string stored = describeStored(c.name);
        return found(stored == read ? read : read + " (the key holds " + stored + ")");
    }

    std::string describeStored(const std::string& key) const {
        const PreferencesStore& store = engine_.store();
        if (float f = store.getFloat(key); f != 0) return "float " + scenario::quote(Json(f));
        return "int " + std::to_string(store.getInt(key));
    }

    Result expectSound(const Command& c) {
        const auto& plays = engine_.recordedAudio().plays();
        const size_t from = c.sinceMark ? std::min(markedPlays_, plays.size()) : 0;
        int matching = 0;
        std::string volumes, others;
        for (size_t i = from; i < plays.size(); ++i) {
            const RecordingAudioBackend::Play& p = plays[i];
            if (p.clip != c.name) {
                if (others.find(p.clip) == std::string::npos)
                    others += (others.empty() ? "" : ", ") + p.clip;
                continue;
            }
            volumes += (volumes.empty() ? "" : ", ") + scenario::quote(Json(p.volume));
            if (!c.volume || std::fabs(p.volume - *c.volume) <= kVolumeTolerance) ++matching;
        }
        bool holds = c.kind == CommandKind::ExpectNoSound ? matching == 0
                     : c.count                            ? matching == *c.count
                                                          : matching > 0;
        if (holds) return {};
        std::string window = c.sinceMark ? " since the mark" : "";
        if (volumes.empty())
            return found("no play of " + c.name + window +
                         "; played: " + (others.empty() ? "nothing" : others));
        std::string counted = std::to_string(matching) + " of them";
        if (c.volume) counted += " at volume " + scenario::quote(Json(*c.volume));
        return found("plays of " + c.name + window + " at volumes " + volumes + "; " + counted);
    }

    Result expectLog(const Command& c) {
        const auto& lines = engine_.log().lines();
        const size_t from = c.sinceMark ? std::min(markedLogLines_, lines.size()) : 0;
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(c.name) == std::string::npos) continue;
            if (c.kind == CommandKind::ExpectLog) return {};
            return found("the line " + quoted(lines[i]));
        }
        if (c.kind == CommandKind::ExpectNoLog) return {};
        std::string detail = "no line" + std::string(c.sinceMark ? " since the mark" : "") +
                             " contains " + quoted(c.name);
        if (!engine_.log().enabled()) detail += " (the log is switched off)";
        const size_t shown = std::min<size_t>(3, lines.size() - from);
        if (shown > 0) {
            detail += "; the last lines:";
            for (size_t i = lines.size() - shown; i < lines.size(); ++i)
                detail += "\n    " + lines[i];
        }
        return found(detail);
    }

    Engine& engine_;
    const ScenarioSettings& settings_;
    const scenario::Script& script_;
    scenario::LiveSceneContext context_;
    std::vector<std::string> pressed_;  // buttons to let go after the next frame
    bool pointerHeld_;
    std::string cameraPath_;
    size_t markedPlays_ = 0, markedLogLines_ = 0;
    uint64_t frames_ = 0;
    Ref<ScenarioCallDriver> driver_;
};

ScenarioRunner::ScenarioRunner(Engine& engine, ScenarioSettings settings)
    : engine_(engine), settings_(settings) {
    if (!(settings_.frameSeconds > 0) || !std::isfinite(settings_.frameSeconds))
        settings_.frameSeconds = 1.0f / 60.0f;
}

ScenarioRunner::~ScenarioRunner() = default;

ScenarioOutcome ScenarioRunner::run(const Scenario& scenario) {
    Execution execution(engine_, settings_, *scenario.script_);
    return execution.run();
}

}  // namespace engine
