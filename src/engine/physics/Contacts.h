#pragma once
// The contacts of one physics world: which pairs of colliders touch this
// step, which touched lately, and the enter notices still to be sent. Both
// solvers report into it. Resting contacts of the general solver come and go
// from step to step, so a pair counts as parted only after a few steps
// without touching, and a pair that meets again before then is no news.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bm {

class Collider;

namespace physics {

class Contacts {
public:
    static constexpr int PartAfterSteps = 8;

    /// Begins a step: nothing touches yet.
    void BeginStep();
    /// The two touch this step; a pair new or parted gets an enter notice.
    void Touching(Collider* a, Collider* b, bool trigger);
    /// Ends a step: pairs unseen for too long have parted.
    void EndStep();
    /// Sends the step's enter notices to the components of both sides.
    void Deliver();
    /// A collider is gone; a later one in its handle slot starts with no contacts.
    void Forget(const Collider& c);
    void Clear();

private:
    static uint64_t PairKey(const Collider* a, const Collider* b);
    static void Notify(Collider& self, Collider& other, bool trigger);
    struct Notice {
        Collider* a;
        Collider* b;
        bool trigger;
    };
    std::unordered_set<uint64_t> pairs;       // seen this step
    std::unordered_map<uint64_t, int> recent; // steps since each pair was last seen
    std::vector<Notice> notices;
};

} // namespace physics
} // namespace bm
