/*
 * Turns the touches reported during a step into one enter notice per newly met pair. `pairs` drops
 * repeats within a step, while `recent` carries a pair's age across steps and decides whether a
 * touch is news. A step runs BeginStep, Touching, EndStep, then Deliver, since BeginStep discards
 * notices not yet sent.
 */
#include "engine/physics/Contacts.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

#include <utility>

namespace bm::physics {

void Contacts::BeginStep() {
    pairs.clear();
    notices.clear();
}

uint64_t Contacts::PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->HandleId().index, y = b->HandleId().index;
    if (x > y) std::swap(x, y);
    // The smaller index goes in the high half, so indices 7 and 3 give the same key in either
    // order.
    return (x << 32) | y;
}

void Contacts::Touching(Collider* a, Collider* b, bool trigger) {
    uint64_t key = PairKey(a, b);
    if (!pairs.insert(key).second) return;
    auto [it, fresh] = recent.try_emplace(key, 0);
    it->second = 0;
    if (fresh) notices.push_back({a, b, trigger});
}

void Contacts::EndStep() {
    for (auto it = recent.begin(); it != recent.end();)
        it = ++it->second > PartAfterSteps ? recent.erase(it) : std::next(it);
}

void Contacts::Deliver() {
    // Taken out first, so a notice queued by a handler cannot disturb this loop.
    auto local = std::move(notices);
    notices.clear();
    for (auto& n : local) {
        Notify(*n.a, *n.b, n.trigger);
        Notify(*n.b, *n.a, n.trigger);
    }
}

void Contacts::Notify(Collider& self, Collider& other, bool trigger) {
    auto send = [&](Object& o) {
        for (auto& comp : o.Components()) {
            Component* c = comp.get();
            if (c->IsDestroyed() || !c->Enabled()) continue;
            Guard(trigger ? "trigger notice" : "collision notice",
                  [&] { trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(other); });
        }
    };
    Object& own = self.GetObject();
    send(own);
    // A body on another object hears too; the check keeps components from being told twice.
    if (Rigidbody* rb = self.AttachedBody(); rb && &rb->GetObject() != &own) send(rb->GetObject());
}

void Contacts::Forget(const Collider& c) {
    uint64_t index = c.HandleId().index;
    for (auto it = recent.begin(); it != recent.end();)
        it = (it->first >> 32) == index || (it->first & 0xFFFFFFFFu) == index ? recent.erase(it) : std::next(it);
}

void Contacts::Clear() {
    recent.clear();
    pairs.clear();
    notices.clear();
}

} // namespace bm::physics
