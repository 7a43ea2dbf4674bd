#pragma once
// What the physics world keeps of each body and collider between steps. The
// registry owns these records; the general solver and the crowd solver hang
// their own parts on them, so that a body's record is the one place its
// poses live whichever solver moves it.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace bm {

class Collider;
class Object;
class Rigidbody;

namespace physics {

class BodyRegistry;
class CrowdSolver;
struct SolverBody;   // the general solver's part of a body
struct SolverStatic; // the general solver's object for a collider without a body

struct BodyState {
    // What the passes over every body read, first, so that a crowd body's
    // step touches as few cache lines as it can.
    Rigidbody* rb = nullptr;
    Object* object = nullptr; // the body's, kept here so that a pass reaches its transform without the component
    bool grid = false;
    bool sleeping = false;
    bool shapeDirty = true; // its shape must be built again; it is then on the registry's dirty list

    // Poses: the solver's, the one before, and the one last written to the
    // transform. A grid body's position, the one before, its velocity and
    // its circle live in the crowd solver's arrays at its member index
    // instead; these fields hold them only while it is off the grid (read
    // them through Pos() and PrevPos()).
    Vec3 pos{0}, prevPos{0};
    Vec3 writtenPos{0};
    uint64_t writtenVersion = 0;

    uint64_t shapeVersion = 0; // the transform's version its crowd circle was taken at

    std::vector<Collider*> colliders;
    Quat rot{1, 0, 0, 0}, prevRot{1, 0, 0, 0};
    Quat writtenRot{1, 0, 0, 0};
    uint64_t serial = 0; // the order bodies were made in, which rebuilds follow

    CrowdSolver* crowd = nullptr;     // the crowd solver that holds it, while it is on the grid
    uint32_t member = 0;              // its place in that solver's arrays, kept while it stays there
    SolverBody* solver = nullptr;     // owned by the general solver; null on the grid or without a shape
    BodyRegistry* registry = nullptr; // the one that holds this record, whichever world is current now

    /// The solver's pose and the one before, wherever they are kept.
    Vec3 Pos() const;
    Vec3 PrevPos() const;
    void SetPos(Vec3 p);
    void SetPrevPos(Vec3 p);

    /// True when code moved the transform since the world last wrote it.
    bool MovedByCode() const;
    /// The same, given the transform's version.
    bool MovedByCode(uint64_t version) const;
    /// Writes a pose to the transform and remembers it as the world's own.
    void Write(Vec3 p, Quat q);
};

struct ColliderEntry {
    BodyState* body = nullptr;     // the body it moves with, or null
    SolverStatic* fixed = nullptr; // its solver object when it has no body; owned by the general solver
};

/// Colliders in the order they were made, which every rebuild follows so that runs repeat exactly.
bool ByAge(const Collider* a, const Collider* b);

} // namespace physics
} // namespace bm
