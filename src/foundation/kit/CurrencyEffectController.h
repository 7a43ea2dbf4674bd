#pragma once
// The fly-in of a payment: a "+N" label pops up where the reward was shown
// and a burst of coin or experience icons springs out of it and flies into
// the counter, which climbs as they arrive. The amount is credited before
// the call; the fly-in only holds the counter back. The controller's object
// is the parent of everything it makes, drawn above the paying screens.
#include "engine/audio/Audio.h"
#include "foundation/core/Singleton.h"
#include "foundation/kit/Panels.h"

#include <string>

namespace bm {

enum class CurrencyType { Coin = 0, Experience = 1 };

class CurrencyEffectController : public Singleton<CurrencyEffectController> {
public:
    /// The templates of one currency: a flying icon and the "+N" label (a
    /// canvas group with a text among its children).
    struct Currency {
        std::string icon;
        std::string panel;
        static void Describe(Fields<Currency>& f) { f("icon", &Currency::icon)("panel", &Currency::panel); }
    };

    float scaleFactor = 1;
    Currency currencyCoin, currencyExperience;
    Ref<AudioClip> soundReward;
    Ref<AudioClip> soundFinished;

    void SpawnCoins(int32_t count, Vec2 position, PanelCurrency* target, Color color = {0, 0, 0, 1});
    void SpawnExperience(int32_t count, Vec2 position, PanelCurrency* target, Color color = {0, 0, 0, 1});
    void SpawnCurrency(int32_t count, Vec2 position, PanelCurrency* target, CurrencyType type);
    /// The icons alone; nothing for a count of 0 or below, or without a target.
    void Spawn(const std::string& icon, int32_t count, Vec2 position, PanelCurrency* target);

    void Start() override { Rescale(); }
    void Update() override { Rescale(); }

    static void Describe(Fields<CurrencyEffectController>& f) {
        f.Inherit<Component>();
        f("currencyCoin", &CurrencyEffectController::currencyCoin);
        f("currencyExperience", &CurrencyEffectController::currencyExperience);
        f("soundReward", &CurrencyEffectController::soundReward);
        f("soundFinished", &CurrencyEffectController::soundFinished);
    }

private:
    void Rescale();
    void Label(const Currency& currency, int32_t count, Vec2 position, Color color);
};

} // namespace bm
