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
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The type a store command names; Any when the line names none.
enum class StoreType { Any, Int, Float };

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

    // The object path (Camera, Aim, Call, Set, Expect*), the scene, button, axis or clip name,
    // the store key, the log text or the echo text, depending on the kind.
    std::string name;
    MemberRef member;  // Call, Set, Expect
    Json value;        // Set, Expect, Call's argument (null when none), StoreSet, ExpectStore
    CompareOp op = CompareOp::Equal;
    StoreType storeType = StoreType::Any;
    bool expectAbsent = false;  // ExpectStore against "absent"

    double number = 0;     // Frames, Wait, TimeScale, Seed, Axis
    bool flag = false;     // Key down, ExpectActive / ExpectExists value, Pointer's held state
    bool hasFlag = false;  // Pointer: whether down/up was given
    Key key = Key::Count;
    Vec2 position;  // Pointer

    std::optional<int> count;     // ExpectSound
    std::optional<float> volume;  // ExpectSound
    bool sinceMark = false;       // ExpectSound, ExpectNoSound, ExpectLog, ExpectNoLog
};

struct Script {
    std::string fileName;
    std::vector<Command> commands;
};

}  // namespace engine::scenario
