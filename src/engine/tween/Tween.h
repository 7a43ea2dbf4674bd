#pragma once
// Tweens: a value driven from its start to an end over time, stepped once a
// frame by the tween system. A tween tied to an owner dies silently when the
// owner is destroyed. Start values are read when a tween starts (after its
// delay), and tweens that finish in the same frame report it in the order they
// were made. Hold a Ref<Tween>: it reads as absent once the tween is killed.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace bm {

class Object;
class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween : public EngineObject {
public:
    ~Tween() override = default;

    // Settings, for chaining right after creation.
    Tween& SetEase(Ease e, float overshootOrPeriod = DefaultOvershoot);
    Tween& SetDelay(float seconds);
    /// -1 loops for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Ties the tween to an owner: once the owner is gone the tween is killed
    /// without callbacks. The transform helpers tie to the object they move.
    Tween& SetTarget(const EngineObject* owner);
    /// Steps by unscaled time, going on while the game is paused.
    Tween& SetUnscaled(bool on = true);
    /// Steps by the smoothed frame time, hiding single slow frames.
    Tween& SetSmoothDelta(bool on = true);
    /// A kept tween stays after completing so that it can be restarted.
    Tween& SetAutoKill(bool on);
    Tween& OnStart(Action fn);
    Tween& OnUpdate(Action fn);
    Tween& OnComplete(Action fn);

    // Control
    void Play();
    void Pause();
    /// Back to the start and playing again; the start values stay as taken.
    void Restart(bool includeDelay = true);
    /// Back to the start state at once, paused, without callbacks.
    void Rewind();
    /// Plays back from where it is to the start, over the time already run.
    void SmoothRewind();
    void PlayBackwards();
    void PlayForward();
    /// Jumps to the end state; with callbacks, runs those not yet run
    /// (start, update, complete). An endless tween ends at its loop's end.
    void Complete(bool withCallbacks = true);
    /// Removes the tween at once; no callback runs.
    void Kill();
    /// Moves to a time (after the delay, loops included) without callbacks.
    void Goto(float time, bool andPlay = false);

    bool IsPlaying() const { return playing && !complete && !killed; }
    bool IsComplete() const { return complete; }
    bool IsBackwards() const { return backwards; }
    bool IsAlive() const { return !killed; }
    /// One loop's duration, or all loops (infinite for endless ones).
    float Duration(bool includeLoops = false) const;
    /// Time run since the delay ended, loops included.
    float Elapsed() const { return elapsed; }
    int CompletedLoops() const;
    Ref<EngineObject> Target() const { return target; }
    bool HasTarget() const { return hasTarget; }

protected:
    friend class Tweens;
    friend class Sequence;
    /// Reads start values; called once, when the tween first starts.
    virtual void Begin() {}
    /// Shows the state at `loopTime` (0..duration) of the current loop.
    virtual void Render(float loopTime, bool fireCallbacks) = 0;
    virtual bool IsSequence() const { return false; }
    /// The target is gone (or a setter's object is).
    bool TargetLost() const { return hasTarget && !target.Get(); }

    float duration = 0;
    Ease ease = Ease::OutQuad;
    float easeParameter = DefaultOvershoot;

private:
    /// One frame's step; returns false once the tween should be removed.
    bool Step(float dt);
    void Advance(float dt, bool fireCallbacks);
    void RenderAt(float totalTime, bool fireCallbacks);
    void Finish(bool fireCallbacks);
    void EnsureStarted(bool fireCallbacks);
    /// Driven by a sequence: shows local time t (delay included).
    void DriveTo(float t, bool fireCallbacks);
    float LoopLength() const;

    float delay = 0;
    float delayElapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float elapsed = 0;
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    bool backwards = false;
    bool autoKill = true;
    bool unscaled = false;
    bool smooth = false;
    bool hasTarget = false;
    bool inSequence = false;
    // Where it waits among the tweens at rest (finished and kept, or paused),
    // which no frame steps until they are played again.
    static constexpr uint32_t Awake = ~0u;
    uint32_t restSlot = Awake;
    Ref<EngineObject> target;
    Action onStart, onUpdate, onComplete;
};

/// A tween of one value through a getter and a setter.
template <typename T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Mixer = std::function<T(const T& from, const T& to, float progress)>;
    ValueTween(Getter g, Setter s, T endValue, float seconds, Mixer m)
        : getter(std::move(g)), setter(std::move(s)), mixer(std::move(m)), to(endValue) {
        duration = seconds;
    }
    /// The end is the start plus the given value.
    ValueTween& SetRelative(bool on = true) {
        relative = on;
        return *this;
    }
    /// Starts from this value instead of reading the current one.
    ValueTween& From(T value) {
        from = value;
        fromGiven = true;
        return *this;
    }
    const T& StartValue() const { return from; }
    const T& EndValue() const { return end; }

protected:
    void Begin() override {
        if (!fromGiven) from = getter();
        end = relative ? Add(from, to) : to;
    }
    void Render(float loopTime, bool) override {
        float p = duration <= 0 ? 1.f : Evaluate(ease, loopTime / duration, easeParameter);
        setter(mixer(from, end, p));
    }

