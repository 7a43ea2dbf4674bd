/*
 * Works out a piece's whole pose from its age and the authored pose, without adding to last
 * frame's transform. Each enabling therefore replays the same motion, however the previous one
 * ended.
 */
#include "arena/props/EffectMotion.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace bm {

// Must run before the first Apply, which overwrites the transform these values are read from.
void EffectMotion::Awake() {
    basePosition = GetTransform().LocalPosition();
    baseScale = GetTransform().LocalScale();
    baseEuler = ToEulerDegrees(GetTransform().LocalRotation());
}

void EffectMotion::OnEnable() {
    age = 0;
    Apply();
}

void EffectMotion::Update() {
    age += Time::Delta();
    Apply();
}

float EffectMotion::ScaleAt(float t) const {
    if (t >= life) return 0;
    float s = 1 + grow * std::clamp(t / std::max(life, 1e-3f), 0.f, 1.f);
    if (popIn > 0 && t < popIn) s *= Evaluate(Ease::OutBack, t / popIn);
    float left = life - t;
    if (shrinkOut > 0 && left < shrinkOut) s *= Evaluate(Ease::InQuad, left / shrinkOut);
    return std::max(s, 0.f);
}

void EffectMotion::Apply() {
    float k = std::clamp(age / std::max(life, 1e-3f), 0.f, 1.f);
    // The rise slows towards the end, with three quarters of it done at half the life, while the
    // drift stays linear.
    float lift = Evaluate(Ease::OutQuad, k);
    Transform& t = GetTransform();
    t.SetLocalPosition(basePosition + Vec3(0, rise * lift, 0) + drift * k);
    t.SetLocalScale(baseScale * ScaleAt(age));
    Camera* camera = faceCamera ? Camera::Main() : nullptr;
    if (!camera) {
        t.SetLocalRotation(EulerDegrees(baseEuler + Vec3(0, spin * age, 0)));
        return;
    }
    Vec3 to = camera->GetTransform().Position() - t.Position();
    // atan2(x, z) is the yaw that points +z at the camera. A camera straight above or below gives
    // no direction, so the yaw stays 0.
    float yaw = (to.x == 0 && to.z == 0) ? 0 : glm::degrees(std::atan2(to.x, to.z));
    t.SetRotation(EulerDegrees(Vec3(baseEuler.x, yaw + baseEuler.y + spin * age, baseEuler.z)));
}

} // namespace bm
