#pragma once
// The cosmetics screen, scene "Cosmetics": costumes (in a Free and a Premium
// list), circle colours and faces, paged one item at a time. The avatar
// preview wears the item under view at once; the info bubble and its one
// button say how the item is had: wear it, buy it, the mission that unlocks
// it, or an ad towards that mission. Every opening starts afresh on the
// costumes at the equipped looks.
#include "arena/catalogues/Cosmetics.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "meta/looks/LooksRules.h"

#include <array>
#include <memory>
#include <vector>

namespace bm {

class AvatarView;

class CosmeticsController : public Component {
public:
    /// The costume under view. An equipped costume that neither list shows
    /// leaves it where it was: on the first free costume at the opening.
    struct SelectedCosmeticData {
        CosmeticsBase::RarityType type = CosmeticsBase::RarityType::Free;
        int index = 0;
    };

    // The kind tabs, whose buttons ChangeCosmeticType with 0, 1 and 2.
    Ref<Image> tabCostumes, tabCircles, tabFaces;
    Color activeButtonColor{0.3f, 0.8f, 0.35f, 1}, inactiveButtonColor{0.2f, 0.55f, 0.95f, 1};
    Ref<AvatarView> preview;
    Ref<CanvasGroup> overlay;
    Ref<RectTransform> buttonBack, panelCoins, buttonPreviousCosmetic, buttonNextCosmetic;
    Ref<CanvasGroup> canvasGroupButtonBack, canvasGroupPanelCoins, canvasGroupPreviousCosmetic, canvasGroupNextCosmetic;
    Ref<RectTransform> panelBubble;
    Ref<CanvasGroup> canvasGroupBubble;
    Ref<Object> panelBubbleMission, panelBubbleBuy;
    Ref<Text> textMission, textPercentage, textPrice;
    Ref<Slider> sliderPercentage;
    Ref<RectTransform> buttonBuy, buttonSelect, buttonEquip, buttonWatchAd;
    Ref<CanvasGroup> canvasGroupButtonBuy, canvasGroupButtonSelect, canvasGroupButtonEquip, canvasGroupButtonWatchAd;
    Ref<Image> imageButtonCosmeticFree, imageButtonCosmeticPremium;
    Ref<RectTransform> buttonCosmeticFree, buttonCosmeticPremium;
    Ref<CanvasGroup> canvasGroupCosmeticFree, canvasGroupCosmeticPremium;
    Ref<Graphic> icon; // the item's picture: tinted black while a mission locks it
    Ref<Object> iconNew;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeCosmeticType(int index);
    void OnClickCosmeticFree();
    void OnClickCosmeticPremium();
    void NextCosmetic();
    void PreviousCosmetic();
    void EquipCosmetic();
    void BuyCosmetic();
    void WatchAd();
    void Back();

    // What the screen stands on, for the driver and the tests.
    int TypeIndex() const { return typeIndex; }
    const SelectedCosmeticData& Selection() const { return selectedCosmeticData; }
    /// The item under view, or null when its list is empty.
    const CosmeticsBase* Current() const;
    looks::Offer CurrentOffer() const { return offer; }
    const std::vector<std::shared_ptr<CosmeticsItem>>& FreeList() const { return allCosmeticsFree; }
    const std::vector<std::shared_ptr<CosmeticsItem>>& PremiumList() const { return allCosmeticsPremium; }
    const std::vector<std::shared_ptr<FaceItems>>& Faces() const { return allFaces; }
    const std::vector<std::shared_ptr<CircleItems>>& Circles() const { return allCircles; }
    bool IsOpen() const { return opened && !leaving; }

    static void Describe(Fields<CosmeticsController>& f);

private:
    Routine Opening();
    void Initialize();
    void ResetAllCosmetics();
    void UpdateUITypes();
    void UpdatePanelFreePremium(bool force, float delay);
    void UpdateCosmetic(const std::string& id);
    void UpdateIconNew(bool show, bool force);
    void Page(int delta);
    void SwitchList(CosmeticsBase::RarityType rarity);
    void OnWatchFreeCoinFromShop();
    const std::vector<std::shared_ptr<CosmeticsItem>>& SelectedList() const;
    const CosmeticsBase* CurrentOf(looks::Kind kind) const;
    /// The kind tabs by the index their buttons pass.
    std::array<Image*, 3> Tabs() const { return {tabCostumes.Get(), tabCircles.Get(), tabFaces.Get()}; }

    std::vector<std::shared_ptr<CosmeticsItem>> allCosmetics, allCosmeticsFree, allCosmeticsPremium;
    std::vector<std::shared_ptr<FaceItems>> allFaces;
    std::vector<std::shared_ptr<CircleItems>> allCircles;
    int typeIndex = 0, faceIndex = 0, circleIndex = 0;
    SelectedCosmeticData selectedCosmeticData;
    looks::Offer offer = looks::Offer::Empty;
    Ref<Tween> animationSequence;
    bool addListenerToShopFreeCoin = false, opened = false, leaving = false;
};

} // namespace bm
