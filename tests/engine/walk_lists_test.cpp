// What the frame's bookkeeping must keep true: the walk lists, the kept active-in-hierarchy
// flag and the per-type component index answer exactly as a walk over the whole tree would,
// through hook overrides in any access section, changes of parent and destruction.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Counts its Update calls; its LateUpdate is private, which must not hide it from the walk.
class PrivateHooks : public Behaviour {
public:
    int updates = 0, lateUpdates = 0;
    static void describe(TypeBuilder<PrivateHooks>&) {}

protected:
    void Update() override { ++updates; }

private:
    void LateUpdate() override { ++lateUpdates; }
};
ENGINE_COMPONENT(PrivateHooks);

// Overrides nothing itself: its FixedUpdate comes from the class it derives from.
class CountingBase : public Behaviour {
public:
    int fixedUpdates = 0;
    static void describe(TypeBuilder<CountingBase>&) {}

protected:
    void FixedUpdate() override { ++fixedUpdates; }
};
ENGINE_COMPONENT(CountingBase);
class InheritsHooks : public CountingBase {
public:
    static void describe(TypeBuilder<InheritsHooks>&) {}
};
ENGINE_COMPONENT(InheritsHooks);

// Shows its targets from inside its Update.
class Revealer : public Behaviour {
public:
    std::vector<ObjectRef> targets;
    static void describe(TypeBuilder<Revealer>&) {}

protected:
    void Update() override {
        for (const ObjectRef& target : targets)
            if (GameObject* o = target.get()) o->setActive(true);
        targets.clear();
    }
};
ENGINE_COMPONENT(Revealer);

// Creates an object with a component from its Start.
class StartSpawner : public Behaviour {
public:
    PrivateHooks* spawned = nullptr;
    static void describe(TypeBuilder<StartSpawner>&) {}

protected:
    void Start() override {
        spawned = engine().createObject("Spawned")->addComponent<PrivateHooks>();
    }
};
ENGINE_COMPONENT(StartSpawner);

class WalkListsTest : public ::testing::Test {
protected:
    test::TempEngine env;
    Engine& engine = env.engine();
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.02f);
    }
};

TEST_F(WalkListsTest, HooksReachTheWalkWhereverTheTypeOrItsBaseDeclaresThem) {
    auto* hooks = engine.createObject("A")->addComponent<PrivateHooks>();
    auto* inherits = engine.createObject("B")->addComponent<InheritsHooks>();
    frames(3);  // the first frame starts them
    EXPECT_EQ(hooks->updates, 3);
    EXPECT_EQ(hooks->lateUpdates, 3);
    EXPECT_EQ(inherits->fixedUpdates, 3);
}

TEST_F(WalkListsTest, WhatAStartCreatesStartsInTheNextFrame) {
    auto* spawner = engine.createObject("Spawner")->addComponent<StartSpawner>();
    frames(1);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->updates, 0);
    frames(1);
    EXPECT_EQ(spawner->spawned->updates, 1);
}

// As in a walk over every component in creation order, components shown by a hook are reached
// in that walk when they come after the one that showed them, from the next frame otherwise;
// the walk list growing under the walk changes neither.
TEST_F(WalkListsTest, ComponentsShownDuringAWalkJoinItAfterTheOneThatShowedThem) {
    auto addHooks = [](GameObject* o, int n) {
        std::vector<PrivateHooks*> added;
        for (int i = 0; i < n; ++i) added.push_back(o->addComponent<PrivateHooks>());
        return added;
    };
    GameObject* early = engine.createObject("Early");
    const std::vector<PrivateHooks*> earlyHooks = addHooks(early, 60);
    auto* revealer = engine.createObject("Revealer")->addComponent<Revealer>();
    GameObject* late = engine.createObject("Late");
    const std::vector<PrivateHooks*> lateHooks = addHooks(late, 60);
    frames(1);  // all started and updated once
    early->setActive(false);
    late->setActive(false);
    // More components than the hidden ones left room for, so that showing those again during
    // the walk makes the list grow under it.
    const std::vector<PrivateHooks*> extraHooks = addHooks(engine.createObject("Extra"), 200);
    frames(1);
    revealer->targets = {early->handle(), late->handle()};
    frames(1);
    for (const PrivateHooks* h : earlyHooks) EXPECT_EQ(h->updates, 1);
    for (const PrivateHooks* h : lateHooks) EXPECT_EQ(h->updates, 2);
    for (const PrivateHooks* h : extraHooks) EXPECT_EQ(h->updates, 2);
    frames(1);
    EXPECT_EQ(earlyHooks.front()->updates, 2);
    EXPECT_EQ(lateHooks.back()->updates, 3);
}

TEST_F(WalkListsTest, ActiveInHierarchyFollowsShowHideAndChangesOfParent) {
    GameObject* hidden = engine.createObject("Hidden");
    hidden->setActive(false);
    GameObject* mover = engine.createObject("Mover");
    GameObject* child = engine.createObject("Child", mover);
    auto* counter = child->addComponent<PrivateHooks>();
    frames(1);
    ASSERT_EQ(counter->updates, 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool childActive;
    };
    const Step steps[] = {
        {"under a hidden parent", [&] { mover->setParent(hidden); }, false},
        {"the parent shown", [&] { hidden->setActive(true); }, true},
        {"the grandparent hidden", [&] { hidden->setActive(false); }, false},
        {"moved back to the root", [&] { mover->setParent(nullptr); }, true},
        {"itself hidden", [&] { mover->setActive(false); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(child->activeInHierarchy(), s.childActive);
        const int before = counter->updates;
        frames(1);
        EXPECT_EQ(counter->updates, before + (s.childActive ? 1 : 0));
    }
}

TEST_F(WalkListsTest, FindObjectsOfTypeKeepsHierarchyOrderAndSeesChangesAtOnce) {
    GameObject* first = engine.createObject("First");
    GameObject* second = engine.createObject("Second");
    auto* a = first->addComponent<PrivateHooks>();
    auto* b = second->addComponent<PrivateHooks>();
    EXPECT_EQ(engine.findObjectsOfType<PrivateHooks>(), (std::vector<PrivateHooks*>{a, b}));

    // Moving the first under the second puts it after it, depth first.
    first->setParent(second);
    EXPECT_EQ(engine.findObjectsOfType<PrivateHooks>(), (std::vector<PrivateHooks*>{b, a}));
    // A component added now is found now; a base type finds its derived types.
    auto* c = engine.createObject("Third")->addComponent<InheritsHooks>();
    EXPECT_EQ(engine.findObjectOfType<CountingBase>(), c);
    // Hidden ones only on request; destroyed ones at once, before the frame ends.
    second->setActive(false);
    EXPECT_TRUE(engine.findObjectsOfType<PrivateHooks>().empty());
    EXPECT_EQ(engine.findObjectsOfType<PrivateHooks>(true).size(), 2u);
    second->setActive(true);
    engine.destroy(b);
    EXPECT_EQ(engine.findObjectsOfType<PrivateHooks>(), (std::vector<PrivateHooks*>{a}));
    engine.destroy(second);
    frames(1);  // frees both objects: the index must not hand out what is gone
    EXPECT_TRUE(engine.findObjectsOfType<PrivateHooks>(true).empty());
    EXPECT_EQ(engine.findObjectOfType<CountingBase>(), c);
}

}  // namespace
