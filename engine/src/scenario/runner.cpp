// Carries out a parsed scenario against a live engine, one command after another, and stops at
// the first check that fails or command that cannot be carried out.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/scenario.h"
#include "scenario/call_driver.h"
#include "scenario/compare.h"
#include "scenario/data_folder.h"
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
    // Chooses the label in the failure text: true gives "actual:", for a check that looked and
    // found something else, false gives "error:", for a command that could not be carried out.
    bool failedCheck;
    std::string detail;
};
using Result = std::optional<Problem>;

// Text passed here follows "actual:" in the report, so it should read as what was seen, for
// example "false" or "no object at /Door".
Result found(std::string actual) { return Problem{true, std::move(actual)}; }
// Setup commands such as `call` and `set` use this even for a missing object, because they assert
// nothing themselves.
Result error(std::string why) { return Problem{false, std::move(why)}; }

// A wait that makes no progress for this much frame time is stuck: the time scale is 0.
constexpr double kStalledWaitSeconds = 10;
// Volumes are floats, so a volume written as 0.8 matches any play from 0.799 to 0.801.
constexpr float kVolumeTolerance = 1e-3f;

// Dumping through Json adds the quotation marks and escapes line breaks, so the quoted text stays
// on one line of the message.
std::string quoted(const std::string& text) { return Json(text).dump(); }

const char* aspectName(scenario::AnimatorAspect aspect) {
    // There is no default, so a compiler that checks enum switches can point out a new aspect.
    // Trigger breaks out to the final return, which gives every path a value.
    switch (aspect) {
        case scenario::AnimatorAspect::State:
            return "state";
        case scenario::AnimatorAspect::Bool:
            return "bool";
        case scenario::AnimatorAspect::Float:
            return "float";
        case scenario::AnimatorAspect::Trigger:
            break;
    }
    return "trigger";
}

// Whether a condition reads a parameter of the aspect's kind.
bool reads(const AnimatorCondition& condition, scenario::AnimatorAspect aspect) {
    using Kind = AnimatorCondition::Kind;
    // The kind must fit as well as the name: a parameter compared as a float is not reported as a
    // bool. State has no matching condition and ends at the final false.
    switch (aspect) {
        case scenario::AnimatorAspect::Bool:
            return condition.kind == Kind::BoolEquals;
        case scenario::AnimatorAspect::Float:
            return condition.kind == Kind::FloatGreater || condition.kind == Kind::FloatLess;
        case scenario::AnimatorAspect::Trigger:
            return condition.kind == Kind::Trigger;
        case scenario::AnimatorAspect::State:
            break;
    }
    return false;
}

// A parameter counts as known here only if some transition has a condition of this kind on it. One
// that no transition reads is treated as unknown, even if code sets it on the animator.
bool usesParameter(const AnimatorMachine& machine, scenario::AnimatorAspect aspect,
                   const std::string& name) {
    for (const AnimatorTransition& t : machine.transitions)
        for (const AnimatorCondition& condition : t.conditions)
            if (reads(condition, aspect) && condition.parameter == name) return true;
    return false;
}

// The machine's parameters of one kind, or its states, for a message.
std::string parameterNames(const AnimatorMachine& machine, scenario::AnimatorAspect aspect) {
    // The set drops repeats, since one parameter is often read by several transitions, and puts
    // the names in sorted order.
    std::set<std::string> names;
    for (const AnimatorTransition& t : machine.transitions)
        for (const AnimatorCondition& condition : t.conditions)
            if (reads(condition, aspect)) names.insert(condition.parameter);
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    // Gives "bools: grounded, running" when there are names and "it has no bool parameters" when
    // there are none, so the text fits inside the caller's brackets either way.
    return list.empty() ? std::string("it has no ") + aspectName(aspect) + " parameters"
                        : std::string(aspectName(aspect)) + "s: " + list;
}

std::string stateNames(const AnimatorMachine& machine) {
    // States are listed in the machine's own order, without sorting.
    std::string list;
    for (const AnimatorState& state : machine.states)
        list += (list.empty() ? "" : ", ") + state.name;
    return list;
}

}  // namespace

// Holds what one run must remember between commands: marks, captured values, buttons to release
// and the fallback camera. A new one is made for each run, so none of this leaks into the next
// scenario, while the engine itself carries over. Commands go through execute(), and those that
// must act during a frame are handed to a driver component in the scene.
class ScenarioRunner::Execution {
public:
    // Members are initialised in declaration order, so runner_ is set before dataFolder() reaches
    // the engine through it. The corrupt copies are listed here, before any command runs, so that
    // later checks can tell old copies from new ones.
    Execution(ScenarioRunner& runner, const scenario::Script& script)
        : runner_(runner),
          settings_(runner.settings_),
          script_(script),
          context_(std::in_place, runner.engine()),
          pointerHeld_(runner.engine().input().pointerHeld()),
          corruptAtStart_(scenario::corruptCopies(dataFolder())) {}

