// Scene files: what they build, and how each kind of bad input is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Feeds JSON scene text to an engine and checks the result through a component that has a field
// for each kind of value under test. Tests on the shared fixture get a fresh engine each: good
// scenes are loaded, searched by path and inspected, while bad ones are table rows run through one
// parameterised body. That body loads a good scene first, because a refusal must also leave the
// current scene standing. The test that loads by name builds its own engine over temporary
// folders, since both the blocking and the stepped load need a real file.
enum class Mood { Calm, Angry };

}  // namespace

// The names follow the order of the enumerators, so "Angry" in a scene gives Mood::Angry. Their
// count also sets the range for numeric values: two names allow 0 to 1, which is the range quoted
// in the refusal of 1000000.
ENGINE_ENUM_NAMES(Mood, "Calm", "Angry");

namespace {

class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Vec3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    // Written in JSON as an object path, while partner is also written as a path but must lead to
    // an object that carries a Probe.
    ObjectRef target;
    Ref<Probe> partner;
    std::vector<ObjectRef> crowd;
    Template spawn;
    Event onPoke;
    // This counter and lastArg are left out of describe(), so a scene cannot set them; they change
    // only when an event reaches Poke or PokeWith.
    int pokes = 0;
    int lastArg = 0;

    // The strings here are the keys a scene may use inside a Probe entry. A key that is not
    // listed, such as "cuont", makes the whole load fail, so a new member needs a line here before
    // a scene can set it.
    static void describe(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count);
        t.field("speed", &Probe::speed);
        t.field("label", &Probe::label);
        t.field("flag", &Probe::flag);
        t.field("offset", &Probe::offset);
        t.field("tint", &Probe::tint);
        t.field("mood", &Probe::mood);
        t.field("target", &Probe::target);
        t.field("partner", &Probe::partner);
        t.field("crowd", &Probe::crowd);
        t.field("spawn", &Probe::spawn);
        t.field("onPoke", &Probe::onPoke);
        // Registering a method is what lets an event binding name it; "Pook" has no such entry and
        // is refused as not bindable.
        t.method("Poke", &Probe::Poke);
        t.method("PokeWith", &Probe::PokeWith);
    }
    void Poke() { ++pokes; }
    void PokeWith(int value) { lastArg = value; }
};
ENGINE_COMPONENT(Probe);

class SceneFileTest : public ::testing::Test {
protected:
    // Must stay declared before engine: members are initialised in declaration order, and the
    // reference below is taken from this object.
    test::TempEngine env;
    Engine& engine = env.engine();
};

TEST_F(SceneFileTest, BuildsObjectsFieldsReferencesAndTemplates) {
    // A points at /B, /B/C and the template Mark, all of which come later in the text, so the load
    // only succeeds if references are resolved without regard to file order.
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Probe", "objects": [
      {"name": "A", "tag": "paper", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Probe", "count": 7, "speed": 1.5, "label": "Привет 你好",
                       "flag": true, "offset": [1, 0, 0], "tint": "#FF000080", "mood": "Angry",
                       "target": "/B/C", "partner": "/B", "crowd": ["/B", "/B/C"],
                       "spawn": "Mark",
                       "onPoke": [{"target": "/B", "component": "Probe", "method": "Poke"},
                                  {"target": "/B", "component": "Probe", "method": "PokeWith",
                                   "arg": 4}]}]},
      {"name": "B", "active": false, "components": [{"type": "Probe", "enabled": false}],
       "children": [{"name": "C"}]}
    ], "templates": [
      {"name": "Mark", "components": [{"type": "Probe", "target": "./Dot", "partner": "/B"}],
       "children": [{"name": "Dot"}]}
    ]})"));
    EXPECT_EQ(engine.sceneName(), "Probe");
    GameObject* a = engine.findPath("/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "paper");
    EXPECT_EQ(a->layer(), 5);
    // The rotation [0, 90, 0] is in degrees: a quarter turn about Y brings forward onto the X
    // axis.
    test::expectNear(a->transform().forward(), {1, 0, 0});
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "Привет 你好");
    EXPECT_TRUE(p->flag);
    // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, so the channel holds 128/255,
    // about 0.502.
    EXPECT_FLOAT_EQ(p->tint.a, 128.0f / 255.0f);
    EXPECT_EQ(p->mood, Mood::Angry);
    // B is inactive, yet both the path lookup and the stored reference still reach its child.
    EXPECT_EQ(p->target.get(), engine.findPath("/B/C"));
    EXPECT_EQ(p->partner.get(), engine.findPath("/B")->getComponent<Probe>());
    EXPECT_EQ(p->crowd.size(), 2u);
    EXPECT_FALSE(engine.findPath("/B")->activeSelf());
    EXPECT_FALSE(p->partner->enabled());

    // One invoke runs both bindings: Poke raises pokes from 0 to 1, and PokeWith receives the
    // "arg" value 4. The receiver is disabled and sits on an inactive object, which does not stop
    // the calls.
    p->onPoke.invoke();
    EXPECT_EQ(p->partner->pokes, 1);
    EXPECT_EQ(p->partner->lastArg, 4);

    // Inside a template, "./Dot" is relative to the template's root and must lead to the new
    // copy's own child, while "/B" is absolute and leads to the object in the scene.
    GameObject* mark = engine.instantiate(p->spawn, {0, 1, 0}, Quat::identity());
    ASSERT_NE(mark, nullptr);
    auto* mp = mark->getComponent<Probe>();
    EXPECT_EQ(mp->target.get(), mark->findChild("Dot"));
    EXPECT_EQ(mp->partner.get(), p->partner.get());
    test::expectNear(mark->transform().position(), {0, 1, 0});
}

