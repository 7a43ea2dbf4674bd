#pragma once
// The rules of the looks screens that need no scene: which items a screen
// lists, what the info bubble offers for an item, and the store keys of each
// kind of look.
#include "arena/catalogues/Cosmetics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bm::looks {

/// The three kinds of looks in the order of the screen's tabs.
enum class Kind : int { Costume = 0, Circle = 1, Face = 2 };

struct KindKeys {
    const char* equipped;  // "user_equipped_..."
    const char* ownership; // "user_..._" + id
};
KindKeys KeysOf(Kind kind);
/// The tab of a look id's kind; costumes for anything else.
Kind KindOfTab(int tab);

/// What the bubble and the action buttons show for the item under view.
enum class Offer {
    Select,   // owned, not worn: the select button
    Equipped, // owned and worn
    Buy,      // the price and the buy button
    Mission,  // the mission's progress, no button
    WatchAd,  // the mission's progress and the watch-ad button
    Empty     // the bubble alone
};
Offer OfferFor(bool owned, bool equipped, CosmeticsBase::UnlockedType unlock, bool hasMission);

/// A screen's copy of a catalogue list: hidden items that are not owned left out.
template <typename T>
std::vector<std::shared_ptr<T>> Listed(std::vector<std::shared_ptr<T>> items) {
    std::erase_if(items, [](const std::shared_ptr<T>& i) { return i->isLockHidden && !i->isUnlocked(); });
    return items;
}

/// Position of the item with that id, or -1.
template <typename T>
int PositionOf(const std::vector<std::shared_ptr<T>>& items, const std::string& id) {
    for (size_t i = 0; i < items.size(); i++)
        if (items[i]->id == id) return static_cast<int>(i);
    return -1;
}

/// The costumes of one rarity, in the order given.
std::vector<std::shared_ptr<CosmeticsItem>> OfRarity(const std::vector<std::shared_ptr<CosmeticsItem>>& items,
                                                     CosmeticsBase::RarityType rarity);

} // namespace bm::looks
