/*
 * Keeps the offers in one static catalogue that Init fills once and the engine's reset hook
 * empties, so that the next Init builds it again.
 */
#include "meta/catalogues/Shop.h"

#include "engine/scene/Engine.h"

namespace bm {

namespace {
struct Catalogue {
    std::vector<Shop::Offer> offers;
    bool built = false;
};
Catalogue& Cat() {
    static Catalogue c;
    return c;
}
const Shop::Offer& BuiltInFreeCoin() {
    static const Shop::Offer offer{Shop::FreeCoinId, 50};
    return offer;
}
} // namespace

void Shop::Init() {
    Catalogue& c = Cat();
    if (c.built) return;
    c.offers = {BuiltInFreeCoin()};
    c.built = true;
    // A fresh start of the game builds it again at its boot.
    Engine::AddResetHook("shop catalogue", [] { Cat() = Catalogue{}; });
}

bool Shop::Initialized() { return Cat().built; }

const std::vector<Shop::Offer>& Shop::GetAllOffers() { return Cat().offers; }

const Shop::Offer& Shop::FreeCoin() {
    for (const Offer& o : Cat().offers)
        if (o.id == FreeCoinId) return o;
    // Before Init, or after a reset, the list is empty and the built-in offer of 50 coins answers.
    return BuiltInFreeCoin();
}

} // namespace bm
