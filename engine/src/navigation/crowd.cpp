// Agents walking on a navigation mesh, on top of Detour's crowd.
//
// Detour's crowd plans, steers and keeps agents apart. This layer adds what it leaves out: ids
// that go stale once their agent is removed, destinations that are kept and retried while they
// cannot be used, teleporting, and the distance left along the whole path.
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/navigation.h"
#include "navigation/nav_mesh_impl.h"

namespace engine {
namespace {

// How often a destination that could not be used is tried again, seconds.
constexpr float kRetryInterval = 0.5f;
// Closer than this to the destination along the path counts as arrived, units.
constexpr float kArrivedDistance = 0.05f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Slot {
    std::uint32_t generation = 1;
    bool live = false;
    int agent = -1;  // index in the Detour crowd; a warp moves the agent to another index
    AgentParams params;
    std::optional<Vec3> destination;  // as asked for, whether or not it is on the mesh
    bool destinationPlaced = false;   // Detour has been given the destination
    float retryIn = 0;                // seconds until a failed destination is tried again
};

bool validParams(const AgentParams& p) {
    for (float v : {p.speed, p.acceleration, p.radius}) {
        if (!(std::isfinite(v) && v >= 0)) return false;
    }
    return true;
}

}  // namespace

struct Crowd::Impl {
    std::shared_ptr<const NavMesh> mesh;
    Owned<dtCrowd, dtFreeCrowd> crowd{dtAllocCrowd()};
    std::vector<Slot> slots;

    Slot* find(AgentId id) {
        if (id.slot >= slots.size()) return nullptr;
        Slot& slot = slots[id.slot];
        return slot.live && slot.generation == id.generation ? &slot : nullptr;
    }

    std::optional<PolyPoint> place(Vec3 point) const {
        return findNearest(*crowd->getNavMeshQuery(), *crowd->getFilter(0), point,
                           kNavSearchExtents);
    }

    dtCrowdAgentParams detourParams(const AgentParams& p) const {
        dtCrowdAgentParams d{};
        d.radius = p.radius;
        d.height = mesh->settings().agentHeight;
        d.maxAcceleration = p.acceleration;
        d.maxSpeed = p.speed;
        // Neighbour and look-ahead ranges scale with body size, as Detour's own demo sets them;
        // the floor keeps them positive for point-sized agents.
        const float reach = std::max(p.radius, 0.1f);
        d.collisionQueryRange = reach * 12.0f;
        d.pathOptimizationRange = reach * 30.0f;
        d.separationWeight = 2.0f;
        d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        return d;
    }

    // Hands the slot's destination to Detour. When it cannot be placed the agent stands rather
    // than walk on towards whatever it was heading for before.
    bool route(Slot& slot) {
        slot.retryIn = kRetryInterval;
        auto target = place(*slot.destination);
        slot.destinationPlaced =
            target && crowd->requestMoveTarget(slot.agent, target->ref, target->pos.v);
        if (!slot.destinationPlaced) crowd->resetMoveTarget(slot.agent);
        return slot.destinationPlaced;
    }

    bool needsRetry(const Slot& slot) {
        return slot.destination &&
               (!slot.destinationPlaced ||
                crowd->getAgent(slot.agent)->targetState == DT_CROWDAGENT_TARGET_FAILED);
    }

    AgentPathState pathState(const Slot& slot, const dtCrowdAgent& agent) const {
        if (!slot.destination) return AgentPathState::None;
        if (!slot.destinationPlaced || agent.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            return AgentPathState::Failed;
        }
        const bool searching = agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                               agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                               agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        // A re-plan keeps the agent on its previous corridor meanwhile; that one is described.
        if (searching && !agent.targetReplan) return AgentPathState::Pending;
        const bool arrives = agent.corridor.getLastPoly() == agent.targetRef;
        return arrives ? AgentPathState::Complete : AgentPathState::Partial;
    }

