#pragma once
// Feedback and effects placed on templates: a press that shrinks and springs
// back, a clickable world object, particle effects played from a pool, a
// floating text and linear maps. Animations run on real frame time.
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/util/Link.h"
#include "framework/util/Pools.h"
#include "ui/util/AnimationCurve.h"
#include "ui/util/Animator.h"

namespace bm {

class BounceAnimation : public Component {
public:
    float animationDuration = 0.15f;
    float scaleDownPercent = 0.9f;
    Ref<AudioClip> clickSound;
    static void Describe(Fields<BounceAnimation>& f) {
        f.Inherit<Component>();
        f("animationDuration", &BounceAnimation::animationDuration)("scaleDownPercent",
                                                                    &BounceAnimation::scaleDownPercent);
        f("clickSound", &BounceAnimation::clickSound);
        f.Op("Click", &BounceAnimation::Click).Op("Release", &BounceAnimation::Release);
    }
    void Awake() override { startScale = GetTransform().LocalScale(); }
    /// Hiding ends the routines mid-way: the next show starts released.
    void OnDisable() override {
        GetTransform().SetLocalScale(startScale);
        clicked = false;
    }
    void Click();
    void Release();
    bool Clicked() const { return clicked; }

private:
    Routine Press();
    Routine Spring();
    bool clicked = false;
    Vec3 startScale{1};
    ISoundManager* soundManager = nullptr;
};

/// Presses the bounce of an interactable button.
class ButtonClickBounce : public Component,
                          public PointerDownHandler,
                          public PointerUpHandler,
                          public PointerExitHandler {
public:
    Ref<BounceAnimation> bounce;
    Ref<Button> button;
    static void Describe(Fields<ButtonClickBounce>& f) {
        f.Inherit<Component>();
        f("bounce", &ButtonClickBounce::bounce)("button", &ButtonClickBounce::button);
    }
    void Awake() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

private:
    bool Live() const { return !button || button->IsInteractable(); }
};

/// A clickable world object for a pointer router; nothing routes to it yet.
class Physics2DButton : public Component, public IPhysics2DClick {
public:
    bool interactable = true;
    Ref<BounceAnimation> bounce;
    Event<> onClick;
    static void Describe(Fields<Physics2DButton>& f) {
        f.Inherit<Component>();
        f("interactable", &Physics2DButton::interactable)("bounce", &Physics2DButton::bounce);
    }
    void Awake() override;
    EventToken AddListener(std::function<void()> action);
    void RemoveListener(EventToken token) { onClick.Unsubscribe(token); }
    void RemoveAllListeners() { onClick.Clear(); }
    bool IsPointerDown() const override { return pointerDown; }
    void SetPointerDown(bool down) override { pointerDown = down; }
    void OnClick(Vec3) override;
    void OnPointerDown(Vec3) override;
    void OnPointerUp(Vec3) override;
    Object* ClickObject() const override { return &GetObject(); }

private:
    bool registered = false;
    bool pointerDown = false;
};

/// Plays a particle effect at a point from a pool of instances; each comes
/// back to the pool once the effect's duration has passed in real time.
class Effect : public Component {
public:
    int capacity = 5;
    Ref<ParticleSystem> fx;
    static void Describe(Fields<Effect>& f) {
        f.Inherit<Component>();
        f("capacity", &Effect::capacity)("fx", &Effect::fx);
    }
    void Awake() override { MakePool(); }
    void Play(Vec3 point);
    size_t FreeInstances() const { return pool ? pool->FreeCount() : 0; }

private:
    void MakePool();
    Routine GiveBack(Ref<ParticleSystem> instance, float seconds);
    std::unique_ptr<pools::BehaviourPool<ParticleSystem>> pool;
};

struct GradientKey {
    float time = 0;
    Color color = Color::White();
    static void Describe(Fields<GradientKey>& f) { f("time", &GradientKey::time)("color", &GradientKey::color); }
};
/// Colours by straight lines between keys; white when it has none.
struct Gradient {
    std::vector<GradientKey> keys;
    static void Describe(Fields<Gradient>& f) { f("keys", &Gradient::keys); }
    Color Evaluate(float t) const;
};

/// A floating text that rises, scales and changes colour over its duration;
/// a pooled view that its owner drives frame by frame.
class PopText : public Component, public IView<> {
public:
    Ref<bm::Text> text;
    Gradient gradient;
    AnimationCurve flyUpCurve{};
    AnimationCurve scaleCurve{};
    float duration = 1;
    float speed = 1;
    static void Describe(Fields<PopText>& f) {
        f.Inherit<Component>();
        f("text", &PopText::text)("gradient", &PopText::gradient)("flyUpCurve", &PopText::flyUpCurve);
        f("scaleCurve", &PopText::scaleCurve)("duration", &PopText::duration)("speed", &PopText::speed);
    }
    void Show(const std::string& value, Vec3 point, Quat rotation);
    void Process(float deltaTime) override;
    Object* GetRoot() override { return &GetObject(); }
    void Init(pools::IPool& p) override { pool = &p; }
    void TakeFromPool() override {}
    void ReturnToPool() override;
    int InitialPoolCapacity() const override { return 100; }
    bool Active() const override { return active; }
    void SetActive(bool on) { active = on; }
    void Dispose() override { Object::Destroy(GetObject()); }

private:
    pools::IPool* pool = nullptr;
    bool active = false;
    float startYPos = 0;
    float time = 1;
    Vec3 pos{0};
};

/// Poses an animator at a state and a normalised time, for effects that an
/// outside value drives (a progress, a slider) rather than the clock.
class ManualAnimator : public Component {
public:
    /// The animator to pose; the one on the same object when not set.
    Ref<bm::Animator> anim;
    std::vector<std::string> stateNames;
    /// The animator's identifiers of the states, in the order callers index them.
    std::vector<int32_t> stateHashes;
    static void Describe(Fields<ManualAnimator>& f) {
        f.Inherit<Component>();
        f("anim", &ManualAnimator::anim)("stateNames", &ManualAnimator::stateNames);
        f("stateHashes", &ManualAnimator::stateHashes);
    }
    void Evaluate(float time, const std::string& stateName);
    /// Throws std::out_of_range for an index outside stateHashes.
    void Evaluate(float time, int stateIndex);
    /// Whether the animator runs on by itself; off, the last pose stays.
    bool IsAnimating();
    void SetAnimating(bool on);

    /// Below 0 gives 0; about 1 gives just under 1, so that the state's last
    /// pose shows rather than its first one again.
    static float Normalize(float t);

private:
    bm::Animator* Animator();
};

/// Maps a number linearly: FloatMap limits t to 0..1, FloatMap2 does not.
struct FloatMap {
    float from = 0, to = 1;
    static void Describe(Fields<FloatMap>& f) { f("from", &FloatMap::from)("to", &FloatMap::to); }
    float Evaluate(float t) const { return from + (to - from) * std::clamp(t, 0.f, 1.f); }
};
struct FloatMap2 {
    float from1 = 0, to1 = 1, from2 = 0, to2 = 1;
    static void Describe(Fields<FloatMap2>& f) {
        f("from1", &FloatMap2::from1)("to1", &FloatMap2::to1)("from2", &FloatMap2::from2)("to2", &FloatMap2::to2);
    }
    float Evaluate(float t) const { return (t - from1) / (to1 - from1) * (to2 - from2) + from2; }
};

} // namespace bm
