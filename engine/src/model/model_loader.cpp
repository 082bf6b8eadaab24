// glTF parsing with tinygltf, then checks of everything tinygltf leaves to its caller (indices
// into the file's tables, accessor ranges, values) before anything is turned into engine data.
// Nothing is read outside the given bytes: external buffers and images are refused.
// The engine's headers come first: they bring nlohmann-json in with the visibility the rest of
// the engine sees, which tinygltf's own include of it would otherwise change.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/model.h"
#include "engine/render.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

namespace engine {

namespace {

// Thrown inside the converter with the place and the fault; parseModel turns it into `error`.
struct Refusal {
    // The place and the fault already joined, such as `material 2 "Hull": baseColorFactor needs 4
    // numbers`; parseModel only puts the model's name in front.
    std::string message;
};

// Being noreturn, it lets the checks below read as plain guards: whatever follows a refuse call
// may rely on the tested condition.
[[noreturn]] void refuse(const std::string& where, const std::string& what) {
    throw Refusal{where + ": " + what};
}

// Brings its own leading space, so it can be appended straight after an index: `node 4` becomes
// `node 4 "Door"`, and an unnamed item leaves no empty quotes.
std::string quoted(const std::string& name) { return name.empty() ? "" : " \"" + name + "\""; }

// Turns one parsed glTF file into a Model, or throws Refusal at the first thing it cannot accept.
// Meant for a single run(): the node table filled while placing nodes is what the animations are
// resolved against.
class Converter {
public:
    explicit Converter(const tinygltf::Model& g) : g_(g) {}

    // The order of the steps matters. Primitives check their material number against
    // out->materials, nodes copy the primitive lists that mesh() returned, and animations look up
    // engine nodes in nodeIndex_, which nodes() fills.
    std::shared_ptr<Model> run() {
        auto out = std::make_shared<Model>();
        for (size_t i = 0; i < g_.materials.size(); ++i) out->materials.push_back(material(i));
        // Indexed by glTF mesh number; each entry lists positions in Model::primitives, since one
        // glTF mesh may hold several primitives.
        std::vector<std::vector<int>> meshPrimitives;
        for (size_t i = 0; i < g_.meshes.size(); ++i) meshPrimitives.push_back(mesh(i, *out));
        nodes(meshPrimitives, *out);
        for (size_t i = 0; i < g_.animations.size(); ++i) out->animations.push_back(animation(i));
        return out;
    }

private:
    ModelMaterial material(size_t i) {
        const tinygltf::Material& m = g_.materials[i];
        const std::string where = "material " + std::to_string(i) + quoted(m.name);
        const std::vector<double>& c = m.pbrMetallicRoughness.baseColorFactor;
        // Checked before c[0] to c[3] are read below.
        if (c.size() != 4) refuse(where, "baseColorFactor needs 4 numbers");
        for (double v : c)
            if (!std::isfinite(v)) refuse(where, "baseColorFactor is not a number");
        return {m.name,
                {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                 static_cast<float>(c[3])}};
    }

