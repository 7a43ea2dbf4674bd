/*
 * Turns colliders into triangles, has Recast reduce them to a mesh of walkable polygons, and
 * answers path and nearest-point queries on it through Detour. One shared state holds the mesh,
 * its query object, the filter and the search box; a build replaces the mesh, and queries fail
 * while there is none. Nothing here locks that state, so a build must not overlap a query on
 * another thread. The surface component translates its fields and layer names into settings and
 * starts a build.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

#if __has_include(<recastnavigation/Recast.h>)
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#else
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#endif

#include <cmath>
#include <memory>

namespace bm {
namespace {
constexpr unsigned short WalkFlag = 1;
constexpr int MaxPolys = 512;

// Detour objects come from Detour's own allocator, so they must go back through its free
// functions, not delete.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavState {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> query;
    dtQueryFilter filter;
    float extents[3] = {0.5f, 2, 0.5f};
};
NavState& S() {
    static NavState s;
    return s;
}

// Triangles of the colliders, as boxes: an oriented box for a box collider,
// the bounding box for round shapes (a little generous, never too small).
void AddCollider(const Collider& c, std::vector<float>& verts, std::vector<int>& tris) {
    Vec3 corners[8];
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        Quat q = c.GetTransform().Rotation();
        Vec3 h = box->WorldHalfSize(), m = c.WorldCenter();
        // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 (binary 101) is the corner at
        // +x, -y, +z. The face table below relies on this numbering.
        for (int i = 0; i < 8; i++)
            corners[i] = m + q * Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    } else {
        Vec3 h = c.WorldHalfExtents(), m = c.WorldCenter();
        for (int i = 0; i < 8; i++) corners[i] = m + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    }
    // Indices count vertices, not floats: after one collider verts holds 24 floats, so the next
    // one's corners start at 8.
    int base = static_cast<int>(verts.size() / 3);
    for (auto& v : corners) verts.insert(verts.end(), {v.x, v.y, v.z});
    // Faces wound so that their normals point out (counter-clockwise seen from outside, y up).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                     {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (auto& f : faces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
}

template <typename T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* x) : p(x) {}
    ~Owned() { Free(p); }
    T* operator->() { return p; }
    T& operator*() { return *p; }
};
} // namespace

bool NavMesh::Build(const NavMeshSettings& settings) {
    std::vector<Collider*> chosen;
    // Shifting a 32-bit mask by 32 or more is undefined, so the layer is clamped: layer 40 would
    // be tested as layer 31.
    for (Collider* c : Physics::StaticColliders())
        if ((settings.layerMask >> std::clamp(c->GetObject().Layer(), 0, 31)) & 1u) chosen.push_back(c);
    return Build(chosen, settings);
}

bool NavMesh::Build(const std::vector<Collider*>& colliders, const NavMeshSettings& s) {
    // A built mesh is class-wide: a fresh start of the engine drops it with the scenes.
    Engine::AddResetHook("navigation mesh", &NavMesh::Clear);
    // Dropping the old mesh first means that a failed build leaves none, not a stale one.
    Clear();
    std::vector<float> verts;
    std::vector<int> tris;
    for (Collider* c : colliders) AddCollider(*c, verts, tris);
    if (tris.empty()) {
        Log::Warning("navigation mesh: no colliders to build from");
        return false;
    }
    int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = std::max(0.05f, s.cellSize);
    cfg.ch = std::max(0.02f, s.cellHeight);
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so that
    // rounding does not grant the agent more room or reach than it has: the default settings give
    // 2 / 0.1 = 20, 0.4 / 0.1 = 4 and 0.5 / 0.25 = 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    bool ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        // Marks the triangles within the slope limit, judged by the normal's y, hence the outward
        // winding in AddCollider. The rest keep area 0 but are still rasterized, so walls and
        // undersides block.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
        ok = rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb);
    }
    if (ok) {
        // The first filter lets the agent step onto low obstacles within the climb; the next two
        // take away ledges and spans with too little headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        // Each stage feeds on earlier ones, and && stops at the first failure. Eroding by the
        // radius before the regions are made keeps the mesh that far from walls and edges, so that
        // queries can treat the agent as a point.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (!ok || pmesh->npolys == 0) {
        Log::Error("navigation mesh: nothing walkable could be built");
        return false;
    }
    // The query filter passes only polygons that have WalkFlag set; Recast leaves the flags at 0,
    // so without this no polygon would be found.
    for (int i = 0; i < pmesh->npolys; i++) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("navigation mesh: the mesh data could not be made");
        return false;
    }
    auto& st = S();
    st.mesh.reset(dtAllocNavMesh());
    // With this flag a successful init hands data over to the mesh, which frees it; after a
    // failure it is still ours to free.
    if (dtStatusFailed(st.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        st.mesh.reset();
        Log::Error("navigation mesh: the mesh could not be loaded");
        return false;
    }
    st.query.reset(dtAllocNavMeshQuery());
    st.query->init(st.mesh.get(), 4096);
    st.filter.setIncludeFlags(WalkFlag);
    st.filter.setExcludeFlags(0);
    // Half the size of the box searched around a path's end points: by default max(0.5, 0.5) +
    // 0.25 = 0.75 sideways and max(2, 0.8) = 2 up and down.
    float reach = std::max(s.agentRadius, 2 * cfg.cs) + cfg.cs;
    st.extents[0] = st.extents[2] = reach;
    st.extents[1] = std::max(s.agentHeight, s.maxClimb * 2);
    return true;
}

bool NavMesh::IsBuilt() { return S().query != nullptr; }

void NavMesh::Clear() {
    // The query goes first, as it points to the mesh.
    S().query.reset();
    S().mesh.reset();
}

PathStatus NavMesh::CalculatePath(Vec3 from, Vec3 to, NavPath& path) {
    path.Clear();
    auto& st = S();
    if (!st.query) return PathStatus::Invalid;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Passing &from.x relies on Vec3 being three floats in a row. The reference stays 0 when no
    // polygon lies in the box.
    st.query->findNearestPoly(&from.x, st.extents, &st.filter, &startRef, start);
    st.query->findNearestPoly(&to.x, st.extents, &st.filter, &endRef, end);
    if (!startRef || !endRef) return PathStatus::Invalid;
    dtPolyRef polys[MaxPolys];
    int count = 0;
    dtStatus status = st.query->findPath(startRef, endRef, start, end, &st.filter, polys, &count, MaxPolys);
    if (dtStatusFailed(status) || count == 0) return PathStatus::Invalid;
    // The second test also catches a route cut off at MaxPolys, which ends on another polygon than
    // the one asked for.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    float target[3] = {end[0], end[1], end[2]};
    // The end lies off the last polygon reached, so the path aims at the nearest point on that
    // one.
    if (partial) st.query->closestPointOnPoly(polys[count - 1], end, target, nullptr);
    float straight[MaxPolys * 3];
    int corners = 0;
    st.query->findStraightPath(start, target, polys, count, straight, nullptr, nullptr, &corners, MaxPolys);
    if (corners == 0) return PathStatus::Invalid;
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; i++)
        path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? PathStatus::Partial : PathStatus::Complete;
    return path.status;
}

bool NavMesh::SamplePosition(Vec3 near, float maxDistance, Vec3& onMesh) {
    auto& st = S();
    if (!st.query) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float p[3];
    st.query->findNearestPoly(&near.x, ext, &st.filter, &ref, p);
    if (!ref) return false;
    Vec3 found(p[0], p[1], p[2]);
    // The search box is a cube, whose corners lie farther out than maxDistance: with 1, a point
    // off by 0.9 on x and y is 1.27 away and is refused here. onMesh is then left untouched.
    if (glm::distance(found, near) > maxDistance) return false;
    onMesh = found;
    return true;
}

void NavMeshSurface::BuildNow() {
    NavMeshSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxClimb = maxClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    if (!layers.empty()) {
        // Names add bits to an empty mask: layers 3 and 5 give 8 + 32 = 40. If no name is known
        // the mask stays 0, and the build finds no colliders and leaves no mesh.
        s.layerMask = 0;
        for (auto& name : layers) {
            int l = Layers::NameToLayer(name);
            if (l < 0)
                Log::Errorf("navigation surface: unknown layer '{}'", name);
            else
                s.layerMask |= 1u << l;
        }
    }
    NavMesh::Build(s);
}

} // namespace bm
