// Shows or hides one object from a button: the confirmation window's Cancel, the options
// panel's keys page and its Back. Works while the game is paused, as it needs no time.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"

namespace game {

class ObjectSwitch : public engine::Behaviour {
public:
    engine::ObjectRef target;

    static void describe(engine::TypeBuilder<ObjectSwitch>& t) {
        t.field("target", &ObjectSwitch::target);
        t.method("Show", &ObjectSwitch::Show);
        t.method("Hide", &ObjectSwitch::Hide);
    }

    void Show() { set(true); }
    void Hide() { set(false); }

private:
    void set(bool shown) {
        if (engine::GameObject* o = target.get()) o->setActive(shown);
    }
};

}  // namespace game
