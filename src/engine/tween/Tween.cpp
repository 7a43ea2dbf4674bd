/*
 * Steps tweens once per frame and lets sequences drive other tweens along their own timeline.
 * Tweens::Update picks a time step for each awake tween and calls Step, which goes through Advance
 * and RenderAt to the tween's own Render. A tween with nothing left to do moves to a resting list,
 * and control calls that need it stepped again go through Wake. Killing only sets a flag; the
 * tween is destroyed later, when the lists are cleaned. A tween placed in a sequence leaves these
 * lists, belongs to the sequence and is moved by DriveTo instead of Step.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm {
namespace {
constexpr float Pi = 3.14159265358979f;

// A tween outside a sequence is owned by exactly one of the two lists, and while it rests its
// restSlot is its index in resting. Slots of list can be null during a pass, so code walking it
// must test for that.
struct TweenState {
    std::vector<std::unique_ptr<Tween>> list;
    // Tweens with nothing to do until played again: a crowd keeps thousands
    // of finished hops for restarting, and no frame should step them.
    std::vector<std::unique_ptr<Tween>> resting;
    size_t sweep = 0; // where the look for resting tweens whose target is gone goes on
    // Set while Update walks list by index: until it is cleared, entries may be emptied or
    // appended but not erased.
    bool updating = false;
    bool installed = false;
    int64_t lastFrame = -1;
    TweenSettings settings;
};
TweenState& S() {
    static TweenState* s = new TweenState; // outlives every tween's handle at exit
    return *s;
}

void DropStaleRun();
void Call(const Action& fn, const char* what) {
    if (fn) Guard(what, fn);
}
} // namespace

// ---- Settings ---------------------------------------------------------------

Tween& Tween::SetEase(Ease e, float parameter) {
    ease = e;
    easeParameter = parameter;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes 1, so a tween runs at least
    // once.
    loops = count < 0 ? -1 : std::max(1, count);
    loopType = type;
    return *this;
}
Tween& Tween::SetTarget(const EngineObject* owner) {
    // Kept apart from the reference, so that a tween that never had a target can be told from one
    // whose target is gone.
    hasTarget = owner != nullptr;
    target = Ref<EngineObject>(owner);
    return *this;
}
Tween& Tween::SetUnscaled(bool on) {
    unscaled = on;
    return *this;
}
Tween& Tween::SetSmoothDelta(bool on) {
    smooth = on;
    return *this;
}
Tween& Tween::SetAutoKill(bool on) {
    autoKill = on;
    Tweens::Wake(*this); // a finished one now goes at the next step
    return *this;
}
Tween& Tween::OnStart(Action fn) {
    onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Action fn) {
    onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Action fn) {
    onComplete = std::move(fn);
    return *this;
}

// ---- Time -------------------------------------------------------------------

float Tween::LoopLength() const { return std::max(0.f, duration); }

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return LoopLength();
    // Inside a sequence an endless tween counts as one loop, which keeps the sequence's own length
    // finite.
    if (loops < 0) return inSequence ? LoopLength() : std::numeric_limits<float>::infinity();
    return LoopLength() * static_cast<float>(loops);
}

int Tween::CompletedLoops() const {
    float d = LoopLength();
    // A zero-length tween has no time to divide, so it has done either none of its loops or all of
    // them. Otherwise, a duration of 2 with 5 elapsed gives 2.
    int done = d > 0 ? static_cast<int>(std::floor(elapsed / d)) : (complete ? loops : 0);
    return loops < 0 ? done : std::min(done, loops);
}

void Tween::EnsureStarted(bool fireCallbacks) {
    if (started) return;
    // Set before Begin and the callback, so that a control call made from onStart does not start
    // the tween again. If the first start is a silent one, as from Goto, onStart is not called
    // later either.
    started = true;
    Begin();
    if (fireCallbacks) Call(onStart, "tween start");
}

void Tween::RenderAt(float t, bool fireCallbacks) {
    float d = LoopLength();
    if (d <= 0) {
        Render(0, fireCallbacks); // a zero-length tween shows its end
        return;
    }
    // With a duration of 2, t = 4 gives loop 2 and local 0, which the next test turns into loop 1
    // at local 2. Without it the end of a loop would be drawn as the start of the next. At t = 0
    // loop is 0, so the start is left alone.
    int loop = static_cast<int>(std::floor(t / d));
    float local = t - static_cast<float>(loop) * d;
    if (loop > 0 && local <= 0) { // on a boundary, show the loop that just ended
        loop--;
        local = d;
    }
    // Holds a time at or past the end on the last frame of the last loop.
    if (loops > 0 && loop >= loops) {
        loop = loops - 1;
        local = d;
    }
    // Odd loops run in reverse: with a duration of 2, t = 2.5 is loop 1 at 0.5 and is drawn at
    // 1.5.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) local = d - local;
    Render(std::clamp(local, 0.f, d), fireCallbacks);
}

void Tween::Advance(float dt, bool fire) {
    // The delay is used up only when going forward, and what is left of the step carries into the
    // tween. With a delay of 0.5, 0.45 already waited and a step of 0.1, the tween moves on by
    // 0.05.
    if (!backwards && delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    EnsureStarted(fire);
    // Start callbacks can kill the tween, and then nothing more may be drawn.
    if (killed) return;
    float total = Duration(true);
    bool done = false;
    if (!backwards) {
        elapsed += dt;
        // For an endless tween total is infinity, so this is not reached and the tween does not
        // finish by itself.
        if (elapsed >= total) {
            elapsed = total;
            done = true;
        }
    } else {
        elapsed -= dt;
        if (elapsed <= 0) {
            elapsed = 0;
            done = true;
        }
    }
    RenderAt(elapsed, fire);
    // Runs after the render, so the callback sees this frame's value. The callback may kill the
    // tween too, hence the second test below.
    if (fire && !killed) Call(onUpdate, "tween update");
    if (!done || killed) return;
    if (backwards)
        playing = false; // back at the start: waits there, ready to play again
    else
        Finish(fire);
}

void Tween::Finish(bool fire) {
    // Set before the callback, so that a Restart made in onComplete clears it again and Step does
    // not auto-kill the tween.
    complete = true;
    if (fire) Call(onComplete, "tween complete");
}

// Returns false once the tween is to be dropped. A lost target ends it at once, without a render
// or a callback.
bool Tween::Step(float dt) {
    if (killed) return false;
    if (TargetLost()) {
        killed = true;
        return false;
    }
    if (playing && !complete) Advance(dt, true);
    if (complete && autoKill) killed = true;
    return !killed;
}

// Sets the tween to a time measured from its place in the sequence, its own delay included. Unlike
// Step it takes a position, not a time step, so it can go either way and ignores the tween's own
// playing and backwards flags.
void Tween::DriveTo(float t, bool fire) {
    if (killed || TargetLost()) return;
    float local = t - delay;
    if (local < 0) {
        // Only a tween that has moved needs putting back; it is drawn at its start once, silently,
        // and later calls find elapsed at 0.
        if (started && elapsed > 0) { // the sequence went back past this tween's start
            elapsed = 0;
            complete = false;
            RenderAt(0, false);
        }
        return;
    }
    EnsureStarted(fire);
    float total = Duration(true);
    elapsed = std::min(local, total);
    RenderAt(elapsed, fire);
    if (fire) Call(onUpdate, "tween update");
    if (elapsed >= total) {
        // Completion is reported once per arrival at the end; dropping below the end clears the
        // flag, so a later loop of the sequence reports it again.
        if (!complete) Finish(fire);
    } else {
        complete = false;
    }
}

// ---- Control ----------------------------------------------------------------

void Tween::Play() {
    playing = true;
    Tweens::Wake(*this);
}
void Tween::Pause() { playing = false; }

void Tween::Restart(bool includeDelay) {
    if (killed) return;
    elapsed = 0;
    // Marking the whole delay as waited makes Advance skip it.
    delayElapsed = includeDelay ? 0 : delay;
    complete = false;
    backwards = false;
    playing = true;
    // A tween that has not started has nothing to put back. The started flag stays set, so neither
    // Begin nor onStart runs again after a restart.
    if (started) RenderAt(0, false);
    Tweens::Wake(*this);
}

// Puts the tween back at its start and stops it there, with the delay to be waited again. No Wake
// is needed, because a stopped tween has nothing to step.
void Tween::Rewind() {
    if (killed) return;
    elapsed = 0;
    delayElapsed = 0;
    complete = false;
    backwards = false;
    playing = false;
    if (started) RenderAt(0, false);
}

void Tween::SmoothRewind() {
    if (killed) return;
    // With no progress to undo, the plain rewind does, and onStart is not fired by a backwards
    // step.
    if (!started) {
        Rewind();
        return;
    }
    complete = false;
    backwards = true;
    playing = true;
    Tweens::Wake(*this);
}

void Tween::PlayBackwards() {
    if (killed) return;
    complete = false;
    backwards = true;
    playing = true;
    Tweens::Wake(*this);
}

void Tween::PlayForward() {
    if (killed) return;
    // The complete flag is left as it is, so a tween that has finished forward stays finished;
    // Restart is what runs it again.
    backwards = false;
    playing = true;
    Tweens::Wake(*this);
}

void Tween::Complete(bool withCallbacks) {
    // A tween already complete is left alone, so its completion callback does not fire twice.
    if (killed || complete) return;
    delayElapsed = delay;
    EnsureStarted(withCallbacks);
    if (killed) return;
    float d = LoopLength();
    // An endless tween has no last loop, so it goes to the end of the current one: with a duration
    // of 2 and 5 elapsed, two loops are done and elapsed becomes 3 * 2 = 6.
    elapsed = loops < 0 ? static_cast<float>(CompletedLoops() + 1) * d : Duration(true);
    backwards = false;
    RenderAt(elapsed, withCallbacks);
    if (withCallbacks && !killed) Call(onUpdate, "tween update");
    if (killed) return;
    Finish(withCallbacks);
    if (autoKill) killed = true;
    Tweens::Wake(*this);
}

void Tween::Kill() {
    killed = true;
    Tweens::Wake(*this); // stepped once more, to be dropped
}

// Jumps to a time counted after the delay, across all loops, without firing any callback. Going
// back from the end clears complete, so the tween can run on from there.
void Tween::Goto(float time, bool andPlay) {
    if (killed) return;
    delayElapsed = delay;
    EnsureStarted(false);
    float total = Duration(true);
    elapsed = std::clamp(time, 0.f, total);
    complete = elapsed >= total;
    RenderAt(elapsed, false);
    playing = andPlay;
    Tweens::Wake(*this);
}

// ---- Punch ------------------------------------------------------------------

PunchTween::PunchTween(std::function<Vec3()> g, std::function<void(const Vec3&)> s, Vec3 p, float seconds, int v,
                       float e)
    : getter(std::move(g)), setter(std::move(s)), punch(p), vibrato(std::max(1, v)), elasticity(Clamp01(e)) {
    duration = seconds;
    ease = Ease::Linear;
}

void PunchTween::Render(float loopTime, bool) {
    float t = duration <= 0 ? 1.f : loopTime / duration;
    // Makes vibrato full swings over the duration, fading out by (1 - t), so the value ends back
    // on from. With vibrato 1, t = 0.25 adds 0.75 of the punch, and t = 0.75 takes away 0.25 of it
    // times the elasticity.
    float swing = std::sin(2 * Pi * static_cast<float>(vibrato) * t);
    if (swing < 0) swing *= elasticity;
    setter(from + punch * (swing * (1 - t)));
}

// ---- Sequence ---------------------------------------------------------------

void Sequence::Place(float at, Tween& tween) {
    if (&tween == this || tween.inSequence) {
        Log::Error("a tween can join only one sequence, once");
        return;
    }
    // Takes ownership out of the system's lists, so that Update no longer steps the tween as well
    // as the sequence. An empty result means the lists did not hold it, and the sequence stays
    // unchanged.
    std::unique_ptr<Tween> owned = Tweens::Release(tween);
    if (!owned) return;
    // Must be set before the length is taken, or an endless tween would make the whole sequence
    // infinite.
    owned->inSequence = true;
    owned->playing = true;
    float length = owned->delay + owned->Duration(true);
    duration = std::max(duration, at + length);
    items.push_back({std::move(owned), {}, at, false});
    // Render visits items in order of start time; the stable sort keeps those with equal starts in
    // the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

Sequence& Sequence::Append(Tween& tween) {
    // Remembered before Place lengthens the sequence, so that Join starts beside this tween. After
    // appending 2 seconds and then 1, a joined tween starts at 2.
    lastAppendStart = duration;
    Place(duration, tween);
    return *this;
}
Sequence& Sequence::Join(Tween& tween) {
    Place(lastAppendStart, tween);
    return *this;
}
Sequence& Sequence::Insert(float atTime, Tween& tween) {
    Place(std::max(0.f, atTime), tween);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // An interval counts as an append, so a Join after it starts where the interval starts.
    lastAppendStart = duration;
    duration += std::max(0.f, seconds);
    return *this;
}
// Sits exactly at the present end. It is still reached, because RenderAt draws the end of a loop
// at its full length.
Sequence& Sequence::AppendCallback(Action fn) { return InsertCallback(duration, std::move(fn)); }
Sequence& Sequence::InsertCallback(float atTime, Action fn) {
    atTime = std::max(0.f, atTime);
    items.push_back({nullptr, std::move(fn), atTime, false});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    return *this;
}

void Sequence::Render(float now, bool fire) {
    // Time going back while playing forward re-arms the callbacks. Without this, one at time 0
    // would stay fired when a loop goes from 1.9 to 0.1, as no render falls before its start.
    if (now < lastTime && !IsBackwards()) // a new loop, or a restart
        for (auto& item : items) item.fired = false;
    float before = lastTime;
    lastTime = now;
    for (size_t i = 0; i < items.size(); i++) {
        Item& item = items[i];
        if (!item.tween) {
            if (now < item.start) {
                item.fired = false;
            } else if (!item.fired) {
                // Marked even when callbacks are off, so a silent jump past this point does not
                // set it off on the next step.
                item.fired = true;
                if (fire) Call(item.callback, "sequence callback");
            }
            continue;
        }
        Tween& t = *item.tween;
        float end = item.start + t.delay + t.Duration(true);
        // Skips only items still at their start. One that has moved and now lies ahead, as after a
        // new loop, goes on to DriveTo, which puts it back.
        bool wasBefore = before < item.start && t.elapsed <= 0;
        if (now < item.start && wasBefore) continue; // not reached yet
        // The complete test matters when one large step jumps over the whole item: it must still
        // be driven once to show its end and fire its callbacks.
        if (now > end && t.complete) continue;       // done, and its end state shown
        t.DriveTo(now - item.start, fire);
    }
}

// ---- The system -------------------------------------------------------------

void Tweens::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine::AddHook(Phase::Update, "tweens", &Tweens::Update, 0);
}

namespace {
// The engine starting afresh winds the frame count back: tweens of the old
// run are dropped before any of the new one is added or stepped.
void DropStaleRun() {
    auto& s = S();
    // Not done in the middle of a pass, since clearing the lists would destroy the tween being
    // stepped.
    if (Time::FrameCount() < s.lastFrame && !s.updating) {
        s.list.clear();
        s.resting.clear();
        s.sweep = 0;
    }
    s.lastFrame = Time::FrameCount();
}
} // namespace

void Tweens::Setup(const TweenSettings& settings) {
    auto& s = S();
    s.settings = settings;
    const size_t room = settings.tweenCapacity + settings.sequenceCapacity;
    s.list.reserve(room);
    s.resting.reserve(room);
    Engine::AddResetHook("tween settings", [] { S().settings = TweenSettings{}; });
}

const TweenSettings& Tweens::Settings() { return S().settings; }

// The stale tweens must go before the push, or the new one would be cleared with them. The
// smoothing default is copied here, so a later SetSmoothDelta on the tween overrides it.
void Tweens::AddTween(std::unique_ptr<Tween> t) {
    Install();
    DropStaleRun();
    t->smooth = S().settings.smoothDelta;
    S().list.push_back(std::move(t));
}

// Moves a resting tween to the end of the awake list; one already awake, or owned by a sequence,
// is left alone. During a pass it lands beyond the counted range and is first stepped next frame.
void Tweens::Wake(Tween& t) {
    if (t.restSlot == Tween::Awake) return;
    auto& s = S();
    const uint32_t slot = t.restSlot;
    s.list.push_back(std::move(s.resting[slot]));
    // The last resting tween fills the gap, so removal needs no shifting. Waking A from A, B, C
    // puts C in slot 0, and its restSlot must follow; if the woken one was last, there is nothing
    // to renumber.
    s.resting[slot] = std::move(s.resting.back());
    s.resting.pop_back();
    if (slot < s.resting.size()) s.resting[slot]->restSlot = slot;
    t.restSlot = Tween::Awake;
}

std::unique_ptr<Tween> Tweens::Release(Tween& t) {
    // Waking it first means that only the awake list has to be searched.
    Wake(t);
    auto& list = S().list;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == &t) {
            std::unique_ptr<Tween> out = std::move(list[i]);
            // During a pass the emptied slot stays, so that Update's indexes still fit; the pass
            // removes it at the end.
            if (!S().updating) list.erase(list.begin() + static_cast<long>(i));
            return out;
        }
    return nullptr;
}

Sequence& Tweens::NewSequence() { return Add(std::make_unique<Sequence>()); }

void Tweens::Update() {
    auto& s = S();
    DropStaleRun();
    s.updating = true;
    size_t count = s.list.size(); // tweens made during the pass wait for the next one
    for (size_t i = 0; i < count; i++) {
        Tween* t = s.list[i].get();
        // A callback earlier in this pass may have handed this tween to a sequence.
        if (!t) continue;
        float dt = t->unscaled ? Time::UnscaledDelta() : t->smooth ? Time::SmoothDelta() : Time::Delta();
        // Dividing by the time scale undoes the scaling of the smoothed step: 0.008 at a scale of
        // 0.5 gives 0.016. At a scale of 0 the plain unscaled step is kept instead.
        if (t->smooth && t->unscaled) dt = Time::TimeScale() > 0 ? Time::SmoothDelta() / Time::TimeScale() : dt;
        if (!t->Step(dt)) {
            s.list[i].reset();
        } else if ((!t->playing || t->complete) && s.list[i].get() == t) {
            // Nothing to do until it is played again (unless its own callback
            // handed it to a sequence, which owns it now).
            t->restSlot = static_cast<uint32_t>(s.resting.size());
            s.resting.push_back(std::move(s.list[i]));
        }
    }
    // A few resting tweens a frame are looked at for a target gone, so that
    // those of destroyed objects do not pile up.
    for (int n = 0; n < 32 && !s.resting.empty(); n++) {
        if (s.sweep >= s.resting.size()) s.sweep = 0;
        Tween* t = s.resting[s.sweep].get();
        if (t->killed || t->TargetLost()) {
            t->killed = true;
            // Wake puts another tween into this slot, so sweep stays put and looks at that one
            // next.
            Wake(*t); // dropped below with the others
        } else {
            s.sweep++;
        }
    }
    s.updating = false;
    // Drops emptied slots and killed tweens together, after the walk, when moving entries no
    // longer upsets an index.
    std::erase_if(s.list, [](const std::unique_ptr<Tween>& t) { return !t || t->killed; });
}

int Tweens::KillAll(const EngineObject& owner, bool complete, bool withCallbacks) {
    int n = 0;
    handles::Id id = owner.HandleId();
    // Collected first, because Wake reorders the resting list and must not run while it is being
    // walked.
    std::vector<Tween*> waking;
    for (auto& t : S().resting)
        if (t->hasTarget && t->target.RawId() == id) waking.push_back(t.get());
    for (Tween* t : waking) Wake(*t);
    auto& list = S().list;
    // Goes by index and reads the size anew, since callbacks fired by Complete may add tweens to
    // the list. Those aimed at the same owner are then killed as well.
    for (size_t i = 0; i < list.size(); i++) {
        Tween* t = list[i].get();
        if (!t || t->killed || !t->hasTarget || t->target.RawId() != id) continue;
        if (complete) t->Complete(withCallbacks);
        t->Kill();
        n++;
    }
    return n;
}

void Tweens::Clear() {
    auto& s = S();
    while (!s.resting.empty()) {
        s.resting.back()->killed = true;
        Wake(*s.resting.back());
    }
    // During a pass the flags are enough: Update erases the marked tweens at its end. Otherwise
    // the list is emptied at once.
    for (auto& t : s.list)
        if (t) t->killed = true;
    if (!s.updating) s.list.clear();
}

// Resting tweens count, killed ones do not. A sequence counts as one, since its members are no
// longer in these lists.
size_t Tweens::Count() {
    auto live = [](const std::unique_ptr<Tween>& t) { return t && !t->killed; };
    return static_cast<size_t>(std::count_if(S().list.begin(), S().list.end(), live) +
                               std::count_if(S().resting.begin(), S().resting.end(), live));
}

// ---- Transform helpers ------------------------------------------------------

namespace {
template <typename F>
auto OnObject(Object& o, F fn) {
    // Holds a reference that is looked up on each call, so the setter does nothing once the object
    // is gone.
    return [ref = Ref<Object>(&o), fn](auto&&... args) {
        if (Object* p = ref.Get()) fn(p->GetTransform(), args...);
    };
}
} // namespace

ValueTween<Vec3>& Tweens::Move(Object& o, Vec3 world, float seconds) {
    Ref<Object> ref(&o);
    auto& t = To<Vec3>([ref] { return ref ? ref->GetTransform().Position() : Vec3(0); },
                       OnObject(o, [](Transform& tr, const Vec3& v) { tr.SetPosition(v); }), world, seconds);
    t.SetTarget(&o);
    return t;
}

ValueTween<Vec3>& Tweens::MoveLocal(Object& o, Vec3 local, float seconds) {
    Ref<Object> ref(&o);
    auto& t = To<Vec3>([ref] { return ref ? ref->GetTransform().LocalPosition() : Vec3(0); },
                       OnObject(o, [](Transform& tr, const Vec3& v) { tr.SetLocalPosition(v); }), local, seconds);
    t.SetTarget(&o);
    return t;
}

ValueTween<Vec3>& Tweens::Scale(Object& o, Vec3 local, float seconds) {
    Ref<Object> ref(&o);
    auto& t = To<Vec3>([ref] { return ref ? ref->GetTransform().LocalScale() : Vec3(1); },
                       OnObject(o, [](Transform& tr, const Vec3& v) { tr.SetLocalScale(v); }), local, seconds);
    t.SetTarget(&o);
    return t;
}

ValueTween<Quat>& Tweens::Rotate(Object& o, Quat local, float seconds) {
    Ref<Object> ref(&o);
    auto& t = To<Quat>([ref] { return ref ? ref->GetTransform().LocalRotation() : Quat(1, 0, 0, 0); },
                       OnObject(o, [](Transform& tr, const Quat& q) { tr.SetLocalRotation(q); }), local, seconds);
    t.SetTarget(&o);
    return t;
}

namespace {
// Additive turns read the orientation once, at the start, and add Euler
// degrees to it, so that any amount (and a looping 360) works.
struct TurnBase {
    Quat base{1, 0, 0, 0};
};
} // namespace

ValueTween<Vec3>& Tweens::RotateBy(Object& o, Vec3 degrees, float seconds) {
    Ref<Object> ref(&o);
    // Shared by both lambdas: the getter stores the starting orientation and the setter turns from
    // it.
    auto base = std::make_shared<TurnBase>();
    auto& t = To<Vec3>(
        [ref, base] {
            if (ref) base->base = ref->GetTransform().LocalRotation();
            // The tweened value is the angle added, so it starts at 0. Halfway through a 360 turn
            // the setter applies 180 degrees to the base, whereas blending orientations would find
            // start and end alike.
            return Vec3(0);
        },
        [ref, base](const Vec3& v) {
            if (Object* p = ref.Get()) p->GetTransform().SetLocalRotation(base->base * EulerDegrees(v));
        },
        degrees, seconds);
    t.SetTarget(&o);
    return t;
}

PunchTween& Tweens::PunchScale(Object& o, Vec3 punch, float seconds, int vibrato, float elasticity) {
    Ref<Object> ref(&o);
    auto& t = Add(std::make_unique<PunchTween>([ref] { return ref ? ref->GetTransform().LocalScale() : Vec3(1); },
                                               OnObject(o, [](Transform& tr, const Vec3& v) { tr.SetLocalScale(v); }),
                                               punch, seconds, vibrato, elasticity));
    t.SetTarget(&o);
    return t;
}

PunchTween& Tweens::PunchPosition(Object& o, Vec3 punch, float seconds, int vibrato, float elasticity) {
    Ref<Object> ref(&o);
    auto& t =
        Add(std::make_unique<PunchTween>([ref] { return ref ? ref->GetTransform().LocalPosition() : Vec3(0); },
                                         OnObject(o, [](Transform& tr, const Vec3& v) { tr.SetLocalPosition(v); }),
                                         punch, seconds, vibrato, elasticity));
    t.SetTarget(&o);
    return t;
}

// As in RotateBy, the getter stores the orientation and reports 0. The punch then swings the added
// angles about 0 and fades, which leaves the object in its starting orientation.
PunchTween& Tweens::PunchRotation(Object& o, Vec3 punch, float seconds, int vibrato, float elasticity) {
    Ref<Object> ref(&o);
    auto base = std::make_shared<TurnBase>();
    auto& t = Add(std::make_unique<PunchTween>(
        [ref, base] {
            if (ref) base->base = ref->GetTransform().LocalRotation();
            return Vec3(0);
        },
        [ref, base](const Vec3& v) {
            if (Object* p = ref.Get()) p->GetTransform().SetLocalRotation(base->base * EulerDegrees(v));
        },
        punch, seconds, vibrato, elasticity));
    t.SetTarget(&o);
    return t;
}

} // namespace bm
