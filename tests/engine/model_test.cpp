// glTF models: what the loader makes of a file (axes, winding, hierarchy, animation), the
// refusal of malformed files with the place named, and ModelRenderer in a scene: joints as
// child objects, optional parts, recoloured materials and clips played by the Animator.
#include "engine/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render_list.h"
#include "engine/scene_render.h"
#include "test_support.h"

namespace {

using engine::Json;

// Packs three bytes into 24 bits and writes them as four digits of 6 bits each. A last group of
// one byte gives two digits and "==", one of two bytes gives three digits and "=". The fixture's
// 84 bytes divide by three, so they need no padding.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes missing from the last group stay zero, so the last digit written has its low bits
        // clear.
        uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Callers name T explicitly, so that plain literals are stored at the width the accessor declares.
// The bytes are copied in the host's order; glTF data is little-endian, so the host must be too.
template <class T>
void append(std::vector<uint8_t>& buffer, std::initializer_list<T> values) {
    for (T v : values) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        buffer.insert(buffer.end(), raw, raw + sizeof(T));
    }
}

// A small glTF file: the root "Root" with a child "Arm" at (1, 2, 3), turned 90 degrees about
// glTF's y, carrying one red triangle (0,0,0) (1,0,0) (0,1,0) that faces glTF's +z; the
// animation "Swing" turns Arm from no turn to 90 degrees about glTF's y over 2 seconds.
Json fixture() {
    std::vector<uint8_t> buffer;
    append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions: bytes 0..35
    // The fourth index is only padding: it moves the floats that follow to byte 44, a multiple of
    // their size. The buffer view covers just the first 6 bytes.
    append<uint16_t>(buffer, {0, 1, 2, 0});              // indices: 36..41, padded to 44
    append<float>(buffer, {0, 2});                       // key times: 44..51
    // The sine and cosine of 45 degrees, half the turn, as a quaternion needs; stored in the order
    // x, y, z, w, a 90 degree turn about y is (0, h, 0, h).
    const float h = std::sqrt(0.5f);
    append<float>(buffer, {0, 0, 0, 1, 0, h, 0, h});  // key rotations: 52..83
    // The offsets and lengths below must follow the appends above: 36 + 8 (6 used) + 8 + 32 = 84
    // bytes. The refusal test edits entries by index, so their order matters as well.
    return Json::parse(R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Root", "children": [1]},
                {"name": "Arm", "mesh": 0, "translation": [1, 2, 3],
                 "rotation": [0, 0.70710678, 0, 0.70710678]}],
      "meshes": [{"name": "Tri", "primitives": [
          {"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
      "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
      "animations": [{"name": "Swing",
                      "samplers": [{"input": 2, "output": 3, "interpolation": "LINEAR"}],
                      "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}]}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
         "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
        {"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR",
         "min": [0], "max": [2]},
        {"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC4"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 36, "byteLength": 6},
                      {"buffer": 0, "byteOffset": 44, "byteLength": 8},
                      {"buffer": 0, "byteOffset": 52, "byteLength": 32}],
      "buffers": [{"byteLength": 84, "uri": "data:application/octet-stream;base64,)" +
                       base64(buffer) + R"("}]})");
}

// Gives null on refusal, with the reason in error; the file name passed here is what the messages
// start with.
std::shared_ptr<const engine::Model> parse(const std::string& text, std::string& error) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return engine::parseModel(bytes, "fixture.gltf", error);
}

TEST(ModelLoader, MirrorsIntoTheEngineAxesAndKeepsTheOutsideOut) {
    std::string error;
    auto model = parse(fixture().dump(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->nodes[0].name, "Root");
    const engine::ModelNode& arm = model->nodes[1];
    EXPECT_EQ(arm.name, "Arm");
    EXPECT_EQ(arm.parent, 0);
    // Mirroring negates x alone: (1, 2, 3) becomes (-1, 2, 3).
    test::expectNear(arm.translation, {-1, 2, 3});
    // glTF's +z (the model's front) stays the engine's forward; glTF's +x is the engine's -x,
    // so a turn that takes glTF's front to its +x takes the engine's forward to -x.
    test::expectNear(arm.rotation * engine::Vec3::forward(), {-1, 0, 0});

    ASSERT_EQ(arm.primitives.size(), 1u);
    // The model owns the primitives; a node holds indices into that list.
    const engine::ModelPrimitive& tri = model->primitives[arm.primitives[0]];
    ASSERT_EQ(tri.vertices.size(), 3u);
    EXPECT_EQ(model->materials[tri.material].name, "Red");
    EXPECT_EQ(model->materials[tri.material].baseColor.g, 0);
    // Mirroring alone would turn the triangle inside out, so two corners have to change places.
    // With b = (0, 1, 0) and c = (-1, 0, 0) the cross product below is (0, 0, 1); in the file's
    // order it would be (0, 0, -1).
    const engine::Vec3 a = tri.vertices[0].position, b = tri.vertices[1].position,
                       c = tri.vertices[2].position;
    test::expectNear(a, {0, 0, 0});
    // Mirrored, the corners are (0,0,0) (-1,0,0) (0,1,0); in the engine's winding the triangle
    // still faces +z, and the normal made for it (the file has none) says so too.
    test::expectNear(engine::cross(b - a, c - a).normalized(), {0, 0, 1});
    test::expectNear(tri.vertices[0].normal, {0, 0, 1});

    const engine::ModelAnimation* swing = model->findAnimation("Swing");
    ASSERT_NE(swing, nullptr);
    // The duration comes from the last key time, 2 s.
    EXPECT_FLOAT_EQ(swing->duration, 2);
    ASSERT_EQ(swing->channels.size(), 1u);
    EXPECT_EQ(swing->channels[0].node, 1);
    // The second key holds the same turn as the node's rest rotation, so it must come out mirrored
    // in the same way; otherwise a joint would jump when its animation starts.
    test::expectNear(swing->channels[0].rotations[1] * engine::Vec3::forward(), {-1, 0, 0});
    EXPECT_TRUE(model->isAnimated(1));
    EXPECT_FALSE(model->isAnimated(0));
}

TEST(ModelLoader, RefusesMalformedFilesNamingThePlace) {
    struct Case {
        const char* fault;
        // Breaks one thing in an otherwise valid file, so the refusal can be put down to that
        // change.
        std::function<void(Json&)> change;
        const char* place;  // expected in the message after "fixture.gltf: "
    };
    // The numbers are chosen to overstep the fixture's sizes: 10 positions need 120 bytes of a
    // 36-byte view, 52 + 400 passes the 84-byte buffer, and with 2 vertices the index 2 has
    // nothing to point at.
    const std::vector<Case> cases = {
        {"accessor longer than its view", [](Json& j) { j["accessors"][0]["count"] = 10; },
         "mesh 0 \"Tri\" primitive 0 POSITION: accessor 0: reaches past its buffer view"},
        {"view past the buffer", [](Json& j) { j["bufferViews"][3]["byteLength"] = 400; },
         "accessor 3: its buffer view reaches past the buffer"},
        {"index past the vertices", [](Json& j) { j["accessors"][0]["count"] = 2; },
         "index 2 is past the last vertex"},
        {"missing accessor", [](Json& j) { j["meshes"][0]["primitives"][0]["indices"] = 9; },
         "primitive indices accessor out of bounds"},
        {"lines, not triangles", [](Json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; },
         "mesh 0 \"Tri\" primitive 0: only triangle lists"},
        {"missing material", [](Json& j) { j["meshes"][0]["primitives"][0]["material"] = 5; },
         "material 5 does not exist"},
        {"missing child", [](Json& j) { j["nodes"][1]["children"] = {7}; },
         "node 1 \"Arm\": child 7 does not exist"},
        {"node under two parents", [](Json& j) { j["nodes"][1]["children"] = {1}; },
         "has more than one parent"},
        {"root that is a child", [](Json& j) { j["scenes"][0]["nodes"] = {1}; },
         "scene 0: node 1 is not a root node"},
        {"animation of a missing node",
         [](Json& j) { j["animations"][0]["channels"][0]["target"]["node"] = 8; },
         "animation 0 \"Swing\" channel 0: targets a node"},
        {"keys without values", [](Json& j) { j["accessors"][3]["count"] = 1; },
         "has a different number of values than key times"},
        {"matrix transform",
         [](Json& j) {
             // This is the identity, so the file is refused for using a matrix at all and not for
             // the values in it.
             j["nodes"][1]["matrix"] =
                 Json::array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
         },
         "given as a matrix"},
        {"external buffer", [](Json& j) { j["buffers"][0]["uri"] = "../../secret.bin"; },
         "not a readable glTF file"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that faults do not pile up.
        Json j = fixture();
        c.change(j);
        std::string error;
        EXPECT_FALSE(parse(j.dump(), error)) << c.fault;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file name.
        EXPECT_EQ(error.rfind("fixture.gltf: ", 0), 0u) << c.fault << ": " << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.fault << ": " << error;
    }
}

TEST(ModelLoader, RefusesTextAndTruncatedBinaries) {
    std::ifstream in(std::string(STAVROSKA_SOURCE_DIR) + "/assets/models/people/average.glb",
                     std::ios::binary);
    std::vector<uint8_t> glb((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    ASSERT_GT(glb.size(), 1000u);
    std::string error;
    // The whole file has to load first; only then do the refusals below show that the cut was the
    // cause.
    ASSERT_TRUE(engine::parseModel(glb, "average.glb", error)) << error;
    // The cuts fall at nothing at all, one byte short of the 12-byte GLB header, soon after that
    // header, halfway, and 4 bytes before the end.
    for (size_t keep : {size_t{0}, size_t{11}, size_t{40}, glb.size() / 2, glb.size() - 4}) {
        std::vector<uint8_t> cut(glb.begin(), glb.begin() + static_cast<std::ptrdiff_t>(keep));
        // Emptied so that the check below cannot pass on the message of the previous cut.
        error.clear();
        EXPECT_FALSE(engine::parseModel(cut, "cut.glb", error)) << keep << " bytes";
        EXPECT_EQ(error.rfind("cut.glb: ", 0), 0u) << error;
    }
    error.clear();
    EXPECT_FALSE(parse("this is not glTF", error));
    EXPECT_NE(error.find("fixture.gltf: not a readable glTF file"), std::string::npos) << error;
}

// A person as the cast areas make one: the average body with a cap over short hair, a red
// coat, and the walker's machine whose states play the model's clips.
constexpr const char* kPerson = R"({"objects": [{"name": "Person", "position": [5, 0, 0],
  "components": [
    {"type": "ModelRenderer", "model": "people/average", "parts": ["HairShort", "HatCap"],
     "colors": {"Coat": "#FF0000"}},
    {"type": "Animator", "machine": {"default": "Idle",
      "states": [{"name": "Idle", "clip": "Idle", "loop": true},
                 {"name": "Walk", "clip": "Walk", "loop": true}],
      "transitions": [{"from": "Idle", "to": "Walk", "bool": "walk", "equals": true}]}}]}]})";

struct PersonScene {
    test::TempEngine te;
    // Belongs to the shared model library, not to this struct.
    const engine::LoadedModel* loaded = nullptr;

    // Uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. A failed load therefore does not stop the test here.
    PersonScene() {
        EXPECT_TRUE(test::loadScene(te.engine(), kPerson));
        std::string error;
        // Loaded through the shared library so that the mesh ids are the ones the renderer in the
        // scene draws with; the tests match draws to nodes by those ids.
        loaded = engine::ModelLibrary::shared().load(
            std::string(STAVROSKA_SOURCE_DIR) + "/assets/models/people/average.glb", error);
        EXPECT_TRUE(loaded) << error;
    }
    // The mesh ids of one node of the model.
    std::vector<uint32_t> meshesOf(const char* node) const {
        // The result of findNode is used as an index unchecked, so the name must be a node of the
        // model.
        std::vector<uint32_t> ids;
        for (int p : loaded->model->nodes[loaded->model->findNode(node)].primitives)
            ids.push_back(loaded->meshIds[p]);
        return ids;
    }
    // Gives the first draw of the mesh, or null if it is not drawn. The pointer leads into the
    // list, so it must be fetched again once the list has been rebuilt.
    const engine::MeshDraw* drawOf(const engine::RenderList& list, uint32_t mesh) const {
        for (const engine::MeshDraw& d : list.meshes)
            if (d.mesh == mesh) return &d;
        return nullptr;
    }
};

TEST(ModelRenderer, DrawsChosenPartsRecolouredAndFromTheJoints) {
    PersonScene s;
    engine::Engine& e = s.te.engine();
    // The joints exist as soon as the scene has loaded, before any step.
    engine::GameObject* head = e.findPath("/Person/Hips/Torso/Head");
    ASSERT_NE(head, nullptr) << "the animated nodes become child objects";
    ASSERT_NE(e.findPath("/Person/Hips/LegL"), nullptr);
    EXPECT_EQ(e.findPath("/Person/Hips/Torso/Head/HatCap"), nullptr)
        << "nodes no animation moves are drawn from their joint, without objects";
    e.step(1.0f / 60);

    engine::RenderList list;
    engine::buildRenderList(e, list);
    for (const char* shown : {"HatCap", "HairShort", "Torso", "LegR"})
        for (uint32_t id : s.meshesOf(shown)) EXPECT_NE(s.drawOf(list, id), nullptr) << shown;
    for (const char* hidden : {"HatBrim", "HairLong", "HatPeaked"})
        for (uint32_t id : s.meshesOf(hidden)) EXPECT_EQ(s.drawOf(list, id), nullptr) << hidden;

    int red = 0;
    for (const engine::MeshDraw& d : list.meshes) {
        EXPECT_NE(d.mesh, 0u);
        // An exact comparison works because FF and 00 in the scene's colour become exactly 1 and
        // 0.
        if (d.color.r == 1 && d.color.g == 0 && d.color.b == 0) ++red;
    }
    EXPECT_GT(red, 0) << "the coat takes the scene's colour";

    // The cap sits on the head, wherever the head is.
    const engine::MeshDraw* cap = s.drawOf(list, s.meshesOf("HatCap")[0]);
    ASSERT_NE(cap, nullptr);
    // The fourth column of the matrix is the world position. It is copied because the rebuild
    // below replaces the draw that cap points to.
    const engine::Vec3 before{cap->model.at(0, 3), cap->model.at(1, 3), cap->model.at(2, 3)};
    EXPECT_NEAR(before.x, 5, 0.01f);
    EXPECT_GT(before.y, 1.4f);
    // No step runs before the list is rebuilt, so the cap's shift can come only from the joint's
    // transform, read while the list is built.
    head->transform().setLocalPosition(head->transform().localPosition() +
                                       engine::Vec3{0, 0, 0.5f});
    engine::buildRenderList(e, list);
    cap = s.drawOf(list, s.meshesOf("HatCap")[0]);
    EXPECT_NEAR(cap->model.at(2, 3) - before.z, 0.5f, 1e-3f);
    // Highlighted, every part it draws carries the shell in the renderer's colour.
    engine::ModelRenderer& renderer = *e.findPath("/Person")->getComponent<engine::ModelRenderer>();
    renderer.outline = true;
    renderer.outlineColor = engine::Color{0, 1, 0, 1};
    engine::buildRenderList(e, list);
    ASSERT_FALSE(list.meshes.empty());
    for (const engine::MeshDraw& d : list.meshes) {
        // Checked on every draw, since the person is the only thing in this scene with a mesh and
        // the outline covers all its parts.
        EXPECT_TRUE(d.outline);
        EXPECT_EQ(d.outlineColor.g, 1);
    }
}

TEST(ModelRenderer, TheWalkerPlaysTheModelsWalkBySwingingTheLegsTheShortWay) {
    PersonScene s;
    engine::Engine& e = s.te.engine();
    auto* animator = e.findPath("/Person")->getComponent<engine::Animator>();
    const auto& states = animator->machine.states;
    EXPECT_FLOAT_EQ(states[animator->machine.findState("Walk")].length, 0.8f)
        << "a clip's state lasts as long as the clip";
    engine::Transform& leg = e.findPath("/Person/Hips/LegL")->transform();

    // The bool stays set, so the machine goes from Idle to Walk and remains there for all the
    // frames below.
    animator->setBool("walk", true);
    float lowest = 0, highest = 0;
    // One second in all, longer than the 0.8 s clip, so both ends of the swing are met.
    for (int frame = 0; frame < 60; ++frame) {
        e.step(1.0f / 60);
        // The leg's swing about x, as a signed angle: its foot's direction from the hip.
        const engine::Vec3 down = leg.localRotation() * engine::Vec3{0, -1, 0};
        // A leg hanging straight down gives atan2(0, 1) = 0. A foot swung forward has a positive z
        // and gives a negative angle, a foot swung back a positive one.
        const float swing = std::atan2(-down.z, -down.y) * engine::kRadToDeg;
        lowest = std::min(lowest, swing);
        highest = std::max(highest, swing);
    }
    EXPECT_TRUE(animator->isInState("Walk"));
    EXPECT_LT(lowest, -15);
    EXPECT_GT(highest, 15);
    // Interpolating the long way round would carry the foot up past the hip, through angles near
    // 180 degrees, and the range would far exceed 60.
    EXPECT_LT(highest - lowest, 60) << "between keys the leg never swings round the long way";
}

// Each body's clips as the game uses them: the hand-over reaches forward with the right hand,
// the fall ends with the body lying on the ground, idling keeps the feet under the body.
TEST(ModelRenderer, EveryBodysClipsDoWhatTheyAreFor) {
    for (const char* build : {"slim", "average", "stout", "tall", "short"}) {
        SCOPED_TRACE(build);
        // A new engine for each body, so that no pose or animator state carries over from the one
        // before.
        test::TempEngine te;
        engine::Engine& e = te.engine();
        ASSERT_TRUE(test::loadScene(e, std::string(R"({"objects": [{"name": "P", "components": [
          {"type": "ModelRenderer", "model": "people/)") +
                                           build + R"("},
          {"type": "Animator", "machine": {"default": "Idle",
            "states": [{"name": "Idle", "clip": "Idle", "loop": true},
                       {"name": "HandOver", "clip": "HandOver"}, {"name": "Fall", "clip": "Fall"}],
            "transitions": [{"from": "Idle", "to": "HandOver", "trigger": "give"},
                            {"from": "Idle", "to": "Fall", "trigger": "shot"},
                            {"from": "HandOver", "to": "Idle", "exitTime": 1}]}}]}]})"));
        auto* animator = e.findPath("/P")->getComponent<engine::Animator>();
        const engine::Transform& hips = e.findPath("/P/Hips")->transform();
        const engine::Transform& arm = e.findPath("/P/Hips/Torso/ArmR")->transform();
        const engine::Transform& leg = e.findPath("/P/Hips/LegL")->transform();
        // The hand is taken as the point 0.5 below the arm's joint in the joint's own space. It is
        // worked out anew at each call and so follows the animation.
        auto hand = [&] { return arm.localToWorld().transformPoint({0, -0.5f, 0}); };

        test::run(e, 1.0f);
        // Euler angles may come back near 360 for a small backward turn. Taking off the nearest
        // whole turn makes 358 into -2, so the size of the angle is what gets compared.
        EXPECT_LT(
            std::abs(leg.localEulerAngles().x - 360 * std::round(leg.localEulerAngles().x / 360)),
            5.0f);
        // Both rest values are taken after a second of Idle, before the trigger, and are compared
        // with this body's own later poses; the builds differ in size.
        const float handAtRest = hand().z;
        const float standing = hips.position().y;
        EXPECT_GT(standing, 0.7f);

        animator->setTrigger("give");
        // Stops partway through the clip, while the arm is stretched out; the ASSERT below makes
        // sure the state has not already ended.
        test::run(e, 0.55f);
        ASSERT_TRUE(animator->isInState("HandOver"));
        EXPECT_GT(hand().z - handAtRest, 0.3f) << "the papers go forward, through the window";
        EXPECT_GT(hand().y, standing) << "at the height of the counter";
        // Now 1.15 s after the trigger. The exitTime of 1 lets the state go once its clip has
        // played through, so the clip has to be shorter than that.
        test::run(e, 0.6f);
        EXPECT_TRUE(animator->isInState("Idle"));

        // Fall can be entered only from Idle, so this depends on the hand-over having ended.
        animator->setTrigger("shot");
        // Fall neither loops nor has a transition out, so the body stays in the clip's last pose
        // however long this runs.
        test::run(e, 1.5f);
        EXPECT_TRUE(animator->isInState("Fall"));
        EXPECT_LT(hips.position().y, 0.3f) << "down on the ground";
        // The vertical part of the body's own up axis is 1 when upright and 0 when level; under
        // 0.3 means within about 17 degrees of lying flat.
        EXPECT_LT(std::abs((hips.rotation() * engine::Vec3::up()).y), 0.3f) << "lying, not sitting";
    }
}

