/*
 * Passes door events on to an EnterCarScript held by weak reference, so an absent script means no
 * sound. The names registered in describe are how the events reach these methods.
 */
#include "game/town/car_animator_manager.h"

#include "game/town/enter_car_script.h"

namespace game {

void CarAnimatorManager::describe(engine::TypeBuilder<CarAnimatorManager>& t) {
    t.field("enterCar", &CarAnimatorManager::enterCar);
    t.method("OpenDoor", &CarAnimatorManager::OpenDoor);
    t.method("CloseDoor", &CarAnimatorManager::CloseDoor);
}
ENGINE_COMPONENT(CarAnimatorManager);

void CarAnimatorManager::OpenDoor() {
    if (EnterCarScript* door = enterCar.get()) door->OpenDoor();
}

void CarAnimatorManager::CloseDoor() {
    if (EnterCarScript* door = enterCar.get()) door->CloseDoor();
}

}  // namespace game
