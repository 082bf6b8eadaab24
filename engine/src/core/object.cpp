/*
 * Maps ids to live objects and components, derives world poses from local ones, and keeps the
 * tree's active flags and hooks in step. World values are not stored here: each query recurses
 * through the parents, so its cost grows with depth and a moved parent shows at once in its
 * children. setActive and setParent both note the old state, make the change, refresh the cached
 * activeInHierarchy_ flags and deliver hooks last, so hooks run on a tree whose flags are already
 * up to date.
 */
#include "engine/object.h"

#include <algorithm>

#include "core/scheduler.h"
#include "engine/engine.h"

namespace engine {

namespace detail {
GameObject* resolveObject(ObjectId id) { return SlotTable<GameObject>::instance().get(id); }
Behaviour* resolveComponent(ComponentId id) { return SlotTable<Behaviour>::instance().get(id); }
std::string objectPath(const GameObject* object) { return object ? object->path() : std::string(); }
GameObject* objectOf(const Behaviour* component) {
    return component ? &component->gameObject() : nullptr;
}
}  // namespace detail

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->id() : detail::ObjectId{}) {}

// --- Transform ---

Vec3 Transform::position() const {
    const GameObject* p = owner_->parent();
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const GameObject* p = owner_->parent();
    return p ? (p->transform().rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const GameObject* p = owner_->parent();
    // Scales combine axis by axis and ignore rotation, so the skew of a rotated child under an
    // unevenly scaled parent is not represented.
    return p ? scale(p->transform().lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with position (10,0,0), no rotation and scale 2, local
    // (1,0,0) becomes (12,0,0). inverseTransformPoint undoes these steps in reverse order.
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    // The conjugate undoes a rotation only if it has unit length, which is why the setters
    // normalize.
    Vec3 v = rotation().conjugate() * (world - position());
    // An axis scaled to nearly zero has no inverse; its coordinate becomes 0 instead of infinity
    // or NaN.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::setPosition(Vec3 world) {
    const GameObject* p = owner_->parent();
    localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    const GameObject* p = owner_->parent();
    localRotation_ =
        p ? (p->transform().rotation().conjugate() * world).normalized() : world.normalized();
}

Mat4 Transform::localToWorld() const { return Mat4::trs(position(), rotation(), lossyScale()); }

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (d.lengthSquared() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

// --- GameObject ---

GameObject::GameObject(Engine* engine, std::string name, int sceneId)
    : engine_(engine), name_(std::move(name)), sceneId_(sceneId) {
    // The table holds this address until the destructor removes the id, so the object must stay
    // where it was built.
    id_ = detail::SlotTable<GameObject>::instance().add(this);
}

GameObject::~GameObject() { detail::SlotTable<GameObject>::instance().remove(id_); }

void GameObject::refreshActiveInHierarchy() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Reads the parent's cached flag, so a parent must be updated before its children are
        // popped; pushing children only after the flag is set ensures that.
        const bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now == o->activeInHierarchy_) continue;  // nothing changes below it either
        o->activeInHierarchy_ = now;
        for (auto& c : o->components_) engine_->refreshWalkLists(c.get());
        for (GameObject* child : o->children_) stack.push_back(child);
    }
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent only activeSelf_ changes; the effective state stays false and no
    // hooks run.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    setActiveHierarchyChanged(wasActive);
}

// Delivers the hooks of a change of activeInHierarchy to this object and its subtree.
void GameObject::setActiveHierarchyChanged(bool wasActive) {
    bool isActive = activeInHierarchy();
    if (wasActive == isActive) return;
    if (isActive) {
        engine_->awakeIfActive(this);
        return;
    }
    // Hiding: children first would be surprising; the parent's components go first, then the
    // subtree, mirroring the order in which showing wakes them.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            // Routines stop before OnDisable runs, so a routine that OnDisable starts is not
            // caught by this call.
            engine_->scheduler().stopAll(*c);
            if (c->onEnableCalled_) {
                // Cleared before the call, so a nested hide from inside OnDisable cannot run the
                // hook twice.
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
        // Pushed in reverse so the first child is popped first. Children switched off themselves
        // were already inactive and got their hooks then.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(*it);
    }
}

GameObject* GameObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A cycle would make every loop that follows parent_ to the root, such as path(), run forever.
    if (newParent && (newParent == this || newParent->isChildOf(this))) {
        engine_->log().error("setParent: " + path() + " cannot become a child of its own subtree");
        return;
    }
    bool wasActive = activeInHierarchy();
    // The world pose must be read before the parent changes, since afterwards the same calls
    // answer relative to the new parent.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    engine_->setParent(this, newParent);
    refreshActiveInHierarchy();
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // World scale 6 under a parent of scale 2 gives local scale 3. Where the parent's axis is
        // nearly zero the world value is kept as the local one.
        Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        transform_.setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                                  safeDiv(worldScale.z, ps.z)});
    }
    setActiveHierarchyChanged(wasActive);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Follows names separated by slashes, one level per part: "Desk/Computer" finds Desk, then
// Computer inside it. An empty path returns this object. Among children of the same name the first
// not marked for destruction wins.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : current->children_)
            if (c->name_ == part && !c->destroyRequested_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::path() const {
    std::string p = "/" + name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

Behaviour* GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Behaviour> c = type.create();
    Behaviour* raw = c.get();
    // The owner and type are set before registration so the engine receives a component that can
    // already answer gameObject() and type(). components_ owns it; the returned pointer does not.
    raw->object_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(c));
    engine_->registerComponent(raw);
    return raw;
}

}  // namespace engine
