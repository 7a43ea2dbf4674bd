#pragma once
// The two ways a controller is reached from anywhere. A Singleton lives for
// the process on an object kept across loads and is found or made on first
// access; a SceneSingleton belongs to one scene and is only ever found.
// A registration whose object was destroyed reads as no instance.
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

#include <string>

namespace bm {

template <typename T>
class Singleton : public Component {
public:
    static constexpr const char* ResourcesPath = "Singletons/";

    /// Never absent after the call: a registered instance, a clone of the
    /// template "Singletons/<full type name>", an active one in the loaded
    /// scenes, or a new bare object, in that order.
    static T& Instance() {
        if (T* t = slot.Get(); t && !t->IsDestroyed()) return *t;
        const TypeEntry* entry = TypeRegistry::Get().Find<T>();
        std::string full = entry ? entry->fullName : std::string();
        if (!full.empty() && Resources::Exists(ResourcesPath + full)) {
            if (Object* proto = Resources::Template(ResourcesPath + full); proto && proto->Get<T>()) {
                Object& clone = Object::Instantiate(*proto, nullptr, &SceneManager::Kept());
                Claim(clone.Get<T>());
            }
        }
        if (!Present()) Claim(FindInScenes());
        if (!Present()) {
            Object& o =
                Object::Create(entry ? entry->shortName : std::string("Singleton"), nullptr, &SceneManager::Kept());
            Claim(o.Add<T>());
        }
        return *slot.Get();
    }
    /// The instance if there is one, without making one.
    static T* Existing() {
        T* t = slot.Get();
        return t && !t->IsDestroyed() ? t : nullptr;
    }

    void Awake() override {
        T* registered = Existing();
        if (!registered || registered == static_cast<T*>(this)) {
            Claim(static_cast<T*>(this));
            return;
        }
        Log::Info(" T " + GetObject().name);
        Object::Destroy(GetObject());
    }

protected:
    /// True when this component is the registered instance: a derived creation
    /// step stops when it is not.
    bool IsTheInstance() const { return Existing() == static_cast<const T*>(this); }

private:
    static bool Present() { return Existing() != nullptr; }
    // While a scene is being built its later objects are not active yet, so
    // ask for the authored flags rather than the live state.
    static T* FindInScenes() {
        for (T* t : World::FindAll<T>(true)) {
            if (!t->Enabled()) continue;
            bool on = true;
            for (const Object* o = &t->GetObject(); o && on; o = o->Parent()) on = o->ActiveSelf();
            if (on) return t;
        }
        return nullptr;
    }
    static void Claim(T* t) {
        if (!t) return;
        slot = Ref<T>(t);
        Object& root = t->GetObject().Root();
        if (root.GetScene() != &SceneManager::Kept()) root.KeepAcrossLoads();
    }
    static inline Ref<T> slot;
};

template <typename T>
class SceneSingleton : public Component {
public:
    /// The registered instance of the loaded scenes, or null.
    static T* Instance() {
        T* t = slot.Get();
        return t && !t->IsDestroyed() ? t : nullptr;
    }

    void Awake() override {
        if (Instance()) {
            Log::Error("Only one scene singleton instance can exist.");
            return;
        }
        slot = Ref<T>(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (slot.Get() == static_cast<T*>(this)) slot.Reset();
    }

private:
    static inline Ref<T> slot;
};

} // namespace bm
