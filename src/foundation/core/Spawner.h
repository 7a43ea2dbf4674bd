#pragma once
// Short-lived effects by id: each scene's spawner clones its authored
// templates into pools when it is created, hands them out active and takes
// them back inactive. Clones belong to the spawner's scene, so unloading the
// scene frees the idle ones.
#include "engine/render/ParticleSystem.h"
#include "foundation/core/Pool.h"
#include "foundation/core/Singleton.h"

#include <map>
#include <memory>
#include <vector>

namespace bm {

struct SpawnInfo {
    std::string id;
    std::string templatePath; // resources path of the template
    int capacity = 0;
    static void Describe(Fields<SpawnInfo>& f) {
        f("id", &SpawnInfo::id)("template", &SpawnInfo::templatePath)("capacity", &SpawnInfo::capacity);
    }
};

class Spawner : public SceneSingleton<Spawner> {
public:
    std::vector<SpawnInfo> spawnInfo;

    /// An active object of the pool of that id, without a parent; null for an unknown id.
    Object* Spawn(const std::string& id);
    /// Takes back an object this spawner handed out; anything else is ignored.
    void UnSpawn(Object& object);
    Pool<Ref<Object>>& AddPool(const std::string& id, const std::string& templatePath);
    bool IsHandedOut(const Object& object) const;
    size_t HandedOutCount() const { return activeObjects.size(); }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(Fields<Spawner>& f) { f("spawnInfo", &Spawner::spawnInfo); }

private:
    std::map<std::string, std::unique_ptr<Pool<Ref<Object>>>> poolDict;
    bool ready = false;
    int handingOut = 0;                              // Spawn calls under way
    std::vector<Ref<Object>> returnedWhileHandedOut; // handed back before Spawn listed them
    std::vector<Ref<Object>> activeObjects;
    std::map<uint32_t, std::pair<Ref<Object>, std::string>> activeObjectDict; // handle slot -> object, pool id
};

/// Returns its object to the scene's spawner after `duration` seconds of
/// game time from each enabling.
class ParticleDestroyer : public Component {
public:
    float duration = 1;
    void OnEnable() override;
    static void Describe(Fields<ParticleDestroyer>& f) { f("duration", &ParticleDestroyer::duration); }

private:
    Routine CountDown();
};

/// Keeps the particle effects of its object and children moving in real time
/// while the game clock is slowed or stopped.
class UnscaledTimeParticleSystem : public Component {
public:
    void OnEnable() override;
    static void Describe(Fields<UnscaledTimeParticleSystem>& f) { f.Inherit<Component>(); }

private:
    Routine Advance();
    std::vector<Ref<ParticleSystem>> particles;
    bool found = false;
};

} // namespace bm