private:
    static T Add(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, Color>)
            return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
        else if constexpr (std::is_same_v<T, Quat>)
            return b * a;
        else
            return a + b;
    }
    Getter getter;
    Setter setter;
    Mixer mixer;
    T from{}, to{}, end{};
    bool relative = false;
    bool fromGiven = false;
};

/// A shake that returns to where it began: an offset from the start value
/// swinging `vibrato` times and fading out; `elasticity` (0..1) scales the
/// swing back past the start.
class PunchTween : public Tween {
public:
    PunchTween(std::function<Vec3()> g, std::function<void(const Vec3&)> s, Vec3 punch, float seconds, int vibrato,
               float elasticity);

protected:
    void Begin() override { from = getter(); }
    void Render(float loopTime, bool fireCallbacks) override;

private:
    std::function<Vec3()> getter;
    std::function<void(const Vec3&)> setter;
    Vec3 punch, from{0};
    int vibrato;
    float elasticity;
};

/// Tweens and callbacks laid on one time line. Nested tweens are owned and
/// driven by the sequence; their own delays and loops count inside it.
class Sequence : public Tween {
public:
    /// Adds after everything so far.
    Sequence& Append(Tween& tween);
    /// Starts at the same time as the last appended one.
    Sequence& Join(Tween& tween);
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Action fn);
    Sequence& InsertCallback(float atTime, Action fn);

protected:
    void Begin() override {}
    void Render(float loopTime, bool fireCallbacks) override;
    bool IsSequence() const override { return true; }

private:
    friend class Tweens;
    struct Item {
        std::unique_ptr<Tween> tween; // null for a callback
        Action callback;
        float start = 0;
        bool fired = false;
    };
    void Place(float at, Tween& tween);
    std::vector<Item> items;
    float lastAppendStart = 0;
    float lastTime = 0;
};

/// How a game sets the tween system up at its start.
struct TweenSettings {
    /// New tweens step by the smoothed frame time (SetSmoothDelta), so that
    /// one slow frame does not make them jump.
    bool smoothDelta = false;
    /// Room kept for this many live tweens and sequences, so that a busy
    /// screen does not grow the lists while it plays.
    size_t tweenCapacity = 200;
    size_t sequenceCapacity = 50;
};

/// The tween system: makes tweens and steps them in the Update phase.
class Tweens {
public:
    /// Applies the settings to every tween made from now on; a fresh start
    /// of the engine brings back the defaults.
    static void Setup(const TweenSettings& settings);
    static const TweenSettings& Settings();

    /// A tween from a getter and setter, for any value with a blend.
    template <typename T>
    static ValueTween<T>& To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float seconds) {
        return Add(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, seconds, Mix<T>));
    }
    static Sequence& NewSequence();

    // Transform helpers, tied to the object they move.
    static ValueTween<Vec3>& Move(Object& o, Vec3 world, float seconds);
    static ValueTween<Vec3>& MoveLocal(Object& o, Vec3 local, float seconds);
    static ValueTween<Vec3>& Scale(Object& o, Vec3 local, float seconds);
    static ValueTween<Vec3>& Scale(Object& o, float uniform, float seconds) { return Scale(o, Vec3(uniform), seconds); }
    /// Turns to an orientation along the shortest way.
    static ValueTween<Quat>& Rotate(Object& o, Quat local, float seconds);
    /// Turns on by Euler degrees from wherever it starts, any amount (720
    /// makes two turns); loops seamlessly with LoopType::Restart.
    static ValueTween<Vec3>& RotateBy(Object& o, Vec3 degrees, float seconds);
    static PunchTween& PunchScale(Object& o, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    static PunchTween& PunchPosition(Object& o, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    /// Punch of local Euler degrees.
    static PunchTween& PunchRotation(Object& o, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);

    /// Kills every tween tied to owner; with complete, jumps them to their
    /// end first (callbacks as asked). Returns how many.
    static int KillAll(const EngineObject& owner, bool complete = false, bool withCallbacks = false);
    static int CompleteAll(const EngineObject& owner, bool withCallbacks = false) {
        return KillAll(owner, true, withCallbacks);
    }
    static void Clear();
    /// Live top-level tweens (sequences count as one).
    static size_t Count();

    /// One step of every tween; the Update-phase hook calls it.
    static void Update();
    /// Installs the hook; the first tween made does it too.
    static void Install();

    template <typename T>
    static T Mix(const T& a, const T& b, float p) {
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(std::lround(a + (b - a) * p));
        else if constexpr (std::is_same_v<T, Color>)
            return Color::Lerp(a, b, p);
        else if constexpr (std::is_same_v<T, Quat>)
            return glm::slerp(a, b, p);
        else
            return a + (b - a) * p;
    }

private:
    friend class Sequence;
    template <typename T>
    static T& Add(std::unique_ptr<T> t) {
        T& ref = *t;
        AddTween(std::move(t));
        return ref;
    }
    friend class Tween;
    static void AddTween(std::unique_ptr<Tween> t);
    /// Hands a top-level tween over to a sequence.
    static std::unique_ptr<Tween> Release(Tween& t);
    /// Takes a tween at rest back among those stepped each frame.
    static void Wake(Tween& t);
};

} // namespace bm