    // The bytes of an accessor, checked to lie inside its buffer view and buffer.
    struct Span {
        // Points into the parsed file's own buffer rather than at a copy, so it is valid only
        // while that tinygltf model lives.
        const unsigned char* data;
        // Element i starts at data + i * stride and fills elementSize bytes; stride exceeds
        // elementSize when attributes are interleaved. count is at least 1, because empty
        // accessors are refused.
        size_t count, stride, elementSize;
    };
    // Follows accessor, buffer view and buffer in turn, checking each index before using it. The
    // caller names the one element type and the component types it can read, so a successful
    // result needs no further type or range checks, though the values themselves are still
    // unchecked.
    Span accessorBytes(int index, int type, std::initializer_list<int> componentTypes,
                       const std::string& where) {
        const std::string at = where + ": accessor " + std::to_string(index);
        if (index < 0 || static_cast<size_t>(index) >= g_.accessors.size())
            refuse(where, "accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = g_.accessors[index];
        if (a.sparse.isSparse) refuse(at, "sparse accessors are not supported");
        if (a.type != type) refuse(at, "has the wrong element type");
        if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
            componentTypes.end())
            refuse(at, "has an unsupported component type " + std::to_string(a.componentType));
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g_.bufferViews.size())
            refuse(at, "has no buffer view");
        const tinygltf::BufferView& v = g_.bufferViews[a.bufferView];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g_.buffers.size())
            refuse(at, "its buffer view names a missing buffer");
        const std::vector<unsigned char>& buffer = g_.buffers[v.buffer].data;
        // The offset is tested first so that the subtraction cannot wrap round to a huge unsigned
        // number.
        if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
            refuse(at, "its buffer view reaches past the buffer");
        // Both sizes are known to be valid here: the component type is on the caller's list and
        // the element type equals the one asked for. A VEC3 of floats gives 4 * 3 = 12 bytes.
        const size_t componentSize = tinygltf::GetComponentSizeInBytes(a.componentType);
        const size_t components = tinygltf::GetNumComponentsInType(a.type);
        const size_t elementSize = componentSize * components;
        // A byteStride of 0 means the view gives none and the elements are tightly packed.
        const size_t stride = v.byteStride ? v.byteStride : elementSize;
        if (stride < elementSize) refuse(at, "its stride is smaller than an element");
        // Also keeps a.count - 1 from wrapping below, and lets callers take the first and last
        // element without a test.
        if (a.count == 0) refuse(at, "is empty");
        if (a.byteOffset > v.byteLength) refuse(at, "starts past its buffer view");
        const size_t room = v.byteLength - a.byteOffset;
        // The last element needs only its own bytes, not a full stride. With room 28, stride 16
        // and element size 12, two elements fit exactly: 1 * 16 + 12 = 28. The first test limits
        // count to room / stride + 1, so the multiplication in the second cannot overflow.
        if (a.count > room / stride + 1 || (a.count - 1) * stride + elementSize > room)
            refuse(at, "reaches past its buffer view");
        return {buffer.data() + v.byteOffset + a.byteOffset, a.count, stride, elementSize};
    }

    // Returns the elements flattened and without stride gaps: 10 VEC3 elements become 30 floats.
    // Only float components are accepted, so normalized integer data is refused.
    std::vector<float> floats(int index, int type, const std::string& where) {
        Span s = accessorBytes(index, type, {TINYGLTF_COMPONENT_TYPE_FLOAT}, where);
        // Floats per element: 1 for SCALAR, 2 for VEC2, 3 for VEC3, 4 for VEC4.
        const size_t n = s.elementSize / sizeof(float);
        std::vector<float> out(s.count * n);
        for (size_t i = 0; i < s.count; ++i)
            std::memcpy(&out[i * n], s.data + i * s.stride, s.elementSize);
        // Done once here so that positions, normals, texture coordinates, key times and key values
        // all reach their users finite.
        for (float f : out)
            if (!std::isfinite(f))
                refuse(where + ": accessor " + std::to_string(index),
                       "holds a value that is not "
                       "a finite number");
        return out;
    }

