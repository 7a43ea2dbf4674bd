#include "engine/render/Camera.h"

#include "engine/scene/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace bm {

Vec2 Camera::PixelSize() const {
    if (Texture* t = targetTexture.Get(); t && t->width > 0 && t->height > 0)
        return {float(t->width), float(t->height)};
    Vec2 s = Input::ScreenSize();
    // With no screen yet the game's default portrait shape stands in.
    return s.x > 0 && s.y > 0 ? s : Vec2(540, 960);
}

float Camera::Aspect() const {
    Vec2 s = PixelSize();
    return s.x / s.y;
}

Mat4 Camera::View() const {
    const Transform& t = GetTransform();
    Mat4 pose = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    // The camera looks along +z with +x on the right; the drawing convention
    // looks along -z, so the third axis is mirrored.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::Projection() const {
    float n = std::max(nearClip, 1e-4f), f = std::max(farClip, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(std::clamp(fieldOfView, 1.f, 179.f) * Deg2Rad, Aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 view = View() * Vec4(world, 1);
    Vec4 clip = Projection() * view;
    float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Vec2 s = PixelSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // Find the point on the ray through the viewport point at distance z.
    Mat4 inv = glm::inverse(ViewProjection());
    Vec4 nearP = inv * Vec4(viewport.x * 2 - 1, viewport.y * 2 - 1, -1, 1);
    Vec4 farP = inv * Vec4(viewport.x * 2 - 1, viewport.y * 2 - 1, 1, 1);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    Vec3 forward = GetTransform().Forward();
    float da = glm::dot(a - GetTransform().Position(), forward), db = glm::dot(b - GetTransform().Position(), forward);
    float t = std::abs(db - da) < 1e-7f ? 0 : (viewport.z - da) / (db - da);
    return a + (b - a) * t;
}

CameraRay Camera::ScreenPointToRay(Vec2 pixels) const {
    Vec2 s = PixelSize();
    Mat4 inv = glm::inverse(ViewProjection());
    Vec2 ndc{pixels.x / s.x * 2 - 1, pixels.y / s.y * 2 - 1};
    Vec4 nearP = inv * Vec4(ndc, -1, 1), farP = inv * Vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    return {a, SafeNormalize(b - a)};
}

Camera* Camera::Main() {
    // Asked for by every effect that faces the view, each frame: no list is copied.
    Camera *tagged = nullptr, *best = nullptr;
    World::Visit<Camera>([&](Camera& c) {
        if (tagged) return;
        if (c.GetObject().tag == "MainCamera")
            tagged = &c;
        else if (!c.targetTexture && (!best || c.depth < best->depth))
            best = &c;
    });
    return tagged ? tagged : best;
}

Vec3 Light::Direction() const { return SafeNormalize(GetTransform().Forward()); }

} // namespace bm
