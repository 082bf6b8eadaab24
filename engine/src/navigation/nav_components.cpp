/*
 * Connects scene objects to the navigation mesh and crowd. NavigationSystem builds one mesh from
 * the boxes of the NavMeshSource components when it is first asked for, and one Crowd on top of
 * it. Agents register when enabled but enter the crowd only in step, which then advances it and
 * copies positions and headings back to the transforms. Until an agent has joined, its own
 * destination_ holds the request. Unloading a scene discards mesh, crowd and agent ids together,
 * and the next use builds them again.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/nav_agent.h"

namespace engine {

namespace {
// Agents beyond this many get no crowd slot and ask again each frame until one is free.
constexpr int kMaxAgents = 128;

// Appends the 12 triangles of a box, each wound so that (b - a) x (c - a) points out of the
// box: up-facing tops are what the mesh builder treats as floor.
void appendBox(const Transform& t, Vec3 center, Vec3 size, std::vector<Vec3>& vertices,
               std::vector<uint32_t>& indices) {
    Vec3 h = size * 0.5f;
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // The bits of i pick the sides: 5 is binary 101, so +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vec3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                   center.z + ((i & 4) ? h.z : -h.z)};
        vertices.push_back(t.transformPoint(local));
    }
    Vec3 mid = t.transformPoint(center);
    // Corners are listed around each face's rim, so triangles 0-1-2 and 0-2-3 of the four cover it
    // exactly.
    static constexpr uint32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        Vec3 a = vertices[base + f[0]], b = vertices[base + f[1]], c = vertices[base + f[2]],
             d = vertices[base + f[3]];
        Vec3 faceCenter = (a + b + c + d) * 0.25f;
        // Tested on transformed corners, so mirroring scales are handled too. For an unrotated box
        // the top face 2, 3, 7, 6 has its normal down and is reversed to 2, 6, 7, 3.
        bool outward = dot(cross(b - a, c - a), faceCenter - mid) > 0;
        uint32_t q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        if (!outward) std::swap(q[1], q[3]);
        indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
}
}  // namespace

void NavMeshSource::describe(TypeBuilder<NavMeshSource>& t) {
    t.field("size", &NavMeshSource::size);
    t.field("center", &NavMeshSource::center);
}
ENGINE_COMPONENT(NavMeshSource);

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("radius", &NavMeshAgent::radius);
    t.field("updateRotation", &NavMeshAgent::updateRotation);
    t.method("ResetPath", &NavMeshAgent::resetPath);
}
ENGINE_COMPONENT(NavMeshAgent);

void NavMeshAgent::OnEnable() {
    engine().service<NavigationSystem>().add(*this);
}
void NavMeshAgent::OnDisable() {
    engine().service<NavigationSystem>().remove(*this);
}

// The target is remembered even when this returns false; step passes it on once the agent has
// joined.
bool NavMeshAgent::setDestination(Vec3 target) {
    destination_ = target;
    Crowd* crowd = engine().service<NavigationSystem>().crowd();
    return crowd && agent_ && crowd->setDestination(*agent_, target);
}

// Infinity stands for an unknown distance, as when the agent has a destination but is not in the
// crowd yet. Comparing against a stopping distance therefore does not report arrival too early.
float NavMeshAgent::remainingDistance() const {
    if (!destination_) return 0;
    Crowd* crowd = engine().service<NavigationSystem>().crowd();
    auto s = crowd && agent_ ? crowd->status(*agent_) : std::nullopt;
    return s ? s->remainingDistance : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::pathPending() const {
    Crowd* crowd = engine().service<NavigationSystem>().crowd();
    auto s = crowd && agent_ ? crowd->status(*agent_) : std::nullopt;
    return s && s->path == AgentPathState::Pending;
}

Vec3 NavMeshAgent::velocity() const {
    Crowd* crowd = engine().service<NavigationSystem>().crowd();
    auto s = crowd && agent_ ? crowd->status(*agent_) : std::nullopt;
    return s ? s->velocity : Vec3{};
}

void NavMeshAgent::resetPath() {
    destination_.reset();
    Crowd* crowd = engine().service<NavigationSystem>().crowd();
    if (crowd && agent_) crowd->stop(*agent_);
}

void NavMeshAgent::warp(Vec3 position) {
    destination_.reset();
    // An agent that has not joined yet enters the crowd from this new position.
    transform().setPosition(position);
    Crowd* crowd = engine().service<NavigationSystem>().crowd();
    if (crowd && agent_) crowd->warp(*agent_, position);
}

bool NavMeshAgent::onMesh() const {
    return agent_.has_value();
}

// --- NavigationSystem ---

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {
    engine.addFrameSystem([this](float dt) { step(dt); });
    // Both callbacks capture this, so the system must outlive the engine's use of them.
    engine.addSceneUnloadHook([this](int) { invalidate(); });
}

void NavigationSystem::invalidate() {
    // Ids mean something only to the crowd that issued them. A new crowd starts again at slot 0,
    // generation 1, so a kept id could name another agent.
    for (auto& a : agents_)
        if (a) a->agent_.reset();
    crowd_.reset();
    mesh_.reset();
    built_ = false;
}

std::shared_ptr<const NavMesh> NavigationSystem::mesh() {
    if (built_) return mesh_;
    // Set before the work, so an empty scene or failed build is not repeated every frame. Sources
    // added afterwards are picked up only after invalidate.
    built_ = true;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    for (NavMeshSource* s : engine_.findObjectsOfType<NavMeshSource>())
        appendBox(s->transform(), s->center, s->size, vertices, indices);
    if (vertices.empty()) return nullptr;
    NavMeshBuildResult result = NavMesh::build(vertices, indices);
    if (!result.mesh) {
        engine_.log().error("navigation mesh: " + result.error);
        return nullptr;
    }
    mesh_ = result.mesh;
    crowd_ = std::make_unique<Crowd>(mesh_, kMaxAgents);
    return mesh_;
}

Crowd* NavigationSystem::crowd() {
    // Called for its side effect of building crowd_, which stays null when there is no mesh.
    mesh();
    return crowd_.get();
}

void NavigationSystem::add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&agent)) == agents_.end())
        agents_.push_back(&agent);
}

void NavigationSystem::remove(NavMeshAgent& agent) {
    // Uses crowd_ directly, because crowd() could build a whole mesh just to let an agent leave.
    if (crowd_ && agent.agent_) crowd_->removeAgent(*agent.agent_);
    agent.agent_.reset();
    std::erase(agents_, Ref<NavMeshAgent>(&agent));
}

void NavigationSystem::step(float dt) {
    // Destroyed agents leave empty references, which must go before the loops below dereference
    // them.
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    if (agents_.empty() || !crowd()) return;
    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (!a.agent_) {
            // Join the crowd where the object stands; off the mesh it tries again next frame.
            a.agent_ = crowd_->addAgent(a.transform().position(),
                                        AgentParams{a.speed, a.acceleration, a.radius});
            if (a.agent_ && a.destination_) crowd_->setDestination(*a.agent_, *a.destination_);
            a.appliedSpeed_ = a.speed;
        }
        if (a.agent_ && a.appliedSpeed_ != a.speed) {
            // setSpeed refuses negative values, hence the clamp. The raw speed is what gets
            // recorded, so -2 sends 0 once rather than every frame.
            crowd_->setSpeed(*a.agent_, std::max(0.0f, a.speed));
            a.appliedSpeed_ = a.speed;
        }
    }
    crowd_->update(dt);
    for (auto& ref : agents_) {
        NavMeshAgent& a = *ref;
        if (!a.agent_) continue;
        auto s = crowd_->status(*a.agent_);
        if (!s) continue;
        a.transform().setPosition(s->position);
        // Dropping the vertical part keeps the agent upright on slopes. Below a speed of 0.01
        // (squared, 1e-4) the old heading stays.
        Vec3 flat{s->velocity.x, 0, s->velocity.z};
        if (a.updateRotation && flat.lengthSquared() > 1e-4f && dt > 0) {
            Quat want = Quat::lookRotation(flat);
            Quat have = a.transform().rotation();
            float angle = Quat::angle(have, want);
            // The fraction of the remaining turn allowed this frame: with angle 90, angularSpeed
            // 120 and dt 0.1 it is 12 / 90, about 0.13. Tiny angles take the full step, avoiding a
            // division by nearly zero.
            float t = angle > 1e-3f ? std::min(1.0f, a.angularSpeed * dt / angle) : 1.0f;
            a.transform().setRotation(Quat::slerp(have, want, t));
        }
    }
}

}  // namespace engine
