#pragma once
// Behaviour lives in components attached to objects. The engine calls the
// life-cycle steps: Awake once when the object is first active, OnEnable and
// OnDisable around each active stretch, Start before the first Update, and
// OnDestroy when the object or component is destroyed at the end of a frame.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/scene/Routine.h"

namespace bm {

class Object;
class Transform;

class Component : public EngineObject {
public:
    ~Component() override;

    Object& GetObject() const { return *object; }
    Ref<Object> ObjectRef() const;
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabled && objectActive; }

    /// Starts a routine hosted by this component: it runs to its first wait
    /// now, and ends when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <typename T>
    T* Get() const;
    template <typename T>
    T* Add() const;

    static void Describe(Fields<Component>& f) { f("enabled", &Component::enabled); }

    // Life-cycle steps; a derived step that overrides calls nothing of the base.
    // The per-frame ones left as they are here note that they need no calling:
    // a match holds thousands of components, most of which never update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate = true; }
    virtual void FixedUpdate() { noFixedUpdate = true; }
    virtual void LateUpdate() { noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// Physics and visibility notices, raised by those systems.
    virtual void OnTriggerEnter(Component& /*other*/) {}
    virtual void OnCollisionEnter(Component& /*other*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class Object;
    friend class World;
    Object* object = nullptr;
    bool enabled = true;
    // The object's own flag, copied here whenever it changes: passes over
    // thousands of components ask, and need not reach each object for it.
    bool objectActive = false;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false; // OnEnable ran without a matching OnDisable
    bool destroyed = false;
    bool noUpdate = false, noFixedUpdate = false, noLateUpdate = false;
    bool startedRoutines = false; // it has hosted a routine at some time
    // The group it joined: inside ~Component typeid no longer tells the type.
    const std::type_info* groupType = nullptr;
    // Where it sits in the world's lists (every component, its group, and
    // the three per-frame steps), so that leaving them takes no search.
    static constexpr uint32_t Unlisted = ~0u;
    uint32_t listSlot[5] = {Unlisted, Unlisted, Unlisted, Unlisted, Unlisted};

public:
    bool WasStarted() const { return started; }
    bool IsDestroyed() const { return destroyed || destroyPending; }
};

} // namespace bm
