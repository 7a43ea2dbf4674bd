#pragma once
// The gift-box screen after a match that found a box: the player opens it for
// 20 coins or by watching an ad and wins a random coin prize, or closes it.
// Input stays blocked from the start of an opening or closing until the
// closing is over; then the screen unloads and hands back.
#include "engine/audio/Audio.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <functional>
#include <vector>

namespace bm {

class ChestController : public SceneSingleton<ChestController> {
public:
    static constexpr const char* SceneName = "Chest";
    /// The pooled shower that bursts from the box as it opens.
    static constexpr const char* ConfettiEffect = "confetti";

    Ref<CanvasGroup> overlay;
    Ref<RectTransform> panelChest;
    Ref<CanvasGroup> canvasGroupChest;
    Ref<RectTransform> chestTop;
    Ref<Object> particleChestExplode;
    Ref<Object> buttonWatchAd;
    Ref<RectTransform> panelCoin;
    Ref<AudioClip> sfxExplode;
    Ref<RectTransform> coinSpawnPos;
    Ref<Text> textCoins; // the balance shown in the coin panel
    Ref<Text> textPrize; // shows the coins won
    int coinCost = 20;
    std::vector<int> prizepool{30, 5, 40, 20, 50, 5};

    /// Loads the screen over the match, shows it and runs `done` once it has
    /// closed; `done` runs at once when the screen cannot be shown.
    static void LoadAndShow(std::function<void()> done);

    void InitializeAndShow(std::function<void()> callback);
    /// A screen unloaded before its closing ended still hands back and lets
    /// input go, so the match's end never waits on it.
    void OnDestroy() override;
    void OpenByCoin();
    void OpenByAd();
    void Close();
    /// The prize for a draw in [0, prizepool size); 0 for an empty pool.
    int PrizeAt(int index) const;

    static void Describe(Fields<ChestController>& f) {
        f.Inherit<Component>();
        f("overlay", &ChestController::overlay)("panelChest", &ChestController::panelChest);
        f("canvasGroupChest", &ChestController::canvasGroupChest)("chestTop", &ChestController::chestTop);
        f("particleChestExplode", &ChestController::particleChestExplode);
        f("buttonWatchAd", &ChestController::buttonWatchAd)("panelCoin", &ChestController::panelCoin);
        f("sfxExplode", &ChestController::sfxExplode)("coinSpawnPos", &ChestController::coinSpawnPos);
        f("textCoins", &ChestController::textCoins)("textPrize", &ChestController::textPrize);
        f("coinCost", &ChestController::coinCost)("prizepool", &ChestController::prizepool);
        f.Op("OpenByCoin", &ChestController::OpenByCoin).Op("OpenByAd", &ChestController::OpenByAd);
        f.Op("Close", &ChestController::Close);
    }

private:
    void OpenChest();
    void ShowConfetti();
    void Prize();
    void ShowCoins();
    void HandBack();
    bool busy = false;     // an opening or the closing has started
    bool blocking = false; // this screen holds the input blocker
    std::function<void()> callback;
};

} // namespace bm
