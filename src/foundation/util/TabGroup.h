#pragma once
// A tab switcher: one page of several is open at a time, and its tab button
// is tinted with the active colour while the others take the inactive one.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"

#include <vector>

namespace bm {

class TabbedPage {
public:
    Ref<Button> tab;
    Ref<RectTransform> page;
    static void Describe(Fields<TabbedPage>& f) { f("tab", &TabbedPage::tab)("page", &TabbedPage::page); }
};

class TabGroup : public Component {
public:
    /// Carries the index of the tab just opened.
    using OnTabChangedEvent = Event<int>;

    Color activeColor{1, 1, 1, 1};
    Color inactiveColor{0.6f, 0.6f, 0.6f, 1};
    std::vector<TabbedPage> pages;
    /// The tab opened before the first frame, then the open one.
    int activeTab = 0;
    OnTabChangedEvent onTabChanged;

    void Start() override;
    /// Opens the page of this index and closes the rest. An index outside the
    /// pages closes them all, and is still kept and announced.
    void OpenTab(int index);

    static void Describe(Fields<TabGroup>& f) {
        f.Inherit<Component>();
        f("activeColor", &TabGroup::activeColor)("inactiveColor", &TabGroup::inactiveColor);
        f("pages", &TabGroup::pages)("activeTab", &TabGroup::activeTab);
    }
};

} // namespace bm
