/*
 * Runs the looks screen: paging through costumes, circles and faces on a preview, and offering to
 * equip, buy or earn the one in view. Opening fills the lists, sets the indices from the equipped
 * ids and plays the frame in before the bubble appears. Changing tab, list or item then moves an
 * index and calls UpdateCosmetic, which hides the bubble and its buttons and brings back those
 * that suit the item. The indices are the shared state and must be right before UpdateCosmetic
 * reads them. Back plays the opening in reverse and returns to the menu.
 */
#include "meta/looks/CosmeticsController.h"

#include "arena/missions/MissionSet.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/core/Extensions.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/looks/LooksAds.h"
#include "meta/looks/LooksScreen.h"
#include "meta/looks/ShopController.h"
#include "meta/preview/AvatarView.h"

namespace bm {

using looks::Kind;
using looks::Offer;
using Rarity = CosmeticsBase::RarityType;

namespace {
constexpr float D = 0.25f;

void Save() {
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

// Logs nothing when no tracker exists yet. `change` adds the payload that marks a look being put
// on, as opposed to one being obtained.
void LogLook(const char* event, const std::string& id, bool change) {
    Tracker* tracker = Tracker::Existing();
    if (!tracker) return;
    std::vector<Payload> payloads{Tracker::PayloadBasic(), AppController::PayloadCosmetic(id, "shop")};
    if (change) payloads.push_back(AppController::PayloadChangeCosmetic());
    tracker->Log(event, std::move(payloads));
}

/// A piece of the screen that pops or grows in: its rect scales, its group fades.
struct Staged {
    // Either half may be null, and the helpers below handle the two separately, so a piece without
    // a group still scales.
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
};
Staged Of(const Ref<RectTransform>& rect, const Ref<CanvasGroup>& group) { return {rect.Get(), group.Get()}; }

void Hidden(RectTransform* r, CanvasGroup* g) {
    if (r) {
        // The scale runs on the object and the fade on the group, so each has to be stopped by
        // itself; a tween left running would bring the piece back.
        Tweens::KillAll(r->GetObject());
        r->GetObject().GetTransform().SetLocalScale(Vec3(0));
    }
    if (g) {
        Tweens::KillAll(*g);
        g->SetAlpha(0);
    }
}

// From half size to full, fading in: how the bubble and a button come up.
void PopIn(RectTransform* r, CanvasGroup* g) {
    if (r) {
        // Jumps straight to half size, so the piece is visible from the first frame. It stops no
        // tween itself and relies on Hidden having run before it.
        r->GetObject().GetTransform().SetLocalScale(Vec3(0.5f));
        Tweens::Scale(r->GetObject(), 1.f, D).SetEase(Ease::OutBack);
    }
    if (g) WidgetTweens::Fade(*g, 1, D);
}

// Adds to a sequence where PopIn starts at once, and sets no starting scale: the piece grows from
// wherever Hidden left it.
void GrowIn(Sequence& s, float at, RectTransform* r, CanvasGroup* g) {
    if (r) s.Insert(at, Tweens::Scale(r->GetObject(), 1.f, D).SetEase(Ease::OutBack));
    if (g) s.Insert(at, WidgetTweens::Fade(*g, 1, D));
}
void Hidden(Staged p) { Hidden(p.rect, p.group); }
void PopIn(Staged p) { PopIn(p.rect, p.group); }
void GrowIn(Sequence& s, float at, Staged p) { GrowIn(s, at, p.rect, p.group); }
} // namespace

void CosmeticsController::Describe(Fields<CosmeticsController>& f) {
    using C = CosmeticsController;
    f.Inherit<Component>();
    f("tabCostumes", &C::tabCostumes)("tabCircles", &C::tabCircles)("tabFaces", &C::tabFaces);
    f("activeButtonColor", &C::activeButtonColor);
    f("inactiveButtonColor", &C::inactiveButtonColor)("preview", &C::preview)("overlay", &C::overlay);
    f("buttonBack", &C::buttonBack)("canvasGroupButtonBack", &C::canvasGroupButtonBack);
    f("panelCoins", &C::panelCoins)("canvasGroupPanelCoins", &C::canvasGroupPanelCoins);
    f("buttonPreviousCosmetic", &C::buttonPreviousCosmetic)("canvasGroupPreviousCosmetic",
                                                            &C::canvasGroupPreviousCosmetic);
    f("buttonNextCosmetic", &C::buttonNextCosmetic)("canvasGroupNextCosmetic", &C::canvasGroupNextCosmetic);
    f("panelBubble", &C::panelBubble)("canvasGroupBubble", &C::canvasGroupBubble);
    f("panelBubbleMission", &C::panelBubbleMission)("textMission", &C::textMission);
    f("textPercentage", &C::textPercentage)("sliderPercentage", &C::sliderPercentage);
    f("panelBubbleBuy", &C::panelBubbleBuy)("textPrice", &C::textPrice);
    f("buttonBuy", &C::buttonBuy)("canvasGroupButtonBuy", &C::canvasGroupButtonBuy);
    f("buttonSelect", &C::buttonSelect)("canvasGroupButtonSelect", &C::canvasGroupButtonSelect);
    f("buttonEquip", &C::buttonEquip)("canvasGroupButtonEquip", &C::canvasGroupButtonEquip);
    f("buttonWatchAd", &C::buttonWatchAd)("canvasGroupButtonWatchAd", &C::canvasGroupButtonWatchAd);
    f("imageButtonCosmeticFree", &C::imageButtonCosmeticFree)("buttonCosmeticFree", &C::buttonCosmeticFree);
    f("canvasGroupCosmeticFree", &C::canvasGroupCosmeticFree);
    f("imageButtonCosmeticPremium", &C::imageButtonCosmeticPremium)("buttonCosmeticPremium", &C::buttonCosmeticPremium);
    f("canvasGroupCosmeticPremium", &C::canvasGroupCosmeticPremium)("icon", &C::icon)("iconNew", &C::iconNew);
    f.Op("ChangeCosmeticType", &C::ChangeCosmeticType);
    f.Op("OnClickCosmeticFree", &C::OnClickCosmeticFree).Op("OnClickCosmeticPremium", &C::OnClickCosmeticPremium);
    f.Op("NextCosmetic", &C::NextCosmetic).Op("PreviousCosmetic", &C::PreviousCosmetic);
    f.Op("EquipCosmetic", &C::EquipCosmetic).Op("BuyCosmetic", &C::BuyCosmetic).Op("WatchAd", &C::WatchAd);
    f.Op("Back", &C::Back);
}

// ---- Lists and the item under view -------------------------------------------

const std::vector<std::shared_ptr<CosmeticsItem>>& CosmeticsController::SelectedList() const {
    return selectedCosmeticData.type == Rarity::Premium ? allCosmeticsPremium : allCosmeticsFree;
}

// An index outside its list gives null and not a stale item, which covers empty lists too.
// Costumes need the extra step through SelectedList because their index counts within the free or
// the premium list, not within all costumes.
const CosmeticsBase* CosmeticsController::CurrentOf(Kind kind) const {
    auto at = [](const auto& list, int i) -> const CosmeticsBase* {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
    };
    switch (kind) {
    case Kind::Circle:
        return at(allCircles, circleIndex);
    case Kind::Face:
        return at(allFaces, faceIndex);
    case Kind::Costume:
        break;
    }
    return at(SelectedList(), selectedCosmeticData.index);
}

const CosmeticsBase* CosmeticsController::Current() const { return CurrentOf(looks::KindOfTab(typeIndex)); }

void CosmeticsController::Initialize() {
    if (!Cosmetics::Initialized()) Cosmetics::Init();
    allCosmetics = looks::Listed(Cosmetics::GetAllCosmetics());
    allFaces = looks::Listed(Cosmetics::GetAllFaces());
    allCircles = looks::Listed(Cosmetics::GetAllCircles());
    // Both lists are cut from the already filtered costumes, so a look that Listed leaves out
    // appears in neither.
    allCosmeticsFree = looks::OfRarity(allCosmetics, Rarity::Free);
    allCosmeticsPremium = looks::OfRarity(allCosmetics, Rarity::Premium);
}

// Brings the preview and the indices back to what is worn, dropping looks that were just being
// viewed. Initialize must have filled the lists first. An equipped id that is not found leaves its
// index unchanged.
void CosmeticsController::ResetAllCosmetics() {
    std::string costume = SecurePrefs::ReadString("user_equipped_cosmetic");
    std::string face = SecurePrefs::ReadString("user_equipped_face");
    std::string circle = SecurePrefs::ReadString("user_equipped_circle");
    if (AvatarView* p = preview.Get()) p->Dress(costume, face, circle);
    // The rarity is stored along with the position, since position 2 means a different costume in
    // each list.
    if (int i = looks::PositionOf(allCosmeticsFree, costume); i >= 0)
        selectedCosmeticData = {Rarity::Free, i};
    else if (int j = looks::PositionOf(allCosmeticsPremium, costume); j >= 0)
        selectedCosmeticData = {Rarity::Premium, j};
    if (int i = looks::PositionOf(allFaces, face); i >= 0) faceIndex = i;
    if (int i = looks::PositionOf(allCircles, circle); i >= 0) circleIndex = i;
}

// ---- Opening -------------------------------------------------------------------

void CosmeticsController::Start() {
    screen::PressOnBackKey(*this, buttonBack);
    StartRoutine(Opening());
}

void CosmeticsController::OnDestroy() {
    // The opening sequence does not end itself when it finishes, so it is killed here before the
    // pieces it moves are gone.
    if (Tween* t = animationSequence.Get()) t->Kill();
}

Routine CosmeticsController::Opening() {
    // Forced, so the mark goes without a visible shrink as the screen opens.
    UpdateIconNew(false, true);
    screen::BlockInput();
    // The order matters: the lists are built first, then the indices are looked up in them.
    Initialize();
    ResetAllCosmetics();
    UpdateUITypes();
    if (overlay) overlay->SetAlpha(0);
    // The frame of the screen grows in piece by piece, in this order; the
    // bubble, its buttons and the list switch wait for the item under view.
    const Staged frame[] = {Of(buttonBack, canvasGroupButtonBack), Of(panelCoins, canvasGroupPanelCoins),
                            Of(buttonPreviousCosmetic, canvasGroupPreviousCosmetic),
                            Of(buttonNextCosmetic, canvasGroupNextCosmetic)};
    for (Staged p : frame) Hidden(p);
    for (Staged p : {Of(panelBubble, canvasGroupBubble), Of(buttonBuy, canvasGroupButtonBuy),
                     Of(buttonSelect, canvasGroupButtonSelect), Of(buttonEquip, canvasGroupButtonEquip),
                     Of(buttonWatchAd, canvasGroupButtonWatchAd), Of(buttonCosmeticFree, canvasGroupCosmeticFree),
                     Of(buttonCosmeticPremium, canvasGroupCosmeticPremium)})
        Hidden(p);
    std::vector<Staged> tabs;
    for (Image* image : Tabs()) {
        // Tabs without an image are left out here, so they leave no gap in the timing of the rest.
        if (!image) continue;
        Staged tab{image->Get<RectTransform>(), image->Get<CanvasGroup>()};
        Hidden(tab);
        tabs.push_back(tab);
    }
    float ring = 0;
    if (AvatarView* p = preview.Get()) {
        ring = p->AuthoredRingRadius();
        p->Stage();
    }

    Sequence& s = Tweens::NewSequence();
    // Kept alive after it finishes, because Back rewinds it.
    s.SetTarget(this).SetAutoKill(false);
    if (overlay) s.Insert(0, WidgetTweens::Fade(*overlay, 1, D));
    // The four frame pieces start at 0.25, 0.30, 0.35 and 0.40, each taking a quarter of a second.
    for (size_t i = 0; i < std::size(frame); i++) GrowIn(s, 0.25f + 0.05f * static_cast<float>(i), frame[i]);
    // Tabs follow 0.03 apart: a third one starts at 0.66 and is done at 0.91, just after the ring,
    // which ends at 0.90.
    for (size_t i = 0; i < tabs.size(); i++) GrowIn(s, 0.6f + 0.03f * static_cast<float>(i), tabs[i]);
    if (AvatarView* p = preview.Get()) s.Insert(0.65f, p->TweenRing(ring, D));
    animationSequence = Ref<Tween>(&s);
    // Plays in a sequence of its own, outside animationSequence, which is why Back has to shrink
    // these two buttons separately.
    UpdatePanelFreePremium(false, 0.5f);

    while (animationSequence && animationSequence->IsPlaying()) co_await Wait::NextFrame();
    opened = true;
    // The bubble waits for the frame to finish, and input stays blocked until it has been started.
    UpdateCosmetic(SecurePrefs::ReadString(looks::KeysOf(looks::KindOfTab(typeIndex)).equipped));
    if (AvatarView* p = preview.Get()) p->Hop();
    screen::UnblockInput();
}

void CosmeticsController::Update() {
    // The open shop's free coins change what the bubble can offer.
    ShopController* shop = ShopController::Instance();
    // The flag stands for the shop now open: the handler is set once, not every frame, and again
    // for the next shop after this one has gone.
    if (shop && !addListenerToShopFreeCoin) {
        Ref<CosmeticsController> self(this);
        // The shop keeps this callback, so it holds a Ref and checks it, in case this screen is
        // gone when the coins arrive.
        shop->OnWatchFreeCoin = [self] {
            if (CosmeticsController* c = self.Get()) c->OnWatchFreeCoinFromShop();
        };
        addListenerToShopFreeCoin = true;
    } else if (!shop) {
        addListenerToShopFreeCoin = false;
    }
}

void CosmeticsController::OnWatchFreeCoinFromShop() {
    // Redraws the item in view, since the coins change nothing about which one that is.
    if (const CosmeticsBase* item = Current()) UpdateCosmetic(item->id);
}

// ---- The bubble ------------------------------------------------------------------

void CosmeticsController::UpdateUITypes() {
    const auto tabs = Tabs();
    for (size_t i = 0; i < tabs.size(); i++)
        if (Image* tab = tabs[i])
            tab->color = static_cast<int>(i) == typeIndex ? activeButtonColor : inactiveButtonColor;
}

// The id serves to find the kind alone; the item shown comes from that kind's current index.
// Callers therefore move the index first and then pass the matching id. An id of no known kind, or
// an index without an item, returns before anything is hidden and leaves the bubble as it was.
void CosmeticsController::UpdateCosmetic(const std::string& id) {
    Kind kind;
    switch (Cosmetics::GetType(id)) {
    case Cosmetics::CosmeticType::Faces:
        kind = Kind::Face;
        break;
    case Cosmetics::CosmeticType::Circle:
        kind = Kind::Circle;
        break;
    case Cosmetics::CosmeticType::Cosmetics:
        kind = Kind::Costume;
        break;
    default:
        return;
    }
    const CosmeticsBase* item = CurrentOf(kind);
    if (!item) return;
    std::string equipped = SecurePrefs::ReadString(looks::KeysOf(kind).equipped);
    // Back to white with the alpha kept, because an earlier mission item may have turned the icon
    // black.
    if (icon) icon->color = Color{1, 1, 1, icon->color.a};
    const Staged buy = Of(buttonBuy, canvasGroupButtonBuy), select = Of(buttonSelect, canvasGroupButtonSelect),
                 worn = Of(buttonEquip, canvasGroupButtonEquip), watchAd = Of(buttonWatchAd, canvasGroupButtonWatchAd),
                 bubble = Of(panelBubble, canvasGroupBubble);
    // Everything is hidden first, so the switch below has to bring up just what the new offer
    // needs, and PopIn starts with no old tweens.
    for (Staged b : {buy, select, worn, watchAd, bubble}) Hidden(b);

    bool owned = item->isUnlocked();
    // The mission question is asked for looks not yet owned; an owned one is either worn or ready
    // to select.
    offer = looks::OfferFor(owned, item->id == equipped, item->unlockType, !owned && item->isMission());
    // An owned look gets a button but no bubble. Both panels go off here and the matching case
    // turns its own back on.
    if (!owned) {
        PopIn(bubble);
        if (panelBubbleMission) panelBubbleMission->SetActive(false);
        if (panelBubbleBuy) panelBubbleBuy->SetActive(false);
    }
    switch (offer) {
    case Offer::Select:
        PopIn(select);
        break;
    case Offer::Equipped:
        PopIn(worn);
        break;
    case Offer::Buy:
        if (panelBubbleBuy) panelBubbleBuy->SetActive(true);
        if (textPrice) textPrice->text = Extensions::Format(static_cast<double>(item->price));
        PopIn(buy);
        break;
    // Both offers show mission progress; the ad offer adds its button at the end.
    case Offer::Mission:
    case Offer::WatchAd: {
        if (panelBubbleMission) panelBubbleMission->SetActive(true);
        MissionSet* set = MissionSet::Current();
        Mission::Data* data = set ? set->GetData(item->id) : nullptr;
        if (textMission) textMission->text = set ? set->ToString(item->id) : std::string();
        // Without mission data both numbers are 0, and the target test below keeps the bar at 0
        // instead of dividing by zero. A value of 2 with a target of 5 fills it to 0.4.
        float value = data ? data->value : 0, target = data ? data->target : 0;
        if (textPercentage) textPercentage->text = Extensions::Format(value) + "/" + Extensions::Format(target);
        if (Slider* sl = sliderPercentage.Get()) {
            sl->SetValue(0, false);
            WidgetTweens::Value(*sl, target > 0 ? value / target : 0, D);
        }
        // Black until the look is earned; only the colour changes, so the icon keeps its own
        // alpha.
        if (icon) icon->color = Color{0, 0, 0, icon->color.a};
        if (offer == Offer::WatchAd) PopIn(watchAd);
        break;
    }
    case Offer::Empty:
        break;
    }
}

void CosmeticsController::UpdateIconNew(bool show, bool force) {
    Object* mark = iconNew.Get();
    if (!mark) return;
    // A quick run of pages may leave the last tween unfinished, and two tweens would pull the
    // scale in different directions.
    Tweens::KillAll(*mark);
    float d = force ? 0 : 0.1f;
    if (show) {
        // Starts from zero even when the mark is already showing, so going from one new item to
        // another makes it pop again.
        mark->GetTransform().SetLocalScale(Vec3(0));
        Tweens::Scale(*mark, 1.f, d).SetEase(Ease::OutBack);
    } else {
        Tweens::Scale(*mark, 0.f, d).SetEase(Ease::InBack);
    }
}

// Shows the free and premium buttons on the costume tab and shrinks them away on the others.
// `force` makes the change take no time, and `delay` shifts both buttons, which start 0.03 apart.
void CosmeticsController::UpdatePanelFreePremium(bool force, float delay) {
    float d = force ? 0 : D;
    RectTransform* free = buttonCosmeticFree.Get();
    RectTransform* premium = buttonCosmeticPremium.Get();
    for (RectTransform* r : {free, premium})
        if (r) Tweens::KillAll(r->GetObject());
    // The fades run on the groups and are not covered by stopping the tweens of the objects above.
    for (CanvasGroup* g : {canvasGroupCosmeticFree.Get(), canvasGroupCosmeticPremium.Get()})
        if (g) Tweens::KillAll(*g);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    auto step = [&](float at, RectTransform* r, CanvasGroup* g, float to) {
        // The target picks the easing: growing overshoots a little, shrinking pulls back first.
        if (r) s.Insert(at, Tweens::Scale(r->GetObject(), to, d).SetEase(to > 0 ? Ease::OutBack : Ease::InBack));
        if (g) s.Insert(at, WidgetTweens::Fade(*g, to, d));
    };
    // Other tabs have no free and premium lists. The buttons leave in the reverse order of their
    // arrival, premium first.
    if (looks::KindOfTab(typeIndex) != Kind::Costume) {
        step(delay, premium, canvasGroupCosmeticPremium.Get(), 0);
        step(delay + 0.03f, free, canvasGroupCosmeticFree.Get(), 0);
        return;
    }
    // Colours follow the list in use, so selectedCosmeticData must be set before this is called,
    // as SwitchList does.
    bool isFree = selectedCosmeticData.type == Rarity::Free;
    if (Image* i = imageButtonCosmeticFree.Get()) i->color = isFree ? activeButtonColor : inactiveButtonColor;
    if (Image* i = imageButtonCosmeticPremium.Get()) i->color = isFree ? inactiveButtonColor : activeButtonColor;
    step(delay, free, canvasGroupCosmeticFree.Get(), 1);
    step(delay + 0.03f, premium, canvasGroupCosmeticPremium.Get(), 1);
}

// ---- Controls --------------------------------------------------------------------

void CosmeticsController::ChangeCosmeticType(int index) {
    typeIndex = std::clamp(index, 0, static_cast<int>(Tabs().size()) - 1);
    // From here on typeIndex decides what is highlighted, which item counts as current and whether
    // the list buttons show, so it is set before any of them.
    UpdateUITypes();
    // Comes before UpdateCosmetic, which reads the indices set here. A look that was viewed on the
    // old tab but not equipped is taken off the preview.
    ResetAllCosmetics();
    UpdateCosmetic(SecurePrefs::ReadString(looks::KeysOf(looks::KindOfTab(index)).equipped));
    UpdatePanelFreePremium(false, 0);
}

void CosmeticsController::OnClickCosmeticFree() { SwitchList(Rarity::Free); }
void CosmeticsController::OnClickCosmeticPremium() { SwitchList(Rarity::Premium); }

void CosmeticsController::SwitchList(CosmeticsBase::RarityType rarity) {
    // Pressing the list already open must not jump back from the item being viewed.
    if (selectedCosmeticData.type == rarity) return;
    const auto& list = rarity == Rarity::Premium ? allCosmeticsPremium : allCosmeticsFree;
    // The worn costume is usually in one of the lists alone; in the other the position is negative
    // and becomes 0, the first entry.
    int i = looks::PositionOf(list, SecurePrefs::ReadString("user_equipped_cosmetic"));
    selectedCosmeticData = {rarity, std::max(i, 0)};
    const CosmeticsBase* item = CurrentOf(Kind::Costume);
    if (AvatarView* p = preview.Get()) p->Hop();
    if (item) {
        if (AvatarView* p = preview.Get()) p->UpdateMesh(item->id);
        UpdateCosmetic(item->id);
    }
    // An empty list gives no item, and then the mark is hidden.
    UpdateIconNew(item && item->isNewAndNotEquipped(), false);
    UpdatePanelFreePremium(false, 0);
}

// Steps the index of the open tab and changes that one part on the preview, so the other two keep
// their looks. Each case leaves early on an empty list, before the index is used to read from it.
void CosmeticsController::Page(int delta) {
    AvatarView* p = preview.Get();
    switch (looks::KindOfTab(typeIndex)) {
    case Kind::Face:
        if (allFaces.empty()) return;
        faceIndex = screen::StepIndex(faceIndex, delta, static_cast<int>(allFaces.size()));
        if (p) p->UpdateFace(allFaces[static_cast<size_t>(faceIndex)]->id);
        break;
    case Kind::Circle:
        if (allCircles.empty()) return;
        circleIndex = screen::StepIndex(circleIndex, delta, static_cast<int>(allCircles.size()));
        if (p) p->UpdateCircle(allCircles[static_cast<size_t>(circleIndex)]->id);
        break;
    case Kind::Costume: {
        const auto& list = SelectedList();
        if (list.empty()) return;
        selectedCosmeticData.index =
            screen::StepIndex(selectedCosmeticData.index, delta, static_cast<int>(list.size()));
        if (p) {
            p->Hop();
            p->UpdateMesh(list[static_cast<size_t>(selectedCosmeticData.index)]->id);
        }
        break;
    }
    }
    // Read again through Current, now that the index has moved, so the bubble describes the same
    // item the preview wears.
    const CosmeticsBase* item = Current();
    if (!item) return;
    UpdateCosmetic(item->id);
    UpdateIconNew(item->isNewAndNotEquipped(), false);
}

void CosmeticsController::NextCosmetic() { Page(1); }
void CosmeticsController::PreviousCosmetic() { Page(-1); }

void CosmeticsController::EquipCosmetic() {
    const CosmeticsBase* item = Current();
    // A locked look cannot be put on, so BuyCosmetic has to write the ownership before it calls
    // this.
    if (!item || !item->isUnlocked()) return;
    std::string id = item->id;
    // Putting a look on once ends its time as new. The flag is cleared before the save and before
    // the mark is worked out again below.
    SecurePrefs::SetBool("user_new_equipped" + id, false);
    // The key follows the open tab, so equipping a face leaves the stored costume and circle
    // alone.
    SecurePrefs::SetString(looks::KeysOf(looks::KindOfTab(typeIndex)).equipped, id);
    Save();
    UpdateCosmetic(id);
    UpdateIconNew(item->isNewAndNotEquipped(), false);
    LogLook("player.changeCosmetic", id, true);
}

void CosmeticsController::BuyCosmetic() {
    const CosmeticsBase* item = Current();
    // Only coin looks are for sale; the others come from their missions.
    if (!item || item->isUnlocked() || item->unlockType != CosmeticsBase::UnlockedType::Coin) return;
    std::string id = item->id;
    // The prefix differs by kind and the id completes it, giving each look its own ownership flag.
    std::string flag = looks::KeysOf(looks::KindOfTab(typeIndex)).ownership + id;
    // Exactly enough is enough: 500 coins buy a look priced at 500 and leave 0.
    if (UserData::Coins() >= item->price) {
        LogLook("player.getCosmetic", id, false);
        // The look and its price go into one save: a game closed in between
        // must not keep the coins spent without the look.
        SecurePrefs::SetBool(flag, true);
        UserData::AddCoins(-item->price);
        // Does the saving for this branch: its Save writes the ownership, the lower balance and
        // the equipped id together.
        EquipCosmetic();
        return;
    }
    // Short of coins, an ad watched to its end gives the look away.
    Ref<CosmeticsController> self(this);
    // No coins are taken on this path. The id and flag are captured by value, so the ownership
    // goes to the look chosen when the ad was asked for, and it is saved even if the screen has
    // closed. Equipping needs the screen to be there still and not on its way out.
    looks::Ads::ForPurchase([self, id, flag] {
        LogLook("player.getCosmetic", id, false);
        SecurePrefs::SetBool(flag, true);
        Save();
        if (CosmeticsController* c = self.Get(); c && !c->leaving) c->EquipCosmetic();
    });
}

void CosmeticsController::WatchAd() {
    Ref<CosmeticsController> self(this);
    looks::Ads::Rewarded("Cosmetics", [self](bool ok) {
        // An ad that did not succeed counts for nothing and leaves the bubble as it is.
        if (!ok) return;
        // The progress is counted before the screen is checked, so it is not lost if the player
        // has left; the screen is needed just to redraw the bubble.
        if (AppController* app = AppController::Existing()) app->IncrementWatchAdsMission();
        CosmeticsController* c = self.Get();
        if (!c || c->leaving) return;
        if (const CosmeticsBase* item = c->Current()) c->UpdateCosmetic(item->id);
    });
}

// ---- Closing ---------------------------------------------------------------------

void CosmeticsController::Back() {
    // A second press would start another rewind and show the menu twice. The ad callbacks read the
    // same flag, to keep from touching a closing screen.
    if (leaving) return;
    leaving = true;
    screen::BlockInput();
    float length = 0;
    if (Tween* t = animationSequence.Get()) {
        // The exit lasts as long as the rewind. Without a sequence it stays 0 and there is nothing
        // to wait for.
        length = t->Duration();
        t->SmoothRewind();
    }
    if (AvatarView* p = preview.Get()) p->ShrinkAvatars();
    // These popped in outside the opening sequence, so the rewind leaves them standing and they
    // are shrunk here.
    std::pair<RectTransform*, CanvasGroup*> parts[] = {{panelBubble.Get(), canvasGroupBubble.Get()},
                                                       {buttonSelect.Get(), canvasGroupButtonSelect.Get()},
                                                       {buttonBuy.Get(), canvasGroupButtonBuy.Get()},
                                                       {buttonEquip.Get(), canvasGroupButtonEquip.Get()},
                                                       {buttonWatchAd.Get(), canvasGroupButtonWatchAd.Get()}};
    for (auto [r, g] : parts) {
        // A scale above zero is the sign that a piece is showing; the buttons that do not fit the
        // current offer sit at zero and are skipped.
        if (!r || r->GetObject().GetTransform().LocalScale().x <= 0) continue;
        Tweens::KillAll(r->GetObject());
        Tweens::Scale(r->GetObject(), 0.f, D).SetEase(Ease::InBack);
        if (g) WidgetTweens::Fade(*g, 0, D);
    }
    for (Object* o : {iconNew.Get(), buttonCosmeticFree ? &buttonCosmeticFree->GetObject() : nullptr,
                      buttonCosmeticPremium ? &buttonCosmeticPremium->GetObject() : nullptr})
        if (o && o->GetTransform().LocalScale().x > 0) {
            Tweens::KillAll(*o);
            Tweens::Scale(*o, 0.f, D).SetEase(Ease::InBack);
        }
    Ref<CosmeticsController> self(this);
    // A tween used as a timer: its setter does nothing, and what counts is that it completes after
    // `length` seconds, when the rewind is over.
    Tweens::To<float>([length] { return length; }, [](const float&) {}, 0.f, length).SetTarget(this).OnComplete([self] {
        // Undoes the block from the start of Back. This and the return to the menu do not depend
        // on the controller, which is needed just to pop its own screen.
        screen::UnblockInput();
        if (CosmeticsController* c = self.Get()) looks::PopScreen(*c);
        Navigation::ShowMenu();
    });
}

} // namespace bm
