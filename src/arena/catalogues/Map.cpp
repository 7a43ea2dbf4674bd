/*
 * Builds a fixed list of three maps once and answers later lookups from it, while ownership and
 * the new-item mark are read from MetaStore under keys ending in the map's id. Init has to run
 * first: until then Find gives null, UnlockMap and EquipMap return without writing, and
 * SceneOrDefault falls back to Level1.
 */
#include "arena/catalogues/Map.h"

#include "arena/Global.h"
#include "arena/missions/MissionSet.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "foundation/store/MetaStore.h"

#include <map>

namespace bm {

namespace {
struct MapCatalogue {
    bool built = false;
    std::vector<std::shared_ptr<MapItem>> allMaps;
    // Plain pointers into the items allMaps owns; they stay valid because nothing is removed from
    // that list.
    std::map<std::string, MapItem*> mapDict;
    std::map<std::string, Ref<Texture>> mapIconDict;
};
MapCatalogue& Cat() {
    static MapCatalogue c;
    return c;
}
} // namespace

bool MapItem::isMission() const {
    MissionSet* set = MissionSet::Current();
    return set && set->HasMission(id);
}
bool MapItem::isUnlocked() const { return MetaStore::Current().getBool(std::string(Global::UserOwnedMap) + id); }
bool MapItem::isNewAndNotEquipped() const {
    return MetaStore::Current().getBool(std::string(Global::UserOwnedNewAndNotEquipped) + id);
}

void Map::Init(const std::string& firstMapScene) {
    MapCatalogue& c = Cat();
    // A later call changes nothing, even with another scene name.
    if (c.built) return;
    struct Row {
        const char* id;
        const char* name;
        std::string scene;
    };
    // An empty name gives map_1 "Level1"; "Level2" would make map_1 and map_2 share a scene.
    const Row rows[] = {{"map_1", "School", firstMapScene.empty() ? std::string(DefaultScene) : firstMapScene},
                        {"map_2", "Shopping Mall", "Level2"},
                        {"map_3", "Winter Carnival", "Level3"}};
    for (const Row& r : rows) {
        auto m = std::make_shared<MapItem>();
        m->id = r.id;
        m->mapName = r.name;
        m->mapSceneName = r.scene;
        c.allMaps.push_back(m);
    }
    for (auto& m : c.allMaps) c.mapDict.emplace(m->id, m.get());
    c.built = true;
}

bool Map::Initialized() { return Cat().built; }
std::vector<std::shared_ptr<MapItem>> Map::GetAllMaps() { return Cat().allMaps; }

const MapItem* Map::Find(const std::string& id) {
    auto it = Cat().mapDict.find(id);
    return it == Cat().mapDict.end() ? nullptr : it->second;
}

Texture* Map::GetMapIcon(const std::string& id) {
    auto& icons = Cat().mapIconDict;
    // An entry whose texture is gone counts as a miss and is loaded again.
    if (auto it = icons.find(id); it != icons.end() && it->second.Get()) return it->second.Get();
    Texture* icon = Resources::Load<Texture>(PathMapIcon + id);
    // A failed load is not remembered, so the next call tries again.
    if (icon) icons[id] = Ref<Texture>(icon);
    return icon;
}

void Map::UnlockMap(const std::string& id) {
    // An unknown id must not leave an ownership flag in the store.
    if (!Find(id)) return;
    MetaStore& store = MetaStore::Current();
    store.setBool(std::string(Global::UserOwnedMap) + id, true);
    store.save();
}

void Map::EquipMap(const std::string& id) {
    const MapItem* m = Find(id);
    if (!m) return;
    MetaStore& store = MetaStore::Current();
    store.setBool(std::string(Global::UserOwnedNewAndNotEquipped) + id, false);
    // The scene name is stored, not the id, which is why SceneOrDefault checks scene names.
    store.setString(Global::UserMapSceneName, m->mapSceneName);
    store.save();
}

bool Map::IsMapScene(const std::string& sceneName) {
    for (auto& m : Cat().allMaps)
        if (m->mapSceneName == sceneName) return true;
    return false;
}

std::string Map::SceneOrDefault(const std::string& sceneName) {
    return IsMapScene(sceneName) ? sceneName : std::string(DefaultScene);
}

} // namespace bm
