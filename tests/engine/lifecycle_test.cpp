// The component lifecycle: hook order, deferred destruction, weak references, changes during
// a walk.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Writes every hook it receives into a shared journal as "<name>.<Hook>".
class Journal : public Behaviour {
public:
    std::string label;
    // One list for the whole process: it outlives the components, so their OnDestroy entries can
    // still be read, and it also outlives each test, so the fixture has to empty it.
    static std::vector<std::string>& entries() {
        static std::vector<std::string> e;
        return e;
    }
    // Registers the field under the name that the scenes below use to set it.
    static void describe(TypeBuilder<Journal>& t) { t.field("label", &Journal::label); }

    void note(const char* hook) { entries().push_back(label + "." + hook); }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
};
ENGINE_COMPONENT(Journal);

// Spawns, destroys or hides other objects from inside its Update, to stress the walks.
class Meddler : public Behaviour {
public:
    // A weak reference, which the scene gives as a path. It reads as null when unset or once the
    // victim is gone, so Update can test it every frame.
    ObjectRef victim;
    bool spawn = false;
    // Not registered with the type builder; the tests read it directly to see whether the walk
    // reached this object.
    int updates = 0;
    static void describe(TypeBuilder<Meddler>& t) {
        t.field("victim", &Meddler::victim);
        t.field("spawn", &Meddler::spawn);
    }
    void Update() override {
        ++updates;
        if (GameObject* v = victim.get()) engine().destroy(v);
        if (spawn) {
            GameObject* o = engine().createObject("spawned");
            // The new object must not spawn in turn: the count then grows by one a frame instead
            // of doubling.
            o->addComponent<Meddler>()->spawn = false;
        }
    }
};
ENGINE_COMPONENT(Meddler);

class LifecycleTest : public ::testing::Test {
protected:
    // Drops what an earlier test left in the shared journal.
    void SetUp() override { Journal::entries().clear(); }
    // Must be declared before the reference below, because members are initialised in declaration
    // order.
    test::TempEngine env;
    Engine& engine = env.engine();
};

