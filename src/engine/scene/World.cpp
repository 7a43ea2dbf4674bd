/*
 * Drives the life of components: creation steps on activation, queued starts, the per-frame steps,
 * and destruction at a set point. Register puts a component into five lists and notes its place in
 * each, so that it can leave by turning its entry into null; Compact closes such gaps later.
 * Activate calls Awake and OnEnable at once but queues Start for RunStarts, and the per-frame
 * steps pass over a component until it has started. QueueDestroy only marks and queues, while
 * RunDestroys makes the last calls and frees the memory.
 */
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Routine.h"

#include <algorithm>
#include <unordered_map>

namespace bm {
namespace {
// The queues hold Refs, since an entry may be gone by its turn; Get is then checked for null.
std::vector<Ref<Component>> startQueue;
std::vector<Ref<Object>> objectDestroyQueue;
std::vector<Ref<Component>> componentDestroyQueue;
// Number of RunStep walks under way; Compact must not move entries while it is above 0.
int iterating = 0;
bool needsCompact = false;

// An exception ends here, so one failing component does not keep the others from their step. The
// handler reads the component again, so it must outlive `fn`.
template <typename Fn>
void Call(const char* step, Component& c, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(fmt::format("{} of {}: {}", step, c.GetObject().name, e.what()));
    } catch (...) { Log::Exception(fmt::format("{} of {}: unknown exception", step, c.GetObject().name)); }
}

bool IsLive(const Object& o) {
    Scene* s = o.GetScene();
    return s && s->IsLoaded() && !s->IsPrototypeStore();
}

// Marks the whole subtree, so a later QueueDestroy on a child returns early instead of queueing it
// a second time.
void MarkPending(Object& o) {
    struct Access : EngineObject {
        static void Mark(EngineObject& e) { static_cast<Access&>(e).destroyPending = true; }
    };
    Access::Mark(o);
    for (auto& c : o.Components()) Access::Mark(*c);
    for (size_t i = 0; i < o.ChildCount(); i++) MarkPending(o.Child(i));
}

} // namespace

