/*
 * Builds the scene that the ray and hint tests run in and counts the sounds played there. For each
 * test, SetUp makes sure the component types named in the scene text can be found, loads the text,
 * writes the starting preferences and runs one frame. The engine belongs to the fixture object, so
 * scene, preferences and recorded sounds start anew with each test. The type registry is shared by
 * the whole process, which is why registration has to cope with being repeated.
 */
#include "world_fixture.h"

#include <cmath>

namespace test {

namespace {

// The usable objects stand in a row at y 1, z 10, at least 4 units apart in x, so an eye placed 2
// units in front of one looks along z past its neighbours: for Bed at (16, 1, 10), aim() puts it
// at (16, 1, 8). Wall has a collider but no tag, which gives tests something to look at that is
// not usable. The four event lists in PlayerRaycast call /Night by component and method name, so
// those strings must match what WorldRayProbe::describe declares. References are paths: renaming
// or moving an object means changing each path that leads to it. The pages, HandIcon and
// CurePotion start inactive, so finding one shown means it was turned on after loading.
const char* kTown = R"({"scene": "WorldFixture", "objects": [
  {"name": "Door", "position": [0, 1, 10], "components": [{"type": "Animator"}],
   "children": [{"name": "Leaf", "tag": "door", "components": [{"type": "Collider", "size": [1, 2, 0.1]}]}]},
  {"name": "GasDoor", "tag": "doorgas", "position": [4, 1, 10], "components": [{"type": "Animator"}, {"type": "Collider"}]},
  {"name": "MetalDoor", "tag": "metaldoor", "position": [8, 1, 10], "components": [{"type": "Animator"}, {"type": "Collider"}]},
  {"name": "Drawer", "tag": "drawer", "position": [12, 1, 10], "components": [{"type": "Animator"}, {"type": "Collider"}]},
  {"name": "Bed", "tag": "bed", "position": [16, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "Medicine", "tag": "medicine", "position": [20, 1, 10], "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3]}]},
  {"name": "Gasolina", "tag": "gasolina", "position": [28, 1, 10], "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3]}]},
  {"name": "Newspaper", "tag": "newspaper", "position": [32, 1, 10], "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3]}]},
  {"name": "Letter", "tag": "letter", "position": [36, 1, 10], "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3]}]},
  {"name": "Wife", "tag": "wife", "position": [40, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "Son", "tag": "son", "position": [44, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "Heads", "tag": "heads", "position": [48, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "Horses", "tag": "horseracing", "position": [52, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "Bus", "tag": "bus", "position": [56, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "CarDoor", "tag": "cardoor", "position": [60, 1, 10], "components": [{"type": "Collider"}, {"type": "EnterCarScript", "enterCarAnim": "/CarAnim"}]},
  {"name": "Beans", "position": [64, 1, 10], "components": [{"type": "Collider"}, {"type": "GlobalItemInfo", "itemInfo": "Tin of beans"}, {"type": "Crosshair"}, {"type": "Handicon"}]},
  {"name": "DeskThing", "position": [68, 1, 10], "components": [{"type": "Collider"}, {"type": "GlobalItemInfo", "itemInfo": "Stamp"}, {"type": "Crosshair", "deskItem": true}]},
  {"name": "Marked", "position": [72, 1, 10], "components": [{"type": "Collider"}, {"type": "Crosshair"}]},
  {"name": "Wall", "position": [76, 1, 10], "components": [{"type": "Collider"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Info", "components": [{"type": "Text"}]},
    {"name": "Family", "components": [{"type": "Text"}]},
    {"name": "Hint", "components": [{"type": "Text"}]},
    {"name": "Crosshair", "components": [{"type": "Image", "image": "hud/crosshair"}]},
    {"name": "HandIcon", "active": false, "components": [{"type": "Image"}]},
    {"name": "CurePotion", "active": false, "children": [{"name": "Count", "components": [{"type": "Text"}]}]},
    {"name": "GiveMedicine", "components": [{"type": "Image"}]},
    {"name": "Health", "components": [{"type": "Image"}]}]},
  {"name": "NewspaperPage", "active": false},
  {"name": "LetterPage", "active": false},
  {"name": "Hints", "components": [{"type": "Animator"}, {"type": "Tooltip", "tooltipText": "/HUD/Hint", "anim": "/Hints", "playerRaycast": "/Player", "playerMOtor": "/Player"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "FirstPersonController"},
     {"type": "PlayerRaycast", "myCam": "/Player/Eye", "generalInfo": "/HUD/Info", "crosshair": "/HUD/Crosshair",
      "crosshairNormal": "hud/crosshair", "crosshair2": "hud/crosshair_use",
      "sleepManager": [{"target": "/Night", "component": "WorldRayProbe", "method": "Sleep"}],
      "curepotion": "/HUD/CurePotion", "sleepPanel": "/Night", "newspaperPanel": "/NewspaperPage", "letterPanel": "/LetterPage",
      "handIcon": "/HUD/HandIcon", "playerMotor": "/Player", "familySitutationText": "/HUD/Family",
      "giveMedicineIcon": "/HUD/GiveMedicine", "healthIcon": "/HUD/Health", "carRoot": "/Car",
      "gamblingHeadsOrTails": [{"target": "/Night", "component": "WorldRayProbe", "method": "PlayHeadsOrTails"}],
      "horseRacing": [{"target": "/Night", "component": "WorldRayProbe", "method": "OpenHorseRacingPanel"}],
      "busPanel": [{"target": "/Night", "component": "WorldRayProbe", "method": "OpenPanel"}],
      "workDeskManager": "/Shift"}],
   "children": [{"name": "Eye", "position": [0, 1, -20], "components": [{"type": "Camera"}]}]},
  {"name": "Night", "components": [{"type": "WorldRayProbe"}, {"type": "SleepPanel"}]},
  {"name": "Car", "components": [{"type": "RearWheelDrive"}]},
  {"name": "CarAnim", "components": [{"type": "Animator"}]},
  {"name": "Tips", "components": [{"type": "GameTips"}]},
  {"name": "Queue", "components": [{"type": "ImmigrantManager"}]},
  {"name": "Shift", "components": [{"type": "WorkDeskManager"}]},
  {"name": "AudioManager", "components": [{"type": "AudioSource"}, {"type": "AudioManager", "mySource": "/AudioManager",
     "wood_doorOpen": "cues/wood_doorOpen", "wood_doorClose": "cues/wood_doorClose",
     "gasDoorOpen": "cues/gasDoorOpen", "gasDoorClose": "cues/gasDoorClose",
     "metalDoorOpen": "cues/metalDoorOpen", "metalDoorClose": "cues/metalDoorClose",
     "drawerOpen": "cues/drawerOpen", "drawerClose": "cues/drawerClose",
     "buyMedicine": "cues/buyMedicine", "drinkPotion": "cues/drinkPotion", "enterbed": "cues/enterbed",
     "newspaper": "cues/newspaper"}]}
]})";

// The first type to hold a name keeps it. A repeated call finds the name taken and changes
// nothing, so calling this before every test is harmless.
template <class T>
void registerUnlessTaken(const char* name) {
    if (!engine::TypeRegistry::instance().find(name)) engine::TypeRegistry::instance().add<T>(name);
}

}  // namespace

ENGINE_COMPONENT(WorldRayProbe);

// Has to run before a scene naming these four types is loaded. Each string must equal the "type"
// used in the scene text, not the C++ class name.
void registerWorldStandIns() {
    registerUnlessTaken<StandInSleepPanel>("SleepPanel");
    registerUnlessTaken<StandInRearWheelDrive>("RearWheelDrive");
    registerUnlessTaken<StandInEnterCarScript>("EnterCarScript");
    registerUnlessTaken<StandInGameTips>("GameTips");
}

void WorldTest::SetUp() {
    registerWorldStandIns();
    // A failed load ends SetUp here with ray and probe still null; GoogleTest then skips the test
    // body, so nothing uses them.
    ASSERT_TRUE(loadScene(engine, kTown));
    // Both values are stored before the first frame, so code that reads them in that frame already
    // sees them.
    engine.store().setInt("english", 50);
    engine.store().setInt("money", 100);
    // Neither pointer owns its component; both stay usable only as long as the engine keeps the
    // object.
    ray = object("/Player").getComponent<game::PlayerRaycast>();
    probe = object("/Night").getComponent<WorldRayProbe>();
    engine.step(kFrame);  // Start
}

// Counts the plays whose clip name matches exactly and whose volume lies less than 0.001 from the
// one asked for, as computed floats may differ slightly from a literal. Asked for 0.3, it counts a
// play at 0.3005 but not one at 0.302. The overload without a volume leaves the matching to the
// recorder's own count.
int WorldTest::plays(const std::string& clip, float volume) {
    int n = 0;
    for (const auto& play : engine.recordedAudio().plays())
        if (play.clip == clip && std::abs(play.volume - volume) < 1e-3f) ++n;
    return n;
}

}  // namespace test