// Matches anywhere in the entry, label included, so labels must not contain the text looked for.
// Filtering "Fixed" keeps an expectation independent of how many fixed steps fell into the frame.
std::vector<std::string> without(const std::vector<std::string>& all, std::string_view hook) {
    std::vector<std::string> out;
    for (const auto& e : all)
        if (e.find(hook) == std::string::npos) out.push_back(e);
    return out;
}

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [
        {"name": "A", "components": [{"type": "Journal", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "Journal", "label": "b"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Journal", "label": "h"}]}
    ]})"));
    // Every Awake of the scene before any OnEnable; inactive objects are not woken.
    EXPECT_EQ(Journal::entries(),
              (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    Journal::entries().clear();
    // In this first step 0.02 s yields one FixedUpdate for each component. Every hook goes through
    // all objects, parent before child, before the next hook begins.
    engine.step(0.02f);
    EXPECT_EQ(Journal::entries(),
              (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                        "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

    Journal::entries().clear();
    // The first activation wakes and enables the object inside the call, without waiting for a
    // step; its Start comes only with the next one.
    engine.findPath("/Hidden")->setActive(true);
    EXPECT_EQ(Journal::entries(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    Journal::entries().clear();
    // Hiding the parent disables the child's components as well, though the child's own active
    // flag was not touched.
    engine.findPath("/A")->setActive(false);
    EXPECT_EQ(Journal::entries(), (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));

    Journal::entries().clear();
    engine.step(0.02f);
    EXPECT_EQ(without(Journal::entries(), "Fixed"),
              (std::vector<std::string>{"h.Start", "h.Update", "h.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [
        {"name": "Killer", "components": [{"type": "Meddler", "victim": "/Target"}]},
        {"name": "Target", "components": [{"type": "Journal", "label": "t"}],
         "children": [{"name": "Child", "components": [{"type": "Journal", "label": "c"}]}]}
    ]})"));
    // Both references are taken before the step, one to the victim and one to a component on its
    // child, to show that destruction reaches down the hierarchy.
    ObjectRef target = engine.findPath("/Target");
    Ref<Journal> child = engine.findPath("/Target/Child")->getComponent<Journal>();
    engine.step(0.02f);
    // The victim was destroyed during the Killer's Update: it got no further steps that
    // frame, its hooks ran at the end of the frame, and the references now read absent.
    auto e = without(Journal::entries(), "Fixed");
    // Start had run for the whole scene before the Killer's Update, so it appears, while Update
    // and LateUpdate do not. All OnDisable calls come before the first OnDestroy.
    EXPECT_EQ(e, (std::vector<std::string>{"t.Awake", "c.Awake", "t.OnEnable", "c.OnEnable",
                                           "t.Start", "c.Start", "t.OnDisable", "c.OnDisable",
                                           "t.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(target);
    EXPECT_FALSE(child);
    EXPECT_EQ(engine.findPath("/Target"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartInTheNext) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Meddler", "spawn": true}]}]})"));
    engine.step(0.02f);
    auto spawned = engine.findObjectsOfType<Meddler>();
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1]->updates, 0);  // created during frame 1, not yet updated
    engine.step(0.02f);
    spawned = engine.findObjectsOfType<Meddler>();
    // The original spawner added one object in each frame. The first of them, updated once by now,
    // added none, so there are three and not four.
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[1]->updates, 1);
    EXPECT_EQ(spawned[2]->updates, 0);
}

TEST_F(LifecycleTest, AReusedSlotDoesNotRevive_AnOldReference) {
    GameObject* a = engine.createObject("a");
    ObjectRef old = a;
    engine.destroy(a);
    // Destruction waits for the end of the frame, so the slot can be reused only after a step.
    engine.step(0.02f);
    GameObject* b = engine.createObject("b");  // very likely takes a's slot
    // Holds whether or not b really took the slot: the old reference must neither come alive again
    // nor equal one to b.
    EXPECT_FALSE(old);
    EXPECT_TRUE(ObjectRef(b));
    EXPECT_NE(old, ObjectRef(b));
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    GameObject* parent = engine.createObject("parent");
    parent->transform().setPosition({1, 2, 3});
    parent->transform().setRotation(Quat::euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = engine.createObject("child");
    child->transform().setPosition({5, 0, 0});
    // The parent is turned and scaled by 2, so keeping the world pose means new local values, such
    // as a local scale of 0.5.
    child->setParent(parent);
    test::expectNear(child->transform().position(), {5, 0, 0});
    test::expectNear(child->transform().lossyScale(), {1, 1, 1});
    child->setParent(nullptr);
    test::expectNear(child->transform().position(), {5, 0, 0});
    // Without keeping the pose the local values stay and the world pose follows the parent.
    child->setParent(parent, false);
    // The local position is still (5, 0, 0): the parent scales it to (10, 0, 0), turns it to (0,
    // 0, -10) and moves it by (1, 2, 3), which gives (1, 2, -7).
    test::expectNear(child->transform().position(), parent->transform().transformPoint({5, 0, 0}));
}

TEST_F(LifecycleTest, HidingAnObjectStopsItsRoutines) {
    GameObject* o = engine.createObject("o");
    Journal* j = o->addComponent<Journal>();
    int ticks = 0;
    // The counter is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, which may be gone when the routine resumes.
    // The int referred to must outlive the routine.
    auto ticker = [](int& counter) -> Routine {
        for (;;) {
            ++counter;
            co_await nextFrame();
        }
    };
    j->startRoutine(ticker(ticks));
    EXPECT_EQ(ticks, 1);  // runs at once up to the first wait
    engine.step(0.02f);
    EXPECT_EQ(ticks, 2);
    // Off and on again with no frame between: the routine ends with the hiding, and showing the
    // object does not start it again.
    o->setActive(false);
    o->setActive(true);
    engine.step(0.02f);
    EXPECT_EQ(ticks, 2);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ALoadReplacesTheSceneButKeepsWhatIsKeptAcrossLoads) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [
        {"name": "Bridge", "components": [{"type": "Journal", "label": "bridge"}]},
        {"name": "Old", "components": [{"type": "Journal", "label": "old"}]}]})"));
    // Marks the object itself, so it has to be looked up and kept before the next load begins.
    engine.keepAcrossLoads(engine.findPath("/Bridge"));
    Journal::entries().clear();
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [
        {"name": "New", "components": [{"type": "Journal", "label": "new"}]}]})"));
    // The old scene ends before the new one wakes; the kept object sees neither.
    EXPECT_EQ(Journal::entries(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy",
                                                             "new.Awake", "new.OnEnable"}));
    EXPECT_NE(engine.findPath("/Bridge"), nullptr);
    EXPECT_EQ(engine.findPath("/Old"), nullptr);
}

TEST_F(LifecycleTest, AnAsynchronousLoadCompletesOverLaterFrames) {
    ASSERT_TRUE(test::loadScene(engine, R"({"objects": [{"name": "Old"}]})"));
    auto load = engine.loadSceneAsync("test/ScenarioProbe");
    // The load is still pending after this step and the old scene stays in place; the second step
    // completes the swap.
    engine.step(0.02f);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(engine.findPath("/Old"), nullptr);
    engine.step(0.02f);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->error.empty()) << load->error;
    EXPECT_EQ(engine.findPath("/Old"), nullptr);
    EXPECT_EQ(engine.sceneName(), "test/ScenarioProbe");

    auto missing = engine.loadSceneAsync("NoSuchScene");
    // A missing file is reported after a single step. The load still counts as done, so callers
    // must look at error as well as isDone.
    engine.step(0.02f);
    EXPECT_TRUE(missing->isDone);
    EXPECT_NE(missing->error.find("NoSuchScene.json"), std::string::npos);
    EXPECT_EQ(engine.sceneName(), "test/ScenarioProbe");  // the current scene stays
}

}  // namespace
