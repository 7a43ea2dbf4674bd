#pragma once
// The counters in the screens' top bars and two small decorations. A counter
// always shows the stored value minus what is still flying in as icons, so a
// credited reward rises on screen only as its icons arrive. The most recently
// enabled counter of each kind is where new fly-ins land.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"

#include <vector>

namespace bm {

class PanelCurrency : public Component {
public:
    int64_t lastValue = -1;
    int64_t valueToBeAdded = 0;
    Ref<Image> image;

    virtual int64_t GetCurrentValue() const { return 0; }
    int64_t Shown() const { return GetCurrentValue() - valueToBeAdded; }

    static void Describe(Fields<PanelCurrency>& f) {
        f.Inherit<Component>();
        f("image", &PanelCurrency::image);
    }
};

class PanelCoin : public PanelCurrency {
public:
    int32_t AddCoinForRewardAd = 100;
    Ref<Button> button;
    Ref<Text> valueText;

    /// The latest enabled coin counter, or null.
    static PanelCoin* Instance();
    int64_t GetCurrentValue() const override;
    void OnClick();
    /// Wipes the whole store without saving; for a developer's button only.
    void OnClickClearData();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// After the frame's tweens, so that an icon's landing shows in its frame.
    void LateUpdate() override { Refresh(); }
    void Refresh();

    static void Describe(Fields<PanelCoin>& f);
    static void ResetState() { active.clear(); }

private:
    static inline std::vector<Ref<PanelCoin>> active;
};

class PanelExperience : public PanelCurrency {
public:
    Ref<RectTransform> rect;
    Ref<Text> levelValue, textExperience, textRankName, textRankNameShadow;
    Ref<Image> rank;
    Ref<Slider> sliderProgress;
    std::vector<Ref<Sprite>> rankSprites;

    static PanelExperience* Instance();
    int64_t GetCurrentValue() const override;
    void UpdateUI(int64_t experience);
    void UpdateRank(int32_t level);
    /// The animated gain of a result screen: fill, and on a level-up fill to
    /// the end, switch rank and number, and fill again from empty.
    void Show(int64_t experiencePlayer, int32_t experienceGain);
    void Initialize(int64_t experiencePlayer) { UpdateUI(experiencePlayer); }
    void Initialize(int32_t playerLevel, int32_t playerProgress, int32_t nextLevelRequirement);

    void OnEnable() override;
    void OnDisable() override;
    /// After the frame's tweens, as the coin counter.
    void LateUpdate() override;

    static void Describe(Fields<PanelExperience>& f);
    static void ResetState() { active.clear(); }

private:
    void SetBar(float v);
    static inline std::vector<Ref<PanelExperience>> active;
};

/// A double-reward ribbon that gives a little shake every second or so.
class DoubleButtonUI : public Component {
public:
    Ref<RectTransform> ribbon;
    float minShakeStart = 0.75f;
    float maxShakeStart = 1.5f;
    float shakeTimer = 0;

    void Update() override;
    static void Describe(Fields<DoubleButtonUI>& f) {
        f.Inherit<Component>();
        f("ribbon", &DoubleButtonUI::ribbon)("minShakeStart", &DoubleButtonUI::minShakeStart);
        f("maxShakeStart", &DoubleButtonUI::maxShakeStart);
    }

private:
    Ref<Tween> shakeSequence;
};

/// The coin-wheel button's wheel, turning for ever.
class SpinButtonUI : public Component {
public:
    Ref<RectTransform> wheel;
    void Start() override;
    static void Describe(Fields<SpinButtonUI>& f) {
        f.Inherit<Component>();
        f("wheel", &SpinButtonUI::wheel);
    }
};

} // namespace bm