    // Along the agent's corridor to its end, which is the destination snapped onto the mesh.
    float remainingDistance(const dtCrowdAgent& agent) const {
        const dtPathCorridor& corridor = agent.corridor;
        NavPath path{straightPath(*crowd->getNavMeshQuery(), corridor.getPos(),
                                  corridor.getTarget(), corridor.getPath(),
                                  corridor.getPathCount())};
        float left = path.corners.empty()
                         ? distance(fromDetour(corridor.getPos()), fromDetour(corridor.getTarget()))
                         : path.length();
        return left < kArrivedDistance ? 0.0f : left;
    }
};

Crowd::Crowd(std::shared_ptr<const NavMesh> mesh, int maxAgents) : impl_(std::make_unique<Impl>()) {
    if (!mesh) throw std::invalid_argument("Crowd needs a navigation mesh");
    maxAgents = std::max(maxAgents, 1);
    impl_->mesh = std::move(mesh);
    // Init fails only when it cannot allocate its pools.
    if (!impl_->crowd || !impl_->crowd->init(maxAgents, AgentParams::kMaxRadius,
                                             impl_->mesh->impl_->detour.mesh.get())) {
        throw std::bad_alloc();
    }
    impl_->crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    impl_->slots.resize(static_cast<size_t>(maxAgents));
}

Crowd::~Crowd() = default;
Crowd::Crowd(Crowd&&) noexcept = default;
Crowd& Crowd::operator=(Crowd&&) noexcept = default;

std::optional<AgentId> Crowd::addAgent(Vec3 position, const AgentParams& params) {
    if (!validParams(params)) return std::nullopt;
    auto free = std::find_if(impl_->slots.begin(), impl_->slots.end(),
                             [](const Slot& s) { return !s.live; });
    if (free == impl_->slots.end()) return std::nullopt;
    auto at = impl_->place(position);
    if (!at) return std::nullopt;

    AgentParams capped = params;
    capped.radius = std::min(capped.radius, AgentParams::kMaxRadius);
    const dtCrowdAgentParams detour = impl_->detourParams(capped);
    const int agent = impl_->crowd->addAgent(at->pos.v, &detour);
    if (agent < 0) return std::nullopt;

    Slot& slot = *free;
    slot.live = true;
    slot.agent = agent;
    slot.params = capped;
    slot.destination.reset();
    slot.destinationPlaced = false;
    return AgentId{static_cast<std::uint32_t>(free - impl_->slots.begin()), slot.generation};
}

bool Crowd::removeAgent(AgentId id) {
    Slot* slot = impl_->find(id);
    if (!slot) return false;
    impl_->crowd->removeAgent(slot->agent);
    slot->live = false;
    // Generation 0 is reserved for ids that name nothing.
    if (++slot->generation == 0) slot->generation = 1;
    return true;
}

bool Crowd::contains(AgentId id) const {
    return impl_->find(id) != nullptr;
}

bool Crowd::setDestination(AgentId id, Vec3 target) {
    Slot* slot = impl_->find(id);
    if (!slot) return false;
    slot->destination = target;
    return impl_->route(*slot);
}

bool Crowd::setSpeed(AgentId id, float speed) {
    Slot* slot = impl_->find(id);
    if (!slot || !(std::isfinite(speed) && speed >= 0)) return false;
    slot->params.speed = speed;
    const dtCrowdAgentParams detour = impl_->detourParams(slot->params);
    impl_->crowd->updateAgentParameters(slot->agent, &detour);
    return true;
}

bool Crowd::stop(AgentId id) {
    Slot* slot = impl_->find(id);
    if (!slot) return false;
    slot->destination.reset();
    slot->destinationPlaced = false;
    impl_->crowd->resetMoveTarget(slot->agent);
    return true;
}

bool Crowd::warp(AgentId id, Vec3 position) {
    Slot* slot = impl_->find(id);
    if (!slot) return false;
    auto at = impl_->place(position);
    if (!at) return false;
    // Detour cannot move an agent directly, so it is put back in afresh; the index it frees
    // guarantees the re-add room.
    impl_->crowd->removeAgent(slot->agent);
    const dtCrowdAgentParams detour = impl_->detourParams(slot->params);
    slot->agent = impl_->crowd->addAgent(at->pos.v, &detour);
    if (slot->destination) impl_->route(*slot);
    return true;
}

void Crowd::update(float dt) {
    if (!(std::isfinite(dt) && dt > 0)) return;
    for (Slot& slot : impl_->slots) {
        if (!slot.live || !impl_->needsRetry(slot)) continue;
        slot.retryIn -= dt;
        if (slot.retryIn <= 0) impl_->route(slot);
    }
    impl_->crowd->update(dt, nullptr);
}

std::optional<AgentStatus> Crowd::status(AgentId id) const {
    const Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    const dtCrowdAgent& agent = *impl_->crowd->getAgent(slot->agent);
    AgentStatus status;
    status.position = fromDetour(agent.npos);
    status.velocity = fromDetour(agent.vel);
    status.path = impl_->pathState(*slot, agent);
    switch (status.path) {
        case AgentPathState::None:
            status.remainingDistance = 0;
            break;
        case AgentPathState::Complete:
            status.remainingDistance = impl_->remainingDistance(agent);
            break;
        default:
            status.remainingDistance = kInfinity;
            break;
    }
    return status;
}

int Crowd::agentCount() const {
    return static_cast<int>(std::count_if(impl_->slots.begin(), impl_->slots.end(),
                                          [](const Slot& s) { return s.live; }));
}

}  // namespace engine
