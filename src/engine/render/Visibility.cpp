#include "engine/render/Visibility.h"

#include "engine/core/Log.h"
#include "engine/render/CullGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <bit>

namespace bm {
namespace {
// A group's answer at one pass.
struct GroupPass {
    CullGroup* group;
    bool decided = false; // worked out already, side by side with the others
    bool audit = false;   // every part measured this pass
    bool keeps = false;   // the answer of the last pass stands, with nothing to do
    uint64_t meets = 0;   // the views the box meets, by bit
};
// Groups a worker decides at a time.
constexpr size_t GroupBatch = 128;

struct State {
    std::vector<Renderer*> loose;       // the renderers of no group
    std::vector<Ref<Renderer>> visible; // seen at the last pass outside any group
    std::vector<Ref<Renderer>> recheck; // let go by their groups since
    uint64_t pass = 0;
    std::vector<std::pair<const Camera*, uint32_t>> arrangement; // the cameras and their masks
    uint64_t viewsAt = 0;                                        // the pass at which that arrangement began
    std::vector<GroupPass> groups;                               // this pass's groups, in visiting order
};
State& S() {
    // Never destroyed: renderers that outlive the program's statics still leave it.
    static State& s = *new State;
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
    for (int i = 0; i < 6; i++) spans[i] = glm::abs(Vec3(planes[i]));
}

bool Frustum::Intersects(Vec3 c, float radius) const {
    for (auto& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::Intersects(Vec3 c, Vec3 half) const {
    for (int i = 0; i < 6; i++)
        if (glm::dot(Vec3(planes[i]), c) + planes[i].w < -glm::dot(spans[i], half)) return false;
    return true;
}

void Visibility::Loosen(Renderer& r) {
    if (r.looseSlot != Renderer::Held) return;
    auto& loose = S().loose;
    r.looseSlot = static_cast<uint32_t>(loose.size());
    loose.push_back(&r);
}

void Visibility::Hold(Renderer& r) {
    if (r.looseSlot == Renderer::Held) return;
    auto& loose = S().loose;
    Renderer* last = loose.back();
    loose[r.looseSlot] = last;
    last->looseSlot = r.looseSlot;
    loose.pop_back();
    r.looseSlot = Renderer::Held;
}

void Visibility::Recheck(const std::vector<Ref<Renderer>>& renderers) {
    auto& r = S().recheck;
    r.insert(r.end(), renderers.begin(), renderers.end());
}

bool Visibility::InView(const Camera& camera, const Frustum& frustum, Renderer& r) {
    if (!camera.Sees(r.GetObject().Layer())) return false;
    Vec3 centre;
    float radius;
    return r.WorldBounds(centre, radius) && frustum.Intersects(centre, radius);
}

void Visibility::Run() {
    auto& s = S();
    const uint64_t pass = ++s.pass;
    std::vector<std::pair<const Camera*, Frustum>> views;
    std::vector<std::pair<const Camera*, uint32_t>> arrangement;
    for (Camera* c : World::All<Camera>()) {
        views.emplace_back(c, Frustum(c->ViewProjection()));
        arrangement.emplace_back(c, c->cullingMask);
    }
    if (arrangement != s.arrangement) {
        s.arrangement = std::move(arrangement);
        s.viewsAt = pass;
    }

    std::vector<Renderer*> entered;
    std::vector<Ref<Renderer>> now; // the renderers seen outside any group
    // Those that were shown last time and may not be now: checked at the end.
    std::vector<Ref<Renderer>> maybeLeft = std::move(s.recheck);
    s.recheck.clear();
    auto seen = [&](Renderer& r) {
        r.seenPass = pass;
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
            if (bounded && frustum.Intersects(centre, radius)) return true;
        }
        return false;
    };
    // Groups first. The box of a group holds all its renderers, and answers
    // for them: out of every view, none is seen; meeting a camera's view, each
    // that the camera sees the layer of and that has something to draw is.
    // Along the view's edges that counts a few parts just outside as seen,
    // which costs next to nothing to draw; testing four or five parts a member
    // one by one there would cost a crowd as much as all its members inside.
    // What a group answers (the views its box meets, and whether that is
    // the answer it gave last time) is its own business: for a group at the
    // root of its tree whose parts stand as they were gathered, it is worked
    // out first, as a job of batches that may run side by side. What follows
    // from it changes the pass's lists and is done in the groups' order. A
    // group that must gather its parts again, or whose box hangs from a
    // parent's matrix, decides in that walk as well.
    auto& groups = s.groups;
    groups.clear();
    World::Visit<CullGroup>([&](CullGroup& g) { groups.push_back({&g}); });
    auto decide = [&](GroupPass& d, bool refreshed) {
        CullGroup& g = *d.group;
        d.audit = refreshed || (pass + g.auditPhase) % CullGroup::AuditEvery == 0;
        const bool followsOn = g.handledPass + 1 == pass && s.viewsAt < pass;
        g.handledPass = pass;
        // The layers its parts are on stand as long as the state version
        // does: a view that sees none of them need not test the box.
        const uint64_t state = g.GetObject().StateVersion();
        if (refreshed || state != g.stateAt) g.GatherLayers();
        Vec3 centre, half;
        g.WorldBox(centre, half);
        uint64_t meets = 0; // the views the box meets, by bit (a group answers for the first 64 cameras)
        for (size_t i = 0; i < views.size() && i < 64; i++)
            if ((views[i].first->cullingMask & g.layers) && views[i].second.Intersects(centre, half))
                meets |= uint64_t{1} << i;
        // Met by the same views as last pass, with nothing in the subtree
        // switched or moved between layers, every part gives the answer it
        // gave then; out of every view as before, there is nothing to do.
        const bool unchanged = followsOn && !d.audit && state == g.stateAt && meets == g.metBy;
        g.stateAt = state;
        g.metBy = meets;
        d.meets = meets;
        d.keeps = unchanged && g.settled;
        d.decided = true;
    };
    ParallelFor(groups.size(), GroupBatch, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; i++) {
            const Object& o = groups[i].group->GetObject();
            if (!o.Parent() && groups[i].group->gatheredAt == o.TreeVersion()) decide(groups[i], false);
        }
    });
    for (GroupPass& d : groups) {
        CullGroup& g = *d.group;
        // Now and then, and whenever its parts change, a group measures every
        // part, which grows its box over any part sticking out.
        if (!d.decided) decide(d, g.Refresh());
        if (d.keeps) continue;
        maybeLeft.insert(maybeLeft.end(), g.shown.begin(), g.shown.end());
        g.shown.clear();
        if (d.meets == 0) continue;
        for (Renderer* r : g.parts) {
            if (r->group != &g || !r->IsActiveAndEnabled() || r->IsDestroyed()) continue;
            if (d.audit) {
                Vec3 c;
                float radius;
                if (r->WorldBounds(c, radius)) g.Cover(c, radius);
            }
            bool looked = false; // by some camera whose view the box meets
            for (uint64_t bits = d.meets; bits && !looked; bits &= bits - 1)
                looked = views[static_cast<size_t>(std::countr_zero(bits))].first->Sees(r->GetObject().Layer());
            if (looked && r->HasBounds()) {
                seen(*r);
                g.shown.emplace_back(r);
            }
        }
    }
    groups.clear(); // the list keeps its room for the next pass, not this pass's pointers
    for (Renderer* r : s.loose) {
        if (!r->IsActiveAndEnabled() || r->IsDestroyed()) continue;
        if (test(*r)) {
            seen(*r);
            now.emplace_back(r);
        }
    }
    // Leavers first, then newcomers; both after the whole pass is known.
    maybeLeft.insert(maybeLeft.end(), s.visible.begin(), s.visible.end());
    s.visible = std::move(now);
    std::vector<Ref<Renderer>> left;
    for (auto& ref : maybeLeft)
        if (Renderer* r = ref.Get(); r && r->seenPass != pass && r->visible) {
            r->visible = false; // once, however many lists held it
            left.push_back(ref);
        }
    for (auto& ref : left)
        if (Renderer* r = ref.Get()) Tell(*r, false);
    std::vector<Ref<Renderer>> enteredRefs(entered.begin(), entered.end());
    for (auto& ref : enteredRefs)
        if (Renderer* r = ref.Get(); r && !r->visible) {
            r->visible = true;
            Tell(*r, true);
        }
}

} // namespace bm