TEST_F(SceneFileTest, FieldsReadBackThroughTheDeclaration) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "count": 3, "target": "/A"}]}]})"));
    auto* p = engine.findPath("/A")->getComponent<Probe>();
    const TypeInfo& type = p->type();
    // Values read back in the form a scene file uses: a reference as its path and an enum as its
    // name. The scene never sets mood, so "Calm" comes from the member's default.
    EXPECT_EQ(type.field("count")->get(*p), 3);
    EXPECT_EQ(type.field("target")->get(*p), "/A");
    EXPECT_EQ(type.field("mood")->get(*p), "Calm");
}

// One row of the table of refusals. The first string only names the test; the body uses the other
// two.
struct BadScene {
    const char* what;
    const char* json;
    const char* expected;  // a piece of the message
};

// SceneFileTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneFileErrors, AreRefusedWithFileObjectAndFieldAndKeepTheCurrentScene) {
    // Gives the engine exactly one object, so the final count of 1 shows both that Old survived
    // and that no part of the bad scene was added.
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [{"name": "Old"}]})"));
    std::string error;
    EXPECT_FALSE(engine.loadSceneFromText(GetParam().json, "bad.json", &error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_NE(engine.findPath("/Old"), nullptr);  // nothing was lost
    EXPECT_EQ(engine.objectCount(), 1u);          // and nothing half-built remains
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFileErrors,
    ::testing::Values(
        BadScene{"syntax", "{\"objects\": [\n  {\"name\": }]}", "bad.json:2:"},
        BadScene{"unknown component",
                 R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "/A: unknown component type \"Nope\""},
        BadScene{"unknown field",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}]})",
                 "/A: Probe: unknown field \"cuont\""},
        BadScene{
            "wrong type",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "count": "many"}]}]}]})",
            "/A/B: Probe: field \"count\""},
        BadScene{
            "unknown path",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "/Nowhere"}]}]})",
            "no object at path \"/Nowhere\""},
        BadScene{
            "reference without the component",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "partner": "/B"}]}, {"name": "B"}]})",
            "has no such component"},
        BadScene{
            "unknown method",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A", "component": "Probe", "method": "Pook"}]}]}]})",
            "no bindable method \"Pook\""},
        BadScene{
            "unknown enum value",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Sleepy"}]}]})",
            "unknown value \"Sleepy\""},
        BadScene{"bad object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
                 "/A: unknown key \"positon\""},
        BadScene{
            "broken template",
            R"({"objects": [], "templates": [{"name": "T", "components": [{"type": "Probe", "speed": "fast"}]}]})",
            "field \"speed\""},
        BadScene{"missing name", R"({"objects": [{"tag": "x"}]})", "needs a \"name\""},
        // Values the JSON library or the field's C++ type cannot hold.
        BadScene{"number beyond a double", "1e400", "number overflow"},
        BadScene{"number beyond a double in an unused template",
                 R"({"objects": [], "templates": [{"name": "T", "position": [0, 1e400, 0]}]})",
                 "number overflow"},
        BadScene{
            "enum number past its names",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": 1000000}]}]})",
            "/A: Probe: field \"mood\" (enum): value 1000000 out of range (0 to 1)"},
        BadScene{"negative enum number",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": -1}]}]})",
                 "out of range"},
        BadScene{
            "int past 64 bits signed",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})",
            "field \"count\" (int): integer out of range"},
        BadScene{"layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                 "/A: \"layer\" must be a whole number from 0 to 31"},
        BadScene{
            "float past its range",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e300}]}]})",
            "field \"speed\" (float): number out of range"},
        BadScene{
            "vector past a float's range",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [0, 1e39, 0]}]}]})",
            "field \"offset\""},
        BadScene{"position past a float's range",
                 R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
                 "/A: \"position\" must be [x, y, z]"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two rows must not differ by punctuation alone. "unknown field" becomes
        // "unknown_field".
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Nesting far deeper than any scene would exhaust the call stack in recursive walks; it is
// refused when the file is read.
TEST_F(SceneFileTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [{"name": "Old"}]})"));
    // The brackets balance, so the text is well-formed JSON and depth is the only ground for
    // refusing it ahead of the field's type.
    std::string brackets =
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": )" +
        std::string(58000, '[') + std::string(58000, ']') + "}]}]}";
    std::string children = R"({"objects": [)";
    // Each object adds two levels, its own braces and its children array, so 13000 objects nest
    // about 26000 levels deep.
    for (int i = 0; i < 13000; ++i) children += R"({"name": "N", "children": [)";
    for (int i = 0; i < 13000; ++i) children += "]}";
    children += "]}";
    for (const std::string* text : {&brackets, &children}) {
        std::string error;
        EXPECT_FALSE(engine.loadSceneFromText(*text, "deep.json", &error));
        EXPECT_NE(error.find("deep.json"), std::string::npos) << error;
        EXPECT_NE(error.find("nesting deeper than 128 levels"), std::string::npos) << error;
        EXPECT_NE(engine.findPath("/Old"), nullptr);
    }
    // Within the limit, nesting builds as before.
    std::string fine = R"({"objects": [)";
    // 40 objects make 80 levels, and the outer object and array bring it to 82, under the limit of
    // 128.
    for (int i = 0; i < 40; ++i) fine += R"({"name": "N", "children": [)";
    for (int i = 0; i < 40; ++i) fine += "]}";
    fine += "]}";
    EXPECT_TRUE(test::loadScene(engine, fine));
}

