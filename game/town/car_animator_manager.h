// The door sounds of the getting-in and getting-out animation: its events at the door frames
// call OpenDoor and CloseDoor here, which pass them on to the car door's EnterCarScript.
//
// Lives on the animated car model, next to the Animator whose events name it.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class EnterCarScript;

class CarAnimatorManager : public engine::Behaviour {
public:
    engine::Ref<EnterCarScript> enterCar;

    static void describe(engine::TypeBuilder<CarAnimatorManager>& t);

    void OpenDoor();
    void CloseDoor();
};

}  // namespace game
