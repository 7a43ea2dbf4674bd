#pragma once
// The shop screen, scene "Shop", opened over whatever is on screen: a panel
// with a top bar, a title, a row of tabs that swap their contents inside one
// scroll view, and a free-coins button that pays the shop catalogue's coins
// for a watched rewarded ad. It sells nothing. Screens underneath reach the open shop
// through its instance and may hook the free-coins event.
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"
#include "foundation/kit/Utility.h"

#include <functional>
#include <vector>

namespace bm {

class ShopController : public SceneSingleton<ShopController> {
public:
    /// One tab: its button and the container it swaps into the scroll view.
    struct Tab {
        Ref<RectTransform> itself;
        Ref<Image> background;
        Ref<Button> button;
        Ref<RectTransform> container;
        static void Describe(Fields<Tab>& f) {
            f("itself", &Tab::itself)("background", &Tab::background)("button", &Tab::button);
            f("container", &Tab::container);
        }
    };
    struct TabLayout {
        std::vector<Tab> tab;
        Ref<ScrollRect> scrollRect;
        Color enabledColorBackground{1, 0.77f, 0.19f, 1}, disabledColorBackground{0.2f, 0.55f, 0.95f, 1};
        int index = 0;
        void Initialize(ShopController& owner);
        void Enable(int index);
        static void Describe(Fields<TabLayout>& f) {
            f("tab", &TabLayout::tab)("scrollRect", &TabLayout::scrollRect);
            f("enabledColorBackground", &TabLayout::enabledColorBackground);
            f("disabledColorBackground", &TabLayout::disabledColorBackground)("index", &TabLayout::index);
        }
    };
    /// The panel: parts that come in one after the other and go in reverse.
    struct UserInterface : BaseUserInterfacePanel {
        Ref<RectTransform> topBar, title, tabs, buttonFreeCoin, contents;
        Vec3 originalPositionTopBar{0}, originalScaleTitle{1}, originalScaleTabs{1}, originalScaleButtonFreeCoin{1},
            originalPositionContents{0};
        TabLayout tabLayout;
        /// How opaque the backdrop fades in: the scene makes it whole, so that
        /// nothing of the screen the shop opened over reads through it.
        float backgroundAlpha = 200.f / 255;
        Ref<ShopController> owner;
        float Show() override;
        float Hide() override;
        static void Describe(Fields<UserInterface>& f) {
            f.Inherit<BaseUserInterfacePanel>();
            f("topBar", &UserInterface::topBar)("title", &UserInterface::title)("tabs", &UserInterface::tabs);
            f("buttonFreeCoin", &UserInterface::buttonFreeCoin)("contents", &UserInterface::contents);
            f("tabLayout", &UserInterface::tabLayout)("backgroundAlpha", &UserInterface::backgroundAlpha);
        }

    protected:
        void Initialize() override;
    };

    /// Raised after a free-coins ad that paid out; set from outside.
    std::function<void()> OnWatchFreeCoin;
    UserInterface userInterface;
    /// The top bar's Back button, which the back key presses too.
    Ref<RectTransform> buttonBack;
    /// The free-coins button's amount, written from the shop catalogue.
    Ref<Text> textFreeCoinAmount;

    void Start() override;
    void OnDestroy() override;

    void FreeCoin();
    void Back();
    void EnableTab(int index) { userInterface.tabLayout.Enable(index); }
    int TabIndex() const { return userInterface.tabLayout.index; }

    static void Describe(Fields<ShopController>& f);

private:
    Routine Closing();
    bool leaving = false;
};

} // namespace bm
