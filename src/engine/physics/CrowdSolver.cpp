#include "engine/physics/CrowdSolver.h"

#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletAdapter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace bm::physics {

// An object's transform, then its parent, versions and layer: what a query's
// test reads of it.
const size_t CrowdSolver::PoseBytes = sizeof(Transform) + 32;

void CrowdSolver::Add(BodyState& b) {
    if (b.crowd) return;
    uint32_t m;
    if (!freeMembers.empty()) {
        m = freeMembers.back();
        freeMembers.pop_back();
    } else {
        m = static_cast<uint32_t>(pos.size());
        pos.emplace_back(0), prevPos.emplace_back(0), vel.emplace_back(0);
        radius.push_back(0), height.push_back(0);
        tags.emplace_back();
        lean.emplace_back(0);
    }
    pos[m] = b.pos;
    prevPos[m] = b.prevPos;
    vel[m] = b.rb->velocity;
    tags[m] = b.rb->tag;
    lean[m] = Vec2(0);
    radius[m] = height[m] = 0;
    b.crowd = this;
    b.member = m;
    bodies.push_back(&b);
}

void CrowdSolver::Remove(BodyState& b) {
    gridStamp++;
    if (b.crowd != this) return;
    const uint32_t m = b.member;
    b.pos = pos[m];
    b.prevPos = prevPos[m];
    b.rb->velocity = vel[m];
    b.rb->tag = tags[m];
    b.crowd = nullptr;
    b.member = 0;
    freeMembers.push_back(m);
    std::erase(bodies, &b);
}

void CrowdSolver::Members(std::vector<CrowdMember>& out) const {
    out.clear();
    out.reserve(bodies.size());
    for (const BodyState* b : bodies) {
        const Vec2 l = lean[b->member];
        const float len = glm::length(l);
        out.push_back({b->rb, tags[b->member], len > 1e-5f ? l / len : Vec2(0)});
    }
}

void CrowdSolver::Reshape(BodyState& b) {
    if (b.crowd != this) return;
    const uint32_t m = b.member;
    radius[m] = 0;
    height[m] = 0;
    if (b.colliders.empty()) return;
    Collider* c = b.colliders.front();
    radius[m] = c->GroundRadius();
    height[m] = c->WorldCenter().y - b.object->GetTransform().Position().y;
}

void CrowdSolver::Refit(BodyState& b, uint64_t version) {
    // The shape follows the transform's scale; the world's own writes move only the position.
    if (b.crowd != this || version == b.writtenVersion || version == b.shapeVersion || b.colliders.empty()) return;
    radius[b.member] = b.colliders.front()->GroundRadius();
    height[b.member] = b.colliders.front()->WorldCenter().y - b.object->GetTransform().Position().y;
    b.shapeVersion = version;
}

void CrowdSolver::SizeItems() {
    items.resize(bodies.size());
    itemVel.resize(bodies.size());
    itemY.resize(bodies.size());
    itemCollider.resize(bodies.size());
    itemPose.resize(bodies.size());
    itemMember.resize(bodies.size());
}

void CrowdSolver::FillItems() {
    SizeItems();
    for (size_t i = 0; i < bodies.size(); i++) FillItem(i);
}

void CrowdSolver::FillItem(size_t i) {
    BodyState& b = *bodies[i];
    Rigidbody& rb = *b.rb;
    const uint32_t m = b.member;
    uint8_t flags = 0;
    itemCollider[i] = b.colliders.empty() ? nullptr : b.colliders.front();
    itemPose[i] = b.colliders.empty() ? nullptr : &b.colliders.front()->GetObject().GetTransform();
    if (!b.colliders.empty()) {
        flags |= HasShape;
        if (b.colliders.front()->isTrigger)
            flags |= IsTrigger;
        else if (rb.detectCollisions)
            flags |= IsSolid;
    }
    if (rb.isKinematic) flags |= IsKinematic;
    items[i] = {pos[m].x,
                pos[m].z,
                radius[m],
                rb.isKinematic ? 0.f : 1 / std::max(1e-4f, rb.mass),
                LayerMatrix::Clamp(b.object->Layer()),
                flags};
    itemVel[i] = {vel[m].x, vel[m].z};
    itemY[i] = pos[m].y + height[m];
    itemMember[i] = m;
}

void CrowdSolver::Ensure() {
    if (builtStamp == gridStamp) return;
    FillItems();
    Build();
}

