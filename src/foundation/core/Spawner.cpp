/*
 * Lends pooled objects out by id and takes them back. Awake builds and warms the pools, Spawn
 * activates an object and books it under its handle slot, and UnSpawn uses that booking to find
 * the pool it returns to. ParticleDestroyer closes the loop by calling UnSpawn when its time is
 * up. Spawn and UnSpawn do nothing until Awake has finished.
 */
#include "foundation/core/Spawner.h"

#include "engine/scene/Time.h"

#include <stdexcept>

namespace bm {

Pool<Ref<Object>>& Spawner::AddPool(const std::string& id, const std::string& templatePath) {
    if (id.empty()) throw std::invalid_argument("ID is required for Spawn Info.");
    if (poolDict.count(id)) throw std::invalid_argument("An item with the same key has already been added. Key: " + id);
    Scene* scene = GetObject().GetScene();
    auto pool = std::make_unique<Pool<Ref<Object>>>(
        [templatePath, scene]() -> Ref<Object> {
            // Looked up for each new clone, so a bad path throws when the pool first makes an
            // object, not in AddPool.
            Object* proto = Resources::Template(templatePath);
            if (!proto) throw std::runtime_error("no template at '" + templatePath + "'");
            return Ref<Object>(&Object::Instantiate(*proto, nullptr, scene));
        },
        [](Ref<Object> o) {
            if (o) o->SetActive(true);
        },
        [](Ref<Object> o) {
            if (o) o->SetActive(false);
        },
        [](Ref<Object>) {});
    auto& ref = *pool;
    poolDict[id] = std::move(pool);
    return ref;
}

void Spawner::Awake() {
    SceneSingleton<Spawner>::Awake();
    poolDict.clear();
    for (const SpawnInfo& info : spawnInfo) {
        auto& pool = AddPool(info.id, info.templatePath);
        std::vector<Ref<Object>> warm;
        // All are taken before any goes back. Returning each at once would hand out the same
        // object again, and a capacity of 3 would leave one clone instead of three.
        for (int i = 0; i < info.capacity; i++) warm.push_back(pool.Get());
        for (auto& o : warm) pool.Recycle(o);
    }
    activeObjects.clear();
    activeObjectDict.clear();
    ready = true;
}

Object* Spawner::Spawn(const std::string& id) {
    auto it = poolDict.find(id);
    if (!ready || it == poolDict.end()) return nullptr;
    // Handing out enables the object, and an effect that lasts no time hands
    // itself back inside that call, before it is on the books: such a return
    // is kept until the object is listed, then carried out.
    handingOut++;
    Ref<Object> o = it->second->Get();
    handingOut--;
    if (!o) return nullptr;
    activeObjects.push_back(o);
    activeObjectDict[o.RawId().index] = {o, id};
    // The caller still receives the object, by then inactive and back in its pool.
    if (std::erase(returnedWhileHandedOut, o) > 0) UnSpawn(*o);
    return o.Get();
}

bool Spawner::IsHandedOut(const Object& object) const {
    auto it = activeObjectDict.find(object.HandleId().index);
    // A slot number alone could match a booking made for a different object, so the reference is
    // compared too.
    return it != activeObjectDict.end() && it->second.first == Ref<Object>(&object);
}

void Spawner::UnSpawn(Object& object) {
    if (!ready) return;
    auto it = activeObjectDict.find(object.HandleId().index);
    if (it == activeObjectDict.end() || !(it->second.first == Ref<Object>(&object))) {
        // Outside a Spawn call an unlisted object is ignored, so a second return does not put it
        // in the pool twice.
        if (handingOut > 0) returnedWhileHandedOut.emplace_back(&object);
        return;
    }
    // Copied because erasing the entry destroys the string.
    std::string id = it->second.second;
    activeObjectDict.erase(it);
    Ref<Object> ref(&object);
    std::erase_if(activeObjects, [&](const Ref<Object>& r) { return r == ref; });
    // Detached so that an idle object does not stay under whatever the caller parented it to.
    object.SetParent(nullptr, true);
    if (auto p = poolDict.find(id); p != poolDict.end()) p->second->Recycle(ref);
}

void Spawner::OnDestroy() {
    SceneSingleton<Spawner>::OnDestroy();
    // The dispose hook is empty, so this only forgets the idle objects; those still handed out are
    // destroyed below.
    for (auto& [id, pool] : poolDict) pool->Dispose();
    poolDict.clear();
    activeObjectDict.clear();
    returnedWhileHandedOut.clear();
    while (!activeObjects.empty()) {
        Ref<Object> first = activeObjects.front();
        activeObjects.erase(activeObjects.begin());
        if (first) Object::Destroy(*first);
    }
    ready = false;
}

void ParticleDestroyer::OnEnable() { StartRoutine(CountDown()); }

Routine ParticleDestroyer::CountDown() {
    double elapsed = 0;
    // Tested before the first wait, so a duration of 0 hands the object back without waiting a
    // frame.
    while (elapsed < duration) {
        elapsed += Time::Delta();
        co_await Wait::NextFrame();
    }
    if (Spawner* spawner = Spawner::Instance()) {
        spawner->UnSpawn(GetObject());
    } else {
        // No spawner to take it back: at least stop showing it.
        GetObject().SetActive(false);
    }
}

void UnscaledTimeParticleSystem::OnEnable() { StartRoutine(Advance()); }

Routine UnscaledTimeParticleSystem::Advance() {
    for (;;) {
        // Gathered once, on the first step; systems added under the object later are not advanced.
        if (!found) {
            for (ParticleSystem* p : GetObject().GetAllInChildren<ParticleSystem>(true)) particles.emplace_back(p);
            found = true;
        }
        // The systems step themselves by scaled time; this makes up the rest,
        // so that together they run on the real clock.
        float extra = Time::UnscaledDelta() - Time::Delta();
        // A real frame of 0.020 s with 0.005 s of game time adds 0.015 s; when game time runs
        // faster than real time nothing is added.
        if (extra > 0)
            for (auto& p : particles)
                if (ParticleSystem* system = p.Get()) system->Simulate(extra);
        co_await Wait::NextFrame();
    }
}

} // namespace bm
