// Links by declared name: a component found by its registered type name, its fields read and
// written as scene values and its bindable methods called. What is not there is skipped and
// says so by the result; what is there but refuses the request is also logged.
#include "game/town/bound_component.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "test_support.h"

namespace test {
namespace {

class LinkTarget : public engine::Behaviour {
public:
    int counter = 3;
    float level = 0.5f;
    std::string name = "gauge";
    // Not declared in describe, so tests read it directly. It starts at -1 so that the index 1
    // passed to Choose is told apart from no call at all.
    int lastIndex = -1;
    void Reset() { counter = 0; }
    void Choose(int index) { lastIndex = index; }
    static void describe(engine::TypeBuilder<LinkTarget>& t) {
        t.field("counter", &LinkTarget::counter);
        t.field("level", &LinkTarget::level);
        t.field("name", &LinkTarget::name);
        t.method("Reset", &LinkTarget::Reset);
        t.method("Choose", &LinkTarget::Choose);
    }
};
ENGINE_COMPONENT(LinkTarget);

class BoundComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Deep carries the component under an inactive parent, so the tests also cover objects
        // that are hidden in the hierarchy. Plain has no component and gives the lookup something
        // to miss.
        ASSERT_TRUE(loadScene(engine, R"({"scene": "L", "objects": [
          {"name": "Plain"},
          {"name": "Hidden", "active": false, "children": [{"name": "Deep", "components": [{"type": "LinkTarget"}]}]}]})"));
        target = engine.findPath("/Hidden/Deep")->getComponent<LinkTarget>();
    }
    bool logged(const std::string& text) {
        for (const auto& line : engine.log().lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TempEngine env;
    // Bound to env, so it must stay declared after it: members are initialised in the order they
    // are declared.
    engine::Engine& engine = env.engine();
    LinkTarget* target = nullptr;
};

TEST_F(BoundComponentTest, FindsByTypeNameOnAnObjectAndInTheWholeScene) {
    using game::bound::find;
    EXPECT_EQ(find(engine.findPath("/Hidden/Deep"), "LinkTarget"), target);
    EXPECT_EQ(find(engine.findPath("/Plain"), "LinkTarget"), nullptr);
    EXPECT_EQ(find(nullptr, "LinkTarget"), nullptr);
    EXPECT_EQ(find(engine.findPath("/Hidden/Deep"), "NoSuchType"), nullptr);
    EXPECT_EQ(game::bound::findInScene(engine, "LinkTarget"), target) << "hidden objects count";
    EXPECT_EQ(game::bound::findInScene(engine, "NoSuchType"), nullptr);
}

TEST_F(BoundComponentTest, ReadsWritesAndCallsThroughTheDeclaration) {
    using namespace game::bound;
    // The field is an int, yet it is read as a float: getNumber gives one number type for both
    // kinds of field.
    EXPECT_EQ(getNumber(target, "counter"), 3.0f);
    EXPECT_EQ(getNumber(target, "name"), std::nullopt) << "a text is no number";
    EXPECT_EQ(get(target, "name"), engine::Json("gauge"));
    EXPECT_TRUE(set(target, "level", 0.9f));
    EXPECT_FLOAT_EQ(target->level, 0.9f);
    EXPECT_TRUE(call(target, "Reset"));
    EXPECT_EQ(target->counter, 0);
    EXPECT_TRUE(call(target, "Choose", 1));
    EXPECT_EQ(target->lastIndex, 1);
}

TEST_F(BoundComponentTest, MissingPiecesAreSkippedAndRefusalsLogged) {
    using namespace game::bound;
    struct Case {
        const char* what;
        bool result;
        const char* log;  // nullptr: nothing logged
    };
    // The calls run in order while the table is being built, before the loop checks any row. The
    // log therefore already holds every refusal when the first row is looked at, and each row
    // searches for its own text.
    const Case cases[] = {
        {"no component: get", get(nullptr, "counter").has_value(), nullptr},
        {"no component: set", set(nullptr, "counter", 1), nullptr},
        {"no component: call", call(nullptr, "Reset"), nullptr},
        {"unknown field: get", get(target, "nope").has_value(), nullptr},
        {"unknown field: set", set(target, "nope", 1), "LinkTarget.nope: no such field"},
        {"refused value", set(target, "counter", "ten"), "LinkTarget.counter:"},
        {"unknown method", call(target, "Explode"), "LinkTarget.Explode: no such bindable method"},
        {"refused argument", call(target, "Choose", "first"), "LinkTarget.Choose:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.result);
        if (c.log) {
            // A refusal names the object's scene path first, then the type and the member, as in
            // "/Hidden/Deep: LinkTarget.nope: no such field".
            EXPECT_TRUE(logged(std::string("/Hidden/Deep: ") + c.log));
        }
    }
    EXPECT_EQ(target->counter, 3) << "a refused value changes nothing";
}

}  // namespace
}  // namespace test
