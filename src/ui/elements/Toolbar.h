#pragma once
// A row of tab buttons over an element set, with the selected position as an
// observable value; and the star bar of an achievement.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"
#include "framework/async/StatefulEvent.h"
#include "ui/elements/ElementSet.h"

namespace bm {

class ITab {
public:
    virtual ~ITab() = default;
    virtual std::string Name() const = 0;
    virtual Ref<Sprite> Icon() const = 0;
};
using TabPtr = std::shared_ptr<ITab>;

class ToolbarButton : public ElementFor<TabPtr> {
public:
    Ref<bm::Text> nameText;
    Ref<Image> icon;
    Ref<Object> selectedState;
    Ref<Object> unSelectedState;
    static void Describe(Fields<ToolbarButton>& f) {
        f.Inherit<Element>();
        f("nameText", &ToolbarButton::nameText)("icon", &ToolbarButton::icon);
        f("selectedState", &ToolbarButton::selectedState)("unSelectedState", &ToolbarButton::unSelectedState);
    }
    bool Selected() const { return selected; }
    void SetSelected(bool on);

protected:
    void OnClicked() override {}
    void OnSetUp(const TabPtr& tab) override;

private:
    bool selected = false;
};

class Toolbar : public Component {
public:
    Ref<ElementSet> tabsSet;
    static void Describe(Fields<Toolbar>& f) {
        f.Inherit<Component>();
        f("tabsSet", &Toolbar::tabsSet);
    }
    /// Selects first (marking the buttons of the previous fill), then fills.
    void SetUp(const std::vector<TabPtr>& tabs, int selectedIndex);
    void SetSelected(int index);
    IStatefulEvent<int>& SelectedTab() { return selectedTab; }

private:
    void OnTabClicked(ElementFor<TabPtr>& clicked);
    StatefulEvent<int> selectedTab{-1};
};

class StarElement : public ElementFor<bool> {
public:
    Ref<Object> activeStar;
    static void Describe(Fields<StarElement>& f) {
        f.Inherit<Element>();
        f("activeStar", &StarElement::activeStar);
    }

protected:
    void OnClicked() override {}
    void OnSetUp(const bool& lit) override {
        if (activeStar) activeStar->SetActive(lit);
    }
};

/// (current, total): total stars, the first current of them lit.
class StarBar : public ElementFor<std::pair<int, int>> {
public:
    Ref<ElementSet> starsSet;
    static void Describe(Fields<StarBar>& f) {
        f.Inherit<Element>();
        f("starsSet", &StarBar::starsSet);
    }

protected:
    void OnClicked() override {}
    void OnSetUp(const std::pair<int, int>& stars) override;
};

} // namespace bm
