/*
 * Keeps the top-bar counters in step with the stored totals and runs two tween-driven decorations.
 * Each frame, after the tweens, a counter works out the stored value less `valueToBeAdded` and
 * rewrites its widgets only when that differs from `lastValue`. Enabling a counter appends it to a
 * static list for its class and disabling takes it out, so `Instance()` can hand fly-ins the
 * newest one. The experience counter's `Show` writes labels and bar directly, without touching
 * `lastValue`, so the per-frame refresh leaves the animation alone as long as the shown value
 * stays the same.
 */
#include "foundation/kit/Panels.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/ads/AdController.h"
#include "foundation/app/AppController.h"
#include "foundation/app/UserData.h"
#include "foundation/kit/CurrencyMath.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/util/Localization.h"

#include <algorithm>

namespace bm {

namespace {
// Removes one panel and, in the same pass, references that have gone null. The order of the others
// is kept, which `Latest` relies on.
template <typename T>
void Drop(std::vector<Ref<T>>& list, const T* panel) {
    std::erase_if(list, [panel](const Ref<T>& r) { return !r || r.Get() == panel; });
}

// Prunes before reading the end of the list, so a counter already marked destroyed is never
// returned. If A and then B were enabled and B has since gone, the answer is A; with nobody left
// it is null.
template <typename T>
T* Latest(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r || r->IsDestroyed(); });
    return list.empty() ? nullptr : list.back().Get();
}
} // namespace

void PanelCoin::Describe(Fields<PanelCoin>& f) {
    f.Inherit<PanelCurrency>();
    f("AddCoinForRewardAd", &PanelCoin::AddCoinForRewardAd)("button", &PanelCoin::button);
    f("valueText", &PanelCoin::valueText);
    f.Op("OnClick", &PanelCoin::OnClick).Op("OnClickClearData", &PanelCoin::OnClickClearData);
}

PanelCoin* PanelCoin::Instance() { return Latest(active); }

int64_t PanelCoin::GetCurrentValue() const { return UserData::Coins(); }

void PanelCoin::OnClick() {
    if (AppController* app = AppController::Existing()) app->OpenShop();
}

void PanelCoin::OnClickClearData() { SecurePrefs::Clear(); }

// The list entry is added on each enabling, before the early return below, because `OnDisable`
// removes it each time. Storing `own` in `button` is what makes later enablings stop at that
// return instead of subscribing a second time.
void PanelCoin::OnEnable() {
    active.emplace_back(this);
    if (button) return;
    // Without an authored button, a button on the panel itself trades an ad
    // for coins; it is wired once, at the first enabling.
    Button* own = GetObject().Get<Button>();
    if (!own) return;
    button = Ref<Button>(own);
    // Copied out so that the reward callback needs nothing from the panel, which may be gone by
    // the time the ad ends. A later change to `AddCoinForRewardAd` does not reach a button that is
    // already wired.
    int32_t coins = AddCoinForRewardAd;
    own->onClick.Subscribe(this, [coins] { AdController::ShowRewardAd([coins] { UserData::AddCoins(coins); }); });
}

void PanelCoin::OnDisable() { Drop(active, this); }

void PanelCoin::Start() {
    if (!image) image = Ref<Image>(GetObject().GetInChildren<Image>(true));
    Refresh();
}

// With 500 coins stored and 100 still in flight, this shows 400. `lastValue` starts at -1, so a
// stored 0 is still written the first time.
void PanelCoin::Refresh() {
    int64_t shown = Shown();
    if (shown == lastValue) return;
    lastValue = shown;
    if (valueText) valueText->text = std::to_string(shown);
}

void PanelExperience::Describe(Fields<PanelExperience>& f) {
    f.Inherit<PanelCurrency>();
    f("rect", &PanelExperience::rect)("levelValue", &PanelExperience::levelValue);
    f("textExperience", &PanelExperience::textExperience)("textRankName", &PanelExperience::textRankName);
    f("textRankNameShadow", &PanelExperience::textRankNameShadow)("rank", &PanelExperience::rank);
    f("sliderProgress", &PanelExperience::sliderProgress)("rankSprites", &PanelExperience::rankSprites);
}

PanelExperience* PanelExperience::Instance() { return Latest(active); }

int64_t PanelExperience::GetCurrentValue() const { return UserData::Experience(); }

void PanelExperience::OnEnable() {
    active.emplace_back(this);
    if (!rect) rect = Ref<RectTransform>(GetObject().Get<RectTransform>());
}

void PanelExperience::OnDisable() { Drop(active, this); }

void PanelExperience::LateUpdate() {
    int64_t shown = Shown();
    if (shown == lastValue) return;
    lastValue = shown;
    UpdateUI(shown);
}

void PanelExperience::SetBar(float v) {
    if (Slider* s = sliderProgress.Get()) s->SetValue(v, false);
}

