/*
 * Each frame hands the stored speed to RearWheelDrive first and then, only while the player sits
 * in the car, turns the steering wheel and measures a new speed, which the drive therefore
 * receives one frame later. FixedUpdate turns the speedometer needle from the same stored speed,
 * whether or not anyone is driving.
 */
#include "game/town/simple_car_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/town/rear_wheel_drive.h"

namespace game {

namespace {

constexpr float kKmhPerMetrePerSecond = 3.6f;
// The engine sound runs at its own pitch at standstill and 1.5 % faster per km/h.
constexpr float kPitchPerKmh = 0.015f;

}  // namespace

void SimpleCarController::describe(engine::TypeBuilder<SimpleCarController>& t) {
    t.field("steeringWheel", &SimpleCarController::steeringWheel);
    t.field("speed", &SimpleCarController::speed);
    t.field("rb", &SimpleCarController::rb);
    t.field("speedMeters", &SimpleCarController::speedMeters);
    t.field("drive", &SimpleCarController::drive);
    t.field("engineSource", &SimpleCarController::engineSource);
    t.field("_zRot", &SimpleCarController::_zRot);
}
ENGINE_COMPONENT(SimpleCarController);

void SimpleCarController::Update() {
    RearWheelDrive* car = drive.get();
    if (!car) return;
    car->speed = speed;
    if (!car->launch) return;
    // An input of 0.1 asks for 30 degrees; from 0.4 on (0.4 * 300 = 120) the limit holds, so a
    // stronger input turns the wheel no further.
    const float target = std::clamp(engine().input().axis("carHorizontal") * 60 * 5,
                                    -kSteeringLimit, kSteeringLimit);
    _zRot = engine::moveTowards(_zRot, target, kSteeringRate * engine().time().deltaTime);
    if (engine::GameObject* wheel = steeringWheel.get())
        wheel->transform().setLocalRotation(engine::Quat::euler(-25, 0, _zRot));
    if (rb) speed = rb->velocity().length() * kKmhPerMetrePerSecond;
    if (engineSource) engineSource->pitch = speed * kPitchPerKmh + 1;
}

void SimpleCarController::FixedUpdate() {
    // The needle turns 1.65 degrees per km/h, so 100 km/h puts it at -165.
    if (engine::GameObject* needle = speedMeters.get())
        needle->transform().setLocalRotation(
            engine::Quat::euler(0.629f, -13.586f, -speed - speed * 0.65f));
}

}  // namespace game
