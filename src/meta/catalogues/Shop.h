#pragma once
// What the shop offers: coins for a watched rewarded ad, as often as the
// player likes. Built once in code when the game starts; the shop screen pays
// and labels its offer from here.
#include <string>
#include <vector>

namespace bm {

class Shop {
public:
    struct Offer {
        std::string id; // also the placement of the offer's rewarded ad
        int coins = 0;  // paid for each watched ad
    };
    static constexpr const char* FreeCoinId = "free_coin";

    /// Builds the catalogue; later calls change nothing until the engine
    /// starts afresh.
    static void Init();
    static bool Initialized();
    static const std::vector<Offer>& GetAllOffers();
    /// The free-coins offer, also before the catalogue is built.
    static const Offer& FreeCoin();
};

} // namespace bm