    // The outcome keeps its default values unless a command reports a problem. The first problem
    // fills in the failure text and ends the loop, so later commands never touch the engine.
    ScenarioOutcome run() {
        ScenarioOutcome outcome;
        for (const Command& c : script_.commands) {
            Result problem = execute(c);
            if (!problem) continue;
            outcome.passed = false;
            outcome.line = c.line;
            outcome.failure = script_.fileName + ":" + std::to_string(c.line) + ": " + c.text;
            // A row line of 0 means the command did not come from a table row. Otherwise the row
            // is quoted too, because the same command text may run once per row.
            if (c.rowLine)
                outcome.failure +=
                    "\n  in the row at line " + std::to_string(c.rowLine) + ": " + c.row;
            outcome.failure +=
                (problem->failedCheck ? "\n  actual: " : "\n  error: ") + problem->detail;
            break;
        }
        // The driver survives scene loads, so it has to be removed explicitly or it would stay in
        // an engine that is used again. The reference is empty if no command needed a driver or if
        // the driver is already gone.
        if (ScenarioCallDriver* driver = driver_.get()) engine().destroy(&driver->gameObject());
        // Counts the frames of a failed run too, and frames from before a `restart`.
        outcome.framesRun = frames_;
        return outcome;
    }

private:
    // The engine now: `restart` replaces it.
    Engine& engine() const { return runner_.engine(); }
    // Worked out from the preferences file each time, because a restart replaces the engine and
    // its store.
    std::filesystem::path dataFolder() const { return engine().store().filePath().parent_path(); }

