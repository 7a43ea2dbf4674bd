#include "rewards/NoticeLane.h"

#include "engine/scene/Time.h"

#include <algorithm>
#include <limits>

namespace bm {

NoticeLane& NoticeLane::Get() {
    static NoticeLane lane;
    return lane;
}

void NoticeLane::Take(const EngineObject& holder, std::optional<double> seconds) {
    Release(holder);
    double until = seconds ? Time::UnscaledTimeSinceStart() + *seconds : std::numeric_limits<double>::infinity();
    holds.push_back({holder.HandleId(), until});
}

void NoticeLane::Release(const EngineObject& holder) {
    std::erase_if(holds, [&](const Hold& h) { return h.holder == holder.HandleId(); });
}

bool NoticeLane::HeldByOther(const EngineObject* asker) const {
    const double now = Time::UnscaledTimeSinceStart();
    return std::any_of(holds.begin(), holds.end(), [&](const Hold& h) {
        if (asker && h.holder == asker->HandleId()) return false;
        return h.until > now && handles::Resolve(h.holder) != nullptr;
    });
}

} // namespace bm