    // Widens 8, 16 and 32-bit indices to 32 bits. Whether each one names an existing vertex is not
    // known here; the vertex lambda in mesh() checks that.
    std::vector<uint32_t> indices(int index, const std::string& where) {
        Span s = accessorBytes(
            index, TINYGLTF_TYPE_SCALAR,
            {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
            where);
        std::vector<uint32_t> out(s.count);
        for (size_t i = 0; i < s.count; ++i) {
            const unsigned char* p = s.data + i * s.stride;
            // The size alone tells the three accepted types apart, as they take 1, 2 and 4 bytes.
            if (s.elementSize == 1) {
                out[i] = *p;
            } else if (s.elementSize == 2) {
                uint16_t v;
                // Copied rather than read through a cast pointer, because the offsets in the file
                // do not guarantee alignment.
                std::memcpy(&v, p, 2);
                out[i] = v;
            } else {
                std::memcpy(&out[i], p, 4);
            }
        }
        return out;
    }

    // Appends one ModelPrimitive to `out` per glTF primitive and returns their positions in
    // out.primitives. Indexing is dissolved on the way: every triangle gets three vertices of its
    // own, so a quad of 4 vertices and 6 indices ends up as 6 vertices.
    std::vector<int> mesh(size_t meshIndex, Model& out) {
        const tinygltf::Mesh& m = g_.meshes[meshIndex];
        std::vector<int> result;
        for (size_t p = 0; p < m.primitives.size(); ++p) {
            const tinygltf::Primitive& prim = m.primitives[p];
            const std::string where = "mesh " + std::to_string(meshIndex) + quoted(m.name) +
                                      " primitive " + std::to_string(p);
            // A mode of -1 means none was set, and glTF's default is triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
                refuse(where, "only triangle lists are supported");
            // Gives the accessor number, or -1 when the primitive lacks the attribute, so a test
            // for below 0 covers both a missing entry and a negative one.
            auto attribute = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            if (attribute("POSITION") < 0) refuse(where, "has no POSITION");
            const std::vector<float> positions =
                floats(attribute("POSITION"), TINYGLTF_TYPE_VEC3, where + " POSITION");
            const size_t vertexCount = positions.size() / 3;
            std::vector<float> normals, uvs;
            if (attribute("NORMAL") >= 0) {
                normals = floats(attribute("NORMAL"), TINYGLTF_TYPE_VEC3, where + " NORMAL");
                // One vertex number indexes all the attribute arrays, so their counts must agree;
                // otherwise an index valid for positions could run past the normals.
                if (normals.size() != positions.size())
                    refuse(where, "NORMAL and POSITION differ in count");
            }
            if (attribute("TEXCOORD_0") >= 0) {
                uvs = floats(attribute("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, where + " TEXCOORD_0");
                if (uvs.size() / 2 != vertexCount)
                    refuse(where, "TEXCOORD_0 and POSITION differ in count");
            }
            std::vector<uint32_t> order;
            if (prim.indices >= 0) {
                order = indices(prim.indices, where + " indices");
            } else {
                // Without indices the vertices are taken in file order, which lets the same
                // triangle loop serve both cases.
                order.resize(vertexCount);
                for (size_t i = 0; i < vertexCount; ++i) order[i] = static_cast<uint32_t>(i);
            }
            if (order.size() % 3 != 0) refuse(where, "the vertex count is not a multiple of 3");
            // Only the upper end is tested, so the -1 of a primitive without a material passes and
            // is stored as it is.
            if (prim.material >= static_cast<int>(out.materials.size()))
                refuse(where, "material " + std::to_string(prim.material) + " does not exist");

            ModelPrimitive result_;
            result_.material = prim.material;
            result_.vertices.reserve(order.size());
            // Builds vertex i in engine axes. It throws on an index past the end before any array
            // is touched, and leaves the normal or uv at its default when the file has none.
            auto vertex = [&](uint32_t i) {
                if (i >= vertexCount)
                    refuse(where, "index " + std::to_string(i) + " is past the last vertex");
                ModelVertex v;
                // Mirrored x: from glTF's right-handed axes into the engine's.
                v.position = {-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
                // A normal is a direction in the same axes, so its x is negated just like the
                // position's.
                if (!normals.empty())
                    v.normal =
                        Vec3{-normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]}.normalized();
                if (!uvs.empty()) v.uv = {uvs[i * 2], uvs[i * 2 + 1]};
                return v;
            };
            // File corners 0, 1, 2 are emitted as 0, 2, 1.
            for (size_t t = 0; t + 2 < order.size(); t += 3) {
                // The mirror turns the winding inside out; swapping two corners restores it.
                ModelVertex a = vertex(order[t]), b = vertex(order[t + 2]),
                            c = vertex(order[t + 1]);
                if (normals.empty()) {
                    // A flat normal, taken from the corners after mirroring and swapping, so it
                    // agrees with the final winding. As the corners are copies, neighbouring
                    // triangles can give a shared vertex different normals.
                    Vec3 n = cross(b.position - a.position, c.position - a.position).normalized();
                    a.normal = b.normal = c.normal = n;
                }
                result_.vertices.insert(result_.vertices.end(), {a, b, c});
            }
            // The position is noted before the push, while size() is still the index the new
            // primitive will get.
            result.push_back(static_cast<int>(out.primitives.size()));
            out.primitives.push_back(std::move(result_));
        }
        return result;
    }

    // Rebuilds the node tree in engine order. It first derives each node's parent from the
    // children lists, then picks the roots, then walks down from them; nodes the walk does not
    // reach are left out of the Model.
    void nodes(const std::vector<std::vector<int>>& meshPrimitives, Model& out) {
        const size_t n = g_.nodes.size();
        std::vector<int> parent(n, -1);
        for (size_t i = 0; i < n; ++i) {
            for (int child : g_.nodes[i].children) {
                const std::string where = "node " + std::to_string(i) + quoted(g_.nodes[i].name);
                if (child < 0 || static_cast<size_t>(child) >= n)
                    refuse(where, "child " + std::to_string(child) + " does not exist");
                // This also refuses a node that lists itself or lists the same child twice.
                if (parent[child] != -1 || static_cast<size_t>(child) == i)
                    refuse(where, "node " + std::to_string(child) + " has more than one parent");
                parent[child] = static_cast<int>(i);
            }
        }
        // The roots: the default scene's (or the first scene's), else every parentless node.
        std::vector<int> roots;
        int scene = g_.defaultScene >= 0 ? g_.defaultScene : (g_.scenes.empty() ? -1 : 0);
        // Only a default scene number taken from the file can fail here: the fallback of 0 is used
        // just when a scene exists.
        if (scene >= static_cast<int>(g_.scenes.size())) refuse("scene", "does not exist");
        if (scene >= 0) {
            for (int r : g_.scenes[scene].nodes) {
                // A scene may list only parentless nodes. A listed child would otherwise be placed
                // once as a root and again under its parent.
                if (r < 0 || static_cast<size_t>(r) >= n || parent[r] != -1)
                    refuse("scene " + std::to_string(scene),
                           "node " + std::to_string(r) + " is not a root node");
                roots.push_back(r);
            }
        } else {
            for (size_t i = 0; i < n; ++i)
                if (parent[i] == -1) roots.push_back(static_cast<int>(i));
        }
        // Parents before children; a node reached twice would be a cycle, refused above by
        // the single-parent rule unless the cycle has no root, and then it is never reached.
        nodeIndex_.assign(n, -1);
        std::vector<std::pair<int, int>> stack;  // (glTF node, engine parent)
        // Pushed in reverse because the stack hands back the last entry first: roots 2, 5 go in as
        // 5, 2 and come out in file order.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
        while (!stack.empty()) {
            auto [gi, engineParent] = stack.back();
            stack.pop_back();
            const tinygltf::Node& g = g_.nodes[gi];
            const std::string where = "node " + std::to_string(gi) + quoted(g.name);
            // Refused rather than ignored, since the node would otherwise appear without its
            // transform.
            if (!g.matrix.empty())
                refuse(where,
                       "a transform given as a matrix is not supported; use "
                       "translation, rotation and scale");
            ModelNode node;
            node.name = g.name;
            node.parent = engineParent;
            // A component the file omits arrives as an empty array, and the ModelNode default then
            // stands.
            if (g.translation.size() == 3)
                node.translation = {-static_cast<float>(g.translation[0]),
                                    static_cast<float>(g.translation[1]),
                                    static_cast<float>(g.translation[2])};
            if (g.rotation.size() == 4)
                node.rotation =
                    mirrored(g.rotation[0], g.rotation[1], g.rotation[2], g.rotation[3]);
            if (g.scale.size() == 3)
                node.scale = {static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]),
                              static_cast<float>(g.scale[2])};
            // Tests the converted floats, after the rotation has been normalized, so it judges the
            // values the engine will hold and not the file's doubles.
            for (float f : {node.translation.x, node.translation.y, node.translation.z,
                            node.rotation.x, node.rotation.y, node.rotation.z, node.rotation.w,
                            node.scale.x, node.scale.y, node.scale.z})
                if (!std::isfinite(f)) refuse(where, "its transform is not a finite number");
            if (g.mesh >= 0) {
                if (static_cast<size_t>(g.mesh) >= meshPrimitives.size())
                    refuse(where, "mesh " + std::to_string(g.mesh) + " does not exist");
                // Nodes that use the same mesh get the same primitive numbers, so the geometry is
                // stored once.
                node.primitives = meshPrimitives[g.mesh];
            }
            // Only a boolean true sets the flag; `"optional": 1` or `"optional": "yes"` leaves it
            // false.
            if (g.extras.IsObject() && g.extras.Has("optional"))
                node.optional =
                    g.extras.Get("optional").IsBool() && g.extras.Get("optional").Get<bool>();
            // Must be recorded before the children are pushed, as they carry this number as their
            // parent. It also means a parent's index is lower than its children's, so one forward
            // pass over the nodes meets parents first.
            nodeIndex_[gi] = static_cast<int>(out.nodes.size());
            out.nodes.push_back(std::move(node));
            for (auto c = g.children.rbegin(); c != g.children.rend(); ++c)
                stack.push_back({*c, nodeIndex_[gi]});
        }
    }

    // Converts the translation and rotation channels, pointing them at engine nodes instead of
    // glTF ones. It needs nodeIndex_ to be filled by nodes().
    ModelAnimation animation(size_t index) {
        const tinygltf::Animation& a = g_.animations[index];
        const std::string where = "animation " + std::to_string(index) + quoted(a.name);
        ModelAnimation out;
        out.name = a.name;
        for (size_t c = 0; c < a.channels.size(); ++c) {
            const tinygltf::AnimationChannel& ch = a.channels[c];
            const std::string at = where + " channel " + std::to_string(c);
            ModelChannel channel;
            if (ch.target_path == "translation")
                channel.property = ModelChannel::Property::Translation;
            else if (ch.target_path == "rotation")
                channel.property = ModelChannel::Property::Rotation;
            else
                continue;  // scale and morph weights are not animated by the engine
            // A node that exists in the file but is not under the chosen scene's roots still has
            // -1 here and is refused like a missing one.
            if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= nodeIndex_.size() ||
                nodeIndex_[ch.target_node] < 0)
                refuse(at, "targets a node that is not in the scene");
            channel.node = nodeIndex_[ch.target_node];
            if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size())
                refuse(at, "sampler " + std::to_string(ch.sampler) + " does not exist");
            const tinygltf::AnimationSampler& s = a.samplers[ch.sampler];
            // An empty name counts as unset, for which glTF's default is LINEAR. CUBICSPLINE
            // stores tangents beside each value, so its output would not match the one value per
            // key read below.
            if (s.interpolation != "LINEAR" && s.interpolation != "STEP" &&
                !s.interpolation.empty())
                refuse(at, "interpolation " + s.interpolation + " is not supported");
            channel.times = floats(s.input, TINYGLTF_TYPE_SCALAR, at + " input");
            // Equal neighbouring times are allowed; only a step backwards is refused.
            for (size_t k = 1; k < channel.times.size(); ++k)
                if (channel.times[k] < channel.times[k - 1])
                    refuse(at, "key times are not in ascending order");
            // Testing the first key is enough, as the times are ascending, and there is a first
            // key because empty accessors are refused.
            if (channel.times.front() < 0) refuse(at, "a key time is negative");
            const bool translation = channel.property == ModelChannel::Property::Translation;
            const std::vector<float> values = floats(
                s.output, translation ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4, at + " output");
            const size_t width = translation ? 3 : 4;
            // One value per key: 10 key times need 30 floats for a translation and 40 for a
            // rotation.
            if (values.size() / width != channel.times.size())
                refuse(at, "has a different number of values than key times");
            for (size_t k = 0; k < channel.times.size(); ++k) {
                const float* v = &values[k * width];
                // Keys get the same mirroring as the nodes' own transforms, so an animated node
                // stays in the same axes as one at rest.
                if (translation)
                    channel.translations.push_back({-v[0], v[1], v[2]});
                else
                    channel.rotations.push_back(mirrored(v[0], v[1], v[2], v[3]));
            }
            // The last key is a channel's latest, so the animation lasts as long as its longest
            // kept channel.
            out.duration = std::max(out.duration, channel.times.back());
            out.channels.push_back(std::move(channel));
        }
        return out;
    }

    // A rotation of glTF's axes as a rotation of the engine's (x mirrored).
    static Quat mirrored(double x, double y, double z, double w) {
        return Quat{static_cast<float>(x), -static_cast<float>(y), -static_cast<float>(z),
                    static_cast<float>(w)}
            .normalized();
    }

    // Held by reference, so the parsed file must outlive the converter; parseModel keeps both
    // within one call.
    const tinygltf::Model& g_;
    std::vector<int> nodeIndex_;  // glTF node -> engine node, -1 when not in the scene
};

}  // namespace

