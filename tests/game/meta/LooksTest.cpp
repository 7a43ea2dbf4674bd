// The looks screens, the shop and the skins screen, on their real scenes.
#include "CataloguesFixture.h"
#include "app/GameHost.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/missions/MissionSet.h"
#include "engine/scene/Input.h"
#include "engine/tween/Tween.h"
#include "foundation/app/AppController.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "game/GameAssets.h"
#include "meta/catalogues/Shop.h"
#include "meta/looks/CosmeticsController.h"
#include "meta/looks/LooksAds.h"
#include "meta/looks/LooksRules.h"
#include "meta/looks/ShopController.h"
#include "meta/looks/SkinsController.h"
#include "meta/preview/AvatarView.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

using looks::Offer;
using Rarity = CosmeticsBase::RarityType;
using U = CosmeticsBase::UnlockedType;

// A real store, the game's assets and catalogues, and rewarded ads that wait
// until the test answers them.
class Looks : public CataloguesFixture {
protected:
    // The missions and the owned and worn looks are written before a screen opens, because the
    // screens pick their starting item from them. Costumes 1 to 5, faces 1 to 6 and circles 1 to 9
    // are owned, so a test that needs a locked look takes it away or goes further up the list.
    void SetUp() override {
        CataloguesFixture::SetUp();
        LoadMissions();
        SecurePrefs::SetString("user_equipped_cosmetic", "cosmetic_1");
        SecurePrefs::SetString("user_equipped_face", "face_1");
        SecurePrefs::SetString("user_equipped_circle", "circle_1");
        for (int i = 1; i <= 5; i++) SecurePrefs::SetBool("user_cosmetic_cosmetic_" + std::to_string(i), true);
        for (int i = 1; i <= 6; i++) SecurePrefs::SetBool("user_face_face_" + std::to_string(i), true);
        for (int i = 1; i <= 9; i++) SecurePrefs::SetBool("user_circle_circle_" + std::to_string(i), true);
        looks::Ads::stand = [this](const std::string& source, std::function<void(bool)> answer) {
            adSources.push_back(source);
            pending.push_back(std::move(answer));
        };
    }
    void TearDown() override {
        looks::Ads::stand = nullptr;
        pending.clear();
        MissionSet::Reset();
        FoundationFixture::TearDown();
    }
    // Coins can be changed by adding alone, so the difference is added. Going from 50 to 0 adds
    // -50.
    void SetCoins(int64_t coins) { UserData::AddCoins(coins - UserData::Coins()); }
    /// Answers the oldest ad still waiting.
    void Answer(bool paid) {
        ASSERT_FALSE(pending.empty());
        auto answer = std::move(pending.front());
        // The callback leaves the queue before it runs. If it asks for another ad, that one is
        // appended to a list which is not in use at that moment.
        pending.erase(pending.begin());
        answer(paid);
    }
    template <typename T>
    T* Open(const std::string& scene) {
        AdditiveSceneManager::Instance().ShowScene(scene);
        // Ninety frames let the scene load and its opening finish before the screen is looked up.
        Frames(90);
        T* found = nullptr;
        World::Each<T>([&](T& t) { found = &t; });
        // A missing screen reports the collected log lines as failures and returns null, so
        // callers assert the pointer before they use it.
        if (!found)
            for (auto& l : lines) ADD_FAILURE() << l;
        return found;
    }
    CosmeticsController* OpenCosmetics() { return Open<CosmeticsController>("Cosmetics"); }
    std::vector<std::function<void(bool)>> pending;
    // Sources are kept after their ads are answered, so this list can be longer than the waiting
    // one.
    std::vector<std::string> adSources;
};

