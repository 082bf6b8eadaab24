/*
 * Turns a loaded model asset into drawable parts below a game object. Awake resolves and loads the
 * asset, then build walks its nodes once, creating child objects for the nodes that animation
 * needs and recording in parts_ which mesh hangs on which object. The joint paths gathered on that
 * walk go to fillClips, which writes the model's animations into the Animator's states, so the
 * child objects must exist under those same names. The codec at the top stores per-material colour
 * overrides as a JSON object keyed by material name.
 */
#include <cmath>
#include <unordered_set>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/model.h"
#include "engine/object.h"
#include "engine/render.h"

namespace engine {

ENGINE_COMPONENT(ModelRenderer);

// A name that occurs twice keeps its last colour, the same one build lets win.
Json FieldCodec<MaterialColors>::encode(const MaterialColors& colors) {
    Json j = Json::object();
    for (const auto& [name, color] : colors.entries) j[name] = FieldCodec<Color>::encode(color);
    return j;
}

std::string FieldCodec<MaterialColors>::decode(const Json& j, MaterialColors& out,
                                               const ResolveContext& ctx) {
    if (!j.is_object())
        return "expected {\"material\": colour, ...}, got " + detail::describeJson(j);
    // Entries collect in a local, so a bad colour part way through leaves the caller's value
    // untouched.
    MaterialColors colors;
    for (const auto& [name, value] : j.items()) {
        Color c;
        std::string e = FieldCodec<Color>::decode(value, c, ctx);
        if (!e.empty()) return "\"" + name + "\": " + e;
        colors.entries.emplace_back(name, c);
    }
    out = std::move(colors);
    return {};
}

namespace {

// Euler angles of a rotation key, moved by whole turns to lie nearest the previous key's, so
// that interpolating between keys turns the short way (eulerAngles() answers in [0, 360)).
Vec3 nearestEuler(Quat q, const Vec3* previous) {
    Vec3 e = q.eulerAngles();
    if (!previous) {
        // The first key has no neighbour to follow, so it goes into (-180, 180]: 350 becomes -10.
        auto centred = [](float a) { return a > 180 ? a - 360 : a; };
        return {centred(e.x), centred(e.y), centred(e.z)};
    }
    // Adds the number of whole turns that brings a closest to the previous angle: for a = 10 after
    // 350, round(340 / 360) is 1, giving 370.
    auto near = [](float a, float to) { return a + 360.0f * std::round((to - a) / 360.0f); };
    return {near(e.x, previous->x), near(e.y, previous->y), near(e.z, previous->z)};
}

}  // namespace

void ModelRenderer::Awake() {
    const std::string path = modelAssetPath(engine(), model);
    if (path.empty()) {
        engine().log().error(gameObject().path() + ": ModelRenderer: \"" + model +
                             "\" is not a model asset name; nothing is drawn");
        return;
    }
    std::string error;
    const LoadedModel* loaded = ModelLibrary::shared().load(path, error);
    if (!loaded) {
        engine().log().error(gameObject().path() + ": ModelRenderer: " + error);
        return;
    }
    build(*loaded);
}

// Relies on each parent standing before its children in m.nodes, as both node loops below do.
// Unknown part or material names are only logged, and the rest of the model is still built.
void ModelRenderer::build(const LoadedModel& loaded) {
    const Model& m = *loaded.model;
    const std::string where = gameObject().path() + ": ModelRenderer \"" + model + "\": ";
    for (const std::string& part : parts) {
        int node = m.findNode(part);
        if (node < 0 || !m.nodes[node].optional)
            engine().log().error(where + "has no optional part \"" + part + "\"");
    }
    for (const auto& [material, color] : colors.entries)
        if (m.findMaterial(material) < 0)
            engine().log().error(where + "has no material \"" + material + "\"");

    const size_t n = m.nodes.size();
    // A node becomes an object of its own when an animation moves it or a node below it;
    // every other node is drawn from its nearest such object with a fixed offset.
    std::vector<bool> joint(n, false);
    // Runs from children to parents, so a mark set on a deep node climbs to its root in one pass.
    for (size_t i = n; i-- > 0;) {
        if (m.isAnimated(static_cast<int>(i))) joint[i] = true;
        if (joint[i] && m.nodes[i].parent >= 0) joint[m.nodes[i].parent] = true;
    }
    const std::unordered_set<std::string> shown(parts.begin(), parts.end());
    std::vector<bool> visible(n);
    std::vector<GameObject*> anchor(n);
    std::vector<Mat4> local(n);
    std::vector<std::string> jointPath(n);
    parts_.clear();
    for (size_t i = 0; i < n; ++i) {
        const ModelNode& node = m.nodes[i];
        const int p = node.parent;
        // A hidden node hides its whole subtree, even parts listed by name.
        visible[i] = (p < 0 || visible[p]) && (!node.optional || shown.count(node.name));
        // Joints get their object even while hidden, so animation paths through them still
        // resolve. A joint's parent is itself a joint, so anchor[p] is the parent's own object and
        // the node's local transform applies unchanged.
        if (joint[i]) {
            GameObject* object =
                engine().createObject(node.name, p < 0 ? &gameObject() : anchor[p]);
            Transform& t = object->transform();
            t.setLocalPosition(node.translation);
            t.setLocalRotation(node.rotation);
            t.setLocalScale(node.scale);
            anchor[i] = object;
            // The object already carries the node's transform; repeating it here would apply it
            // twice.
            local[i] = Mat4::identity();
            // Paths start below this game object: "leg" under root node "hip" becomes "hip/leg".
            jointPath[i] = (p < 0 ? "" : jointPath[p] + "/") + node.name;
        } else {
            anchor[i] = p < 0 ? &gameObject() : anchor[p];
            // Offsets accumulate until the next joint: two fixed nodes below a joint give the
            // product of both matrices, measured from that joint.
            local[i] = (p < 0 ? Mat4::identity() : local[p]) * node.localMatrix();
        }
        if (!visible[i]) continue;
        for (int prim : node.primitives) {
            const int material = m.primitives[prim].material;
            Color color = material >= 0 ? m.materials[material].baseColor : Color::white();
            // There is no early exit, so the last override with a matching name wins. Primitives
            // without a material stay white.
            if (material >= 0)
                for (const auto& [name, c] : colors.entries)
                    if (name == m.materials[material].name) color = c;
            parts_.push_back({anchor[i], local[i], loaded.meshIds[prim], color});
        }
    }
    fillClips(m, jointPath);
}

// Needs an Animator on the same object and does nothing without one. A state whose clip is missing
// from the model is logged and skipped, leaving the other states to be filled.
void ModelRenderer::fillClips(const Model& m, const std::vector<std::string>& jointPaths) {
    Animator* animator = gameObject().getComponent<Animator>();
    if (!animator) return;
    for (size_t s = 0; s < animator->machine.states.size(); ++s) {
        const AnimatorState& state = animator->machine.states[s];
        if (state.clip.empty()) continue;
        const ModelAnimation* clip = m.findAnimation(state.clip);
        if (!clip) {
            engine().log().error(gameObject().path() + ": ModelRenderer \"" + model +
                                 "\": state \"" + state.name + "\" plays clip \"" + state.clip +
                                 "\", which the model does not have");
            continue;
        }
        std::vector<AnimationTrack> tracks;
        for (const ModelChannel& c : clip->channels) {
            AnimationTrack track;
            track.path = jointPaths[c.node];
            const bool rotation = c.property == ModelChannel::Property::Rotation;
            track.property =
                rotation ? AnimatedProperty::LocalEulerAngles : AnimatedProperty::LocalPosition;
            for (size_t k = 0; k < c.times.size(); ++k) {
                Vec3 v;
                if (rotation) {
                    Vec3 previous;
                    // Reads back the adjusted key, not the raw one, so turns add up: raw angles 0,
                    // 120, 240, 0 become 0, 120, 240, 360 and the spin keeps its direction.
                    if (k > 0)
                        previous = {track.keys.back().value[0], track.keys.back().value[1],
                                    track.keys.back().value[2]};
                    v = nearestEuler(c.rotations[k], k > 0 ? &previous : nullptr);
                } else {
                    v = c.translations[k];
                }
                // Keys hold four numbers; positions and angles fill three, and the last stays 0.
                track.keys.push_back({c.times[k], {v.x, v.y, v.z, 0}});
            }
            tracks.push_back(std::move(track));
        }
        animator->playClip(static_cast<int>(s), std::move(tracks), clip->duration);
    }
}

}  // namespace engine