// Exact, case-sensitive match. If names repeat, the first in node order wins; -1 means no match.
int Model::findNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

int Model::findMaterial(std::string_view name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `animations`, so it lasts only as long as the Model does and that vector
// is left unchanged.
const ModelAnimation* Model::findAnimation(std::string_view name) const {
    for (const ModelAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Takes an engine node index, as stored in ModelChannel::node. It looks at the node alone: one
// that moves only because its parent is animated gives false.
bool Model::isAnimated(int node) const {
    for (const ModelAnimation& a : animations)
        for (const ModelChannel& c : a.channels)
            if (c.node == node) return true;
    return false;
}

// `name` serves only to begin error messages. On failure the result is null and `error` is set; on
// success `error` is left as it was.
std::shared_ptr<const Model> parseModel(std::span<const uint8_t> bytes, std::string_view name,
                                        std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    std::string err, warn;
    // The format is told by the content, not a file extension: binary glTF begins with these four
    // bytes, and anything else is tried as JSON text. The size test keeps memcmp inside shorter
    // input.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    bool ok = false;
    if (binary) {
        ok = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()), "");
    } else {
        ok =
            loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<unsigned int>(bytes.size()), "");
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = std::string(name) +
                ": not a readable glTF file: " + (err.empty() ? std::string("no details") : err);
        return nullptr;
    }
    try {
        // run() hands over engine data that holds nothing of `g`, which is destroyed on return.
        return Converter(g).run();
    } catch (const Refusal& r) {
        error = std::string(name) + ": " + r.message;
        return nullptr;
    }
}