TEST(LooksRules, WhatTheBubbleOffers) {
    // Ownership is decided first: an owned look is selected or already equipped however it is
    // unlocked. For the rest the kind of unlock decides, and both mission and ad looks need the
    // mission flag. Without it they offer nothing, as a bundle look does even with it.
    struct Case {
        bool owned, equipped;
        U unlock;
        bool mission;
        Offer offer;
    } cases[] = {
        {true, false, U::Mission, false, Offer::Select}, {true, true, U::Coin, false, Offer::Equipped},
        {false, false, U::Coin, false, Offer::Buy},      {false, false, U::Mission, true, Offer::Mission},
        {false, false, U::Ad, true, Offer::WatchAd},     {false, false, U::Mission, false, Offer::Empty},
        {false, false, U::Ad, false, Offer::Empty},      {false, false, U::Bundle, true, Offer::Empty},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looks::OfferFor(c.owned, c.equipped, c.unlock, c.mission), c.offer)
            << c.owned << c.equipped << static_cast<int>(c.unlock) << c.mission;
}

TEST_F(Looks, HiddenLooksAreListedOnlyOnceOwnedAndRaritiesNeverMix) {
    // The lists hold pointers, so they are compared by id.
    auto ids = [](const auto& list) {
        std::vector<std::string> out;
        for (auto& i : list) out.push_back(i->id);
        return out;
    };
    auto listed = looks::Listed(Cosmetics::GetAllCosmetics());
    // The winter costume is hidden; the bundle costumes are always owned.
    EXPECT_EQ(looks::PositionOf(listed, "cosmetic_40"), -1);
    EXPECT_GE(looks::PositionOf(listed, "cosmetic_26"), 0);
    SecurePrefs::SetBool("user_cosmetic_cosmetic_40", true);
    // The earlier list is a snapshot and does not learn of the new ownership, so it is built
    // again.
    listed = looks::Listed(Cosmetics::GetAllCosmetics());
    int at = looks::PositionOf(listed, "cosmetic_40");
    // At least 1 rather than 0, because the entry before it is read next.
    ASSERT_GE(at, 1);
    // The costume appears at its place in the catalogue, between 9 and 44, and is not added at the
    // end.
    EXPECT_EQ(listed[static_cast<size_t>(at - 1)]->id, "cosmetic_9");
    EXPECT_EQ(listed[static_cast<size_t>(at + 1)]->id, "cosmetic_44");

    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    EXPECT_EQ(ids(screen->FreeList()), ids(looks::OfRarity(listed, Rarity::Free)));
    for (auto& c : screen->PremiumList()) EXPECT_EQ(c->rarityType, Rarity::Premium);
    size_t free = screen->FreeList().size();
    // As many steps as there are free costumes make one full lap: from index 0 back to index 0,
    // without crossing into the premium list.
    for (size_t i = 0; i < free; i++) screen->NextCosmetic();
    EXPECT_EQ(screen->Selection().type, Rarity::Free);
    EXPECT_EQ(screen->Selection().index, 0);
    // One step back from index 0 wraps to the last free costume.
    screen->PreviousCosmetic();
    EXPECT_EQ(screen->Current()->id, screen->FreeList().back()->id);
}

TEST_F(Looks, OpensOnTheWornCostumeAndSwitchesLists) {
    SecurePrefs::SetString("user_equipped_cosmetic", "cosmetic_3");
    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(screen->Current()->id, "cosmetic_3");
    EXPECT_EQ(screen->CurrentOffer(), Offer::Equipped);
    ASSERT_TRUE(screen->preview);
    EXPECT_EQ(screen->preview->Costume(), "cosmetic_3");
    EXPECT_EQ(screen->preview->Face(), "face_1");
    EXPECT_GT(screen->preview->AvatarCount(), 0);
    // The ring keeps the size it was authored with when the screen opens.
    EXPECT_FLOAT_EQ(screen->preview->RingRadius(), screen->preview->AuthoredRingRadius());

    screen->OnClickCosmeticFree(); // already on a free costume
    EXPECT_EQ(screen->Current()->id, "cosmetic_3");
    screen->OnClickCosmeticPremium();
    EXPECT_EQ(screen->Selection().type, Rarity::Premium);
    EXPECT_EQ(screen->Current()->id, screen->PremiumList().front()->id);
    EXPECT_EQ(screen->preview->Costume(), screen->Current()->id);
    screen->OnClickCosmeticFree();
    // Coming back to the free list returns to the worn costume, not to the first entry.
    EXPECT_EQ(screen->Current()->id, "cosmetic_3");

    // A tab starts on the worn item of its kind and leaves the costume worn.
    screen->ChangeCosmeticType(2);
    EXPECT_EQ(screen->Current()->id, "face_1");
    screen->NextCosmetic();
    EXPECT_EQ(screen->preview->Face(), "face_2");
    EXPECT_EQ(screen->CurrentOffer(), Offer::Select);
    screen->EquipCosmetic();
    EXPECT_EQ(SecurePrefs::GetString("user_equipped_face"), "face_2");
    // Equipping a face writes the face key alone and leaves the costume as it was.
    EXPECT_EQ(SecurePrefs::GetString("user_equipped_cosmetic"), "cosmetic_3");
}

