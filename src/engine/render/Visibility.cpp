#include "engine/render/Visibility.h"

#include "engine/core/Log.h"
#include "engine/render/CullGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <bit>

namespace bm {
namespace {
struct State {
    std::vector<Ref<Renderer>> visible;
    uint64_t pass = 0;
    std::vector<std::function<void(const std::function<void(Renderer&)>&)>> kinds;
};
State& S() {
    static State s;
    return s;
}

void Tell(Renderer& r, bool visible) {
    // Copy the list: a callback may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : r.GetObject().Components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyed()) continue;
        Guard(visible ? "OnBecameVisible" : "OnBecameInvisible", [&] {
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        });
    }
}
} // namespace

Frustum::Frustum(const Mat4& m) {
    Vec4 row[4];
    for (int i = 0; i < 4; i++) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    for (auto& p : planes) {
        float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(Vec3 c, float radius) const {
    for (auto& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::Intersects(Vec3 c, Vec3 half) const {
    for (auto& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -glm::dot(glm::abs(Vec3(p)), half)) return false;
    return true;
}

bool Frustum::Contains(Vec3 c, Vec3 half) const {
    for (auto& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < glm::dot(glm::abs(Vec3(p)), half)) return false;
    return true;
}

namespace {
/// Every active renderer of each kind, kind by kind; the pass calls this with
/// its own visitor, without a function wrapper per renderer.
template <typename Fn>
void EachRenderer(Fn&& fn) {
    World::Visit<MeshRenderer>(fn);
    World::Visit<SpriteRenderer>(fn);
    World::Visit<LineRenderer>(fn);
    World::Visit<ParticleSystem>(fn);
    World::Visit<TextMesh>(fn);
    const std::function<void(Renderer&)> wrapped = [&](Renderer& r) { fn(r); };
    for (auto& kind : S().kinds) kind(wrapped);
}
} // namespace

void Visibility::ForEachRenderer(const std::function<void(Renderer&)>& fn) { EachRenderer(fn); }

void Visibility::AddKind(std::function<void(const std::function<void(Renderer&)>&)> each) {
    S().kinds.push_back(std::move(each));
}

bool Visibility::InView(const Camera& camera, const Frustum& frustum, Renderer& r) {
    if (!camera.Sees(r.GetObject().Layer())) return false;
    Vec3 centre;
    float radius;
    return r.WorldBounds(centre, radius) && frustum.Intersects(centre, radius);
}

void Visibility::Run() {
    auto& s = S();
    uint64_t pass = ++s.pass;
    std::vector<std::pair<const Camera*, Frustum>> views;
    for (Camera* c : World::All<Camera>()) views.emplace_back(c, Frustum(c->ViewProjection()));

    std::vector<Renderer*> entered;
    std::vector<Ref<Renderer>> now;
    auto seen = [&](Renderer& r) {
        r.seenPass = pass;
        now.emplace_back(&r);
        if (!r.visible) entered.push_back(&r);
    };
    auto test = [&](Renderer& r) {
        // The bounds once, for however many cameras look.
        Vec3 centre;
        float radius;
        bool bounded = false, known = false;
        for (auto& [camera, frustum] : views) {
            if (!camera->Sees(r.GetObject().Layer())) continue;
            if (!known) bounded = r.WorldBounds(centre, radius), known = true;
            if (bounded && frustum.Intersects(centre, radius)) {
                seen(r);
                break;
            }
        }
        if (bounded && r.group && r.group->handledPass == pass) r.group->Cover(centre, radius);
    };
    // Groups first. One whose box is out of every view passes over all its
    // renderers; one wholly inside a camera's view needs no renderer's bounds
    // for that camera, since the box holds them all; one across an edge has
    // its renderers tested as if there were no group.
    World::Visit<CullGroup>([&](CullGroup& g) {
        // Now and then, and whenever its parts change, a group has every part
        // tested in full, which grows its bound over any part sticking out.
        const bool audit = g.Refresh() || (pass + g.auditPhase) % CullGroup::AuditEvery == 0;
        g.handledPass = pass;
        Vec3 centre, half;
        g.WorldBox(centre, half);
        bool inView = false;
        uint32_t inside = 0; // the views that hold the whole box, by bit
        for (size_t i = 0; i < views.size(); i++) {
            if (!views[i].second.Intersects(centre, half)) continue;
            inView = true;
            if (i < 32 && views[i].second.Contains(centre, half)) inside |= 1u << i;
        }
        if (!inView) return;
        if (audit) inside = 0;
        for (Renderer* r : g.parts) {
            if (r->group != &g || !r->IsActiveAndEnabled() || r->IsDestroyed()) continue;
            bool held = false;
            for (uint32_t bits = inside; bits && !held; bits &= bits - 1)
                held = views[static_cast<size_t>(std::countr_zero(bits))].first->Sees(r->GetObject().Layer());
            if (!held)
                test(*r);
            else if (r->HasBounds())
                seen(*r);
        }
    });
    EachRenderer([&](Renderer& r) {
        if (r.group && r.group->handledPass == pass) return;
        test(r);
    });
    // Leavers first, then newcomers; both after the whole pass is known.
    std::vector<Ref<Renderer>> left;
    for (auto& ref : s.visible)
        if (Renderer* r = ref.Get(); r && r->seenPass != pass && r->visible) left.push_back(ref);
    s.visible = std::move(now);
    for (auto& ref : left)
        if (Renderer* r = ref.Get()) {
            r->visible = false;
            Tell(*r, false);
        }
    std::vector<Ref<Renderer>> enteredRefs(entered.begin(), entered.end());
    for (auto& ref : enteredRefs)
        if (Renderer* r = ref.Get(); r && !r->visible) {
            r->visible = true;
            Tell(*r, true);
        }
}

void Visibility::Reset() { S().visible.clear(); }

} // namespace bm
