/*
 * Fill builds a window of rows over the values and keeps their binding; UpdateElements later
 * slides that window to the scroll offset. Row k of currentElementsList shows value currentPivot +
 * k and sits at -elementHeight times that value's position, and both methods keep that relation. A
 * Fill must come first, since it sets the row height, the row count and the binding that scrolling
 * uses.
 */
#include "ui/elements/InfiniteElementSet.h"

#include <algorithm>
#include <cmath>

namespace bm {

void InfiniteElementSet::Fill(const ViewType& type, size_t count, Bind bind, Bind rebind) {
    if (!element || !scrollRect || !scrollRect->content || !scrollRect->viewport) {
        Log::Error("InfiniteElementSet <b>" + GetObject().name +
                   "</b> needs a template, a scroll view, its viewport and content");
        return;
    }
    RectTransform* templateRect = element->GetRectTransform();
    elementHeight = (templateRect ? templateRect->Size().y : 0) + spacing;
    // A pitch of zero or less would make the division below meaningless.
    if (elementHeight <= 0) {
        Log::Error("InfiniteElementSet <b>" + GetObject().name + "</b> has rows of no height");
        return;
    }
    // The extra row covers the one partly scrolled off. A pitch of 100 and a viewport of 450 give
    // ceil(4.5) + 1 = 6 rows.
    visibleElementCount = static_cast<int>(std::ceil(scrollRect->viewport->Size().y / elementHeight)) + 1;
    RectTransform& content = *scrollRect->content;
    content.SetSize(1, elementHeight * static_cast<float>(count));
    // The window restarts at value 0 whatever the scroll offset is; the next UpdateElements moves
    // it there.
    currentPivot = 0;
    valueCount = count;
    rebindValue = std::move(rebind);
    Clear();
    // Both lists get the full window length even when there are fewer values, so the unused places
    // hold empty references.
    currentElementsList.assign(static_cast<size_t>(visibleElementCount), {});
    elementsCache.assign(static_cast<size_t>(visibleElementCount), {});
    for (size_t i = 0; i < count && i < static_cast<size_t>(visibleElementCount); i++) {
        Element* row = nullptr;
        if (i < elements.size()) {
            Element* pooled = elements[i].Get();
            row = pooled ? type.find(pooled->GetObject()) : nullptr;
        } else {
            row = Clone(type, content.GetObject());
        }
        if (!row) continue;
        currentElementsList[i] = row;
        bind(i, *row);
        if (RectTransform* r = row->GetRectTransform())
            r->SetAnchoredPosition({r->anchoredPosition.x, -elementHeight * static_cast<float>(i)});
        row->GetObject().SetActive(true);
    }
}

void InfiniteElementSet::MoveRow(Element& row, float dy) {
    if (RectTransform* r = row.GetRectTransform())
        r->SetAnchoredPosition({r->anchoredPosition.x, r->anchoredPosition.y + dy});
}

void InfiniteElementSet::UpdateElements() {
    if (!scrollRect || !scrollRect->content || valueCount == 0 || !rebindValue) return;
    float y = scrollRect->content->anchoredPosition.y;
    float h = elementHeight;
    int n = visibleElementCount;
    // The first value that must have a row. With a pitch of 100, an offset of 250 gives ceil(1.5)
    // = 2, as rows 0 and 1 are wholly above the viewport.
    int target = static_cast<int>(std::ceil((y - h) / h));
    // The last pivot that still fills every row: 20 values and 6 rows give 14. With fewer values
    // than rows it is negative, which the check between the two loops handles.
    int bound = static_cast<int>(valueCount) - n;
    if (target < 0)
        target = 0;
    else if (target > bound)
        target = bound;

    while (currentPivot < target) {
        currentPivot++;
        Ref<Element> top = currentElementsList[0];
        // The shift goes through the second list, which is then swapped in, so no list is
        // allocated while scrolling.
        std::copy(currentElementsList.begin() + 1, currentElementsList.end(), elementsCache.begin());
        elementsCache[static_cast<size_t>(n - 1)] = top;
        std::swap(currentElementsList, elementsCache);
        if (Element* row = top.Get()) {
            // Going from pivot 0 to 1 with 6 rows, the top row takes value 6 and moves from 0 to
            // -600, just below the row of value 5.
            rebindValue(static_cast<size_t>(currentPivot + n - 1), *row);
            MoveRow(*row, -h * static_cast<float>(n));
        }
    }
    if (target >= currentPivot) return;
    // Fewer values than rows: all of them already have a row, so the window stays at 0.
    if (target < 0) {
        currentPivot = 0;
        return;
    }
    while (target < currentPivot) {
        currentPivot--;
        Ref<Element> bottom = currentElementsList[static_cast<size_t>(n - 1)];
        std::copy(currentElementsList.begin(), currentElementsList.end() - 1, elementsCache.begin() + 1);
        elementsCache[0] = bottom;
        std::swap(currentElementsList, elementsCache);
        if (Element* row = bottom.Get()) {
            rebindValue(static_cast<size_t>(currentPivot), *row);
            MoveRow(*row, h * static_cast<float>(n));
        }
    }
}

} // namespace bm
