#pragma once
// The engine's registry of live things: every component for the per-frame
// steps, components grouped by type for systems, the start and destroy
// queues. Game code uses it through Each<T> and the Find functions.
#include "engine/scene/Scene.h"

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace bm {

class World {
public:
    // Registration, called by Object.
    static void Register(Component& c);
    static void Unregister(Component& c);
    static void QueueStart(Component& c);
    static void QueueDestroy(Object& o);
    static void QueueDestroy(Component& c);

    // Life-cycle steps, called by the frame loop.
    static void RunStarts();
    static void RunUpdate();
    static void RunFixedUpdate();
    static void RunLateUpdate();
    static void RunDestroys();
    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    /// Awake and OnEnable for an object that has just become active and live.
    static void Activate(Object& o);
    static void Deactivate(Object& o);

    /// Components of exactly type T whose object is active and which are enabled.
    template <typename T>
    static void Each(const std::function<void(T&)>& fn) {
        auto& group = GroupFor<T>();
        for (size_t i = 0; i < group.size(); i++) {
            Component* c = group[i];
            if (c && c->IsActiveAndEnabled() && !c->IsDestroyed()) fn(static_cast<T&>(*c));
        }
    }
    /// As Each, without a function wrapper or a copy of the list, for passes
    /// over thousands of components; fn must not add or remove any.
    template <typename T, typename Fn>
    static void Visit(Fn&& fn) {
        const auto& group = GroupFor<T>();
        for (Component* c : group)
            if (c && c->IsActiveAndEnabled() && !c->IsDestroyed()) fn(static_cast<T&>(*c));
    }
    template <typename T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        for (Component* c : GroupFor<T>())
            if (c && c->IsActiveAndEnabled() && !c->IsDestroyed()) out.push_back(static_cast<T*>(c));
        return out;
    }
    /// Every component that is a T (by dynamic type), in live scenes.
    template <typename T>
    static T* FindFirst(bool includeInactive = false) {
        for (Component* c : all)
            if (c && !c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()) && !c->GetObject().IsPrototype())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> FindAll(bool includeInactive = false) {
        std::vector<T*> out;
        for (Component* c : all)
            if (c && !c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()) && !c->GetObject().IsPrototype())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    static size_t ComponentCount();
    static size_t ObjectCount();

    /// Drops every scene and object: a test or a restart begins afresh.
    static void Reset();

private:
    static std::vector<Component*>& GroupOf(std::type_index t);
    /// A type's group, looked up once: groups are never dropped, so the list
    /// stays where it is for the life of the program.
    template <typename T>
    static std::vector<Component*>& GroupFor() {
        static std::vector<Component*>& group = GroupOf(typeid(T));
        return group;
    }
    static void Compact();
    // The lists by slot of Component::listSlot.
    enum ListKind { AllList, GroupList, UpdateList, FixedList, LateList };
    static void Append(std::vector<Component*>& list, Component& c, int kind);
    static void Unlist(std::vector<Component*>& list, Component& c, int kind);
    static void Squeeze(std::vector<Component*>& list, int kind);
    template <typename Skip, typename Run>
    static void RunStep(std::vector<Component*>& list, int kind, const char* name, Skip&& skip, Run&& run);
    static inline size_t gaps = 0; // emptied slots, over all the lists, since the last compaction
    static inline std::vector<Component*> all;
    static inline std::unordered_map<std::type_index, std::vector<Component*>> groups;
    // The components that may still have an Update, FixedUpdate or LateUpdate:
    // one that turns out to have none leaves its list, so a frame walks only
    // the few that do work, not every component of the match.
    static inline std::vector<Component*> updaters, fixedUpdaters, lateUpdaters;
};

/// Shorthand for systems: run fn over every active, enabled T.
template <typename T, typename Fn>
void Each(Fn&& fn) {
    World::Each<T>(std::function<void(T&)>(std::forward<Fn>(fn)));
}

} // namespace bm
