/*
 * Gives visual feedback and plays effects, using routines, pools and curves that advance by frame
 * time. Pointer events reach a bounce through two kinds of button, and its clicked flag pairs each
 * release with an earlier press. Particle instances are taken from a pool, played, and given back
 * after their duration by the app's timer or, failing that, by a routine. A floating text and a
 * posed animator don't advance themselves: their owner passes in the time.
 */
#include "ui/behaviours/Effects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "ui/util/UnscaledWait.h"

namespace bm {

// ---- BounceAnimation ----------------------------------------------------------

void BounceAnimation::Click() {
    // A running release is not stopped: both set the scale until each ends.
    StartRoutine(Press());
    if (clickSound) {
        if (IApp* app = App<>::Core())
            if (app->GetCachedModule(soundManager)) soundManager->PlayOnce(clickSound, SoundType::SFX, 1);
    }
    clicked = true;
}

void BounceAnimation::Release() {
    // Pointer up and pointer exit can both follow one press; the flag lets only the first of them
    // start the spring.
    if (!clicked) return;
    StartRoutine(Spring());
    clicked = false;
}

Routine BounceAnimation::Press() {
    float t = 0;
    while (t < 1) {
        // Goes linearly from startScale towards the shrunk size: with scale 1, percent 0.9 and t
        // at 0.5 this gives 0.95. At a duration of 0.15 s, a frame of 0.03 s adds 0.2 to t.
        GetTransform().SetLocalScale(startScale + (startScale * scaleDownPercent - startScale) * t);
        t += Time::UnscaledDelta() / animationDuration;
        co_await Wait::NextFrame();
    }
}

Routine BounceAnimation::Spring() {
    float t = 0;
    while (t < 1) {
        GetTransform().SetLocalScale(startScale * scaleDownPercent + (startScale - startScale * scaleDownPercent) * t);
        t += Time::UnscaledDelta() / animationDuration;
        co_await Wait::NextFrame();
    }
    // The loop ends once t reaches 1 without writing that last step, so the exact resting scale is
    // set here.
    GetTransform().SetLocalScale(startScale);
}

// ---- ButtonClickBounce --------------------------------------------------------

void ButtonClickBounce::Awake() {
    if (!button) button = Get<Button>();
    if (!bounce) {
        // A bounce assigned in the template wins, then one on the same object; only when both are
        // missing is a new one added.
        BounceAnimation* b = Get<BounceAnimation>();
        bounce = b ? b : GetObject().Add<BounceAnimation>();
    }
}

void ButtonClickBounce::OnPointerDown(PointerEventData&) {
    if (Live() && bounce) bounce->Click();
}

void ButtonClickBounce::OnPointerUp(PointerEventData&) {
    if (Live() && bounce) bounce->Release();
}

void ButtonClickBounce::OnPointerExit(PointerEventData&) {
    if (Live() && bounce) bounce->Release();
}

// ---- Physics2DButton ----------------------------------------------------------

void Physics2DButton::Awake() {
    if (!bounce) bounce = Get<BounceAnimation>();
}

EventToken Physics2DButton::AddListener(std::function<void()> action) {
    if (!registered) {
        // Set before the wait rather than after it, so several listeners added early still queue a
        // single registration. The listener itself is subscribed at once, whatever the app's
        // state.
        registered = true;
        Ref<Physics2DButton> self = this;
        App<>::WaitForState(AppState::ModulesInitialized, [self] {
            auto* b = self.Get();
            if (!b) return;
            IApp* app = App<>::Core();
            auto* events = app ? app->GetModule<IEventManager>() : nullptr;
            if (events)
                events->Register(*b);
            else
                Log::Error("Physics2DButton requires IEventManager module!");
        });
    }
    return onClick.Subscribe(this, std::move(action));
}

void Physics2DButton::OnClick(Vec3) {
    if (!interactable) return;
    onClick.Raise();
    if (bounce) bounce->Release();
}

void Physics2DButton::OnPointerDown(Vec3) {
    if (interactable && bounce) bounce->Click();
}

void Physics2DButton::OnPointerUp(Vec3) {
    // Not tied to interactable, so a button disabled while held can still spring back. After
    // OnClick has already released it, this call does nothing.
    if (bounce) bounce->Release();
}

// ---- Effect -------------------------------------------------------------------

void Effect::MakePool() {
    // Called from Awake and again from each Play, so an fx assigned after Awake gets its pool on
    // first use.
    if (pool || !fx) return;
    Ref<Effect> self = this;
    pool = std::make_unique<pools::BehaviourPool<ParticleSystem>>([self]() -> ParticleSystem* {
        // The pool may call this long after it was made, so both the effect and its template are
        // checked again before copying.
        Effect* e = self.Get();
        if (!e || !e->fx) return nullptr;
        Object& copy = Object::Instantiate(e->fx->GetObject(), &e->GetObject());
        return copy.Get<ParticleSystem>();
    });
    pool->WarmUp(capacity);
}

void Effect::Play(Vec3 point) {
    MakePool();
    if (!pool) return;
    ParticleSystem* instance = pool->Take();
    if (!instance) return;
    instance->GetTransform().SetPosition(point);
    instance->Play();
    // The timer module waits rather than this component: a hidden effect's
    // routines end, and its instances must still come back. Without the
    // framework the effect waits on its own.
    IApp* app = App<>::Core();
    ITimer* timer = app ? app->Timer() : nullptr;
    if (!timer) {
        StartRoutine(GiveBack(instance, instance->duration));
        return;
    }
    Ref<Effect> self = this;
    // The instance is held weakly too: it can be destroyed during the wait, and then nothing is
    // returned.
    Ref<ParticleSystem> given = instance;
    timer->WaitForUnscaled(instance->duration)->Done(std::function<void()>([self, given] {
        Effect* e = self.Get();
        ParticleSystem* p = given.Get();
        if (e && p && e->pool) e->pool->Return(*p);
    }));
}

Routine Effect::GiveBack(Ref<ParticleSystem> instance, float seconds) {
    co_await WaitUnscaled(seconds);
    if (ParticleSystem* p = instance.Get(); p && pool) pool->Return(*p);
}

// ---- PopText ------------------------------------------------------------------

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    // Keys must be in ascending time. With keys at 0.2 and 0.6, t = 0.3 lies a quarter of the way,
    // so red going from 0 to 1 gives 0.25. Two keys at one time make a hard step: that exact t
    // takes the earlier key's colour.
    for (size_t i = 1; i < keys.size(); i++)
        if (t <= keys[i].time) {
            const GradientKey& a = keys[i - 1];
            const GradientKey& b = keys[i];
            float span = b.time - a.time;
            float k = span <= 0 ? 1 : (t - a.time) / span;
            return {a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                    a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
        }
    return keys.back().color;
}

void PopText::Show(const std::string& value, Vec3 point, Quat rotation) {
    GetObject().SetActive(true);
    if (text) text->SetText(value);
    GetTransform().SetPositionAndRotation(point, rotation);
    time = 0;
    startYPos = point.y;
    pos = point;
    if (text) text->color = gradient.Evaluate(0);
    GetTransform().SetLocalScale(Vec3(scaleCurve.Evaluate(0)));
}

void PopText::Process(float deltaTime) {
    // The check looks at the time before this step, so the last step may pass the end: 0.95 plus
    // 0.1 at duration 1 gives u = 1.05, where the gradient stays on its last key.
    if (time > duration) return;
    time += deltaTime;
    float u = time / duration;
    float k = std::clamp(flyUpCurve.Evaluate(u), 0.f, 1.f);
    // speed is the full height of the rise, not a rate: from y 2 with speed 3, a curve value of
    // 0.5 gives 3.5. The clamp above keeps the text between its start and that height.
    float height = startYPos + speed * k;
    if (text) text->color = gradient.Evaluate(u);
    GetTransform().SetLocalScale(Vec3(scaleCurve.Evaluate(u)));
    pos.y = height;
    GetTransform().SetPosition(pos);
}

void PopText::ReturnToPool() {
    // Switches the object itself off. The text's own SetActive only stores a flag and would leave
    // it visible.
    GetObject().SetActive(false);
    if (pool) pool->Return(*this);
}

// ---- ManualAnimator -----------------------------------------------------------

namespace {
// Equal within a few steps of float precision around the larger value.
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: beside 1, 0.9999995 counts as equal and 0.99999
    // doesn't. The tiny second term keeps it above zero when both values are 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * 1.17549435e-38f);
}
} // namespace

