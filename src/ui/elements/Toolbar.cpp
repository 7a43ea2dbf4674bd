/*
 * Turns clicks on pooled tab buttons into a selected position, and a star count into lit and unlit
 * elements. Toolbar takes a button's place among the active buttons as its tab position, which
 * holds because the set fills its pool in tab order and hides the surplus.
 */
#include "ui/elements/Toolbar.h"

namespace bm {

void ToolbarButton::SetSelected(bool on) {
    selected = on;
    if (selectedState) selectedState->SetActive(on);
    if (unSelectedState) unSelectedState->SetActive(!on);
}

void ToolbarButton::OnSetUp(const TabPtr& tab) {
    if (!tab) return;
    if (nameText) nameText->SetText(tab->Name());
    if (icon) icon->sprite = tab->Icon();
}

void Toolbar::SetUp(const std::vector<TabPtr>& tabs, int selectedIndex) {
    // The lookup comes before SetSelected, which walks the buttons of this set.
    if (!tabsSet) tabsSet = Get<ElementSet>();
    SetSelected(selectedIndex);
    if (!tabsSet) return;
    tabsSet->SetUp<ToolbarButton>(tabs, *this, &Toolbar::OnTabClicked);
}

void Toolbar::OnTabClicked(ElementFor<TabPtr>& clicked) {
    if (!tabsSet) return;
    int i = 0;
    for (ToolbarButton* b : tabsSet->GetActiveElements<ToolbarButton>()) {
        if (b == &clicked) {
            SetSelected(i);
            return;
        }
        i++;
    }
}

void Toolbar::SetSelected(int index) {
    if (tabsSet) {
        int i = 0;
        // An index that matches no button, such as -1, deselects them all.
        for (ToolbarButton* b : tabsSet->GetActiveElements<ToolbarButton>()) b->SetSelected(i++ == index);
    }
    selectedTab.SetValue(index);
}

void StarBar::OnSetUp(const std::pair<int, int>& stars) {
    if (!starsSet) return;
    auto [current, total] = stars;
    // (3, 5) becomes true, true, true, false, false. A negative total is raised to 0, since a
    // range may not end below its start.
    starsSet->SetUp<StarElement>(std::views::iota(0, std::max(total, 0)) |
                                 std::views::transform([current](int i) { return i < current; }));
}

} // namespace bm
