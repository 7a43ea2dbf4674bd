/*
 * Opens the stored tab at start, then lets each button call OpenTab with its own position. One
 * walk over the pages sets both the chosen one and the rest, and missing widgets are skipped.
 */
#include "foundation/util/TabGroup.h"

#include "engine/widgets/Graphic.h"

namespace bm {

void TabGroup::Start() {
    OpenTab(activeTab);
    for (size_t i = 0; i < pages.size(); i++) {
        if (Button* button = pages[i].tab.Get())
            button->onClick.Subscribe(this, [this, i] { OpenTab(static_cast<int>(i)); });
    }
}

void TabGroup::OpenTab(int index) {
    for (size_t i = 0; i < pages.size(); i++) {
        bool open = static_cast<int>(i) == index;
        if (Button* button = pages[i].tab.Get()) {
            if (auto* image = button->Get<Image>()) image->color = open ? activeColor : inactiveColor;
        }
        if (RectTransform* page = pages[i].page.Get()) page->GetObject().SetActive(open);
    }
    activeTab = index;
    onTabChanged.Raise(index);
}

} // namespace bm