// The same refusals hold on the paths that read a scene file by name, synchronously and in
// the background.
TEST(SceneFileByName, OutOfRangeNumbersAreRefusedOnEveryLoadPath) {
    // Declared before the engine, so the folders are destroyed after it.
    test::TempDir data, scenes;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the engine reads it.
    std::ofstream(scenes.path() / "Huge.json") << "1e400";
    EngineConfig config;
    config.dataDir = data.path();
    config.sceneDir = scenes.path();
    Engine engine(config);

    std::string error;
    EXPECT_FALSE(engine.loadScene("Huge", &error));
    EXPECT_NE(error.find("Huge.json: number overflow"), std::string::npos) << error;

    auto load = engine.loadSceneAsync("Huge");
    // The background load finishes while the engine is stepped. The cap of 4 steps turns a load
    // that never completes into a failed assertion instead of a hang.
    for (int i = 0; i < 4 && !load->isDone; ++i) engine.step(1.0f / 60);
    ASSERT_TRUE(load->isDone);
    EXPECT_NE(load->error.find("Huge.json: number overflow"), std::string::npos) << load->error;
}

TEST_F(SceneFileTest, AnUnknownSceneNameIsAnError) {
    std::string error;
    EXPECT_FALSE(engine.loadScene("NoSuchScene", &error));
    EXPECT_NE(error.find("NoSuchScene.json"), std::string::npos) << error;
    // A name that climbs out of the scene folder is refused too; only the result is checked here,
    // not the message.
    EXPECT_FALSE(engine.loadScene("../etc/passwd", &error));
}

}  // namespace