TEST_F(Looks, AWornCostumeInNeitherListStartsOnTheFirstFreeOne) {
    // The first id is a hidden costume that is not owned, and the second is not in the catalogue.
    // Neither can be found in the lists, and the screen must still end up with a valid index.
    for (const char* id : {"cosmetic_40", "cosmetic_999"}) {
        SecurePrefs::SetString("user_equipped_cosmetic", id);
        CosmeticsController* screen = OpenCosmetics();
        ASSERT_TRUE(screen) << id;
        EXPECT_EQ(screen->Selection().type, Rarity::Free) << id;
        EXPECT_EQ(screen->Current()->id, "cosmetic_1") << id;
        // Stepping back proves that the index really is 0: an index left at -1 would not wrap
        // cleanly to the last entry.
        screen->PreviousCosmetic();
        EXPECT_EQ(screen->Current()->id, screen->FreeList().back()->id) << id;
        screen->OnClickCosmeticPremium();
        EXPECT_EQ(screen->Current()->id, screen->PremiumList().front()->id) << id;
        screen->Back();
        // The scene needs time to close, because the next round opens the same one again.
        Frames(90);
        EXPECT_FALSE(SceneManager::IsLoaded("Cosmetics")) << id;
    }
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Looks, BuyingChargesThePriceOrGivesTheLookForAnAd) {
    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    // A look priced 0 is had with no coins at all.
    SecurePrefs::SetBool("user_cosmetic_cosmetic_2", false);
    // The look has just been made locked again, and with no coins the price of 0 must be met
    // without an ad. An ad would have been filed as waiting and the look would still be locked.
    SetCoins(0);
    screen->NextCosmetic();
    ASSERT_EQ(screen->Current()->id, "cosmetic_2");
    EXPECT_EQ(screen->CurrentOffer(), Offer::Buy);
    screen->BuyCosmetic();
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_cosmetic_2"));
    EXPECT_EQ(SecurePrefs::GetString("user_equipped_cosmetic"), "cosmetic_2");
    EXPECT_EQ(UserData::Coins(), 0);

    // Short of coins: an ad that pays out gives the look away; one that does not, nothing.
    screen->OnClickCosmeticPremium();
    while (screen->Current()->id != "cosmetic_20") screen->NextCosmetic();
    // 99 coins are too few for this costume, so buying turns to an ad. The balance must still be
    // 99 at the end, since the ad replaces the price and does not top it up.
    SetCoins(99);
    screen->BuyCosmetic();
    Answer(false);
    EXPECT_FALSE(SecurePrefs::GetBool("user_cosmetic_cosmetic_20"));
    // A refused ad leaves the look for sale, so the same button asks again.
    screen->BuyCosmetic();
    Answer(true);
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_cosmetic_20"));
    EXPECT_EQ(SecurePrefs::GetString("user_equipped_cosmetic"), "cosmetic_20");
    EXPECT_EQ(UserData::Coins(), 99);
    EXPECT_EQ(screen->CurrentOffer(), Offer::Equipped);

    // With the coins: charged once, worn at once.
    while (screen->Current()->id != "cosmetic_16") screen->NextCosmetic();
    SetCoins(250);
    screen->BuyCosmetic();
    // The first call takes 200 of the 250 coins. The second finds the costume owned; had it tried
    // to sell again, the remaining 50 would be too few and an ad would be waiting below.
    screen->BuyCosmetic();
    EXPECT_EQ(UserData::Coins(), 50);
    EXPECT_EQ(SecurePrefs::GetString("user_equipped_cosmetic"), "cosmetic_16");
    EXPECT_TRUE(pending.empty());
}

