#include "engine/render/CullGroup.h"

#include "engine/scene/Object.h"

#include <algorithm>

namespace bm {

CullGroup::CullGroup() {
    static uint64_t made = 0;
    auditPhase = made++ % AuditEvery;
}

CullGroup::~CullGroup() {
    for (auto& ref : members)
        if (Renderer* r = ref.Get(); r && r->group == this) r->group = nullptr;
}

void CullGroup::WorldSphere(Vec3& worldCentre, float& worldRadius) const {
    const Mat4& world = GetTransform().LocalToWorld();
    worldCentre = Vec3(world * Vec4(centre, 1));
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    worldRadius = radius * scale;
}

void CullGroup::Cover(Vec3 c, float r) {
    Vec3 own;
    float ownRadius;
    WorldSphere(own, ownRadius);
    float reach = glm::length(c - own) + r;
    if (reach <= ownRadius) return;
    const Mat4& world = GetTransform().LocalToWorld();
    float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    if (scale > 0) radius = reach / scale * 1.05f; // a little room, so one hop does not grow it frame by frame
}

bool CullGroup::Refresh() {
    const Object& root = GetObject();
    if (gatheredAt == root.TreeVersion()) return false;
    for (auto& ref : members)
        if (Renderer* r = ref.Get(); r && r->group == this) r->group = nullptr;
    members.clear();
    parts.clear();
    Gather(GetObject());
    gatheredAt = root.TreeVersion();
    return true;
}

void CullGroup::Gather(Object& o) {
    for (auto& c : o.Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !r->IsDestroyed()) {
            r->group = this;
            members.emplace_back(r);
            parts.push_back(r);
        }
    for (size_t i = 0; i < o.ChildCount(); i++) {
        Object& child = o.Child(i);
        if (!child.Get<CullGroup>()) Gather(child);
    }
}

} // namespace bm
