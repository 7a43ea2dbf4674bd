#pragma once
// The strip near the top of the screen where notices appear: the game's
// reward banners and the rewards client's completion toasts. One notice at a
// time: whoever shows one holds the lane until it has gone, and a screen whose
// heading would lie under it holds the lane while it is up, so that notices
// wait their turn instead of drawing over each other or over that heading.
#include "engine/core/Handle.h"

#include <optional>
#include <vector>

namespace bm {

class NoticeLane {
public:
    static NoticeLane& Get();
    /// `holder` keeps the lane until it lets go or is destroyed; with a limit,
    /// at most that many seconds of real time, so that a notice that never
    /// reports its end cannot silence every later one. Taking it again
    /// renews the hold.
    void Take(const EngineObject& holder, std::optional<double> seconds = std::nullopt);
    void Release(const EngineObject& holder);
    /// Someone other than `asker` holds the lane now.
    bool HeldByOther(const EngineObject* asker = nullptr) const;
    void Reset() { holds.clear(); }

private:
    struct Hold {
        handles::Id holder;
        double until; // real seconds since start; infinity for no limit
    };
    std::vector<Hold> holds;
};

} // namespace bm
