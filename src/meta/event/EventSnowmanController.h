#pragma once
// Places the winter event's snowmen on the map once a Classic match has been
// built while the event runs: each at its own authored spawn point, at a
// random spot within the point's radius, at half scale, destroyed with the
// match. Picking them up is the arena's business.
#include "meta/catalogues/EventController.h"

#include <string>
#include <vector>

namespace bm {

class Random;

class EventSnowmanController : public EventBase {
public:
    struct SnowmanSpawnerPosition {
        Vec3 center{0};
        float radius = 0;
        static void Describe(Fields<SnowmanSpawnerPosition>& f) {
            f("center", &SnowmanSpawnerPosition::center)("radius", &SnowmanSpawnerPosition::radius);
        }
    };

    std::string snowmanTemplate;
    std::vector<SnowmanSpawnerPosition> snowmanSpawnpoint;
    int totalSpawn = 10;

    void Awake() override;
    void Start() override;
    /// Runs when the match has been built.
    void Initialize();

    /// Where up to `count` snowmen go: each from a different point, none
    /// once the points run out.
    static std::vector<Vec3> Places(std::vector<SnowmanSpawnerPosition> points, int count, Random& random);

    static void Describe(Fields<EventSnowmanController>& f);

private:
    void Listen();
    bool listening = false;
};

} // namespace bm
