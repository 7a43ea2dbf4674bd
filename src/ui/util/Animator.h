#pragma once
// A small pose player: named states whose curves move, scale, turn and fade
// their object over the state's length. A state plays from a normalised time
// and, while the animator is enabled, runs on by real frame time; disabled, it
// keeps the last pose it set. Curves without keys leave their channel alone.
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "ui/util/AnimationCurve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bm {

struct AnimatorState {
    std::string name;
    /// The state's identifier; 0 takes the identifier of its name.
    int32_t id = 0;
    float length = 1;
    bool loop = false;
    AnimationCurve scale;   // uniform factor on the rest scale
    AnimationCurve offsetX; // local units added to the rest position
    AnimationCurve offsetY;
    AnimationCurve rotation; // degrees about z, added to the rest angle
    AnimationCurve alpha;    // opacity of the object's canvas group
    static void Describe(Fields<AnimatorState>& f) {
        f("name", &AnimatorState::name)("id", &AnimatorState::id)("length", &AnimatorState::length);
        f("loop", &AnimatorState::loop)("scale", &AnimatorState::scale)("offsetX", &AnimatorState::offsetX);
        f("offsetY", &AnimatorState::offsetY)("rotation", &AnimatorState::rotation)("alpha", &AnimatorState::alpha);
    }
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    static void Describe(Fields<Animator>& f) {
        f.Inherit<Component>();
        f("states", &Animator::states);
    }

    /// The identifier of a state name; stable across runs, so it may be authored.
    static int32_t StringToHash(const std::string& name);

    /// Poses the named state at a normalised time on a layer; only layer 0
    /// exists. An unknown state or layer poses nothing.
    void Play(const std::string& state, int layer, float normalizedTime);
    void Play(int32_t stateId, int layer, float normalizedTime);

    const AnimatorState* CurrentState() const { return current >= 0 ? &states[current] : nullptr; }
    float NormalizedTime() const { return time; }

    void Awake() override;
    void Update() override;

private:
    void Start(int index, float normalizedTime);
    void Pose();
    int current = -1;
    float time = 0;
    Vec3 restPosition{0}, restScale{1}, restEuler{0};
};

} // namespace bm
