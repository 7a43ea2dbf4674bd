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

namespace {
/// Places sorted along one line, each at least `gap` from the next, inside
/// [lo, hi]: markers that would overlap form a block centred where they asked
/// to be on the whole, and a block that meets the next joins it.
void SpreadLine(std::vector<float>& at, float gap, float lo, float hi) {
    struct Block {
        size_t first, count;
        double sum; // of each member's wish less its offset within the block
        float start = 0;
    };
    std::vector<Block> blocks;
    auto place = [&](Block& b) {
        float span = gap * static_cast<float>(b.count - 1);
        b.start = std::clamp(static_cast<float>(b.sum / static_cast<double>(b.count)), lo, std::max(lo, hi - span));
    };
    for (size_t i = 0; i < at.size(); i++) {
        blocks.push_back({i, 1, at[i]});
        place(blocks.back());
        while (blocks.size() > 1) {
            Block& prev = blocks[blocks.size() - 2];
            Block& last = blocks.back();
            if (prev.start + gap * static_cast<float>(prev.count) <= last.start) break;
            prev.sum += last.sum - static_cast<double>(gap) * static_cast<double>(prev.count * last.count);
            prev.count += last.count;
            blocks.pop_back();
            place(blocks.back());
        }
    }
    for (const Block& b : blocks)
        for (size_t k = 0; k < b.count; k++) at[b.first + k] = b.start + gap * static_cast<float>(k);
}
} // namespace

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
    // Each marker belongs to the edge it is nearest: 0 left, 1 right, 2 bottom, 3 top.
    std::vector<int> edge(at.size());
    for (size_t i = 0; i < at.size(); i++) {
        float d[4] = {at[i].x - lo.x, hi.x - at[i].x, at[i].y - lo.y, hi.y - at[i].y};
        edge[i] = static_cast<int>(std::min_element(d, d + 4) - d);
    }
    auto members = [&](int e) {
        std::vector<size_t> m;
        for (size_t i = 0; i < at.size(); i++)
            if (edge[i] == e) m.push_back(i);
        return m;
    };
    bool sideUsed[2] = {!members(0).empty(), !members(1).empty()};
    bool rowUsed[2] = {!members(2).empty(), !members(3).empty()};
    for (int e = 0; e < 4; e++) {
        std::vector<size_t> m = members(e);
        if (m.empty()) continue;
        bool column = e < 2;
        // Along the edge, clear of the rows at the top and bottom (or of the
        // columns at the sides) where there are any.
        float gap = column ? box.height : box.width;
        float from = column ? lo.y + (rowUsed[0] ? box.height : 0) : lo.x + (sideUsed[0] ? box.width : 0);
        float to = column ? hi.y - (rowUsed[1] ? box.height : 0) : hi.x - (sideUsed[1] ? box.width : 0);
        if (to < from) from = to = (from + to) / 2;
        auto along = [&](size_t i) -> float& { return column ? at[i].y : at[i].x; };
        auto across = [&](size_t i) -> float& { return column ? at[i].x : at[i].y; };
        std::stable_sort(m.begin(), m.end(), [&](size_t a, size_t b) { return along(a) < along(b); });
        size_t perLine = static_cast<size_t>(std::floor((to - from) / gap)) + 1;
        float inward = (e == 0 || e == 2) ? 1.f : -1.f;
        float depth = column ? box.width : box.height;
        // The first line stands where the outermost of them does.
        float edgeAt = across(m[0]);
        for (size_t i : m) edgeAt = inward > 0 ? std::min(edgeAt, across(i)) : std::max(edgeAt, across(i));
        for (size_t first = 0, line = 0; first < m.size(); first += perLine, line++) {
            size_t count = std::min(perLine, m.size() - first);
            std::vector<float> places;
            for (size_t k = 0; k < count; k++) places.push_back(along(m[first + k]));
            SpreadLine(places, gap, from, to);
            for (size_t k = 0; k < count; k++) {
                along(m[first + k]) = places[k];
                across(m[first + k]) = edgeAt + inward * depth * static_cast<float>(line);
            }
        }
    }
    return at;
}

} // namespace bm::match
