#include "engine/widgets/LayoutGroup.h"

#include "engine/widgets/Text.h"

namespace bm {

namespace {
Vec2 ChildSize(RectTransform& r) {
    Vec2 s = r.Size();
    if (auto* e = r.Get<LayoutElement>(); e && e->Enabled()) {
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
    }
    return s;
}
/// Puts a child's top left corner at `topLeft` (offset from the group's top left, y down) with a size.
void Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    child.Apply();
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1 - child.pivot.y)};
    child.Apply();
}
} // namespace

void LayoutGroup::Arrange() {
    std::vector<RectTransform*> kids;
    Object& o = GetObject();
    for (size_t i = 0; i < o.ChildCount(); i++) {
        Object& c = o.Child(i);
        if (!c.ActiveSelf()) continue;
        auto* r = c.Get<RectTransform>();
        if (!r) continue;
        if (auto* e = c.Get<LayoutElement>(); e && e->Enabled() && e->ignoreLayout) continue;
        kids.push_back(r);
    }
    Rect rect = UiRectOf(o);
    Vec2 inner{rect.width - padding.x - padding.y, rect.height - padding.z - padding.w};
    int h = static_cast<int>(childAlignment) % 3, v = static_cast<int>(childAlignment) / 3;
    auto alignOffset = [](int where, float room) { return where == 0 ? 0.f : where == 1 ? room / 2 : room; };

    if (direction == LayoutDirection::Grid) {
        int cols = constraintCount > 0
                       ? constraintCount
                       : std::max(1, static_cast<int>((inner.x + gridSpacing.x) / (cellSize.x + gridSpacing.x)));
        int n = static_cast<int>(kids.size());
        int rows = (n + cols - 1) / cols;
        int usedCols = std::min(cols, std::max(n, 1));
        Vec2 content{usedCols * cellSize.x + (usedCols - 1) * gridSpacing.x,
                     rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y};
        Vec2 start{padding.x + alignOffset(h, inner.x - content.x), padding.z + alignOffset(v, inner.y - content.y)};
        for (int i = 0; i < n; i++) {
            int cx = i % cols, cy = i / cols;
            Place(*kids[i], start + Vec2(cx * (cellSize.x + gridSpacing.x), cy * (cellSize.y + gridSpacing.y)),
                  cellSize);
        }
        preferred = content + Vec2(padding.x + padding.y, padding.z + padding.w);
        return;
    }
    bool vertical = direction == LayoutDirection::Vertical;
    int main = vertical ? 1 : 0, cross = 1 - main;
    std::vector<Vec2> sizes;
    float length = 0, thickness = 0;
    for (auto* k : kids) {
        Vec2 s = ChildSize(*k);
        if (controlChildCross) s[cross] = inner[cross];
        sizes.push_back(s);
        length += s[main];
        thickness = std::max(thickness, s[cross]);
    }
    if (!kids.empty()) length += spacing * static_cast<float>(kids.size() - 1);
    int mainAlign = vertical ? v : h, crossAlign = vertical ? h : v;
    float pos = alignOffset(mainAlign, inner[main] - length);
    for (size_t i = 0; i < kids.size(); i++) {
        Vec2 topLeft;
        topLeft[main] = pos;
        topLeft[cross] = alignOffset(crossAlign, inner[cross] - sizes[i][cross]);
        topLeft += Vec2(padding.x, padding.z);
        Place(*kids[i], topLeft, sizes[i]);
        pos += sizes[i][main] + spacing;
    }
    Vec2 content;
    content[main] = length;
    content[cross] = thickness;
    preferred = content + Vec2(padding.x + padding.y, padding.z + padding.w);
}

void ContentSizeFitter::Fit() {
    auto* r = Get<RectTransform>();
    if (!r) return;
    Vec2 want = r->Size();
    if (auto* g = Get<LayoutGroup>()) {
        want = g->PreferredSize();
    } else if (auto* t = Get<Text>()) {
        want = t->PreferredSize(horizontalFit == FitMode::None ? r->Size().x : 0);
    }
    if (horizontalFit == FitMode::Preferred && r->Size().x != want.x) r->SetSize(0, want.x);
    if (verticalFit == FitMode::Preferred && r->Size().y != want.y) r->SetSize(1, want.y);
}

} // namespace bm
