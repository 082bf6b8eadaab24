// The parsed form of a scenario: one Command per non-blank, non-comment line. Internal to the
// scenario parser and runner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/type_registry.h"

namespace engine::scenario {

enum class CommandKind {
    Scene,
    Frames,
    Wait,
    TimeScale,
    Seed,
    Echo,
    Mark,
    Press,
    Hold,
    Release,
    Axis,
    Key,
    Pointer,
    Camera,
    Aim,
    Call,
    Set,
    Expect,
    ExpectActive,
    ExpectExists,
    StoreSet,
    StoreDelete,
    StoreClear,
    ExpectStore,
    ExpectSound,
    ExpectNoSound,
    ExpectLog,
    ExpectNoLog,
    Show,
    Hide,
    Enable,
    Disable,
    ExpectEnabled,
    ExpectAnimator,
    Restart,
    DataFileWrite,
    DataFileDelete,
    ExpectDataFile,
    Capture,
    CaptureStore,
    ExpectSoundCount,
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The type a store command names; Any when the line names none.
enum class StoreType { Any, Int, Float };

// What `expect-animator` reads from an animator.
enum class AnimatorAspect { State, Bool, Float, Trigger };

// What `expect-data-file` asks of a file in the data folder. Corrupt: a copy of it was set
// aside as "<name>.corrupt-<date and time>" during this run.
enum class FileState { Present, Absent, Corrupt };

// A "Component.member" reference, checked against the type registry while parsing. `type` is
// null for the transform, which every object has and which is not a registered component.
struct MemberRef {
    std::string component;
    std::string member;
    const TypeInfo* type = nullptr;
    bool rotation = false;  // the member holds a rotation: compared by angle, not number by number
};

struct Command {
    CommandKind kind;
    int line = 0;
    std::string text;  // the line as written, without surrounding blanks

    // The object path (Camera, Aim, Call, Set, Expect*, Show, Hide, Enable, Disable, Capture),
    // the scene, button, axis or clip name, the store key (StoreSet..., CaptureStore), the
    // data file's name, the log text or the echo text, depending on the kind.
    std::string name;
    MemberRef member;  // Call, Set, Expect, Capture; Enable, Disable, ExpectEnabled: the type
    // Set, Expect, ExpectStore, ExpectAnimator: the value as written, or null when the line
    // names a captured value instead. Call: its argument (null when none; for a method of
    // several arguments a list of them). StoreSet: the value.
    Json value;
    // A captured value in place of `value` ("$before"), with a number added to it
    // ("$before - 5" adds -5). Empty when the line gives the value itself.
    std::string capture;
    double offset = 0;
    CompareOp op = CompareOp::Equal;
    StoreType storeType = StoreType::Any;
    bool expectAbsent = false;  // ExpectStore against "absent"

    double number = 0;     // Frames, Wait, TimeScale, Seed, Axis
    bool flag = false;     // Key down, ExpectActive/ExpectExists/ExpectEnabled, the pointer held
    bool hasFlag = false;  // Pointer: whether down/up was given
    Key key = Key::Count;
    Vec2 position;  // Pointer

    std::optional<int> count;        // ExpectSound; ExpectSoundCount's number
    std::optional<float> volume;     // ExpectSound, ExpectNoSound, ExpectSoundCount
    bool sinceMark = false;          // the sound and log checks
    std::vector<std::string> clips;  // ExpectSoundCount
    bool noRepeats = false;          // ExpectSoundCount: no clip twice in a row

    AnimatorAspect aspect = AnimatorAspect::State;  // ExpectAnimator
    std::string parameter;  // ExpectAnimator: the bool, float or trigger parameter
    std::string variable;   // Capture, CaptureStore: the name the value is kept under
    std::string fileText;   // DataFileWrite: what the file is to hold
    FileState fileState = FileState::Present;  // ExpectDataFile

    // For a line of a table's block: the line of the row it runs for, and the row as written.
    int rowLine = 0;
    std::string row;
};

struct Script {
    std::string fileName;
    std::vector<Command> commands;
};

}  // namespace engine::scenario
