/*
 * Keeps two lists in one shared instance: holds that decide whether a notice may show, and
 * rectangles that decide where it hangs. NoticeSpot feeds the rectangles through Offer and
 * Withdraw, and SpotFor turns the newest shown one into an offset. Lapsed holds are ignored by
 * HeldByOther and stay listed until Take, Release or Reset removes them.
 */
#include "rewards/NoticeLane.h"

#include "engine/scene/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Canvas.h"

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

void NoticeLane::Offer(RectTransform& spot) {
    // Withdrawing first avoids a duplicate and moves a repeated offer to the end, where SpotFor
    // looks first.
    Withdraw(spot);
    spots.emplace_back(&spot);
}

void NoticeLane::Withdraw(RectTransform& spot) {
    std::erase_if(spots, [&](const Ref<RectTransform>& r) { return !r || r.Get() == &spot; });
}

std::optional<float> NoticeLane::SpotFor(RectTransform& notice) const {
    RectTransform* spot = nullptr;
    for (auto it = spots.rbegin(); it != spots.rend() && !spot; ++it)
        if (RectTransform* r = it->Get(); r && r->GetObject().ActiveInHierarchy()) spot = r;
    if (!spot) return std::nullopt;
    // The root canvas under the notice scales reference units to pixels.
    Canvas* root = nullptr;
    // The walk goes on to the top, so the outermost canvas wins.
    for (Object* o = &notice.GetObject(); o; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) root = c;
    const float scale = root ? root->ScaleFactor() : 1.f;
    if (scale <= 0) return std::nullopt;
    Rect r = spot->ScreenRect(); // pixels, y up
    // On a screen 1000 pixels high, a rectangle with y 600, height 100 and scale 2 gives (1000 -
    // 700) / 2 = 150.
    return (Input::ScreenSize().y - (r.y + r.height)) / scale;
}

void NoticeSpot::OnEnable() {
    if (auto* r = GetObject().Get<RectTransform>()) NoticeLane::Get().Offer(*r);
}

void NoticeSpot::OnDisable() {
    if (auto* r = GetObject().Get<RectTransform>()) NoticeLane::Get().Withdraw(*r);
}

} // namespace bm