TEST_F(Looks, MissionLooksAreNeverForSale) {
    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    while (screen->Current()->unlockType != U::Mission) screen->NextCosmetic();
    std::string id = screen->Current()->id;
    EXPECT_EQ(screen->CurrentOffer(), Offer::Mission);
    // With no coins, a look that could be bought would fall through to an ad. The empty queue
    // shows that the request was turned down before that point.
    SetCoins(0);
    screen->BuyCosmetic();
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(Cosmetics::IsUnlocked(id));
}

TEST_F(Looks, WearingClearsTheNewMark) {
    SecurePrefs::SetBool("user_face_face_7", true);
    // The key is the prefix and the id joined with nothing between them.
    SecurePrefs::SetBool("user_new_equippedface_7", true);
    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->iconNew);
    // The mark is hidden by a scale of 0 and its object stays in place. The costume shown first is
    // not new, so nothing is marked yet.
    EXPECT_EQ(screen->iconNew->GetTransform().LocalScale().x, 0);
    screen->ChangeCosmeticType(2);
    // The tab starts on the worn face_1, and six steps lead to face_7.
    for (int i = 0; i < 6; i++) screen->NextCosmetic();
    ASSERT_EQ(screen->Current()->id, "face_7");
    // The mark's scale is animated, so it is given 30 frames before it is measured. The same wait
    // follows the equipping.
    Frames(30);
    EXPECT_GT(screen->iconNew->GetTransform().LocalScale().x, 0.9f);
    screen->EquipCosmetic();
    Frames(30);
    EXPECT_FALSE(SecurePrefs::GetBool("user_new_equippedface_7"));
    EXPECT_EQ(screen->iconNew->GetTransform().LocalScale().x, 0);
}

