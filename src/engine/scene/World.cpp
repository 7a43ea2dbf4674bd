#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Routine.h"

#include <algorithm>
#include <unordered_map>

namespace bm {
namespace {
std::vector<Ref<Component>> startQueue;
std::vector<Ref<Object>> objectDestroyQueue;
std::vector<Ref<Component>> componentDestroyQueue;
int iterating = 0;
bool needsCompact = false;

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

void MarkPending(Object& o) {
    struct Access : EngineObject {
        static void Mark(EngineObject& e) { static_cast<Access&>(e).destroyPending = true; }
    };
    Access::Mark(o);
    for (auto& c : o.Components()) Access::Mark(*c);
    for (size_t i = 0; i < o.ChildCount(); i++) MarkPending(o.Child(i));
}

} // namespace

void World::Register(Component& c) {
    all.push_back(&c);
    c.groupType = &typeid(c);
    groups[typeid(c)].push_back(&c);
}

void World::Unregister(Component& c) {
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it == &c) {
            *it = nullptr;
            break;
        }
    auto g = c.groupType ? groups.find(*c.groupType) : groups.end();
    if (g != groups.end())
        for (auto it = g->second.rbegin(); it != g->second.rend(); ++it)
            if (*it == &c) {
                *it = nullptr;
                break;
            }
    needsCompact = true;
    if (iterating == 0) Compact();
}

void World::Compact() {
    if (!needsCompact || iterating > 0) return;
    std::erase(all, nullptr);
    for (auto& [t, g] : groups) std::erase(g, nullptr);
    needsCompact = false;
}

std::vector<Component*>& World::GroupOf(std::type_index t) { return groups[t]; }

void World::QueueStart(Component& c) { startQueue.emplace_back(&c); }

void World::Activate(Object& o) {
    if (!IsLive(o)) return;
    auto& comps = o.components;
    for (size_t i = 0; i < comps.size(); i++) {
        Component* c = comps[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->awoken) {
            c->awoken = true;
            Call("Awake", *c, [&] { c->Awake(); });
        }
        if (!o.ActiveInHierarchy()) return;
        if (c->enabled && !c->enabledCalled) {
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
        c->StopAllRoutines();
        if (c->enabledCalled) {
            c->enabledCalled = false;
            Call("OnDisable", *c, [&] { c->OnDisable(); });
        }
    }
}

void World::RunStarts() {
    while (!startQueue.empty()) {
        auto batch = std::move(startQueue);
        startQueue.clear();
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c || c->started || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            c->started = true;
            Call("Start", *c, [&] { c->Start(); });
        }
    }
}

void World::RunUpdate() {
    iterating++;
    size_t n = all.size();
    for (size_t i = 0; i < n && i < all.size(); i++) {
        Component* c = all[i];
        if (c && !c->noUpdate && c->started && !c->destroyPending && c->IsActiveAndEnabled())
            Call("Update", *c, [&] { c->Update(); });
    }
    iterating--;
    Compact();
}

void World::RunFixedUpdate() {
    iterating++;
    size_t n = all.size();
    for (size_t i = 0; i < n && i < all.size(); i++) {
        Component* c = all[i];
        if (c && !c->noFixedUpdate && c->started && !c->destroyPending && c->IsActiveAndEnabled())
            Call("FixedUpdate", *c, [&] { c->FixedUpdate(); });
    }
    iterating--;
    Compact();
}

void World::RunLateUpdate() {
    iterating++;
    size_t n = all.size();
    for (size_t i = 0; i < n && i < all.size(); i++) {
        Component* c = all[i];
        if (c && !c->noLateUpdate && c->started && !c->destroyPending && c->IsActiveAndEnabled())
            Call("LateUpdate", *c, [&] { c->LateUpdate(); });
    }
    iterating--;
    Compact();
}

void World::QueueDestroy(Object& o) {
    if (o.IsDestroyPending()) return;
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
            if (c->awoken) Call("OnDestroy", *c, [&] { c->OnDestroy(); });
            c->destroyed = true;
            auto& list = o.components;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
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
            std::function<void(Object&)> notify = [&](Object& x) {
                for (size_t i = 0; i < x.ChildCount(); i++) notify(x.Child(i));
                for (auto& c : x.Components()) {
                    c->StopAllRoutines();
                    if (c->awoken && live) Call("OnDestroy", *c, [&] { c->OnDestroy(); });
                    c->destroyed = true;
                }
            };
            notify(*o);
            o->Detach();
            delete o;
        }
    }
    Compact();
}

void World::BroadcastPause(bool paused) {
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
    for (auto& r : SceneManager::Kept().Roots()) count(*r);
    return n;
}

void World::Reset() {
    SceneManager::ResetAll();
    Resources::ClearCache();
    Routines::Clear();
    startQueue.clear();
    objectDestroyQueue.clear();
    componentDestroyQueue.clear();
    Compact();
}

} // namespace bm
