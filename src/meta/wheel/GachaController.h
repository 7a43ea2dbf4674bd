#pragma once
// The coin wheel, scene "Gacha": six sectors, one spin a wheel for coins, a
// fresh wheel after a rewarded ad, and Skip to leave. The menu's start-up
// queue waits until the wheel has been left.
#include "engine/audio/Audio.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Singleton.h"

#include <array>

namespace bm {

class GachaController : public SceneSingleton<GachaController> {
public:
    /// Coins by sector; sector n is under the pointer after a clockwise turn
    /// of [60n, 60n + 60) degrees from the neutral orientation.
    static constexpr std::array<int, 6> Payout{5, 50, 20, 40, 5, 30};

    int startRotation = 0;
    int coins = 0;
    Ref<RectTransform> wheel;
    Ref<Button> buttonSpin, buttonSpinAgain, buttonSkip;
    Ref<AudioClip> soundSpin;
    Ref<Text> coinsValue;
    bool done = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Spin();
    void SpinAgain();
    void Skip();

    /// The sector that a spin of `draw` degrees stops on from `startRotation`.
    static int Sector(float draw, int startRotation);

    static void Describe(Fields<GachaController>& f);

private:
    Routine Spinning();
    void Tick();
    float lastRotation = 0, tickTime = 0;
    bool spun = false, leaving = false;
};

} // namespace bm