void World::Append(std::vector<Component*>& list, Component& c, int kind) {
    c.listSlot[kind] = static_cast<uint32_t>(list.size());
    list.push_back(&c);
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1. The slots must be rewritten here, as Unlist relies on them.
void World::Squeeze(std::vector<Component*>& list, int kind) {
    size_t out = 0;
    for (Component* c : list)
        if (c) {
            c->listSlot[kind] = static_cast<uint32_t>(out);
            list[out++] = c;
        }
    list.resize(out);
}

void World::Register(Component& c) {
    // Kept for Unregister, because typeid on an object whose base destructor is running names the
    // base class and would lead to the wrong group.
    c.groupType = &typeid(c);
    Append(all, c, AllList);
    Append(groups[typeid(c)], c, GroupList);
    Append(updaters, c, UpdateList);
    Append(fixedUpdaters, c, FixedList);
    Append(lateUpdaters, c, LateList);
}

void World::Unlist(std::vector<Component*>& list, Component& c, int kind) {
    uint32_t& slot = c.listSlot[kind];
    // Checking that the entry really is this component makes a second removal, or one after
    // RunStep dropped it, do nothing.
    if (slot < list.size() && list[slot] == &c) {
        list[slot] = nullptr;
        gaps++;
        needsCompact = true;
    }
    slot = Component::Unlisted;
}

void World::Unregister(Component& c) {
    Unlist(all, c, AllList);
    if (auto g = c.groupType ? groups.find(*c.groupType) : groups.end(); g != groups.end())
        Unlist(g->second, c, GroupList);
    Unlist(updaters, c, UpdateList);
    Unlist(fixedUpdaters, c, FixedList);
    Unlist(lateUpdaters, c, LateList);
    Compact();
}

void World::Compact() {
    // Leaving a list costs nothing, and every walk skips the gaps; they are
    // closed only once there are enough of them to be worth a pass.
    if (!needsCompact || iterating > 0 || gaps < all.size() / 8 + 256) return;
    Squeeze(all, AllList);
    for (auto& [t, g] : groups) Squeeze(g, GroupList);
    Squeeze(updaters, UpdateList);
    Squeeze(fixedUpdaters, FixedList);
    Squeeze(lateUpdaters, LateList);
    needsCompact = false;
    gaps = 0;
}

// The list may hold nulls, which callers have to skip. An unknown type gets an empty list.
std::vector<Component*>& World::GroupOf(std::type_index t) { return groups[t]; }

void World::QueueStart(Component& c) { startQueue.emplace_back(&c); }

void World::Activate(Object& o) {
    if (!IsLive(o)) return;
    auto& comps = o.components;
    // The size is read again each round, because an Awake or OnEnable may add components to this
    // object.
    for (size_t i = 0; i < comps.size(); i++) {
        Component* c = comps[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->awoken) {
            c->awoken = true;
            Call("Awake", *c, [&] { c->Awake(); });
        }
        // Awake may have switched the object off. The components after this one then get their
        // Awake when it is next activated.
        if (!o.ActiveInHierarchy()) return;
        if (c->enabled && !c->enabledCalled) {
            // Pairs the calls: OnDisable runs only while this is set. Setting it before the call
            // keeps a nested activation from calling OnEnable twice.
            c->enabledCalled = true;
            Call("OnEnable", *c, [&] { c->OnEnable(); });
            if (!c->started) QueueStart(*c);
        }
    }
}

void World::Deactivate(Object& o) {
    if (!IsLive(o)) return;
    auto& comps = o.components;
    for (size_t i = 0; i < comps.size(); i++) {
        Component* c = comps[i].get();
        // Done for every component, enabled or not, since a routine does not survive its host's
        // deactivation.
        c->StopAllRoutines();
        if (c->enabledCalled) {
            c->enabledCalled = false;
            Call("OnDisable", *c, [&] { c->OnDisable(); });
        }
    }
}

void World::RunStarts() {
    // Loops until the queue stays empty, so components that a Start brings to life are started in
    // the same call.
    while (!startQueue.empty()) {
        auto batch = std::move(startQueue);
        startQueue.clear();
        for (auto& r : batch) {
            Component* c = r.Get();
            // One that was switched off before its turn is dropped here; Activate queues it again
            // later. One that was enabled twice is in the queue twice, and `started` stops the
            // second call.
            if (!c || c->started || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            c->started = true;
            Call("Start", *c, [&] { c->Start(); });
        }
    }
}

/// One per-frame step over its list, in the order the components were made.
/// A component whose step turned out empty (the base class sets the flag that
/// `skip` reads) leaves the list for good.
template <typename Skip, typename Run>
void World::RunStep(std::vector<Component*>& list, int kind, const char* name, Skip&& skip, Run&& run) {
    iterating++;
    // The length is taken up front, so components added during the walk get their first step in
    // the next one.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); i++) {
        Component* c = list[i];
        if (!c) continue;
        // The flag is set by running the empty step, so such a component is called once and leaves
        // the list on the following walk.
        if (skip(*c)) {
            list[i] = nullptr;
            c->listSlot[kind] = Component::Unlisted;
            gaps++;
            needsCompact = true;
            continue;
        }
        if (c->started && !c->destroyPending && c->IsActiveAndEnabled()) Call(name, *c, [&] { run(*c); });
    }
    iterating--;
}

void World::RunUpdate() {
    RunStep(
        updaters, UpdateList, "Update", [](Component& c) { return c.noUpdate; }, [](Component& c) { c.Update(); });
    Compact();
}

void World::RunFixedUpdate() {
    RunStep(
        fixedUpdaters, FixedList, "FixedUpdate", [](Component& c) { return c.noFixedUpdate; },
        [](Component& c) { c.FixedUpdate(); });
    Compact();
}

void World::RunLateUpdate() {
    RunStep(
        lateUpdaters, LateList, "LateUpdate", [](Component& c) { return c.noLateUpdate; },
        [](Component& c) { c.LateUpdate(); });
    Compact();
}

void World::QueueDestroy(Object& o) {
    if (o.IsDestroyPending()) return;
    // Marking at once stops the per-frame steps for the whole tree, though the objects live on
    // until RunDestroys.
    MarkPending(o);
    objectDestroyQueue.emplace_back(&o);
}

void World::QueueDestroy(Component& c) {
    struct Access : EngineObject {
        static void Mark(EngineObject& e) { static_cast<Access&>(e).destroyPending = true; }
    };
    if (c.IsDestroyPending()) return;
    Access::Mark(c);
    componentDestroyQueue.emplace_back(&c);
}

void World::RunDestroys() {
    // Destroy steps may queue more destroys, so go on until both queues are empty. In each round
    // single components go before whole objects.
    while (!objectDestroyQueue.empty() || !componentDestroyQueue.empty()) {
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            Object& o = *c->object;
            c->StopAllRoutines();
            if (c->enabledCalled) {
                c->enabledCalled = false;
                Call("OnDisable", *c, [&] { c->OnDisable(); });
            }
            // A component that never had Awake gets no OnDestroy either.
            if (c->awoken) Call("OnDestroy", *c, [&] { c->OnDestroy(); });
            c->destroyed = true;
            auto& list = o.components;
            // Looked up only now, as the steps above may have changed the list. The erase frees
            // the component, so `c` must not be used after it.
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    o.TouchTree();
                    break;
                }
        }
        auto objs = std::move(objectDestroyQueue);
        objectDestroyQueue.clear();
        for (auto& r : objs) {
            Object* o = r.Get();
            if (!o) continue;
            bool live = IsLive(*o);
            if (live && o->ActiveInHierarchy()) {
                // Deactivate the tree so OnDisable runs, without touching activeSelf.
                std::function<void(Object&)> off = [&](Object& x) {
                    if (!x.ActiveInHierarchy()) return;
                    Deactivate(x);
                    for (size_t i = 0; i < x.ChildCount(); i++) off(x.Child(i));
                };
                off(*o);
            }
            // Goes the other way: children get OnDestroy before their parent, and all of them
            // while the whole tree still exists.
            std::function<void(Object&)> notify = [&](Object& x) {
                for (size_t i = 0; i < x.ChildCount(); i++) notify(x.Child(i));
                for (auto& c : x.Components()) {
                    c->StopAllRoutines();
                    if (c->awoken && live) Call("OnDestroy", *c, [&] { c->OnDestroy(); });
                    c->destroyed = true;
                }
            };
            notify(*o);
            // Owners hold objects by unique_ptr, so the object must leave its owner before the
            // delete, or it would be freed twice.
            o->Detach();
            delete o;
        }
    }
    Compact();
}

