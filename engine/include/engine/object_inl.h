// Template members of GameObject and Behaviour; included at the end of object.h.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {

// Tries the components in list order with dynamic_cast, so T may also be a base class and the
// first match wins. Components marked for destruction are passed over while they are still in the
// list.
template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    // Skips the whole subtree, since no descendant of an inactive object is active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (c->destroyRequested_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (GameObject* child : children_) {
        child->collectInChildren(out, includeInactive, firstOnly);
        // Needs `out` to be empty at the outermost call: any element counts as the hit, so a
        // leftover one would end the search after the first child.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

// Returns the nearest match going up; unlike the downward search, it doesn't check whether objects
// are active.
template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::addComponent() {
    // The cast is unchecked, so the TypeInfo registered for T must create a T.
    return static_cast<T*>(addComponent(TypeRegistry::instance().of<T>()));
}

inline Transform& Behaviour::transform() const { return object_->transform(); }

template <class T>
T* Behaviour::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
