#include "match/MatchRules.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bm::match {

std::string ToTimer(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    int64_t hours = seconds / 3600, minutes = (seconds % 3600) / 60, secs = seconds % 60;
    std::string text = seconds >= 3600 ? two(hours) + ":" : "";
    return text + two(minutes) + ":" + two(secs);
}

int64_t ClockSeconds(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int64_t>(std::ceil(seconds));
}

std::vector<size_t> RankByFollowers(const std::vector<int>& counts) {
    std::vector<size_t> order(counts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A stable sort swaps only on a strictly larger count, as a bubble sort that
    // moves neighbours only when the right one leads would.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return counts[a] > counts[b]; });
    return order;
}

Reward PlaceReward(std::optional<size_t> position) {
    static const int experience[] = {20, 10, 5, 2, 2, 1, 1, 1};
    static const int coins[] = {20, 10, 5, 3, 3, 2, 2, 2};
    if (!position || *position >= 8) return {1, 2};
    return {experience[*position], coins[*position]};
}

int WithBuff(int value) { return value + value / 4; }

bool BuffRunning(int64_t startTicks, int64_t nowTicks) {
    return startTicks >= 1 && nowTicks - startTicks <= 5'999'999'999LL;
}

std::vector<int> ParseSoloThresholds(const std::string& text) {
    const std::vector<int> fallback{100, 150, 200};
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto v = ParseInvariantInt(part);
        if (!v || *v < 0 || *v > 1'000'000) return fallback;
        out.push_back(static_cast<int>(*v));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() < 3) return fallback;
    return out;
}

int SoloReward(int followers, const std::vector<int>& t) {
    if (followers < t[0]) return 2;
    if (followers < t[1]) return 5;
    if (followers < t[2]) return 10;
    return 20;
}

Vec2 MarkerViewportPoint(Vec3 p) {
    if (p.z <= 0) p = -p;
    Vec2 d{(p.x - 0.5f) * 2, (p.y - 0.5f) * 2};
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    if (m < 1e-6f) return {0.5f, 0.5f};
    d /= 2.5f * m;
    return d + Vec2(0.5f, 0.5f);
}

bool InView(Vec3 p, float margin) {
    return p.z > 0 && p.x >= -margin && p.x <= 1 + margin && p.y >= -margin && p.y <= 1 + margin;
}

std::vector<Vec2> SpreadMarkers(const std::vector<Vec2>& wanted, Rect box, Rect bounds) {
    Vec2 lo{bounds.x - box.x, bounds.y - box.y};
    Vec2 hi{bounds.x + bounds.width - (box.x + box.width), bounds.y + bounds.height - (box.y + box.height)};
    // An area smaller than a marker keeps it centred rather than inverted.
    if (hi.x < lo.x) lo.x = hi.x = bounds.x + bounds.width / 2 - (box.x + box.width / 2);
    if (hi.y < lo.y) lo.y = hi.y = bounds.y + bounds.height / 2 - (box.y + box.height / 2);
    auto inside = [&](Vec2 c) { return Vec2{std::clamp(c.x, lo.x, hi.x), std::clamp(c.y, lo.y, hi.y)}; };

    std::vector<Vec2> at;
    at.reserve(wanted.size());
    for (Vec2 w : wanted) at.push_back(inside(w));
    for (int round = 0; round < 32; round++) {
        bool moved = false;
        for (size_t i = 0; i < at.size(); i++)
            for (size_t j = i + 1; j < at.size(); j++) {
                Vec2 d = at[j] - at[i];
                float ox = box.width - std::fabs(d.x), oy = box.height - std::fabs(d.y);
                if (ox <= 0.01f || oy <= 0.01f) continue;
                moved = true;
                // Coinciding markers part along y, the later one below.
                if (ox < oy) {
                    float s = d.x >= 0 ? 0.5f : -0.5f;
                    at[i].x -= s * ox;
                    at[j].x += s * ox;
                } else {
                    float s = d.y > 0 ? 0.5f : -0.5f;
                    at[i].y -= s * oy;
                    at[j].y += s * oy;
                }
                at[i] = inside(at[i]);
                at[j] = inside(at[j]);
            }
        if (!moved) break;
    }
    return at;
}

} // namespace bm::match