    // An empty result means success. Apart from `frames`, `wait` and the commands that go through
    // deliverInFrame(), no command here steps a frame, so checks read the state as the last frame
    // or command left it.
    Result execute(const Command& c) {
        Input& input = engine().input();
        switch (c.kind) {
            case CommandKind::Scene: {
                std::string why;
                if (!engine().loadScene(c.name, &why)) return error(why);
                return {};
            }
            case CommandKind::Frames:
                // The conversion drops a fraction, so 2.7 runs two frames; zero or a negative
                // number runs none.
                for (int64_t i = 0; i < static_cast<int64_t>(c.number); ++i) stepFrame();
                return {};
            case CommandKind::Wait:
                return wait(c.number);
            case CommandKind::TimeScale:
                engine().setTimeScale(static_cast<float>(c.number));
                return {};
            case CommandKind::Seed:
                engine().random().seed(static_cast<uint32_t>(c.number));
                return {};
            case CommandKind::Echo:
                // The echo stream is optional; without one the line has no effect.
                if (settings_.echo) *settings_.echo << c.name << '\n';
                return {};
            case CommandKind::Mark:
                // Stores list lengths and not copies. With 5 plays recorded at the mark, a check
                // "since the mark" starts at index 5, the first play made afterwards. A second
                // mark replaces the first.
                markedPlays_ = engine().recordedAudio().plays().size();
                markedLogLines_ = engine().log().lines().size();
                return {};
            case CommandKind::Press:
                // The button goes down now and stepFrame() lets it go after the next frame.
                // Erasing the name first keeps it in the list once, however often it is pressed
                // before that frame.
                input.setButton(c.name, true);
                std::erase(pressed_, c.name);
                pressed_.push_back(c.name);
                return {};
            case CommandKind::Hold:
            case CommandKind::Release:
                // Both commands take the button off the release list. Without that, a `hold` right
                // after a `press` of the same button would be undone at the end of the next frame.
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
                // A line without a flag moves the pointer and keeps the last held state, so a drag
                // can be written as one line that presses and further lines that only move.
                if (c.hasFlag) pointerHeld_ = c.flag;
                input.setPointer(c.position, pointerHeld_);
                return {};
            case CommandKind::Camera:
                // The path is only remembered. It is looked up when `aim` needs it, so the object
                // may be created or loaded later.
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
                bool exists = engine().findPath(c.name) != nullptr;
                if (exists == c.flag) return {};
                return found(exists ? "true" : "false");
            }
            case CommandKind::StoreSet:
                return storeSet(c);
            case CommandKind::StoreDelete:
                engine().store().deleteKey(c.name);
                return {};
            case CommandKind::StoreClear:
                engine().store().deleteAll();
                return {};
            case CommandKind::ExpectStore:
                return expectStore(c);
            case CommandKind::ExpectSound:
            case CommandKind::ExpectNoSound:
                return expectSound(c);
            case CommandKind::ExpectLog:
            case CommandKind::ExpectNoLog:
                return expectLog(c);
            case CommandKind::Show:
            case CommandKind::Hide:
                return showOrHide(c);
            case CommandKind::Enable:
            case CommandKind::Disable:
                return enableOrDisable(c);
            case CommandKind::ExpectEnabled:
                return expectEnabled(c);
            case CommandKind::ExpectAnimator:
                return expectAnimator(c);
            case CommandKind::Restart:
                return restart();
            case CommandKind::DataFileWrite:
            case CommandKind::DataFileDelete:
                return changeDataFile(c);
            case CommandKind::ExpectDataFile:
                return expectDataFile(c);
            case CommandKind::Capture:
                return capture(c);
            case CommandKind::CaptureStore:
                // An absent key is no error here: whatever the store's getters return for it is
                // captured.
                captured_[c.variable] = storedValue(c.name, c.storeType);
                return {};
            case CommandKind::ExpectSoundCount:
                return expectSoundCount(c);
        }
        // Reached only by a command kind that has no case above; failing is better than letting a
        // line pass without doing anything.
        return error("unhandled command");
    }

    // One frame; a `press` lasts exactly one frame, so its button is let go after it.
    void stepFrame() {
        // The buttons are released after the step so that the game sees them down during it. Every
        // path that advances time comes through here, including `call`, `show` and `enable`, so a
        // `press` followed by a `call` is seen in the frame that delivers the call.
        engine().step(settings_.frameSeconds);
        ++frames_;
        for (const std::string& button : pressed_) engine().input().setButton(button, false);
        pressed_.clear();
    }

    // Waits in scaled time, so at a time scale of 0.5 a wait of 1 second takes about 2 seconds of
    // frame time, or 120 frames at 60 per second. Zero or a negative time returns without a frame.
    Result wait(double seconds) {
        const double target = engine().scaledClock() + seconds;
        // Turns the stall limit into frames: 10 seconds at 1/60 second per frame is about 600. The
        // division depends on a positive frame time, which checked() ensures.
        const double allowedStall = kStalledWaitSeconds / settings_.frameSeconds;
        int stalledFrames = 0;
        // The clock sums float frame times; a hair short of the target counts as there.
        while (engine().scaledClock() < target - 1e-6) {
            double before = engine().scaledClock();
            stepFrame();
            if (engine().scaledClock() > before) {
                // Any progress starts the count again, so only an unbroken standstill fails. A
                // game that pauses briefly and resumes by itself can still be waited for.
                stalledFrames = 0;
            } else if (++stalledFrames > allowedStall) {
                return error("scaled time stood still for " + std::to_string(stalledFrames) +
                             " frames (the time scale is 0); `frames N` steps paused time");
            }
        }
        return {};
    }

    // Reports a missing object as a failed check, which suits the expect commands. Commands that
    // act on the object take the detail and wrap it again as an error.
    Result object(const std::string& path, GameObject*& out) {
        out = engine().findPath(path);
        if (!out) return found("no object at " + path);
        return {};
    }

    // The object, and the component the member belongs to (nullptr for the transform).
    Result target(const Command& c, GameObject*& object, Behaviour*& component) {
        // The parameter named object hides the method of that name, hence the explicit this.
        if (Result r = this->object(c.name, object)) return r;
        bool has = false;
        // A null component alone is ambiguous, because the transform is also given as null. The
        // separate flag says whether the object really has what the line names.
        component = scenario::componentFor(*object, c.member, has);
        if (!has) return found(c.name + " has no " + c.member.component);
        return {};
    }

    // The object of the first enabled component of type "Camera" in an active object.
    GameObject* activeCamera() const {
        // Walks the hierarchy depth first, a parent before its children and siblings in order, so
        // the result is stable when several cameras are enabled. Without a registered type called
        // "Camera" there is nothing to look for.
        const TypeInfo* cameraType = TypeRegistry::instance().find("Camera");
        if (!cameraType) return nullptr;
        // The stack hands out its last entry first, so roots go in reversed. With roots A and B, A
        // is taken first and its whole subtree is searched before B.
        std::vector<GameObject*> stack(engine().roots().rbegin(), engine().roots().rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // An object inactive in the hierarchy makes everything below it inactive as well, so
            // its children need not be pushed.
            if (!o->activeInHierarchy()) continue;
            for (const auto& c : o->components())
                if (cameraType->isInstance(*c) && c->isActiveAndEnabled()) return o;
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(*it);
        }
        return nullptr;
    }

    // Turns the camera at once, without running a frame. An enabled camera in the scene takes
    // precedence; the path from `camera` is used only when there is none. Every failure is an
    // error, since nothing is being checked.
    Result aim(const Command& c) {
        GameObject* aimAt = nullptr;
        if (Result r = object(c.name, aimAt)) return error(r->detail);
        GameObject* camera = activeCamera();
        if (!camera && cameraPath_.empty())
            return error(
                "no enabled Camera component in the scene, and no `camera /Path` line "
                "names the object to turn");
        // The assignment inside the condition is intended: it runs only when no camera was found,
        // and past this line camera is not null.
        if (!camera && !(camera = engine().findPath(cameraPath_)))
            return error("no enabled Camera component in the scene, and no object at " +
                         cameraPath_ + " (named by `camera`)");
        Vec3 to = aimAt->transform().position();
        // From the same spot the direction to the target would have no length, so lookAt() would
        // have nothing to turn towards.
        if (distance(camera->transform().position(), to) < 1e-4f)
            return error("the camera " + camera->path() + " stands at " + c.name +
                         "; there is no direction to turn to");
        camera->transform().lookAt(to);
        return {};
    }

    // Made on first use and then shared by all later calls. It is kept across scene loads so that
    // a `scene` line does not remove it; if it has been destroyed all the same, the reference is
    // empty and a new one is made.
    ScenarioCallDriver* driver() {
        if (ScenarioCallDriver* d = driver_.get()) return d;
        GameObject* o = engine().createObject("ScenarioCallDriver");
        engine().keepAcrossLoads(o);
        ScenarioCallDriver* d = o->addComponent<ScenarioCallDriver>();
        driver_ = d;
        return d;
    }

    // Runs `action` inside the next frame; `what` names it in the error when it fails.
    Result deliverInFrame(ScenarioCallDriver::Action action, const std::string& what) {
        // The order matters: the action is queued, one frame is run so that the driver can carry
        // it out, and only then is the result read. Each command that uses this therefore costs
        // one frame.
        driver()->queue(std::move(action));
        stepFrame();
        // The pointer is fetched again because game code in that frame may have destroyed the
        // driver.
        ScenarioCallDriver* d = driver_.get();
        if (!d || !d->delivered())
            return error("the " + what +
                         " was not delivered: the scenario's ScenarioCallDriver object "
                         "was removed or hidden during the frame");
        // An empty text means the action succeeded; otherwise it holds the reason, which is put
        // after the name of the command.
        if (!d->error().empty()) return error(what + ": " + d->error());
        return {};
    }

    // Finds the component before the frame but calls the method during it, so the method runs
    // among the game's own updates and not between frames. The argument is copied into the action.
    Result call(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return error(r->detail);
        const MethodInfo* method = c.member.type->method(c.member.member);
        // A plain pointer is enough here: only restart() replaces the context, and the action is
        // delivered before this command returns.
        const ResolveContext* context = &*context_;
        // The frame may destroy the component before the action's turn comes, so the action holds
        // a reference it can test and not a raw pointer.
        Ref<Behaviour> ref(component);
        return deliverInFrame(
            [ref, method, argument = c.value, context]() -> std::string {
                Behaviour* b = ref.get();
                if (!b) return "the component was destroyed before the call";
                return method->call(*b, argument, context);
            },
            c.member.component + "." + c.member.member);
    }

    // Changes the object's own active flag inside a frame. An object shown under a hidden parent
    // stays inactive in the hierarchy, which expectActive() reports separately.
    Result showOrHide(const Command& c) {
        GameObject* o = nullptr;
        if (Result r = object(c.name, o)) return error(r->detail);
        const bool show = c.kind == CommandKind::Show;
        return deliverInFrame(
            [ref = ObjectRef(o), show]() -> std::string {
                GameObject* target = ref.get();
                if (!target) return "the object was destroyed before it could be changed";
                target->setActive(show);
                return {};
            },
            std::string(show ? "show " : "hide ") + c.name);
    }

    // Works like showOrHide() but on a single component: the reference is tested again inside the
    // frame, because the component may be gone by then.
    Result enableOrDisable(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return error(r->detail);
        const bool enable = c.kind == CommandKind::Enable;
        return deliverInFrame(
            [ref = Ref<Behaviour>(component), enable]() -> std::string {
                Behaviour* b = ref.get();
                if (!b) return "the component was destroyed before it could be changed";
                b->setEnabled(enable);
                return {};
            },
            std::string(enable ? "enable " : "disable ") + c.name + " " + c.member.component);
    }

    // Looks at the component's own switch. It does not ask whether the object is active, unlike
    // activeCamera(), which needs both.
    Result expectEnabled(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return r;
        if (component->enabled() == c.flag) return {};
        return found(component->enabled() ? "true" : "false");
    }

    // The value a line compares with or writes: as written, or the captured one with its
    // difference added. `shown` says where a captured value came from, for the message.
    Result expected(const Command& c, Json& out, std::string& shown) {
        // A literal value leaves shown empty, so messages mention a capture only when one was
        // used.
        if (c.capture.empty()) {
            out = c.value;
            return {};
        }
        auto it = captured_.find(c.capture);
        if (it == captured_.end()) return error("$" + c.capture + " holds no captured value");
        out = it->second;
        shown = " ($" + c.capture + " is " + scenario::quote(it->second) + ")";
        // Without an offset the captured value keeps its type, so strings and booleans can be
        // compared as well.
        if (c.offset == 0) return {};
        if (!out.is_number())
            return error("$" + c.capture + " is " + scenario::quote(out) +
                         ", not a number to add to");
        // The sum is a floating-point number even if the capture was an integer: a captured 10
        // with an offset of 5 gives 15.0.
        out = out.get<double>() + c.offset;
        return {};
    }

    // Compares and words the outcome the way every check reports it.
    Result check(const Json& actual, const Command& c, bool rotation) {
        Json want;
        std::string shown;
        if (Result r = expected(c, want, shown)) return r;
        std::string why;
        bool holds = scenario::compare(actual, c.op, want, rotation, why);
        // An explanation from compare() counts as failure whatever it returned, and is put beside
        // the actual value. With 5 captured as start, an offset of 1 and an actual value of 7, a
        // plain mismatch reads "7 ($start is 5)".
        if (!why.empty()) return found(scenario::quote(actual) + " (" + why + ")" + shown);
        if (!holds) return found(scenario::quote(actual) + shown);
        return {};
    }

    // Writes the member directly, between frames. The value goes through expected(), so a captured
    // value, with or without an offset, can be written back. A non-empty text from writeMember()
    // is the reason it failed.
    Result set(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return error(r->detail);
        Json value;
        std::string shown;
        if (Result r = expected(c, value, shown)) return r;
        std::string why = scenario::writeMember(*o, component, c.member, value, *context_);
        if (!why.empty()) return error(c.member.component + "." + c.member.member + ": " + why);
        return {};
    }

    Result expect(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        // A missing object or component is returned unchanged, as a failed check, because its
        // absence is what this line found.
        if (Result r = target(c, o, component)) return r;
        return check(scenario::readMember(*o, component, c.member), c, c.member.rotation);
    }

    Result capture(const Command& c) {
        GameObject* o = nullptr;
        Behaviour* component = nullptr;
        if (Result r = target(c, o, component)) return error(r->detail);
        // Keeps the value as read now; later changes to the member do not affect it. Capturing
        // under the same name again overwrites the old value.
        captured_[c.variable] = scenario::readMember(*o, component, c.member);
        return {};
    }

    Result expectAnimator(const Command& c) {
        GameObject* o = nullptr;
        if (Result r = object(c.name, o)) return r;
        const Animator* animator = o->getComponent<Animator>();
        if (!animator) return found(c.name + " has no Animator");
        if (c.aspect == scenario::AnimatorAspect::State) {
            // A misspelt state name is an error and not a mismatch. Otherwise a check that the
            // state is not "Runing" would always hold. A value that is not a string is left to
            // check().
            if (c.value.is_string() && animator->machine.findState(c.value.get<std::string>()) < 0)
                return error("the animator has no state " + quoted(c.value.get<std::string>()) +
                             " (states: " + stateNames(animator->machine) + ")");
            return check(animator->currentStateName(), c, false);
        }
        // Unknown parameters read as false or 0, so a misspelt name would pass unnoticed.
        if (!usesParameter(animator->machine, c.aspect, c.parameter))
            return error("no transition of the animator uses the " +
                         std::string(aspectName(c.aspect)) + " " + quoted(c.parameter) + " (" +
                         parameterNames(animator->machine, c.aspect) + ")");
        // State has already returned above, so the default case is the trigger.
        switch (c.aspect) {
            case scenario::AnimatorAspect::Bool:
                return check(animator->getBool(c.parameter), c, false);
            case scenario::AnimatorAspect::Float:
                return check(animator->getFloat(c.parameter), c, false);
            default:
                return check(animator->triggerSet(c.parameter), c, false);
        }
    }

    // If the rebuild fails, nothing here has been changed and the old engine is still in place.
    // After success the parts tied to an engine are reset, while the camera path, the frame count
    // and the list of old corrupt copies carry on.
    Result restart() {
        std::string why;
        if (!runner_.rebuildEngine(why)) return error(why);
        // Everything tied to the old engine goes with it; captured values stay.
        context_.emplace(engine());
        driver_ = nullptr;
        pressed_.clear();
        pointerHeld_ = false;
        // The marks were positions in the old engine's lists and mean nothing in the new one's.
        markedPlays_ = markedLogLines_ = 0;
        return {};
    }

    Result changeDataFile(const Command& c) {
        // Without --data-dir the folder is the player's own; a scenario never changes that.
        if (engine().config().dataDir.empty())
            return error(
                "data-file needs a data folder given to the run (--data-dir); it "
                "never changes the player's own files");
        // Both helpers return an empty text on success and the reason on failure.
        std::string why = c.kind == CommandKind::DataFileWrite
                              ? scenario::writeDataFile(dataFolder(), c.name, c.fileText)
                              : scenario::deleteDataFile(dataFolder(), c.name);
        if (!why.empty()) return error(why);
        return {};
    }

    Result expectDataFile(const Command& c) {
        const std::filesystem::path folder = dataFolder();
        std::error_code ec;
        // With an error code, exists() does not throw for a failed lookup; it returns false, so
        // the file then counts as absent.
        const bool present = std::filesystem::exists(folder / c.name, ec);
        switch (c.fileState) {
            case scenario::FileState::Present:
                if (present) return {};
                return found("no file " + c.name + " in " + folder.string());
            case scenario::FileState::Absent:
                if (!present) return {};
                return found(c.name + " is in " + folder.string());
            // Whether the file itself is present does not matter here. Only copies missing from
            // the list made at the start of the run count, so leftovers from earlier runs cannot
            // satisfy the check. The list is kept over a restart, so a copy made before one still
            // counts.
            case scenario::FileState::Corrupt: {
                std::set<std::string> copies = scenario::corruptCopies(folder);
                if (scenario::newCorruptCopyOf(c.name, copies, corruptAtStart_)) return {};
                std::string list;
                // Lists the new copies of other files too, which shows at once when a different
                // file was set aside.
                for (const std::string& copy : copies)
                    if (!corruptAtStart_.contains(copy)) list += (list.empty() ? "" : ", ") + copy;
                return found("no copy of " + c.name + " was set aside as corrupt in this run" +
                             (list.empty() ? "" : " (set aside: " + list + ")"));
            }
        }
        return {};
    }

    Result expectActive(const Command& c) {
        GameObject* o = nullptr;
        if (Result r = object(c.name, o)) return r;
        bool active = o->activeInHierarchy();
        if (active == c.flag) return {};
        // The object's own flag is on but it is still inactive, so the cause must lie further up;
        // saying so spares a search in the wrong object.
        if (!active && o->activeSelf())
            return found("false (the object is shown, a parent is hidden)");
        return found(active ? "true" : "false");
    }

    Result storeSet(const Command& c) {
        PreferencesStore& store = engine().store();
        // Any type other than Int is stored as a float. A refusal by the store becomes an error,
        // since the scenario could not set up what it asked for.
        bool stored = c.storeType == scenario::StoreType::Int
                          ? store.setInt(c.name, c.value.get<int32_t>())
                          : store.setFloat(c.name, c.value.get<float>());
        if (!stored) return error(scenario::quote(c.value) + " cannot be stored as a 32-bit value");
        return {};
    }

    Result expectStore(const Command& c) {
        const PreferencesStore& store = engine().store();
        const bool present = store.hasKey(c.name);
        if (c.expectAbsent) {
            // Covers both operators at once: with "not equal" the key has to be present, otherwise
            // it has to be missing. A present key checked as "not absent" gives true == true and
            // holds.
            if (present == (c.op == scenario::CompareOp::NotEqual)) return {};
            return found(present ? describeStored(c.name) : "absent");
        }
        // A missing key is compared all the same, using what the getters return for it, as the
        // game would see it. Its absence is mentioned only if the comparison fails.
        const Json value = storedValue(c.name, c.storeType);
        Json want;
        std::string shown;
        if (Result r = expected(c, want, shown)) return r;
        std::string why;
        if (scenario::compare(value, c.op, want, false, why)) return {};
        std::string read = scenario::quote(value);
        if (!present) return found(read + " (the key is absent)" + shown);
        std::string stored = describeStored(c.name);
        // The description carries the type, so a key holding the integer 5 is reported as "5 (the
        // key holds int 5)".
        return found((stored == read ? read : read + " (the key holds " + stored + ")") + shown);
    }

    // The value as the game would read it: with the named type's getter, or whichever type the
    // key holds.
    Json storedValue(const std::string& key, scenario::StoreType type) const {
        const PreferencesStore& store = engine().store();
        const int32_t asInt = store.getInt(key);
        const float asFloat = store.getFloat(key);
        switch (type) {
            case scenario::StoreType::Int:
                return asInt;
            case scenario::StoreType::Float:
                return asFloat;
            case scenario::StoreType::Any:
                break;
        }
        // With no type named, a float reading other than 0 wins, and otherwise the integer reading
        // is used. This relies on getFloat() giving 0 for a key that holds an integer.
        return asFloat != 0 ? Json(asFloat) : Json(asInt);
    }

    std::string describeStored(const std::string& key) const {
        const PreferencesStore& store = engine().store();
        if (float f = store.getFloat(key); f != 0) return "float " + scenario::quote(Json(f));
        return "int " + std::to_string(store.getInt(key));
    }

    // Counts the plays of one clip, narrowed by volume if one is given, and gathers the other
    // plays along the way purely for the failure message.
    Result expectSound(const Command& c) {
        const auto& plays = engine().recordedAudio().plays();
        // The limit keeps the start inside the list even if it is now shorter than at the mark;
        // the loop then has nothing to visit.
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
            // Noted before the volume is tested, so that the message shows plays of the right clip
            // at the wrong volume.
            volumes += (volumes.empty() ? "" : ", ") + scenario::quote(Json(p.volume));
            if (!c.volume || std::fabs(p.volume - *c.volume) <= kVolumeTolerance) ++matching;
        }
        // Three readings: "no sound" wants no match, a given count wants exactly that many, and a
        // plain check wants at least one. With a count of 2, three matching plays fail.
        bool holds = c.kind == CommandKind::ExpectNoSound ? matching == 0
                     : c.count                            ? matching == *c.count
                                                          : matching > 0;
        if (holds) return {};
        std::string window = c.sinceMark ? " since the mark" : "";
        // No volumes means the clip did not play at all in this window, so listing what did play
        // helps more than a count of 0.
        if (volumes.empty())
            return found("no play of " + c.name + window +
                         "; played: " + (others.empty() ? "nothing" : others));
        std::string counted = std::to_string(matching) + " of them";
        if (c.volume) counted += " at volume " + scenario::quote(Json(*c.volume));
        return found("plays of " + c.name + window + " at volumes " + volumes + "; " + counted);
    }

    // Treats several clips as one set, as for a sound with variations, and compares their combined
    // number of plays using the line's operator. The count must be present on the command, as it
    // is read without a test.
    Result expectSoundCount(const Command& c) {
        const auto& plays = engine().recordedAudio().plays();
        const size_t from = c.sinceMark ? std::min(markedPlays_, plays.size()) : 0;
        // Points into the recorded plays without copying; no frame runs during the check, so the
        // list does not change meanwhile.
        std::vector<const std::string*> matched;  // the plays of the set, in order
        for (size_t i = from; i < plays.size(); ++i) {
            const RecordingAudioBackend::Play& p = plays[i];
            if (std::ranges::find(c.clips, p.clip) == c.clips.end()) continue;
            // Plays at another volume are dropped before the check for repeats, so they do not
            // separate two equal clips.
            if (c.volume && std::fabs(p.volume - *c.volume) > kVolumeTolerance) continue;
            matched.push_back(&p.clip);
        }
        auto sequence = [&] {
            constexpr size_t kShown = 12;
            std::string out;
            // Keeps only the end of a long sequence: with 15 matches start is 3, and the text is
            // "..., " followed by the last 12.
            size_t start = matched.size() > kShown ? matched.size() - kShown : 0;
            if (start > 0) out = "..., ";
            for (size_t i = start; i < matched.size(); ++i)
                out += (i > start ? ", " : "") + *matched[i];
            return out;
        };
        std::string why;
        const int count = static_cast<int>(matched.size());
        if (!scenario::compare(count, c.op, *c.count, false, why))
            return found(std::to_string(count) + " plays" + (c.sinceMark ? " since the mark" : "") +
                         (matched.empty() ? "" : ": " + sequence()));
        // Compares neighbours in the filtered list, not in the full recording. If step1, door,
        // step1 were played and door is not in the set, that is a repeat. An empty or single-entry
        // list has no neighbours and passes.
        if (c.noRepeats)
            for (size_t i = 1; i < matched.size(); ++i)
                if (*matched[i] == *matched[i - 1])
                    return found(*matched[i] + " played twice in a row: " + sequence());
        return {};
    }

    // Looks for the text anywhere in a line, with case mattering. The first line that contains it
    // settles the check for both kinds: success when it was expected, failure when it was not.
    Result expectLog(const Command& c) {
        const auto& lines = engine().log().lines();
        const size_t from = c.sinceMark ? std::min(markedLogLines_, lines.size()) : 0;
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(c.name) == std::string::npos) continue;
            if (c.kind == CommandKind::ExpectLog) return {};
            return found("the line " + quoted(lines[i]));
        }
        if (c.kind == CommandKind::ExpectNoLog) return {};
        std::string detail = "no line" + std::string(c.sinceMark ? " since the mark" : "") +
                             " contains " + quoted(c.name);
        if (!engine().log().enabled()) detail += " (the log is switched off)";
        // Shows at most three lines, and only from the window searched. With 10 lines and a mark
        // at 8, two are shown. The subtraction cannot wrap around because from is never larger
        // than the size.
        const size_t shown = std::min<size_t>(3, lines.size() - from);
        if (shown > 0) {
            detail += "; the last lines:";
            for (size_t i = lines.size() - shown; i < lines.size(); ++i)
                detail += "\n    " + lines[i];
        }
        return found(detail);
    }

    // The runner, its settings and the script are borrowed, so they must outlive this object; it
    // exists only for the length of ScenarioRunner::run().
    ScenarioRunner& runner_;
    const ScenarioSettings& settings_;
    const scenario::Script& script_;
    std::optional<scenario::LiveSceneContext> context_;  // made anew for every engine
    std::vector<std::string> pressed_;                   // buttons to let go after the next frame
    // Remembered because setPointer() takes the position and the held state together, while a line
    // may give only the position.
    bool pointerHeld_;
    std::string cameraPath_;
    // Positions from the last `mark`; 0 before any mark, which makes "since the mark" cover the
    // whole recording.
    size_t markedPlays_ = 0, markedLogLines_ = 0;
    uint64_t frames_ = 0;
    // A reference that can become empty, since game code or a scene change may destroy the driver
    // between commands.
    Ref<ScenarioCallDriver> driver_;
    std::map<std::string, Json, std::less<>> captured_;  // `capture` NAME -> the value read
    std::set<std::string> corruptAtStart_;  // corrupt copies in the data folder before the run
};

