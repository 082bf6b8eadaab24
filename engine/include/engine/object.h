// Scene objects and their transforms.
//
// Every object is owned by the Engine; code outside the engine holds ObjectRef handles or, for
// the length of one step, plain pointers. An object has a name, a tag, a layer (0..31), its own
// active flag, a place in a hierarchy and a transform, and carries components (Behaviour).
// An object is active in the hierarchy when it and all its parents are active; only then do
// its components receive their steps.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Engine;
class TypeInfo;

// Position, rotation and scale of an object relative to its parent. Owned by its GameObject.
class Transform {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat r) { localRotation_ = r.normalized(); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    // World pose, composed through the parents.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns the object so its forward axis points at `target`.
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

// An object starts on a cache line, with its transform and parent in that first line: the
// frame's components reach their object's pose far more often than anything else of it.
class alignas(64) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer & 31; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every show, hide and change of parent, so reading it is free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object. Hiding calls OnDisable on its enabled components and stops
    // their routines; showing calls Awake the first time and OnEnable every time.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    // Moves the object under `newParent` (nullptr: to the scene root). With keepWorldPose the
    // world position, rotation and (as far as it can) scale stay as they were.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    bool isChildOf(const GameObject* ancestor) const;

    // A direct or deeper child by a relative path such as "Desk/Drawer" (no leading '/').
    GameObject* findChild(std::string_view path) const;
    // "/Root/Child/..." from the scene root.
    std::string path() const;

    // --- Components ---
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Searches this object first, then its children depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Searches this object first, then its parents.
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* addComponent();
    Behaviour* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    Engine& engine() const { return *engine_; }
    ObjectRef handle() const { return ObjectRef(this); }
    detail::ObjectId id() const { return id_; }
    // The scene the object belongs to; objects kept across loads belong to none (-1).
    int sceneId() const { return sceneId_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class Behaviour;
    GameObject(Engine* engine, std::string name, int sceneId);
    void setActiveHierarchyChanged(bool wasActive);
    // Recomputes activeInHierarchy for this object and, where it changed, its subtree, and
    // tells the engine which components' walk lists that affects.
    void refreshActiveInHierarchy();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform transform_{this};
    GameObject* parent_ = nullptr;
    Engine* engine_;
    detail::ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every parent
    bool destroyRequested_ = false;
    int sceneId_ = 0;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine

#include "engine/object_inl.h"
