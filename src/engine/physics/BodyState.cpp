#include "engine/physics/BodyState.h"

#include "engine/physics/Collider.h"
#include "engine/physics/CrowdSolver.h"
#include "engine/scene/Object.h"

#include <cmath>

namespace bm::physics {

Vec3 BodyState::Pos() const { return crowd ? crowd->Pos(member) : pos; }
Vec3 BodyState::PrevPos() const { return crowd ? crowd->PrevPos(member) : prevPos; }
void BodyState::SetPos(Vec3 p) { (crowd ? crowd->Pos(member) : pos) = p; }
void BodyState::SetPrevPos(Vec3 p) { (crowd ? crowd->PrevPos(member) : prevPos) = p; }

bool BodyState::MovedByCode() const { return MovedByCode(object->GetTransform().Version()); }

bool BodyState::MovedByCode(uint64_t version) const {
    const Transform& t = object->GetTransform();
    if (version == writtenVersion) return false;
    // A scale change or a parent's move also moves the version: only a
    // different pose counts.
    if (glm::length(t.Position() - writtenPos) > 1e-5f) return true;
    return !grid && std::abs(glm::dot(t.Rotation(), writtenRot)) < 1 - 1e-6f; // crowd bodies turn freely
}

void BodyState::Write(Vec3 p, Quat q) {
    Transform& t = object->GetTransform();
    const bool root = !t.GetObject().Parent();
    bool placed = false;
    if (p != t.Position()) t.SetPosition(p), placed = root;
    if (!grid && q != t.Rotation()) t.SetRotation(q), placed = false;
    // A root's position reads back as written: no need to rebuild its matrix here.
    writtenPos = placed ? p : t.Position();
    writtenRot = t.Rotation();
    writtenVersion = t.Version();
}

bool ByAge(const Collider* a, const Collider* b) { return a->HandleId().index < b->HandleId().index; }

} // namespace bm::physics
