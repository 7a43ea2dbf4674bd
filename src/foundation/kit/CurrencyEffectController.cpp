#include "foundation/kit/CurrencyEffectController.h"

#include "engine/core/Clock.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/kit/CurrencyMath.h"
#include "foundation/media/AudioManager.h"

#include <memory>

namespace bm {

namespace {
/// What the icons of one fly-in share.
struct FlyIn {
    int added = 0;
    int spawnCount = 0;
    double valueToBeAdded = 0;
    Ref<PanelCurrency> target;
};

void PlayOnce(const Ref<AudioClip>& clip) {
    if (AudioClip* c = clip.Get()) AudioManager::Instance().Play(*c);
}
} // namespace

void CurrencyEffectController::Rescale() { scaleFactor = Input::ScreenSize().x / 1242.f; }

void CurrencyEffectController::SpawnCoins(int32_t count, Vec2 position, PanelCurrency* target, Color color) {
    Spawn(currencyCoin.icon, count, position, target);
    Label(currencyCoin, count, position, color);
}

void CurrencyEffectController::SpawnExperience(int32_t count, Vec2 position, PanelCurrency* target, Color color) {
    Spawn(currencyExperience.icon, count, position, target);
    Label(currencyExperience, count, position, color);
}

void CurrencyEffectController::SpawnCurrency(int32_t count, Vec2 position, PanelCurrency* target, CurrencyType type) {
    if (type == CurrencyType::Coin)
        SpawnCoins(count, position, target);
    else if (type == CurrencyType::Experience)
        SpawnExperience(count, position, target);
}

void CurrencyEffectController::Label(const Currency& currency, int32_t count, Vec2 position, Color color) {
    Object* label = currency.panel.empty() ? nullptr : Resources::Instantiate(currency.panel, &GetObject());
    if (!label) return;
    label->SetActive(true);
    label->GetTransform().SetLocalScale(Vec3(0));
    label->GetTransform().SetPosition({position.x, position.y, 0});
    if (Text* t = label->GetInChildren<Text>(true)) {
        t->text = "+" + std::to_string(count);
        t->color = color;
    }
    Tweens::Scale(*label, Vec3(1), 0.2f).SetEase(Ease::OutBack);
    if (CanvasGroup* group = label->Get<CanvasGroup>()) {
        Ref<Object> made(label);
        WidgetTweens::Fade(*group, 0, 0.5f).SetDelay(1).OnComplete([made] {
            if (made) Object::Destroy(*made);
        });
    }
}

void CurrencyEffectController::Spawn(const std::string& icon, int32_t count, Vec2 position, PanelCurrency* target) {
    // A negative amount has no icons to run it down, so it leaves the panel alone.
    if (count <= 0 || !target) return;
    auto flyIn = std::make_shared<FlyIn>();
    flyIn->spawnCount = FlyInIconCount(count);
    flyIn->valueToBeAdded = count;
    flyIn->target = Ref<PanelCurrency>(target);
    target->valueToBeAdded = count;
    PlayOnce(soundReward);
    Vec3 goal = target->GetTransform().Position();
    // The bursts are decoration: they draw on dice of their own, leaving the
    // shared ones to what decides play.
    static Random random(11);
    Ref<AudioClip> arrivalSound = soundFinished;
    for (int i = 0; i < flyIn->spawnCount; i++) {
        Object* made = icon.empty() ? nullptr : Resources::Instantiate(icon, &GetObject());
        if (!made) {
            // An icon that cannot be made arrives at once, so the counter settles.
            flyIn->added++;
            if (flyIn->added >= flyIn->spawnCount && flyIn->target) flyIn->target->valueToBeAdded = 0;
            continue;
        }
        made->SetActive(true);
        made->GetTransform().SetPosition({position.x, position.y, 0});
        auto [rx, ry] = random.InsideUnitCircle();
        Vec2 burst = position + Vec2(rx, ry) * 180.f * scaleFactor;
        Ref<Object> self(made);
        Sequence& s = Tweens::NewSequence();
        // Each icon lands on the clock, whatever the frames before it did to
        // the smoothed frame time the screens' tweens step by.
        s.SetSmoothDelta(false);
        s.Append(Tweens::Move(*made, {burst.x, burst.y, 0}, 0.3f + 0.05f * i).SetEase(Ease::OutQuad));
        s.Append(Tweens::Move(*made, goal, 0.3f + 0.03f * i).SetEase(Ease::InQuad));
        s.OnComplete([self, flyIn, arrivalSound] {
            if (self) Object::Destroy(*self);
            flyIn->added++;
            PlayOnce(arrivalSound);
            PanelCurrency* panel = flyIn->target.Get();
            if (!panel) return;
            panel->valueToBeAdded = StillFlying(flyIn->valueToBeAdded, flyIn->added, flyIn->spawnCount);
        });
    }
}

} // namespace bm