void World::BroadcastPause(bool paused) {
    // Disabled components hear this too; having had Awake is enough. The size is read each round,
    // so one added and awoken during the walk is also reached.
    for (size_t i = 0; i < all.size(); i++)
        if (Component* c = all[i]; c && c->awoken && !c->IsDestroyed())
            Call("OnApplicationPause", *c, [&] { c->OnApplicationPause(paused); });
}

void World::BroadcastFocus(bool focused) {
    for (size_t i = 0; i < all.size(); i++)
        if (Component* c = all[i]; c && c->awoken && !c->IsDestroyed())
            Call("OnApplicationFocus", *c, [&] { c->OnApplicationFocus(focused); });
}

void World::BroadcastQuit() {
    for (size_t i = 0; i < all.size(); i++)
        if (Component* c = all[i]; c && c->awoken && !c->IsDestroyed())
            Call("OnApplicationQuit", *c, [&] { c->OnApplicationQuit(); });
}

size_t World::ComponentCount() {
    // Entries turned to null stay in the list until Compact, so its size would be too high.
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](Component* c) { return c != nullptr; }));
}

size_t World::ObjectCount() {
    size_t n = 0;
    std::function<void(const Object&)> count = [&](const Object& o) {
        n++;
        for (size_t i = 0; i < o.ChildCount(); i++) count(o.Child(i));
    };
    for (Scene* s : SceneManager::Loaded())
        for (auto& r : s->Roots()) count(*r);
    // Inactive objects and those waiting for destruction count too. Asking for the kept scene
    // creates it if there is none yet.
    for (auto& r : SceneManager::Kept().Roots()) count(*r);
    return n;
}

void World::Reset() {
    // Comes first so that destroy steps still find resources and routines. The queues are emptied
    // afterwards because those steps may add to them.
    SceneManager::ResetAll();
    Resources::ClearCache();
    Routines::Clear();
    startQueue.clear();
    objectDestroyQueue.clear();
    componentDestroyQueue.clear();
    Compact();
}

} // namespace bm
