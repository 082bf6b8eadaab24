// The animator: parameters driving transitions, keyframe tracks, events at their times, the
// enable switch and playback speed, and the refusal of broken state machines.
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "test_support.h"

namespace {

// Records the animation events that reach it.
class AnimProbe : public engine::Behaviour {
public:
    // Arguments in the order of the calls, so a test can check the order and the number of events
    // as well as their names.
    std::vector<std::string> calls;
    void Mark(std::string what) { calls.push_back(std::move(what)); }
    // Makes Mark known by name, which is how an event in the scene text refers to it.
    static void describe(engine::TypeBuilder<AnimProbe>& t) { t.method("Mark", &AnimProbe::Mark); }
};
// Registers the type, so that a scene can list "AnimProbe" among an object's components.
ENGINE_COMPONENT(AnimProbe);

// Builds the value of an event's "call": a list with one binding to the probe on /Actor. The
// argument is pasted into the JSON as it is, so it must hold no quotes or backslashes.
std::string mark(const std::string& what) {
    return R"([{"target": "/Actor", "component": "AnimProbe", "method": "Mark", "arg": ")" + what +
           "\"}]";
}

// Idle (looping) -> Wave on the trigger "wave"; Wave raises the arm over its 0.5 s and leads
// to Rest at its end; Rest hides the arm; the bool "calm" brings any state back to Idle.
std::string actorScene(float speed = 1) {
    // Idle has no tracks, so going back to it leaves the arm as Wave and Rest set it; the tests
    // rely on that. Wave's keys make the arm's height equal to the state's normalized time.
    return R"({"objects": [{"name": "Actor", "components": [
        {"type": "AnimProbe"},
        {"type": "Animator", "speed": )" +
           std::to_string(speed) + R"(, "machine": {
          "default": "Idle",
          "states": [
            {"name": "Idle", "length": 1, "loop": true},
            {"name": "Wave", "length": 0.5,
             "tracks": [{"path": "Arm", "property": "localPosition",
                         "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]}],
             "events": [{"time": 0, "call": )" +
           mark("start") + R"(}, {"time": 0.25, "call": )" + mark("mid") + R"(}]},
            {"name": "Rest", "length": 1, "loop": true,
             "tracks": [{"path": "Arm", "property": "active", "keys": [[0, false]]}],
             "events": [{"time": 0, "call": )" +
           mark("rest") + R"(}]}
          ],
          "transitions": [
            {"from": "Idle", "to": "Wave", "trigger": "wave"},
            {"from": "Wave", "to": "Rest", "exitTime": 1},
            {"from": "any", "to": "Idle", "bool": "calm", "equals": true}
          ]}}],
      "children": [{"name": "Arm"}]}]})";
}

constexpr float kFrame = 0.125f;  // exact in binary, so times land on keys and events exactly

// Shortcuts into the loaded scene. The engine owns the objects, so the pointers must not be used
// once the scene is replaced or the engine is gone.
struct Actor {
    engine::Animator* animator;
    AnimProbe* probe;
    engine::GameObject* arm;
};

// Uses EXPECT because a fatal ASSERT can only stand in a function that returns void.
Actor load(engine::Engine& e, float speed = 1) {
    EXPECT_TRUE(test::loadScene(e, actorScene(speed)));
    engine::GameObject* actor = e.findPath("/Actor");
    return {actor->getComponent<engine::Animator>(), actor->getComponent<AnimProbe>(),
            actor->findChild("Arm")};
}