ModelLibrary& ModelLibrary::shared() {
    // Created on the first call and shared by all later ones.
    static ModelLibrary library;
    return library;
}

// Reads and converts a file once; later calls for the same key return the same object without
// looking at the disk. Failures are not remembered, so a file that could not be loaded is tried
// again on the next call.
const LoadedModel* ModelLibrary::load(const std::filesystem::path& file, std::string& error) {
    // Normalizing is purely textual: `models/../models/a.glb` and `models/a.glb` share an entry,
    // while a relative and an absolute path to one file do not.
    const std::string key = file.lexically_normal().string();
    if (auto it = models_.find(key); it != models_.end()) return it->second.get();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = key + ": cannot be read";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::shared_ptr<const Model> model = parseModel(bytes, key, error);
    if (!model) return nullptr;
    auto loaded = std::make_unique<LoadedModel>();
    // Keeps the Model alive as long as this entry, which the raw pointers put into meshes_ below
    // depend on.
    loaded->model = model;
    for (const ModelPrimitive& p : model->primitives) {
        meshes_.push_back(&p);
        // Taken after the push, so ids start at 1 and run on across models: if the first has 3
        // primitives, the second starts at 4. meshIds runs parallel to model->primitives, so a
        // node's primitive number also indexes it.
        loaded->meshIds.push_back(static_cast<uint32_t>(meshes_.size()));
    }
    // The LoadedModel sits behind a unique_ptr, so the returned address stays good when more
    // models are added to the map.
    return models_.emplace(key, std::move(loaded)).first->second.get();
}

// Undoes the numbering given in load(): id 1 is meshes_[0]. Zero and ids not yet handed out give
// null.
const ModelPrimitive* ModelLibrary::mesh(uint32_t id) const {
    return id >= 1 && id <= meshes_.size() ? meshes_[id - 1] : nullptr;
}

// Names the binary form only, although parseModel reads JSON glTF as well.
std::string modelAssetPath(const Engine& engine, std::string_view name) {
    return assetFilePath(engine, "models", name, ".glb");
}

}  // namespace engine
