/*
 * Plays one state at a time by evaluating its curves at a normalised time and writing the result
 * to the object's transform and canvas group. Awake records the rest pose, Play selects a state
 * and poses it at once, and Update advances the time and poses again.
 */
#include "ui/util/Animator.h"

#include "engine/scene/Time.h"

#include <cmath>

namespace bm {

int32_t Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int32_t>(h);
}

void Animator::Awake() {
    // Pose computes from these rest values, not from the current transform, so offsets do not pile
    // up from frame to frame.
    restPosition = GetTransform().LocalPosition();
    restScale = GetTransform().LocalScale();
    restEuler = GetTransform().LocalEulerAngles();
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer != 0) return;
    for (size_t i = 0; i < states.size(); i++)
        if (states[i].name == state) return Start(static_cast<int>(i), normalizedTime);
}

void Animator::Play(int32_t stateId, int layer, float normalizedTime) {
    if (layer != 0) return;
    for (size_t i = 0; i < states.size(); i++) {
        // An authored identifier replaces the hash of the name, so such a state is not found by
        // its name's hash.
        int32_t id = states[i].id ? states[i].id : StringToHash(states[i].name);
        if (id == stateId) return Start(static_cast<int>(i), normalizedTime);
    }
}

void Animator::Start(int index, float normalizedTime) {
    current = index;
    time = normalizedTime;
    Pose();
}

void Animator::Update() {
    if (current < 0) return;
    const AnimatorState& s = states[current];
    // A finished state was already posed at or past its end, where the curves hold their last
    // value.
    if (!s.loop && time >= 1) return;
    // With a length of 2 seconds, a frame of 0.5 adds 0.25. A length of zero or less jumps to the
    // end in one update.
    time += s.length > 0 ? Time::UnscaledDelta() / s.length : 1;
    Pose();
}

void Animator::Pose() {
    const AnimatorState& s = states[current];
    // A looping state reads its curves again from the start; others hold the end.
    float t = s.loop ? time - std::floor(time) : time;
    Transform& tr = GetTransform();
    if (!s.scale.keys.empty()) tr.SetLocalScale(restScale * s.scale.Evaluate(t));
    if (!s.offsetX.keys.empty() || !s.offsetY.keys.empty())
        tr.SetLocalPosition(restPosition + Vec3(s.offsetX.Evaluate(t), s.offsetY.Evaluate(t), 0));
    if (!s.rotation.keys.empty())
        tr.SetLocalEulerAngles({restEuler.x, restEuler.y, restEuler.z + s.rotation.Evaluate(t)});
    if (!s.alpha.keys.empty())
        if (auto* group = Get<CanvasGroup>()) group->alpha = s.alpha.Evaluate(t);
}

} // namespace bm
