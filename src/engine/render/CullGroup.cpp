/*
 * Keeps one box and one list of renderers for a whole subtree, so that the branch can be tested as
 * one. Refresh gathers the list anew once the tree version has moved, Cover widens the box, and
 * Release drops the list when the component is disabled or destroyed. Gather and LetGo change a
 * renderer's group pointer and tell Visibility in the same step, so the two agree.
 */
#include "engine/render/CullGroup.h"

#include "engine/render/Visibility.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>

namespace bm {

CullGroup::CullGroup() {
    static uint64_t made = 0;
    auditPhase = made++ % AuditEvery;
}

CullGroup::~CullGroup() { Release(); }

void CullGroup::OnDisable() { Release(); }

void CullGroup::Release() {
    LetGo();
    members.clear();
    parts.clear();
    gatheredAt = 0;
    handledPass = 0;
    Visibility::Recheck(shown);
    shown.clear();
}

void CullGroup::WorldBox(Vec3& worldCentre, Vec3& worldHalf) const {
    const Mat4& world = GetTransform().LocalToWorld();
    worldCentre = Vec3(world * Vec4(centre, 1));
    const glm::mat3 m(world);
    // The columns of m are the box's own axes in world space; extents of 1, 1, 1 turned 45 degrees
    // about y give about 1.41, 1, 1.41.
    worldHalf = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y + glm::abs(m[2]) * extents.z;
}

void CullGroup::Cover(Vec3 c, float r) {
    Vec3 own, half;
    WorldBox(own, half);
    if (glm::all(glm::lessThanEqual(glm::abs(c - own) + r, half))) return;
    // Into the box's own space: the sphere's centre, and its radius at the
    // smallest scale, so that the grown box holds it however it is turned.
    const glm::mat3 m(GetTransform().LocalToWorld());
    // With a scale of zero along an axis there is no inverse, so the box stays as it is.
    if (std::fabs(glm::determinant(m)) < 1e-12f) return;
    const float scale = std::min({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    const Vec3 local = glm::inverse(m) * (c - own);
    // A little room, so that one hop does not grow it frame by frame.
    extents = glm::max(extents, (glm::abs(local) + r / scale) * 1.05f);
}

void CullGroup::LetGo() {
    // Members that have died or joined another group since the gathering are passed over.
    for (auto& ref : members)
        if (Renderer* r = ref.Get(); r && r->group == this) {
            r->group = nullptr;
            Visibility::Loosen(*r);
        }
}

bool CullGroup::Refresh() {
    const Object& root = GetObject();
    if (gatheredAt == root.TreeVersion()) return false;
    // Before the new gathering, or a renderer that left the subtree would still point here.
    LetGo();
    members.clear();
    parts.clear();
    settled = true;
    Gather(GetObject());
    gatheredAt = root.TreeVersion();
    return true;
}

void CullGroup::GatherLayers() {
    layers = 0;
    for (Renderer* r : parts) layers |= 1u << (r->GetObject().Layer() & 31);
}

void CullGroup::Gather(Object& o) {
    for (auto& c : o.Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !r->IsDestroyed()) {
            r->group = this;
            Visibility::Hold(*r);
            members.emplace_back(r);
            parts.push_back(r);
            settled = settled && r->BoundsSettled();
        }
    for (size_t i = 0; i < o.ChildCount(); i++) {
        Object& child = o.Child(i);
        // Only children are asked: the root carries this very group.
        if (!child.Get<CullGroup>()) Gather(child);
    }
}

} // namespace bm