namespace {
ScenarioSettings checked(ScenarioSettings settings) {
    // Written as "not greater than 0" so that NaN is caught along with zero and negative values;
    // infinity needs the second test. Any of these falls back to 60 frames per second.
    if (!(settings.frameSeconds > 0) || !std::isfinite(settings.frameSeconds))
        settings.frameSeconds = 1.0f / 60.0f;
    return settings;
}
}  // namespace

// The engine is borrowed here. With no factory stored, rebuildEngine() refuses, so `restart` is an
// error for such a runner.
ScenarioRunner::ScenarioRunner(Engine& engine, ScenarioSettings settings)
    : engine_(&engine), settings_(checked(settings)) {}

// Builds the first engine at once. Each initialiser uses the one before it, so the class must
// declare the factory, the owned engine and the engine pointer in this order. The parameter has
// been moved from, which is why the member is called.
ScenarioRunner::ScenarioRunner(EngineFactory makeEngine, ScenarioSettings settings)
    : makeEngine_(std::move(makeEngine)),
      owned_(makeEngine_()),
      engine_(owned_.get()),
      settings_(checked(settings)) {}

ScenarioRunner::~ScenarioRunner() = default;

// On failure returns false with the reason, and the current engine stays in use. On success every
// pointer or reference into the old engine is dead, so the caller has to renew its own, as
// Execution::restart() does.
bool ScenarioRunner::rebuildEngine(std::string& error) {
    if (!makeEngine_) {
        error =
            "restart needs a runner that builds its own engine (the headless binary's "
            "does); this one runs on an engine it was handed";
        return false;
    }
    // Saved first, as the game's quit saves: the next engine reads what this one wrote.
    if (!owned_->store().commit()) {
        error =
            "the preferences could not be saved before the restart: " + owned_->store().lastError();
        return false;
    }
    owned_.reset();  // one engine at a time: the old one is gone before the new one starts
    owned_ = makeEngine_();
    // Every access through engine() uses this pointer, so it must follow the new engine before
    // anyone asks for it.
    engine_ = owned_.get();
    return true;
}

// Each call starts with fresh run state but on the engine as it stands, so a second scenario sees
// the scene, preferences and recordings the first one left behind.
ScenarioOutcome ScenarioRunner::run(const Scenario& scenario) {
    Execution execution(*this, *scenario.script_);
    return execution.run();
}

}  // namespace engine
