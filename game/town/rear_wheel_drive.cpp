#include "game/town/rear_wheel_drive.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/town/enter_car_script.h"

namespace game {

namespace {

// The fuel needle's fixed tilt on the dashboard; only its roll (zRot) moves.
constexpr float kNeedlePitch = -14.837f, kNeedleYaw = -10.218f;
// Where the needle rests with the engine off, and how fast it swings, degrees per second.
constexpr float kNeedleRest = 40, kNeedleRate = 100;
// The fuel light: normal above kYellowAbove, yellow strictly between the two, red otherwise.
constexpr float kNormalAbove = 35, kYellowAbove = 20;

}  // namespace

void RearWheelDrive::describe(engine::TypeBuilder<RearWheelDrive>& t) {
    t.field("wheels", &RearWheelDrive::wheels);
    t.field("maxAngle", &RearWheelDrive::maxAngle);
    t.field("maxTorque", &RearWheelDrive::maxTorque);
    t.field("wheelShape", &RearWheelDrive::wheelShape);
    t.field("launch", &RearWheelDrive::launch);
    t.field("carStart", &RearWheelDrive::carStart);
    t.field("fuel", &RearWheelDrive::fuel);
    t.field("speed", &RearWheelDrive::speed);
    t.field("fuelGauge", &RearWheelDrive::fuelGauge);
    t.field("enterCarScript", &RearWheelDrive::enterCarScript);
    t.field("handbrake", &RearWheelDrive::handbrake);
    t.field("useHandbrake", &RearWheelDrive::useHandbrake);
    t.field("fuelImage", &RearWheelDrive::fuelImage);
    t.field("normalFuel", &RearWheelDrive::normalFuel);
    t.field("yellowFuel", &RearWheelDrive::yellowFuel);
    t.field("redFuel", &RearWheelDrive::redFuel);
    t.field("handbrakeOn", &RearWheelDrive::handbrakeOn);
    t.field("handbrakeOff", &RearWheelDrive::handbrakeOff);
    t.field("rb", &RearWheelDrive::rb);
    t.field("fuelCount", &RearWheelDrive::fuelCount);
    t.field("zRot", &RearWheelDrive::zRot);
    t.field("angle", &RearWheelDrive::angle);
    t.field("torque", &RearWheelDrive::torque);
    t.field("ignition", &RearWheelDrive::ignition);
    t.method("RBKINEMATICFALSE", &RearWheelDrive::RBKINEMATICFALSE);
    t.method("RBKINEMATICTRUE", &RearWheelDrive::RBKINEMATICTRUE);
    t.method("UseHandbrake", &RearWheelDrive::UseHandbrake);
}
ENGINE_COMPONENT(RearWheelDrive);

void RearWheelDrive::Start() {
    launch = false;
    if (!enterCarScript) enterCarScript = engine().findObjectOfType<EnterCarScript>(true);
    wheels.clear();
    for (engine::WheelCollider* w :
         gameObject().getComponentsInChildren<engine::WheelCollider>(true))
        wheels.emplace_back(w);
    fuelCount = fuel;
    wheelCopies_.clear();
    for (const engine::Ref<engine::WheelCollider>& w : wheels) {
        engine::GameObject* copy = nullptr;
        if (wheelShape) {
            const engine::Transform& at = w->transform();
            copy = engine().instantiate(wheelShape, at.position(), at.rotation(), &w->gameObject());
        }
        wheelCopies_.emplace_back(copy);
    }
    setBrakes(kBrakeTorque);
    handbrake = true;
    invoke("RBKINEMATICTRUE", kParkDelay);
}

void RearWheelDrive::Update() {
    const engine::Input& input = engine().input();
    const float dt = engine().time().deltaTime;

    // 1. The engine pulls hardest from standstill and less as the car gathers speed.
    if (launch && carStart && fuel > 0) {
        const float gas = input.axis("gas");
        if (speed < kMiddleBandFrom)
            torque = (maxTorque + 3000) * gas;
        else if (speed < kTopBandFrom)
            torque = (maxTorque + 500) * gas;
        else
            torque = maxTorque * gas;
    } else {
        torque = 0;
        // An empty tank kills the running engine, once: CarStopSFX clears the ignition. A tank
        // at exactly 0 (a full burn can end there) is as empty as one below it.
        if (fuel <= 0 && ignition && enterCarScript) enterCarScript->CarStopSFX();
    }

    // 2. Steering.
    if (launch) angle = maxAngle * input.axis("carHorizontal");

    // 3. Engine off: the needle falls back to rest and the lights show normal.
    if (!carStart && !ignition) {
        zRot = engine::moveTowards(zRot, kNeedleRest, kNeedleRate * dt);
        setNeedle();
        if (fuelImage) fuelImage->image = normalFuel;
        showHandbrake(false);
    }

    // 4. Engine running: fuel burns, faster above 10 km/h; the gauge value runs ahead of it.
    if (carStart) {
        if (fuel > 0) {
            const bool fast = speed > kFastBurnAbove;
            fuel -= dt * (fast ? 0.5f : 0.2f) * 0.5f * 0.75f;
            fuelCount -= dt * (fast ? 0.7f : 0.28f) * 0.5f * 0.75f;
            if (zRot != -fuelCount) {
                zRot = engine::moveTowards(zRot, -fuelCount, kNeedleRate * dt);
                setNeedle();
            }
        }
        if (fuelImage) {
            if (fuel > kNormalAbove)
                fuelImage->image = normalFuel;
            else if (fuel > kYellowAbove && fuel < kNormalAbove)
                fuelImage->image = yellowFuel;
            else
                fuelImage->image = redFuel;
        }
        if (handbrake) showHandbrake(true);
    }

    // 5. The handbrake and the brake, while the player sits inside.
    if (launch) {
        if (input.buttonDown("handbrake") && useHandbrake) {
            useHandbrake = false;
            invoke("UseHandbrake", 1);
            handbrake = !handbrake;
            if (enterCarScript) enterCarScript->HandbrakeSFX(handbrake ? 1 : 2);
            showHandbrake(handbrake);
            if (!handbrake) setBrakes(0);
        }
        if (handbrake) setBrakes(kBrakeTorque);
        if (input.buttonDown("brake")) setBrakes(kBrakeTorque);
        if (input.buttonUp("brake") && !handbrake) setBrakes(0);
    }

    // 6. Front wheels steer, rear wheels drive.
    for (const engine::Ref<engine::WheelCollider>& ref : wheels) {
        engine::WheelCollider* w = ref.get();
        if (!w) continue;
        const float z = w->transform().localPosition().z;
        if (z > 0) w->steerAngle = angle;
        if (z < 0) w->motorTorque = torque;
    }
    followWheels();
}

void RearWheelDrive::followWheels() {
    for (size_t i = 0; i < wheels.size() && i < wheelCopies_.size(); ++i) {
        engine::WheelCollider* w = wheels[i].get();
        engine::GameObject* copy = wheelCopies_[i].get();
        if (!w || !copy) continue;
        engine::Vec3 position;
        engine::Quat rotation;
        w->getWorldPose(position, rotation);
        copy->transform().setPosition(position);
        copy->transform().setRotation(rotation);
    }
}

void RearWheelDrive::setBrakes(float newtonMetres) {
    for (const engine::Ref<engine::WheelCollider>& w : wheels)
        if (w) w->brakeTorque = newtonMetres;
}

void RearWheelDrive::setNeedle() {
    if (engine::GameObject* needle = fuelGauge.get())
        needle->transform().setLocalRotation(engine::Quat::euler(kNeedlePitch, kNeedleYaw, zRot));
}

void RearWheelDrive::showHandbrake(bool on) {
    if (engine::GameObject* o = handbrakeOn.get()) o->setActive(on);
    if (engine::GameObject* o = handbrakeOff.get()) o->setActive(!on);
}

void RearWheelDrive::RBKINEMATICFALSE() {
    if (rb) rb->isKinematic = false;
}

void RearWheelDrive::RBKINEMATICTRUE() {
    if (rb && speed < kParkBelow && handbrake) rb->isKinematic = true;
}

void RearWheelDrive::UseHandbrake() { useHandbrake = true; }

}  // namespace game