// Follows one round through the three states a frame at a time. A state entered in a frame stands
// at time 0 at the end of that frame and only advances in the next one.
TEST(Animator, TriggerEventExitTimeAndBoolFrameByFrame) {
    test::TempEngine te;
    Actor a = load(te.engine());
    struct Frame {
        const char* before;  // what the game does before the frame: "", "wave" or "calm"
        const char* state;
        // Time in the state divided by its length: one frame of 0.125 s is 0.125 of Idle's 1 s but
        // 0.25 of Wave's 0.5 s.
        float normalized;
        std::vector<std::string> events;  // fired during this frame
        float armY;
        bool armShown;
    };
    // Wave is entered in frame 2, and frames 3 to 5 bring it to 0.25, 0.5 and 0.75. Frame 6
    // reaches its end, so the arm gets its last height of 1, Rest starts at 0 and hides it within
    // that same frame. The arm then stays raised and hidden in Idle, which has no track to change
    // it.
    const std::vector<Frame> frames = {
        {"", "Idle", 0.125f, {}, 0, true},
        {"wave", "Wave", 0, {"start"}, 0, true},  // the trigger is used in the frame it is set
        {"", "Wave", 0.25f, {}, 0.25f, true},
        {"", "Wave", 0.5f, {"mid"}, 0.5f, true},
        {"", "Wave", 0.75f, {}, 0.75f, true},
        {"", "Rest", 0, {"rest"}, 1, false},  // the end of Wave: its exit-time transition
        {"", "Rest", 0.125f, {}, 1, false},
        {"calm", "Idle", 0, {}, 1, false},
        {"", "Idle", 0.125f, {}, 1, false},  // "calm" still holds but Idle is not re-entered
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        const Frame& f = frames[i];
        if (std::string(f.before) == "wave") a.animator->setTrigger("wave");
        if (std::string(f.before) == "calm") a.animator->setBool("calm", true);
        // Cleared before the step, so the comparison covers the events of this frame alone.
        a.probe->calls.clear();
        te.engine().step(kFrame);
        EXPECT_EQ(a.animator->currentStateName(), f.state);
        EXPECT_TRUE(a.animator->isInState(f.state));
        EXPECT_FLOAT_EQ(a.animator->normalizedTime(), f.normalized);
        EXPECT_EQ(a.probe->calls, f.events);
        EXPECT_FLOAT_EQ(a.arm->transform().localPosition().y, f.armY);
        EXPECT_EQ(a.arm->activeSelf(), f.armShown);
    }
    EXPECT_FALSE(a.animator->triggerSet("wave")) << "the transition used the trigger up";
}

TEST(Animator, TriggerWaitsUntilAStateUsesItOrItIsReset) {
    test::TempEngine te;
    Actor a = load(te.engine());
    // The bool holds for the whole test but does not keep Idle from leading to Wave, since the
    // transition from "any" does not enter Idle again.
    a.animator->setBool("calm", true);
    te.engine().step(kFrame);
    a.animator->setTrigger("wave");
    // Set and withdrawn between two steps, the trigger is gone before the animator looks at it, so
    // the state must not change.
    a.animator->resetTrigger("wave");
    te.engine().step(kFrame);
    EXPECT_EQ(a.animator->currentStateName(), "Idle");
    a.animator->setTrigger("wave");
    // Only one step is taken before the check, because "calm" still holds and would bring Wave
    // back to Idle.
    te.engine().step(kFrame);
    EXPECT_EQ(a.animator->currentStateName(), "Wave");
}

