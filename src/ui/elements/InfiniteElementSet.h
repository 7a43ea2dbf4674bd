#pragma once
// The element set for long vertical lists in a scroll view. It keeps only as
// many row views as fit in the viewport plus one, lays them out at a fixed
// pitch inside the content, sizes the content for every value, and as the
// list scrolls moves the row that leaves one end to the other and binds it to
// the value that enters there. The number of rows does not depend on the
// number of values.
#include "engine/widgets/ScrollRect.h"
#include "ui/elements/ElementSet.h"

namespace bm {

class InfiniteElementSet : public ElementSet {
public:
    float spacing = 0;
    Ref<ScrollRect> scrollRect;
    static void Describe(Fields<InfiniteElementSet>& f) {
        f.Inherit<ElementSet>();
        f("spacing", &InfiniteElementSet::spacing)("scrollRect", &InfiniteElementSet::scrollRect);
    }

    /// Brings the window to the content's scroll offset, rebinding rows
    /// through their own SetUp.
    void UpdateElements();
    template <typename E, typename T>
    void UpdateElements() {
        UpdateElements();
    }

    float ElementHeight() const { return elementHeight; }
    int VisibleElementCount() const { return visibleElementCount; }
    int CurrentPivot() const { return currentPivot; }
    /// Row k of the window, from the top; none past the values.
    Element* RowAt(int k) const { return currentElementsList.at(static_cast<size_t>(k)).Get(); }

protected:
    void Fill(const ViewType& type, size_t count, Bind bind, Bind rebind) override;

private:
    static void MoveRow(Element& row, float dy);
    size_t valueCount = 0;
    Bind rebindValue; // holds the values of the last fill, typed
    float elementHeight = 0;
    int currentPivot = 0;
    int visibleElementCount = 0;
    std::vector<Ref<Element>> currentElementsList;
    std::vector<Ref<Element>> elementsCache;
};

} // namespace bm
