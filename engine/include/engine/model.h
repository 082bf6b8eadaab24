// Models from glTF 2.0 files (.glb or .gltf): meshes, the node hierarchy, materials' base
// colours and node animations, and the component that draws them.
//
// Axes: glTF is right-handed, the engine left-handed (x right, y up, z forward). The loader
// mirrors x on the way in and reverses each triangle's winding, so a model that faces glTF's
// +Z faces the engine's forward and keeps its outside out.
//
// Loaded models live for the whole process in ModelLibrary::shared(), one per file: scenes that
// load again reuse them, and their meshes keep the ids the front end has uploaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_list.h"
#include "engine/type_registry.h"

namespace engine {

// One corner of a triangle. Every three vertices make a triangle, wound so that
// cross(b - a, c - a) points out of the surface (as the primitive shapes are).
struct ModelVertex {
    Vec3 position;
    Vec3 normal;  // unit length
    Vec2 uv;      // 0, 0 where the file has none
};

// A glTF primitive: triangles of one material.
struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    int material = -1;  // index into Model::materials, -1: the default white
};

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white();
};

struct ModelNode {
    std::string name;
    int parent = -1;  // index of the parent node, which always comes earlier; -1: a root
    Vec3 translation;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::vector<int> primitives;  // indices into Model::primitives
    // Drawn only when a scene asks for it by name (ModelRenderer::parts): hats, hair styles.
    // Set by the glTF extras {"optional": true}.
    bool optional = false;

    Mat4 localMatrix() const { return Mat4::trs(translation, rotation, scale); }
};

// The keys of one node property over time, in seconds, ascending.
struct ModelChannel {
    enum class Property { Translation, Rotation };
    int node = 0;
    Property property = Property::Translation;
    std::vector<float> times;
    std::vector<Vec3> translations;  // for Translation, one per time
    std::vector<Quat> rotations;     // for Rotation, one per time
};

struct ModelAnimation {
    std::string name;
    std::vector<ModelChannel> channels;
    float duration = 0;  // seconds: the last key of any channel
};

struct Model {
    std::vector<ModelNode> nodes;  // parents before their children
    std::vector<ModelPrimitive> primitives;
    std::vector<ModelMaterial> materials;
    std::vector<ModelAnimation> animations;

    int findNode(std::string_view name) const;                         // -1 when absent
    int findMaterial(std::string_view name) const;                     // -1 when absent
    const ModelAnimation* findAnimation(std::string_view name) const;  // nullptr when absent
    // Whether an animation of the model moves the node.
    bool isAnimated(int node) const;
};

// Parses a glTF file's bytes (binary .glb, or .gltf text with its buffers embedded as data
// URIs; external files and images are refused). `name` is only used in messages. On failure
// returns null and sets `error` to a message naming `name` and the place in the file.
std::shared_ptr<const Model> parseModel(std::span<const uint8_t> bytes, std::string_view name,
                                        std::string& error);

// A loaded model and the ids of its primitives' meshes in the render list (MeshDraw::mesh).
struct LoadedModel {
    std::shared_ptr<const Model> model;
    std::vector<uint32_t> meshIds;  // one per Model::primitives entry; ids start at 1
};

// Every model loaded in this process, by file, and their meshes by id. Main thread only.
class ModelLibrary {
public:
    static ModelLibrary& shared();

    // The model in `file`, read on first use. Null with `error` set when it cannot be read or
    // parsed; a failed file is tried again on the next call.
    const LoadedModel* load(const std::filesystem::path& file, std::string& error);
    // The triangles of a mesh id, or null for an id no model has.
    const ModelPrimitive* mesh(uint32_t id) const;

private:
    std::map<std::string, std::unique_ptr<LoadedModel>> models_;
    std::vector<const ModelPrimitive*> meshes_;  // id - 1 -> primitive of a model in models_
};

// The file behind a model asset name ("people/average" -> <assetDir>/models/people/average.glb).
// Empty when the name is empty or would leave the model folder.
std::string modelAssetPath(const Engine& engine, std::string_view name);

// Colours that replace materials' base colours, by material name:
// {"Coat": "#5A3A2A", "Skin": [0.9, 0.7, 0.6, 1]}.
struct MaterialColors {
    std::vector<std::pair<std::string, Color>> entries;
};

template <>
struct FieldCodec<MaterialColors> {
    static std::string kind() { return "material colours"; }
    static Json encode(const MaterialColors& colors);
    static std::string decode(const Json& j, MaterialColors& out, const ResolveContext& ctx);
};

// Draws a model with the object's transform. Nodes that an animation of the model moves (and
// their ancestors) become child objects named like the nodes, so that an Animator on the same
// object can move them: a state with "clip": "Walk" plays the model's animation "Walk", its
// tracks aimed at those children. List the ModelRenderer before the Animator on the object.
class ModelRenderer : public Behaviour {
public:
    std::string model;               // a model asset name such as "people/average"
    MaterialColors colors;           // replaced base colours, by material name
    std::vector<std::string> parts;  // optional nodes to draw (hats, hair), by node name
    bool outline = false;            // the highlight shell around each drawn part
    Color outlineColor = kOutlineColor;

    // What the render list draws this frame: one item per visible primitive.
    struct Part {
        ObjectRef anchor;  // the node's nearest object: a joint child, or this object
        Mat4 local;        // from the anchor's space to the primitive's
        uint32_t mesh = 0;
        Color color;
    };
    const std::vector<Part>& drawParts() const { return parts_; }

    static void describe(TypeBuilder<ModelRenderer>& t) {
        t.field("model", &ModelRenderer::model);
        t.field("colors", &ModelRenderer::colors);
        t.field("parts", &ModelRenderer::parts);
        t.field("outline", &ModelRenderer::outline);
        t.field("outlineColor", &ModelRenderer::outlineColor);
    }

protected:
    void Awake() override;

private:
    void build(const LoadedModel& loaded);
    void fillClips(const Model& m, const std::vector<std::string>& jointPaths);

    std::vector<Part> parts_;
};

}  // namespace engine