// The number of rank sprites goes into the calculation of the view, so level, texts and bar all
// come from one result and agree with each other.
void PanelExperience::UpdateUI(int64_t experience) {
    ExperienceView v = ViewExperience(experience, static_cast<int>(rankSprites.size()));
    UpdateRank(v.level);
    if (levelValue) levelValue->text = v.levelText;
    SetBar(v.bar);
    if (textExperience) textExperience->text = v.experienceText;
}

// The sprite index is clamped but the name is not: with five sprites, level 7 shows the last one
// yet still looks up `rank_7`. A level without a rank name empties both texts, so no earlier name
// lingers.
void PanelExperience::UpdateRank(int32_t level) {
    if (Image* r = rank.Get(); r && !rankSprites.empty()) {
        int index = std::clamp(level, 0, static_cast<int>(rankSprites.size()) - 1);
        r->sprite = rankSprites[index];
    }
    std::string name = RankName(level) ? vorn::Localization::Say("rank_" + std::to_string(level)) : "";
    for (Text* t : {textRankName.Get(), textRankNameShadow.Get()})
        if (t) t->text = name;
}

// Shows the level exactly as passed. A requirement of 0 leaves the bar where it was, which avoids
// dividing by zero; the division is done in double, so 50 of 200 gives 0.25 and not 0.
void PanelExperience::Initialize(int32_t playerLevel, int32_t playerProgress, int32_t nextLevelRequirement) {
    if (levelValue) levelValue->text = FormatGrouped(playerLevel);
    if (nextLevelRequirement != 0)
        SetBar(static_cast<float>(static_cast<double>(playerProgress) / nextLevelRequirement));
}

// `experiencePlayer` is the total before the gain. From 210 with a gain of 50 no multiple of 200
// is crossed, and the bar runs from 0.05 to 0.3 in one second. From 350 with a gain of 100 it runs
// from 0.75 to 1, then from 0 to 0.25, half a second each. A gain that crosses several levels
// still fills to the end only once.
void PanelExperience::Show(int64_t experiencePlayer, int32_t experienceGain) {
    int before = static_cast<int32_t>(experiencePlayer) / 200;
    int crossed = (static_cast<int32_t>(experiencePlayer) + experienceGain) / 200;
    // The bar counts 200 a level; the rank and number shown after a level-up
    // are the stored level's under the table scheme.
    int after = LevelAfterGain(experiencePlayer, experienceGain);
    // The remainder of a negative total is negative in C++, so it is raised to 0 to keep the bar
    // from starting below empty.
    int64_t remainder = std::max<int64_t>(experiencePlayer % 200, 0);
    int64_t afterGain = remainder + experienceGain;
    UpdateUI(experiencePlayer);
    Slider* bar = sliderProgress.Get();
    // Replaces the bar value `UpdateUI` has just set, so the animation starts on the same scale of
    // 200 that its end values use.
    SetBar(static_cast<float>(remainder) / 200);
    if (!bar) return;
    if (before == crossed) {
        WidgetTweens::Value(*bar, static_cast<float>(afterGain) / 200, 1);
        return;
    }
    // The completion runs half a second later, when the panel may no longer exist, so it holds a
    // reference and checks it.
    Ref<PanelExperience> self(this);
    WidgetTweens::Value(*bar, 1, 0.5f).OnComplete([self, after, afterGain] {
        if (!self) return;
        self->UpdateRank(after);
        // The number on screen is one above the level index: an `after` of 2 reads 3.
        if (self->levelValue) self->levelValue->text = FormatGrouped(static_cast<double>(after) + 1);
        Slider* s = self->sliderProgress.Get();
        if (!s) return;
        Tweens::KillAll(*s);
        s->SetValue(0, false);
        WidgetTweens::Value(*s, static_cast<float>(afterGain % 200) / 200, 0.5f);
    });
}

// The timer starts at 0, so the first update shakes at once. Each shake then draws a new wait
// between the two limits.
void DoubleButtonUI::Update() {
    shakeTimer -= Time::Delta();
    if (shakeTimer > 0) return;
    static Random dice(13); // decoration only: leaves the shared dice to play
    shakeTimer = dice.Range(minShakeStart, maxShakeStart);
    // Ends a shake that is still running before new punches start on the same ribbon. This matters
    // when the wait is set shorter than the half second a shake lasts.
    if (Tween* t = shakeSequence.Get()) t->Complete(false);
    RectTransform* r = ribbon.Get();
    if (!r) return;
    Object& o = r->GetObject();
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(&o);
    s.Insert(0, Tweens::PunchScale(o, Vec3(0.2f), 0.15f, 10, 1));
    s.Insert(0, Tweens::PunchRotation(o, Vec3(0, 0, 10), 0.5f, 10, 1));
    shakeSequence = Ref<Tween>(&s);
}

void SpinButtonUI::Start() {
    // 1440 degrees is four whole turns, so each restart begins at the angle where the last loop
    // ended and no jump shows.
    if (RectTransform* w = wheel.Get())
        Tweens::RotateBy(w->GetObject(), Vec3(0, 0, 1440), 1).SetEase(Ease::InOutQuint).SetLoops(-1, LoopType::Restart);
}

} // namespace bm
