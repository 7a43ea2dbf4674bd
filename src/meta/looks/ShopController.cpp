/*
 * Runs the shop screen: staggered tweens bring its parts in and out, tabs switch the container
 * that the scroll view moves, and a rewarded ad pays out coins. Start must set the panel's owner
 * before Show, because the first Show initializes the panel and wires the tab buttons through that
 * owner. Back starts a routine that hides the panel, waits for the length Hide returned and then
 * pops the scene.
 */
#include "meta/looks/ShopController.h"

#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/AppController.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/kit/ScreenKit.h"
#include "meta/catalogues/Shop.h"
#include "meta/looks/LooksAds.h"
#include "meta/looks/LooksScreen.h"

namespace bm {

void ShopController::Describe(Fields<ShopController>& f) {
    f.Inherit<Component>();
    f("userInterface", &ShopController::userInterface);
    f("buttonBack", &ShopController::buttonBack)("textFreeCoinAmount", &ShopController::textFreeCoinAmount);
    f.Op("FreeCoin", &ShopController::FreeCoin).Op("Back", &ShopController::Back);
    f.Op("EnableTab", &ShopController::EnableTab);
}

// ---- Tabs --------------------------------------------------------------------

void ShopController::TabLayout::Initialize(ShopController& owner) {
    for (size_t i = 0; i < tab.size(); i++) {
        Tab& t = tab[i];
        if (!t.button && t.itself) t.button = Ref<Button>(t.itself->Get<Button>());
        if (Button* b = t.button.Get()) {
            // The handler holds the shop by Ref and its own copy of the index, so a click that
            // finds the shop gone does nothing.
            Ref<ShopController> shop(&owner);
            int at = static_cast<int>(i);
            b->onClick.Subscribe(&owner, [shop, at] {
                if (ShopController* s = shop.Get()) s->EnableTab(at);
            });
        }
    }
    // Applies the index already held, so that colours and containers agree before the first click.
    Enable(index);
}

void ShopController::TabLayout::Enable(int at) {
    index = at;
    for (size_t i = 0; i < tab.size(); i++) {
        Tab& t = tab[i];
        // References left unset are looked up on the tab's own object and kept, so a tab can be
        // set up with itself alone.
        if (!t.background && t.itself) t.background = Ref<Image>(t.itself->Get<Image>());
        if (!t.button && t.itself) t.button = Ref<Button>(t.itself->Get<Button>());
        // An index that matches no tab turns all the containers off and leaves the scroll view's
        // content as it was.
        bool on = static_cast<int>(i) == index;
        if (Image* bg = t.background.Get()) bg->color = on ? enabledColorBackground : disabledColorBackground;
        if (RectTransform* c = t.container.Get()) {
            c->GetObject().SetActive(on);
            if (on)
                if (ScrollRect* s = scrollRect.Get()) s->content = t.container;
        }
    }
}

// ---- The panel -----------------------------------------------------------------

void ShopController::UserInterface::Initialize() {
    // The calls below put each part in its hidden pose and return its resting one, so a second
    // pass would record the hidden pose as the original.
    if (initialized) return;
    if (ShopController* shop = owner.Get()) tabLayout.Initialize(*shop);
    if (topBar) originalPositionTopBar = Utility::SetToTopLocal(topBar->GetTransform());
    if (title) originalScaleTitle = Utility::SetToZeroScale(title->GetTransform());
    if (tabs) originalScaleTabs = Utility::SetToZeroScale(tabs->GetTransform());
    if (buttonFreeCoin) originalScaleButtonFreeCoin = Utility::SetToZeroScale(buttonFreeCoin->GetTransform());
    if (contents) originalPositionContents = Utility::SetToBottomLocal(contents->GetTransform());
    initialized = true;
}

// The steps overlap in time. With d = 0.4 the background fades from 0 to 0.4 s, the title grows
// from 0.6 to 1.0 and the contents arrive from 1.2 to 1.4, which is the 3.5 * d returned.
float ShopController::UserInterface::Show() {
    Initialize();
    float d = animationDuration;
    Sequence& s = Tweens::NewSequence();
    if (ShopController* shop = owner.Get()) s.SetTarget(shop);
    if (Image* bg = background.Get())
        s.Insert(0, Utility::Show(bg->GetObject(), WidgetTweens::Fade(*bg, backgroundAlpha, d)));
    if (topBar)
        s.Insert(d,
                 Utility::Show(topBar->GetObject(), Tweens::MoveLocal(topBar->GetObject(), originalPositionTopBar, d)));
    if (title)
        s.Insert(1.5f * d, Utility::Show(title->GetObject(), Tweens::Scale(title->GetObject(), originalScaleTitle, d)));
    if (tabs)
        s.Insert(2 * d,
                 Utility::Show(tabs->GetObject(), Tweens::Scale(tabs->GetObject(), originalScaleTabs, 0.5f * d)));
    if (buttonFreeCoin)
        s.Insert(2.5f * d,
                 Utility::Show(buttonFreeCoin->GetObject(),
                               Tweens::Scale(buttonFreeCoin->GetObject(), originalScaleButtonFreeCoin, 0.5f * d)));
    if (contents)
        s.Insert(3 * d, Utility::Show(contents->GetObject(),
                                      Tweens::MoveLocal(contents->GetObject(), originalPositionContents, 0.5f * d)));
    return 3.5f * d;
}

float ShopController::UserInterface::Hide() {
    float d = animationDuration;
    // On a screen 1920 pixels high this is 3840: the contents go that far below their resting
    // position and the top bar that far above its own.
    float away = 2 * screen::ScreenPixels().y;
    Sequence& s = Tweens::NewSequence();
    if (ShopController* shop = owner.Get()) s.SetTarget(shop);
    if (contents)
        s.Insert(0, Utility::Hide(contents->GetObject(),
                                  Tweens::MoveLocal(contents->GetObject(), originalPositionContents - Vec3(0, away, 0),
                                                    0.5f * d)));
    if (buttonFreeCoin)
        s.Insert(0.5f * d,
                 Utility::Hide(buttonFreeCoin->GetObject(), Tweens::Scale(buttonFreeCoin->GetObject(), 0.f, 0.5f * d)));
    if (tabs) s.Insert(d, Utility::Hide(tabs->GetObject(), Tweens::Scale(tabs->GetObject(), 0.f, 0.5f * d)));
    if (title) s.Insert(1.5f * d, Utility::Hide(title->GetObject(), Tweens::Scale(title->GetObject(), 0.f, 0.5f * d)));
    if (topBar)
        s.Insert(2 * d, Utility::Hide(topBar->GetObject(),
                                      Tweens::MoveLocal(topBar->GetObject(), originalPositionTopBar + Vec3(0, away, 0),
                                                        0.5f * d)));
    if (Image* bg = background.Get())
        s.Insert(2.5f * d, Utility::Hide(bg->GetObject(), WidgetTweens::Fade(*bg, 0, 0.5f * d)));
    return 3 * d;
}

// ---- The screen ----------------------------------------------------------------

void ShopController::Start() {
    userInterface.owner = Ref<ShopController>(this);
    if (textFreeCoinAmount) textFreeCoinAmount->text = std::to_string(Shop::FreeCoin().coins);
    screen::PressOnBackKey(*this, buttonBack);
    userInterface.Show();
}

void ShopController::OnDestroy() {
    SceneSingleton<ShopController>::OnDestroy();
    // Drops the listener, so an ad answered after this point cannot call it through this shop.
    OnWatchFreeCoin = nullptr;
}

void ShopController::FreeCoin() {
    Ref<ShopController> self(this);
    // The offer is copied into the answer, so the amount paid is the one read at the click.
    const Shop::Offer offer = Shop::FreeCoin();
    looks::Ads::Rewarded(offer.id, [self, offer](bool ok) {
        if (!ok) return;
        // The coins are the player's once the ad has paid, open shop or not.
        if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
        ShopController* shop = self.Get();
        // With the shop or its button gone, PayCoins gets (0, 0) in place of the button's screen
        // position.
        Vec2 from(0);
        if (shop && shop->userInterface.buttonFreeCoin) from = shop->userInterface.buttonFreeCoin->ScreenPosition();
        screen::PayCoins(offer.coins, from);
        if (shop && shop->OnWatchFreeCoin) shop->OnWatchFreeCoin();
    });
}

void ShopController::Back() {
    // A second press while the panel is hiding must not start another Closing, which would pop the
    // screen twice.
    if (leaving) return;
    leaving = true;
    StartRoutine(Closing());
}

Routine ShopController::Closing() {
    // Hide only starts the tweens and returns their total length; popping without the wait would
    // take the scene away while they still play.
    float length = userInterface.Hide();
    co_await Wait::For(length);
    looks::PopScreen(*this);
}

} // namespace bm
