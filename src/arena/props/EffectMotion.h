#pragma once
// The motion of a pooled effect's piece: from each enabling it pops in, rises
// and spins, and shrinks away at the end of its life, so one short template
// reads as a heart floating up or a skull bobbing over the fallen.
#include "engine/scene/Component.h"

namespace bm {

class EffectMotion : public Component {
public:
    float life = 1;      // seconds from enabling to gone
    float popIn = 0.15f; // seconds to grow from nothing
    float shrinkOut = 0.2f;
    float rise = 1;         // units up over the whole life
    float spin = 0;         // degrees a second about the vertical axis
    float grow = 0;         // extra scale gained over the life, 0.5 = half as big again
    Vec3 drift{0};          // units sideways over the life
    bool faceCamera = true; // its front (+z) turned towards the main camera, whatever the view angle

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    /// The scale factor at a moment of the life: popping in, holding, shrinking.
    float ScaleAt(float t) const;

    static void Describe(Fields<EffectMotion>& f) {
        f.Inherit<Component>();
        f("life", &EffectMotion::life)("popIn", &EffectMotion::popIn)("shrinkOut", &EffectMotion::shrinkOut);
        f("rise", &EffectMotion::rise)("spin", &EffectMotion::spin)("grow", &EffectMotion::grow);
        f("drift", &EffectMotion::drift)("faceCamera", &EffectMotion::faceCamera);
    }

private:
    void Apply();
    Vec3 basePosition{0};
    Vec3 baseScale{1};
    Vec3 baseEuler{0};
    float age = 0;
};

} // namespace bm
