// Cost of one frame with one physics step (0.02 s) of the travel test scene while the car
// drives, next to the same frame with the car taken out of the scene: the difference is what
// the raycast car (chassis, four suspension rays, its wheels' poses) and its components add.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "game/town/enter_car_script.h"
#include "game/town/rear_wheel_drive.h"

namespace {

using namespace engine;

struct TravelScene {
    explicit TravelScene(bool withCar) {
        engine.log().setEnabled(false);
        std::string error;
        if (!engine.loadScene("test/Travel", &error)) throw std::runtime_error(error);
        for (int i = 0; i < 100; ++i) engine.step(0.02f);  // settled and parked
        GameObject* car = engine.findPath("/Car");
        if (!withCar) {
            car->setActive(false);
            return;
        }
        // In the driver's seat with the engine running and the handbrake off.
        auto* door = car->getComponent<game::EnterCarScript>();
        auto* drive = car->getComponent<game::RearWheelDrive>();
        door->Interact();
        for (int i = 0; i < 300; ++i) engine.step(0.02f);
        drive->carStart = drive->ignition = true;
        drive->handbrake = false;
        for (auto& wheel : drive->wheels) wheel->brakeTorque = 0;
    }
    Engine engine{EngineConfig{
        std::filesystem::temp_directory_path() / "stavroska-bench", {}, {}, 1, false, {}}};
};

void BM_TravelPhysicsStep(benchmark::State& state) {
    const bool withCar = state.range(0) != 0;
    TravelScene scene(withCar);
    int tick = 0;
    for (auto _ : state) {
        // Weave to and fro at part throttle so the car keeps rolling, steering and braking
        // within the lane, never parked.
        const float phase = static_cast<float>((tick++ / 50) % 4);
        scene.engine.input().setAxis("gas", phase < 2 ? 0.3f : -0.3f);
        scene.engine.input().setAxis("carHorizontal", phase == 1 || phase == 2 ? 0.4f : -0.4f);
        scene.engine.step(0.02f);  // exactly one fixed step per frame
    }
    state.SetLabel(withCar ? "car driving" : "no car");
}
BENCHMARK(BM_TravelPhysicsStep)->Arg(1)->Arg(0);

}  // namespace
