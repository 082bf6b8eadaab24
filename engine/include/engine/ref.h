// Weak references to scene objects and components.
//
// Components keep references to each other only through these. A reference is cheap to copy,
// never owns its target, and reads as absent (get() == nullptr, false in a test) once the
// target has been destroyed. Keep the pointer that get() returns no longer than the current
// step: a destruction requested now takes effect at the end of the frame, so a pointer is safe
// until then, never beyond.
#pragma once

#include <type_traits>

#include "engine/handle.h"

namespace engine {

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);  // NOLINT: a pointer converts to its handle

    GameObject* get() const { return detail::resolveObject(id_); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    detail::ObjectId id() const { return id_; }

    // Two references are equal when they were made from the same object (alive or not).
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }
    friend bool operator==(const ObjectRef& a, const GameObject* b) { return a == ObjectRef(b); }

private:
    detail::ObjectId id_;
};

// A weak reference to a component of type T (an engine component or a game component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component);  // NOLINT: a pointer converts to its handle
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
        : id_(other.id()) {}  // NOLINT: upcast

    T* get() const { return static_cast<T*>(detail::resolveComponent(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    detail::ComponentId id() const { return id_; }

    // Only for code that already checked the type (the scene loader).
    static Ref fromId(detail::ComponentId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a == Ref(b); }

private:
    detail::ComponentId id_;
};

}  // namespace engine