void CrowdSolver::Build() {
    builtStamp = gridStamp;
    if (items.size() != bodies.size()) FillItems();
    Vec2 lo(1e30f), hi(-1e30f);
    radii.clear();
    gridMaxR = 0.05f;
    for (const Item& it : items) {
        radii.push_back(it.r);
        gridMaxR = std::max(gridMaxR, it.r);
        lo = glm::min(lo, Vec2(it.x, it.z));
        hi = glm::max(hi, Vec2(it.x, it.z));
    }
    if (items.empty()) lo = hi = Vec2(0);
    // Cells fit the common body. Sizing them by the largest would let a
    // few big ones (an avatar grown with its level) crowd hundreds of
    // small ones into each cell, and every cell pairs all it holds; the
    // few bodies bigger than that are paired by reach instead.
    float common = 0.05f;
    if (!radii.empty()) {
        auto at = radii.begin() + static_cast<std::ptrdiff_t>((radii.size() - 1) * 49 / 50);
        std::nth_element(radii.begin(), at, radii.end());
        common = std::max(common, *at);
    }
    cellSize = 2 * common;
    Vec2 span = hi - lo;
    // Keep the table small when bodies are spread far apart.
    while ((span.x / cellSize + 1) * (span.y / cellSize + 1) > 65536) cellSize *= 2;
    gridMin = lo;
    gridW = static_cast<int>(span.x / cellSize) + 1;
    gridH = static_cast<int>(span.y / cellSize) + 1;
    // The bodies in cell order, body order kept within each cell: a radix
    // sort on the cell number, a byte at a time. A thousand bodies lie in a
    // grid of tens of thousands of cells, nearly all of them empty, so there
    // is no table by cell: each row's first slot, and each slot's cell, which
    // a row's run of cells is looked up in.
    const size_t n = items.size();
    const size_t cells = static_cast<size_t>(gridW) * static_cast<size_t>(gridH);
    cellOf.resize(n);
    for (size_t i = 0; i < n; i++) cellOf[i] = CellY(items[i].z) * gridW + CellX(items[i].x);
    cellItems.resize(n);
    spareItems.resize(n);
    std::vector<int>* from = &spareItems;
    std::vector<int>* to = &cellItems;
    for (size_t i = 0; i < n; i++) (*from)[i] = static_cast<int>(i);
    auto digit = [&](int i, size_t shift) {
        return (static_cast<size_t>(cellOf[static_cast<size_t>(i)]) >> shift) & 255;
    };
    for (size_t shift = 0; shift == 0 || ((cells - 1) >> shift) != 0; shift += 8) {
        size_t at[257] = {}; // where each digit's bodies begin, after counting
        for (size_t k = 0; k < n; k++) at[digit((*from)[k], shift) + 1]++;
        for (size_t d = 1; d < 257; d++) at[d] += at[d - 1];
        for (size_t k = 0; k < n; k++) (*to)[at[digit((*from)[k], shift)]++] = (*from)[k];
        std::swap(from, to);
    }
    if (from != &cellItems) cellItems.swap(spareItems);
    slotCell.resize(n);
    rowStart.resize(static_cast<size_t>(gridH) + 1);
    size_t row = 0; // the first row whose start is not yet written
    for (size_t k = 0; k < n; k++) {
        const int cell = cellOf[static_cast<size_t>(cellItems[k])];
        slotCell[k] = cell;
        for (const size_t y = static_cast<size_t>(cell / gridW); row <= y; row++)
            rowStart[row] = static_cast<uint32_t>(k);
    }
    for (; row < rowStart.size(); row++) rowStart[row] = static_cast<uint32_t>(n);
}

void CrowdSolver::Step(float dt, BodyRegistry& registry, BulletAdapter& general, Contacts& contacts) {
    // Each body moves on, then its item is taken, in one walk over them.
    SizeItems();
    for (size_t i = 0; i < bodies.size(); i++) {
        const BodyState* b = bodies[i];
        const Rigidbody& rb = *b->rb;
        const uint32_t m = b->member;
        prevPos[m] = pos[m];
        lean[m] = Vec2(0);
        if (!rb.isKinematic && !b->sleeping) {
            Vec3& v = vel[m];
            v.y = 0;
            if (rb.drag > 0) v *= 1 / (1 + rb.drag * dt);
            pos[m] += v * dt;
        }
        FillItem(i);
    }
    Build();
    PairCircles(contacts);
    PushOutOfObstacles(registry, general, contacts);
    for (size_t i = 0; i < items.size(); i++) {
        const uint32_t m = itemMember[i];
        pos[m].x = items[i].x;
        pos[m].z = items[i].z;
        if (!(items[i].flags & IsKinematic)) vel[m] = {itemVel[i].x, 0, itemVel[i].y};
    }
    builtStamp = ++gridStamp; // the cells still hold every body, moved by at most a push
}