TEST(Animator, DisabledAnimatorIsFrozenAndStartsOverWhenEnabled) {
    test::TempEngine te;
    Actor a = load(te.engine());
    te.engine().step(kFrame);
    a.animator->setTrigger("wave");
    te.engine().step(kFrame);
    // The step before this one entered Wave at time 0; this one adds 0.125 s of its 0.5 s, which
    // gives the normalized 0.25 expected during the freeze.
    te.engine().step(kFrame);  // Wave, 0.125 s in
    const float armBefore = a.arm->transform().localPosition().y;
    a.animator->setEnabled(false);
    a.probe->calls.clear();
    // Two seconds are four times Wave's length, so a clock still running would have passed "mid"
    // and gone on into Rest.
    test::run(te.engine(), 2.0f, kFrame);
    EXPECT_EQ(a.animator->currentStateName(), "Wave");
    EXPECT_FLOAT_EQ(a.animator->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(a.arm->transform().localPosition().y, armBefore);
    EXPECT_TRUE(a.probe->calls.empty()) << "a frozen animator calls no events";

    a.animator->setEnabled(true);
    te.engine().step(kFrame);
    EXPECT_EQ(a.animator->currentStateName(), "Idle");
    // Enabling discards the old position in Wave: the machine begins at the default state's time
    // 0, and this first frame already advances it by 0.125 of Idle's 1 s.
    EXPECT_FLOAT_EQ(a.animator->normalizedTime(), 0.125f);
}

TEST(Animator, SpeedScalesTheClockOfEveryState) {
    // Frames from the trigger until Rest is entered: Wave lasts 0.5 s of animation time.
    auto framesToRest = [](float speed) {
        test::TempEngine te;
        Actor a = load(te.engine(), speed);
        te.engine().step(kFrame);
        a.animator->setTrigger("wave");
        int frames = 0;
        do {
            te.engine().step(kFrame);
            ++frames;
        } while (!a.animator->isInState("Rest") && frames < 100);
        return frames;
    };
    // One frame enters Wave at time 0, then each frame adds 0.125 s times the speed until 0.5 s is
    // reached. Speed 1 needs 1 + 4 frames, speed 2 needs 1 + 2, and speed 0.5 needs 1 + 8.
    EXPECT_EQ(framesToRest(1), 5);
    EXPECT_EQ(framesToRest(2), 3);
    EXPECT_EQ(framesToRest(0.5f), 9);
}

// The machine names no default state, so its only state, the first in the list, is the one that
// plays.
TEST(Animator, LoopingStateFiresItsEventsOncePerPass) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [{"name": "Actor", "components": [
        {"type": "AnimProbe"},
        {"type": "Animator", "machine": {"states": [{"name": "Spin", "length": 0.5, "loop": true,
          "events": [{"time": 0, "call": )" + mark("top") +
                                                 R"(},
                     {"time": 0.25, "call": )" + mark("half") +
                                                 R"(}]}]}}]}]})"));
    auto* probe = te.engine().findPath("/Actor")->getComponent<AnimProbe>();
    test::run(te.engine(), 1.0f, kFrame);  // 8 frames: passes start at 0 and 0.5 s, and 1.0 s
    // The event at time 0 fires in the first step. The last "top" belongs to the pass that starts
    // exactly at 1.0 s, the moment at which the eighth frame ends.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"top", "half", "top", "half", "top"}));
    probe->calls.clear();
    te.engine().step(1.0f);  // one long frame covers two whole passes
    // The frame covers 1.0 s to 2.0 s without its start and with its end: "half" at 1.25, "top" at
    // 1.5, "half" at 1.75 and "top" at 2.0. The "top" at 1.0 already fired in the previous step
    // and must not come twice.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"half", "top", "half", "top"}));
}

TEST(Animator, ShowingTheObjectAgainStartsInTheDefaultState) {
    test::TempEngine te;
    Actor a = load(te.engine());
    a.animator->setTrigger("wave");
    te.engine().step(kFrame);
    ASSERT_EQ(a.animator->currentStateName(), "Wave");
    // A whole frame passes while the object is hidden, so the restart is checked after a real
    // pause and not just a switch off and on between two steps.
    a.animator->gameObject().setActive(false);
    te.engine().step(kFrame);
    a.animator->gameObject().setActive(true);
    a.probe->calls.clear();
    te.engine().step(kFrame);
    EXPECT_EQ(a.animator->currentStateName(), "Idle");
}

// A fade: "Dark" blends the curtain's image and its caption from clear to black over 1 s while
// the caption's alpha alone rises; "Light" holds the curtain at its half-way colour.
TEST(Animator, ColorAndAlphaTracksRecolourImagesAndTextsOnTheTarget) {
    // The scene gives colours both as lists and as "#RRGGBBAA", and the image starts white and the
    // curtain's text red, so reaching black shows that the track replaced each colour.
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [{"name": "Fader",
      "components": [{"type": "Animator", "machine": {"default": "Dark", "states": [
        {"name": "Dark", "length": 1,
         "tracks": [{"path": "Curtain", "property": "color",
                     "keys": [[0, [0, 0, 0, 0]], [1, "#000000FF"]]},
                    {"path": "Curtain/Caption", "property": "alpha",
                     "keys": [[0, 0.25], [1, 1]]}]},
        {"name": "Light", "length": 1,
         "tracks": [{"path": "Curtain", "property": "color",
                     "keys": [[0, [0.5, 0.5, 0.5, 0.5]]]}]}],
        "transitions": [{"from": "Dark", "to": "Light", "trigger": "light"}]}}],
      "children": [{"name": "Curtain", "components": [
          {"type": "Canvas"}, {"type": "Image", "color": "white"},
          {"type": "Text", "color": [1, 0, 0, 1]}],
        "children": [{"name": "Caption", "components": [
          {"type": "Text", "color": [0, 0, 1, 1]}]}]}]}]})"));
    engine::GameObject* curtain = te.engine().findPath("/Fader/Curtain");
    auto* image = curtain->getComponent<engine::Image>();
    auto* text = curtain->getComponent<engine::Text>();
    auto* caption = curtain->findChild("Caption")->getComponent<engine::Text>();
    struct Frame {
        float seconds;       // the state's time after the frame
        float curtainAlpha;  // the curtain's colour is black at this alpha
        float captionAlpha;  // the caption keeps its blue, only its alpha changes
    };
    // The caption's alpha is 0.25 + 0.75 times the state's time: 0.4375 at 0.25 s and 0.625 at 0.5
    // s. The row at 2 s lies past the state's length of 1 s, and as the state does not loop, the
    // values of the last keys are held.
    const Frame frames[] = {{0.25f, 0.25f, 0.4375f}, {0.5f, 0.5f, 0.625f}, {1, 1, 1}, {2, 1, 1}};
    float clock = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("at " + std::to_string(f.seconds) + " s");
        // The rows give absolute times, so the step is the difference from the previous row: 0.25,
        // 0.25, 0.5 and 1 s.
        te.engine().step(f.seconds - clock);
        clock = f.seconds;
        const engine::Color black = engine::Color::black().withAlpha(f.curtainAlpha);
        // One colour track drives both components on the target object, the image and the text.
        for (engine::Color c : {image->color, text->color}) {
            EXPECT_FLOAT_EQ(c.r, black.r);
            EXPECT_FLOAT_EQ(c.g, black.g);
            EXPECT_FLOAT_EQ(c.b, black.b);
            EXPECT_FLOAT_EQ(c.a, black.a);
        }
        // Setting both alphas to 0 compares the red, green and blue parts alone. The caption stays
        // blue, so the curtain's colour track does not spread to its child and the alpha track
        // leaves the colour itself untouched.
        EXPECT_EQ(caption->color.withAlpha(0), (engine::Color{0, 0, 1, 0}));
        EXPECT_FLOAT_EQ(caption->color.a, f.captionAlpha);
    }
    te.engine().findPath("/Fader")->getComponent<engine::Animator>()->setTrigger("light");
    // The step that uses the trigger enters Light at time 0 and applies its single key at once,
    // without blending from the black before it.
    te.engine().step(0.125f);
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(text->color, (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

// A refused machine must be reported so that its writer can find the place: the scene's name, the
// object's path, the field and then the position within the machine.
TEST(Animator, BrokenStateMachinesAreRefusedNamingThePlace) {
    struct Case {
        const char* machine;
        // A fragment looked for anywhere in the message. Positions count from 0, so the second of
        // two states named "A" is reported as state 1.
        const char* problem;
    };
    // The rows cover the states, the default, transitions, tracks, keys and events in turn. An
    // unknown key such as "lenght" is refused as well, since ignoring it would silently leave the
    // state with its default length.
    const Case cases[] = {
        {R"({"states": []})", "\"states\" must be a non-empty list"},
        {R"({"states": [{"name": "A", "length": 0}]})", "state 0: \"length\" must be more than"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state 1: a second state named \"A\""},
        {R"({"default": "B", "states": [{"name": "A"}]})", "\"default\": no state named \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Wlak", "trigger": "t"}]})",
         "transition 0: \"to\": no state named \"Wlak\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transition 0: a transition needs"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "exitTime": 1}]})",
         "\"exitTime\" needs a \"from\" state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "float": "f"}]})",
         "\"float\" needs \"greater\" or \"less\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localPos", "keys": [[0, [0, 0, 0]]]}]}]})",
         "state 0: track 0: unknown property \"localPos\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale",
              "keys": [[0.5, [1, 1, 1]], [0.2, [2, 2, 2]]]}]}]})",
         "state 0: track 0: key 1: times must increase"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "active", "keys": [[0, [1, 1, 1]]]}]}]})",
         "key 0: expected true or false"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "color", "keys": [[0, "#12"]]}]}]})",
         "track 0: key 0: expected \"#RRGGBB\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [[0, 1.5]]}]}]})",
         "track 0: key 0: the alpha must lie between 0 and 1"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [[0, "half"]]}]}]})",
         "track 0: key 0: the alpha must be a number"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "call": []}]}]})",
         "state 0: event 0: \"time\" must lie within"},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "call": [{"target": "/Nobody",
              "component": "AnimProbe", "method": "Mark"}]}]}]})",
         "state 0: event 0: \"call\": binding 0: no object at path \"/Nobody\""},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "state 0: unknown key \"lenght\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        test::TempEngine te;
        // Loading is meant to fail here, so the log is switched off to keep expected errors out of
        // the test's output.
        te.engine().log().setEnabled(false);
        std::string error;
        const std::string scene = R"({"objects": [{"name": "Door", "components": [
            {"type": "Animator", "machine": )" +
                                  std::string(c.machine) + "}]}]}";
        EXPECT_FALSE(te.engine().loadSceneFromText(scene, "door.json", &error));
        EXPECT_NE(error.find("door.json"), std::string::npos) << error;
        EXPECT_NE(error.find("/Door"), std::string::npos) << error;
        EXPECT_NE(error.find("\"machine\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The object must not remain after the failure, even though the fault lies only in one of
        // its components.
        EXPECT_EQ(te.engine().findPath("/Door"), nullptr) << "nothing of a refused scene stays";
    }
}