TEST(ModelRenderer, NamesWhatItCannotFind) {
    test::TempEngine te;
    // The load still succeeds: an unknown model, part, material or clip is reported in the log and
    // does not make the scene fail.
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [
      {"name": "A", "components": [{"type": "ModelRenderer", "model": "people/nobody"}]},
      {"name": "B", "components": [{"type": "ModelRenderer", "model": "../secret"}]},
      {"name": "C", "components": [
        {"type": "ModelRenderer", "model": "people/slim", "parts": ["Wings"],
         "colors": {"Fur": "#FFFFFF"}},
        {"type": "Animator", "machine": {"default": "Dance",
          "states": [{"name": "Dance", "clip": "Dance"}], "transitions": []}}]}]})"));
    // Joined into one text so that each fragment can be looked for without knowing which line
    // holds it or in what order the lines came.
    std::string log;
    for (const std::string& line : te.engine().log().lines()) log += line + "\n";
    for (const char* expected :
         {"/A: ModelRenderer: ", "people/nobody.glb: cannot be read",
          "/B: ModelRenderer: \"../secret\" is not a model asset name",
          "/C: ModelRenderer \"people/slim\": has no optional part \"Wings\"",
          "has no material \"Fur\"", "state \"Dance\" plays clip \"Dance\", which the model"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

TEST(ModelRenderer, AClipStateGivesNoLengthOfItsOwn) {
    test::TempEngine te;
    std::string error;
    // Unlike a clip the model lacks, which is only logged, a length beside a clip makes the whole
    // load fail: the state would have two lengths, the 2 given here and the clip's own.
    EXPECT_FALSE(te.engine().loadSceneFromText(
        R"({"objects": [{"name": "P", "components": [{"type": "Animator", "machine": {
          "default": "Walk", "states": [{"name": "Walk", "clip": "Walk", "length": 2}],
          "transitions": []}}]}]})",
        "p.json", &error));
    EXPECT_NE(error.find("takes the clip's length"), std::string::npos) << error;
}

}  // namespace