void CrowdSolver::PairCircles(Contacts& contacts) {
    // Circle contacts, on a copy of the items sorted by cell.
    const float half = cellSize * 0.5f;
    sorted.resize(items.size());
    sortedVel.resize(items.size());
    for (size_t k = 0; k < cellItems.size(); k++) {
        sorted[k] = items[static_cast<size_t>(cellItems[k])];
        sortedVel[k] = itemVel[static_cast<size_t>(cellItems[k])];
    }
    big.clear();
    for (size_t k = 0; k < sorted.size(); k++)
        if (sorted[k].r > half) big.push_back(k);
    auto pair = [&](size_t i, size_t j) {
        Item& a = sorted[i];
        Item& b = sorted[j];
        float dx = b.x - a.x, dz = b.z - a.z;
        float r = a.r + b.r;
        float d2 = dx * dx + dz * dz;
        if (d2 >= r * r || !(a.flags & b.flags & HasShape) || !LayerMatrix::Touch(a.layer, b.layer)) return;
        if ((a.flags | b.flags) & IsTrigger) {
            contacts.Touching(itemCollider[static_cast<size_t>(cellItems[i])],
                              itemCollider[static_cast<size_t>(cellItems[j])], true);
            return;
        }
        // Crowd bodies bumping into each other report nothing: it is the
        // hot path, and nobody listens for it.
        if (!(a.flags & b.flags & IsSolid) || a.w + b.w <= 0) return;
        float dist = std::sqrt(d2);
        float nx = 1, nz = 0;
        if (dist > 1e-6f) nx = dx / dist, nz = dz / dist;
        float pen = r - dist;
        float fa = a.w / (a.w + b.w), fb = 1 - fa;
        a.x -= nx * pen * fa, a.z -= nz * pen * fa;
        b.x += nx * pen * fb, b.z += nz * pen * fb;
        Vec2& va = sortedVel[i];
        Vec2& vb = sortedVel[j];
        float closing = (vb.x - va.x) * nx + (vb.y - va.y) * nz;
        if (closing < 0) {
            va += Vec2(nx, nz) * (closing * fa);
            vb -= Vec2(nx, nz) * (closing * fb);
        }
    };
    // Pairs with a big body are left to the pass after this one. Of the
    // small bodies, only those that can meet another take part: one with a
    // shape, on a layer that touches the layer of some other small body with
    // a shape. Every pair left out would have ended at its first tests, so
    // the pairs that remain come in the order they always did.
    uint32_t present = 0;
    for (const Item& it : sorted)
        if (it.r <= half && (it.flags & HasShape)) present |= 1u << it.layer;
    pairing.clear();
    runs.clear();
    for (size_t k = 0; k < sorted.size(); k++) {
        const Item& it = sorted[k];
        if (it.r > half || !(it.flags & HasShape) || !(LayerMatrix::Row(it.layer) & present)) continue;
        const int cell = slotCell[k];
        const auto at = static_cast<uint32_t>(pairing.size());
        if (runs.empty() || runs.back().cell != cell) runs.push_back({cell, at, at});
        pairing.push_back(static_cast<uint32_t>(k));
        runs.back().end++;
    }
    auto meet = [&](const Run& a, const Run& b) {
        for (uint32_t i = a.begin; i < a.end; i++)
            for (uint32_t j = b.begin; j < b.end; j++) pair(pairing[i], pairing[j]);
    };
    // Cell by cell, each meets itself, the next along its row and the three
    // below it, so that every pair comes once; the runs are in cell order, so
    // the ones below are found by a mark that only moves on.
    size_t below = 0;
    for (size_t r = 0; r < runs.size(); r++) {
        const Run& run = runs[r];
        const int cx = run.cell % gridW, cy = run.cell / gridW;
        for (uint32_t i = run.begin; i < run.end; i++)
            for (uint32_t j = i + 1; j < run.end; j++) pair(pairing[i], pairing[j]);
        if (cx + 1 < gridW && r + 1 < runs.size() && runs[r + 1].cell == run.cell + 1) meet(run, runs[r + 1]);
        if (cy + 1 >= gridH) continue;
        while (below < runs.size() && runs[below].cell < run.cell + gridW - 1) below++;
        for (size_t n = below; n < runs.size() && runs[n].cell <= run.cell + gridW + 1; n++) {
            const int dx = runs[n].cell - run.cell - gridW;
            if ((dx < 0 && cx == 0) || (dx > 0 && cx + 1 == gridW)) continue;
            meet(run, runs[n]);
        }
    }
    // Each big body meets whatever lies within its reach, once per pair.
    for (size_t i : big) {
        const Item& b = sorted[i];
        float reach = b.r + gridMaxR;
        ForSlots({b.x - reach, b.z - reach}, {b.x + reach, b.z + reach}, [&](size_t j) {
            if (j == i || (sorted[j].r > half && j < i)) return;
            // A big body's reach holds hundreds it does not touch: the
            // pair's own first test, made here before calling it.
            const Item& o = sorted[j];
            float dx = o.x - b.x, dz = o.z - b.z, r = b.r + o.r;
            if (dx * dx + dz * dz >= r * r) return;
            pair(std::min(i, j), std::max(i, j));
        });
    }
    for (size_t k = 0; k < cellItems.size(); k++) {
        items[static_cast<size_t>(cellItems[k])] = sorted[k];
        itemVel[static_cast<size_t>(cellItems[k])] = sortedVel[k];
    }
}