// The machine is written out through the type's field description, then compared with what a
// second load of the same scene text writes. The first JSON is held by value, so it stays usable
// after the scene has been replaced.
TEST(Animator, MachineWrittenOutReadsBackTheSame) {
    test::TempEngine te;
    Actor a = load(te.engine());
    const engine::FieldInfo* field = a.animator->type().field("machine");
    ASSERT_NE(field, nullptr);
    const engine::Json written = field->get(*a.animator);
    ASSERT_TRUE(test::loadScene(te.engine(), actorScene()));
    auto* fresh = te.engine().findPath("/Actor")->getComponent<engine::Animator>();
    EXPECT_EQ(field->get(*fresh), written);
    // The third transition has no single source state, so it must be written with the word "any"
    // that the reader accepts. The event time 0.25 is exact in binary and can be compared for
    // equality.
    EXPECT_EQ(written["transitions"][2]["from"], "any");
    EXPECT_EQ(written["states"][1]["events"][1]["time"], 0.25);
}

// Goes through the codec directly: the machine is encoded from the animator, decoded into a fresh
// one and encoded again, and both encodings must agree.
TEST(Animator, ColourTracksWrittenOutReadBackTheSame) {
    test::TempEngine te;
    const std::string scene = R"({"objects": [{"name": "Fader", "components": [
        {"type": "Animator", "machine": {"states": [{"name": "On", "length": 1, "tracks": [
          {"property": "color", "keys": [[0, "#FF000080"], [1, [0, 1, 0, 1]]]},
          {"property": "alpha", "keys": [[0, 0], [0.5, 0.75]]}]}]}}]}]})";
    ASSERT_TRUE(test::loadScene(te.engine(), scene));
    auto* animator = te.engine().findPath("/Fader")->getComponent<engine::Animator>();
    const engine::Json written = animator->type().field("machine")->get(*animator);
    // Refers into the written JSON, which therefore has to stay alive and unchanged while the
    // tracks are examined.
    const engine::Json& tracks = written["states"][0]["tracks"];
    EXPECT_EQ(tracks[0]["property"], "color");
    // The first index after "keys" picks the key and the second picks its value, with the key's
    // time at position 0.
    EXPECT_EQ(tracks[0]["keys"][1][1], (engine::Json{0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(tracks[1]["property"], "alpha");
    EXPECT_EQ(tracks[1]["keys"][1][1], 0.75);
    std::string error;
    engine::AnimatorMachine reread;
    // Decoding requires a context for resolving objects, clips and templates. This machine has no
    // events or other references, so lookups that find nothing are enough.
    struct NoLookups : engine::ResolveContext {
        engine::GameObject* findObject(std::string_view) const override { return nullptr; }
        engine::AudioClip findClip(std::string_view, std::string&) const override { return {}; }
        engine::Template findTemplate(std::string_view) const override { return {}; }
    } ctx;
    // Decode reports a problem as text, so an empty string means success; the test stops
    // otherwise, as comparing a half-read machine would tell nothing.
    ASSERT_EQ(engine::FieldCodec<engine::AnimatorMachine>::decode(written, reread, ctx), "");
    EXPECT_EQ(engine::FieldCodec<engine::AnimatorMachine>::encode(reread), written);
}

}  // namespace
