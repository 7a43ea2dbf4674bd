/*
 * Turns a look's kind, ownership and unlock type into the store keys, the offer and the list that
 * a screen shows.
 */
#include "meta/looks/LooksRules.h"

namespace bm::looks {

KindKeys KeysOf(Kind kind) {
    switch (kind) {
    case Kind::Circle:
        return {"user_equipped_circle", "user_circle_"};
    case Kind::Face:
        return {"user_equipped_face", "user_face_"};
    case Kind::Costume:
        break;
    }
    // Costume leaves the switch by break, so a value outside the enum gets these keys too.
    return {"user_equipped_cosmetic", "user_cosmetic_"};
}

Kind KindOfTab(int tab) { return tab == 1 ? Kind::Circle : tab == 2 ? Kind::Face : Kind::Costume; }

Offer OfferFor(bool owned, bool equipped, CosmeticsBase::UnlockedType unlock, bool hasMission) {
    using U = CosmeticsBase::UnlockedType;
    // Ownership is tested first, so an owned coin item gives Select or Equipped, not Buy; equipped
    // has no effect on an item that is not owned.
    if (owned) return equipped ? Offer::Equipped : Offer::Select;
    if (unlock == U::Coin) return Offer::Buy;
    if (unlock == U::Mission && hasMission) return Offer::Mission;
    if (unlock == U::Ad && hasMission) return Offer::WatchAd;
    return Offer::Empty;
}

std::vector<std::shared_ptr<CosmeticsItem>> OfRarity(const std::vector<std::shared_ptr<CosmeticsItem>>& items,
                                                     CosmeticsBase::RarityType rarity) {
    std::vector<std::shared_ptr<CosmeticsItem>> out;
    for (const auto& i : items)
        if (i->rarityType == rarity) out.push_back(i);
    return out;
}

} // namespace bm::looks
