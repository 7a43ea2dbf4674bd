#pragma once
// The strip near the top of the screen where notices appear: the game's
// reward banners and the rewards client's completion toasts. One notice at a
// time: whoever shows one holds the lane until it has gone, and a screen whose
// heading would lie under it holds the lane while it is up, so that notices
// wait their turn instead of drawing over each other or over that heading.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/widgets/RectTransform.h"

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

    /// A screen whose heading and tabs lie where notices usually appear
    /// offers a place lower down while it is shown; the newest one counts.
    void Offer(RectTransform& spot);
    void Withdraw(RectTransform& spot);
    /// How far below the top of the screen a notice hangs its top edge, in
    /// the units of the canvas that `notice` lies on; nothing when no shown
    /// screen offers a place, and the notice keeps its own.
    std::optional<float> SpotFor(RectTransform& notice) const;
    void Reset() {
        holds.clear();
        spots.clear();
    }

private:
    struct Hold {
        handles::Id holder;
        double until; // real seconds since start; infinity for no limit
    };
    std::vector<Hold> holds;
    std::vector<Ref<RectTransform>> spots;
};

/// Offers its rectangle to the notices while it is enabled: placed on a screen
/// under its heading, tabs and buttons, where a notice covers none of them.
class NoticeSpot : public Component {
public:
    static void Describe(Fields<NoticeSpot>& f) { f.Inherit<Component>(); }
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bm
