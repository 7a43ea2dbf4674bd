#pragma once
// The navigation mesh: the walkable ground of a map, built from its static
// colliders (a ground with obstacles standing on it), and synchronous path
// queries over it. A query is cheap enough to run every frame per bot.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace bm {

class Collider;

enum class PathStatus { Complete, Partial, Invalid };

struct NavPath {
    /// Corner 0 is the start (on the mesh); the last is the end, or for a
    /// partial path the nearest reachable point to it.
    std::vector<Vec3> corners;
    PathStatus status = PathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = PathStatus::Invalid;
    }
};

struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;
    float maxSlope = 45; // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    /// Layers whose colliders count; all by default.
    uint32_t layerMask = 0xFFFFFFFFu;
};

class NavMesh {
public:
    /// Builds from every enabled, non-trigger static collider on the layers
    /// given; false (and logged) when nothing walkable comes out.
    static bool Build(const NavMeshSettings& settings = {});
    static bool Build(const std::vector<Collider*>& colliders, const NavMeshSettings& settings);
    static bool IsBuilt();
    static void Clear();

    /// A path between two points; a point farther than about an agent's
    /// radius from the mesh makes the query invalid, with no corners.
    static PathStatus CalculatePath(Vec3 from, Vec3 to, NavPath& path);
    /// The nearest point on the mesh within maxDistance.
    static bool SamplePosition(Vec3 near, float maxDistance, Vec3& onMesh);
};

/// Builds the mesh of the scene it is in when it starts.
class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;
    float maxSlope = 45;
    float cellSize = 0.25f;
    /// Names of the layers whose colliders count; empty means all.
    std::vector<std::string> layers;

    static void Describe(Fields<NavMeshSurface>& f) {
        f.Inherit<Component>();
        f("agentRadius", &NavMeshSurface::agentRadius)("agentHeight", &NavMeshSurface::agentHeight);
        f("maxClimb", &NavMeshSurface::maxClimb)("maxSlope", &NavMeshSurface::maxSlope);
        f("cellSize", &NavMeshSurface::cellSize)("layers", &NavMeshSurface::layers);
        f.Op("Build", &NavMeshSurface::BuildNow);
    }
    void Start() override { BuildNow(); }
    void BuildNow();
};

} // namespace bm