float ManualAnimator::Normalize(float t) {
    if (t < 0) return 0;
    // Values clearly above 1 pass through unchanged, so 1.5 stays 1.5.
    if (Approximately(t, 1)) return 0.999f;
    return t;
}

// Inside this class the plain name Animator means this method, hence the bm:: prefix on the type.
bm::Animator* ManualAnimator::Animator() {
    if (!anim) anim = Get<bm::Animator>();
    return anim.Get();
}

void ManualAnimator::Evaluate(float time, const std::string& stateName) {
    if (bm::Animator* a = Animator()) a->Play(stateName, 0, Normalize(time));
}

void ManualAnimator::Evaluate(float time, int stateIndex) {
    if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= stateHashes.size())
        throw std::out_of_range("state index " + std::to_string(stateIndex) + " of " +
                                std::to_string(stateHashes.size()));
    // Here the end becomes 0.99, which Normalize then leaves alone, while the overload taking a
    // name ends at 0.999. The index is checked first, so a bad one throws even without an
    // animator.
    if (Approximately(time, 1)) time = 0.99f;
    if (bm::Animator* a = Animator()) a->Play(stateHashes[static_cast<size_t>(stateIndex)], 0, Normalize(time));
}

bool ManualAnimator::IsAnimating() {
    bm::Animator* a = Animator();
    return a && a->Enabled();
}

void ManualAnimator::SetAnimating(bool on) {
    if (bm::Animator* a = Animator()) a->SetEnabled(on);
}

} // namespace bm