void CrowdSolver::PushOutOfObstacles(BodyRegistry& registry, BulletAdapter& general, Contacts& contacts) {
    // Grid bodies against every other collider: pushed out of it, and
    // pushing it in turn when it is a moving body of the general solver,
    // so that an avatar shoves a chair aside and topples a wall.
    const float half = cellSize * 0.5f;
    for (Collider* c : registry.Obstacles()) {
        if (!c->IsActiveAndEnabled()) continue;
        BodyState* owner = nullptr;
        if (const ColliderEntry* e = registry.Find(c); e && e->body) {
            if (!e->body->rb->detectCollisions) continue;
            owner = e->body;
        }
        const bool pushes = BulletAdapter::Pushable(owner, *c);
        int lc = LayerMatrix::Clamp(c->GetObject().Layer());
        Vec3 center = c->WorldCenter();
        Vec3 ext = c->WorldHalfExtents() + Vec3(half);
        const float reach = std::max(half, gridMaxR) + LeanMargin;
        const ShapeNow shape = c->Now(); // the same all through the walk: the pass moves grid bodies alone
        // The shape lies between these heights, so a body clear above or
        // below them by more than any rounding cannot touch it: the ground
        // under a whole crowd, most of all. The margin keeps a body resting
        // on the shape, or one a hair's breadth off, measured as before.
        const float top = center.y + ext.y - half + VerticalMargin;
        const float bottom = center.y - ext.y + half - VerticalMargin;
        Vec2 lo(center.x - ext.x + half - reach, center.z - ext.z + half - reach);
        Vec2 hi(center.x + ext.x - half + reach, center.z + ext.z - half + reach);
        ForCells(lo, hi, [&](int j) {
            Item& it = items[static_cast<size_t>(j)];
            if (!(it.flags & HasShape) || !LayerMatrix::Touch(lc, it.layer)) return;
            const float y = itemY[static_cast<size_t>(j)];
            if (y - it.r > top || y + it.r < bottom) return;
            Vec3 p(it.x, y, it.z);
            Vec3 q = shape.ClosestPoint(p);
            Vec3 d = p - q;
            float dist = glm::length(d);
            if (dist >= it.r + LeanMargin) return;
            bool trigger = c->isTrigger || (it.flags & IsTrigger);
            // Only what stands beside the body pushes it: the ground under
            // a body locked to it never does.
            const bool beside = center.y + ext.y - half > p.y && center.y - ext.y + half < p.y;
            const bool solid = !trigger && (it.flags & IsSolid) && it.w > 0 && beside;
            if (dist >= it.r) {
                // Clear of it by a hair: leaning on it, no more.
                if (Vec2 n(d.x, d.z); solid && glm::length(n) > 1e-5f)
                    lean[itemMember[static_cast<size_t>(j)]] += glm::normalize(n);
                return;
            }
            contacts.Touching(itemCollider[static_cast<size_t>(j)], c, trigger);
            if (!solid) return;
            Vec2 n(d.x, d.z);
            float len = glm::length(n);
            if (len < 1e-5f) { // centre inside: out the way it is from the shape's centre
                n = Vec2(p.x - center.x, p.z - center.z);
                len = glm::length(n);
                if (len < 1e-5f) n = Vec2(1, 0), len = 1;
                dist = 0;
            }
            n /= len;
            lean[itemMember[static_cast<size_t>(j)]] += n;
            float push = it.r - dist;
            it.x += n.x * push;
            it.z += n.y * push;
            Vec2& v = itemVel[static_cast<size_t>(j)];
            if (!pushes) {
                float into = glm::dot(v, n);
                if (into < 0) v -= n * into;
                return;
            }
            general.Shove(*owner, q, n, v, it.w);
        });
    }
}

} // namespace bm::physics