TEST_F(Looks, AdAnswersAfterTheScreensHaveClosedHarmNothing) {
    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    screen->OnClickCosmeticPremium();
    while (screen->Current()->id != "cosmetic_20") screen->NextCosmetic();
    SetCoins(0);
    // Without coins this purchase becomes the first waiting ad. The costume's own ad offer and the
    // shop's free coins add two more, so three callbacks outlive their screens.
    screen->BuyCosmetic();
    screen->OnClickCosmeticFree();
    while (screen->Current()->unlockType != U::Ad) screen->NextCosmetic();
    screen->WatchAd();
    ShopController* shop = Open<ShopController>("Shop");
    ASSERT_TRUE(shop);
    shop->FreeCoin();
    shop->Back();
    screen->Back();
    // Both screens must be unloaded before an answer is given, or the test would prove nothing
    // about late answers.
    Frames(120);
    EXPECT_FALSE(SceneManager::IsLoaded("Cosmetics"));
    EXPECT_FALSE(SceneManager::IsLoaded("Shop"));
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(adSources, (std::vector<std::string>{"", "Cosmetics", "free_coin"}));
    // The answers go out in the order of asking, so the purchase is settled first and the free
    // coins last.
    for (int i = 0; i < 3; i++) Answer(true);
    Frames(5);
    // What was paid for is still had; nothing else happens.
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_cosmetic_20"));
    // The balance started at 0 and equals one free coin offer, so the purchase paid for by the ad
    // took no coins.
    EXPECT_EQ(UserData::Coins(), Shop::FreeCoin().coins);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The app controller's boot builds the shop's catalogue after the others and
// sets the tweens up for the screens' sequences.
TEST_F(Looks, TheBootStepBuildsTheShopAndSetsUpTheTweens) {
    ASSERT_FALSE(Shop::Initialized()) << "a fresh start forgets the shop";
    // Both states are checked beforehand. Otherwise settings left by an earlier test could make
    // the later checks pass without the boot step doing anything.
    ASSERT_FALSE(Tweens::Settings().smoothDelta);
    AppController* app = Object::Create("AppController").Add<AppController>();
    // The step is called directly, so its results can be checked without waiting for frames.
    app->OnSecurePrefsInitialized();
    ASSERT_TRUE(Shop::Initialized());
    ASSERT_EQ(Shop::GetAllOffers().size(), 1u);
    EXPECT_EQ(Shop::GetAllOffers()[0].id, "free_coin");
    EXPECT_EQ(Shop::GetAllOffers()[0].coins, 50);
    const TweenSettings& tweens = Tweens::Settings();
    EXPECT_TRUE(tweens.smoothDelta);
    EXPECT_EQ(tweens.tweenCapacity, 1000u);
    EXPECT_EQ(tweens.sequenceCapacity, 35u);
}

TEST_F(Looks, ShopPaysFreeCoinsAndRefreshesTheLooksUnderneath) {
    CosmeticsController* screen = OpenCosmetics();
    ASSERT_TRUE(screen);
    ShopController* shop = Open<ShopController>("Shop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(ShopController::Instance(), shop);
    ASSERT_TRUE(shop->OnWatchFreeCoin);
    SetCoins(10);
    // The refused ad sits between two paid ones, which shows that it neither pays nor blocks the
    // next. At 50 coins an offer, 10 becomes 110.
    for (bool paid : {true, false, true}) {
        shop->FreeCoin();
        Answer(paid);
    }
    EXPECT_EQ(UserData::Coins(), 10 + 2 * Shop::FreeCoin().coins);

    // The tabs swap their containers in the one scroll view.
    auto& layout = shop->userInterface.tabLayout;
    ASSERT_GE(layout.tab.size(), 2u);
    EXPECT_EQ(shop->TabIndex(), 0);
    layout.tab[1].button->Press();
    EXPECT_EQ(shop->TabIndex(), 1);
    EXPECT_FALSE(layout.tab[0].container->GetObject().ActiveSelf());
    EXPECT_TRUE(layout.tab[1].container->GetObject().ActiveSelf());
    // The scroll view has to take over the new container as its content, or it would go on
    // scrolling the hidden one.
    EXPECT_EQ(layout.scrollRect->content.Get(), layout.tab[1].container.Get());
    EXPECT_EQ(layout.tab[1].background->color, layout.enabledColorBackground);

    shop->Back();
    // A second press while the shop is closing must not reach the looks screen underneath, which
    // is checked to be still loaded.
    shop->Back();
    Frames(120);
    EXPECT_FALSE(SceneManager::IsLoaded("Shop"));
    EXPECT_TRUE(SceneManager::IsLoaded("Cosmetics"));
}

// Opened over the looks screen, the shop's backdrop covers the whole window
// with no see-through left, so nothing of the looks reads through its title,
// tabs and cards.
TEST_F(Looks, TheShopHidesTheScreenItOpensOver) {
    // The screen size is shared input state, so it is remembered here and put back after the loop.
    const Vec2 screenWas = Input::ScreenSize();
    // The height stays the same while the width grows, so the backdrop is tried on narrow and wide
    // shapes. The size is set before the screens open, so that their layout starts from it.
    for (Vec2 size : {Vec2(432, 960), Vec2(540, 960), Vec2(720, 960)}) {
        SCOPED_TRACE(size.x);
        Input::SetScreenSize(size);
        ASSERT_TRUE(OpenCosmetics());
        ShopController* shop = Open<ShopController>("Shop");
        ASSERT_TRUE(shop);
        Frames(90);
        Image* backdrop = shop->userInterface.background.Get();
        ASSERT_TRUE(backdrop && backdrop->GetObject().ActiveInHierarchy());
        EXPECT_FLOAT_EQ(backdrop->color.a, 1);
        Rect r = backdrop->Get<RectTransform>()->ScreenRect();
        // Half a pixel of slack on each edge allows for rounding in the layout.
        EXPECT_LE(r.x, 0.5f);
        EXPECT_LE(r.y, 0.5f);
        EXPECT_GE(r.x + r.width, size.x - 0.5f);
        EXPECT_GE(r.y + r.height, size.y - 0.5f);
        shop->Back();
        Frames(90);
        // The looks screen is unloaded directly, so the next size starts with a newly opened one.
        SceneManager::Unload("Cosmetics");
        Frames(2);
    }
    Input::SetScreenSize(screenWas);
}

TEST_F(Looks, EachScreenClosesItselfNotTheOneAboveIt) {
    CosmeticsController* screen = OpenCosmetics();
    ShopController* shop = Open<ShopController>("Shop");
    ASSERT_TRUE(screen && shop);
    // The coin counter tapped again under an open shop opens no second one.
    AppController::Instance().OpenShop();
    Frames(5);
    EXPECT_EQ(Logged("An item with the same key"), 0);
    // The stack still holds the looks and one shop. A second shop would have made it three or
    // logged the duplicate key.
    EXPECT_EQ(AdditiveSceneManager::Instance().Stack().size(), 2u);
    // The lower screen is closed while the shop lies on top. It has to take out its own entry;
    // removing whatever is on top would close the shop instead.
    screen->Back();
    Frames(90);
    EXPECT_FALSE(SceneManager::IsLoaded("Cosmetics"));
    EXPECT_TRUE(SceneManager::IsLoaded("Shop"));
    shop->Back();
    Frames(90);
    EXPECT_FALSE(SceneManager::IsLoaded("Shop"));
    EXPECT_TRUE(AdditiveSceneManager::Instance().Stack().empty());
}

TEST_F(Looks, SkinsRowsBuyThenWear) {
    SkinsController* skins = Open<SkinsController>("Skins");
    ASSERT_TRUE(skins);
    std::vector<std::string> order;
    for (auto& e : skins->Entries()) order.push_back(e.item.id);
    // Heads come before bodies, and within each part the higher number comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"head_02", "head_01", "body_02", "body_01"}));
    for (auto& e : skins->Entries()) EXPECT_TRUE(e.row) << e.item.id;

    // The state is looked up by part and id, so a bare item with just the id filled in is enough
    // here.
    auto state = [](Skins::Part p, const char* id) { return SkinStateOf(p, {id, 0, ""}); };
    using P = Skins::Part;
    EXPECT_EQ(state(P::Head, "head_01"), SkinsState::Locked);
    // One tap makes one step: the first turns Locked into Unlocked, the second turns Unlocked into
    // Equipped.
    skins->Tap(P::Head, "head_01");
    EXPECT_EQ(state(P::Head, "head_01"), SkinsState::Unlocked);
    skins->Tap(P::Head, "head_01");
    EXPECT_EQ(state(P::Head, "head_01"), SkinsState::Equipped);
    skins->Tap(P::Head, "head_02");
    skins->Tap(P::Head, "head_02");
    EXPECT_EQ(state(P::Head, "head_02"), SkinsState::Equipped);
    // Wearing the other head takes this one off but leaves it owned, so it falls back to Unlocked
    // and not to Locked.
    EXPECT_EQ(state(P::Head, "head_01"), SkinsState::Unlocked);
    // The body was not tapped, so purchases among the heads must not have touched it.
    EXPECT_EQ(state(P::Body, "body_01"), SkinsState::Locked);
}

} // namespace
} // namespace bm::test
