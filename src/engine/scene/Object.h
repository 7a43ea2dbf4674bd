#pragma once
// Objects: a named node in a scene's tree, with a transform, an active flag,
// a layer and components. Scenes own their root objects, objects own their
// children and components; everyone else holds Refs.
#include "engine/core/Math.h"
#include "engine/core/Types.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class Object;
class Scene;

/// Position, rotation and scale relative to the parent. World values are
/// derived and cached until something above changes.
class Transform {
public:
    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    Vec3 LocalEulerAngles() const { return ToEulerDegrees(localRotation); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    /// The local rotation that SetRotation(world) would store. It reads the
    /// chain above and writes nothing, so workers may ask it side by side.
    Quat LocalRotationFor(Quat world) const;
    Vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    /// World scale, ignoring any skew.
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    Object& GetObject() const { return *owner; }
    /// A counter that moves whenever this transform's world pose may have changed.
    uint64_t Version() const;

private:
    friend class Object;
    friend class SceneBuilder;
    /// The local pose, or the parent, changed: only this transform's stamp
    /// moves. Descendants find out when they next work out their matrix, so a
    /// moving follower does not touch its parts until something asks for them.
    void MarkDirty() { version = ++clock; }
    /// The world matrix, and the newest stamp on the way up to the root.
    const Mat4& WorldMatrix(uint64_t& chain) const;
    Object* owner = nullptr;
    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1};
    mutable Mat4 world{1};
    mutable uint64_t worldChain = 0; // the chain's newest stamp when world was worked out
    // Stamps come from one clock for all transforms, so the newest stamp of
    // a chain moves whenever any transform on it does, and never comes back.
    static inline uint64_t clock = 0;
    uint64_t version = ++clock;
};

class Object final : public EngineObject {
public:
    /// A new empty object under parent, or at the root of `scene` (default: the
    /// active scene). It is active, and live if its scene is.
    static Object& Create(std::string name, Object* parent = nullptr, Scene* scene = nullptr);
    /// Deep copy with references inside the copy remapped; the copy keeps the
    /// original's name and active flag, under parent or at the root of `scene`.
    static Object& Instantiate(const Object& original, Object* parent = nullptr, Scene* scene = nullptr);
    /// Takes effect at the end of the frame, children and components included.
    static void Destroy(Object& object);
    static void Destroy(Component& component);
    /// Destroys at once; for teardown and tests.
    static void DestroyImmediate(Object& object);
    /// The first active object with that name in the loaded scenes.
    static Object* Find(std::string_view name);

    ~Object() override;

    std::string name;
    std::string tag;

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    // Hierarchy
    Object* Parent() const { return parent; }
    /// Moves this object under newParent (or to its scene's root); keeps the
    /// world pose unless told otherwise.
    void SetParent(Object* newParent, bool keepWorldPose = true);
    size_t ChildCount() const { return children.size(); }
    Object& Child(size_t index) const { return *children.at(index); }
    /// A descendant by names separated by '/'.
    Object* FindChild(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Object& ancestor) const;
    Object& Root();

    // Activation
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool on);

    int Layer() const { return layer; }
    void SetLayer(int l);
    void SetLayerRecursively(int l);

    Scene* GetScene() const { return scene; }
    /// Moves this root object into the scene that survives every load.
    void KeepAcrossLoads();

    // Components
    template <typename T>
    T* Add() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component& AddComponent(const TypeEntry& type);
    template <typename T>
    T* Get() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    /// Self first, then descendants depth first; inactive ones only if asked.
    template <typename T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy && !IsPrototype()) return nullptr;
        if (T* t = Get<T>()) return t;
        for (auto& ch : children)
            if (T* t = ch->template GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy && !IsPrototype()) return;
        for (T* t : GetAll<T>()) out.push_back(t);
        for (auto& ch : children) ch->template GetAllInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetAllInChildren<T>(out, includeInactive);
        return out;
    }
    /// Self first, then ancestors.
    template <typename T>
    T* GetInParent() const {
        for (const Object* o = this; o; o = o->parent)
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// True for objects of a template's stored copy, which never run.
    bool IsPrototype() const;
    /// Moves whenever an object or a component joins or leaves this object's
    /// subtree, so that a list gathered from the subtree knows when it is stale.
    uint64_t TreeVersion() const { return treeVersion; }
    /// Moves with the tree version, and also whenever an object of the
    /// subtree is switched on or off, a component of it is enabled or
    /// disabled, or an object changes layer: whatever may change what the
    /// subtree shows, short of the components' own fields.
    uint64_t StateVersion() const { return stateVersion; }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class SceneBuilder;
    friend class SceneManager;
    friend class Resources;
    Object() : treeVersion(++treeClock), stateVersion(treeVersion) { transform.owner = this; }
    /// Moves the tree and state versions of this object and of each of its ancestors.
    void TouchTree();
    /// Moves the state version of this object and of each of its ancestors.
    void TouchState();
    /// Copies a tree without placing it anywhere; nothing runs yet.
    static std::unique_ptr<Object> CloneDetached(const Object& original, CloneContext& map);
    static void CopyFields(const Object& original, Object& clone, const CloneContext& map);
    /// Places a detached tree and runs the activation steps if its scene is live.
    static Object& Place(std::unique_ptr<Object> tree, Object* parent, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    /// Sets the flag, and the copy each component keeps of it.
    void SetActiveInHierarchy(bool on);
    void Detach(); // from parent or scene root list
    void Adopt(std::unique_ptr<Object> child, int index);
    void SetSceneRecursive(Scene* s);

    // The transform and what the passes over every object read with it
    // (the parent, for the chain of versions; the layer and the versions of
    // the subtree), together; the lists after them.
    Transform transform;
    Object* parent = nullptr;
    uint64_t treeVersion;
    uint64_t stateVersion;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    static inline uint64_t treeClock = 0;
};

template <typename T>
T* Component::Get() const {
    return object->Get<T>();
}
template <typename T>
T* Component::Add() const {
    return object->Add<T>();
}

/// Named layers 0..31. The names are authored data; the engine knows only these.
class Layers {
public:
    static int NameToLayer(std::string_view name); // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

} // namespace bm
