#pragma once
// A view into the world. Cameras draw by ascending depth, each into the screen
// or into its target texture (whose background may stay transparent), and
// see only objects whose layer is in their culling mask. A camera looks along
// its transform's +z with +x to the right of the picture.
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace bm {

struct CameraRay {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees
    float orthographicSize = 5; // half the view's height, units
    float nearClip = 0.3f;
    float farClip = 500;
    bool clearColor = true; // else the picture underneath stays
    Color backgroundColor{0.53f, 0.78f, 0.95f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    Ref<Texture> targetTexture; // absent: the screen

    static void Describe(Fields<Camera>& f) {
        f.Inherit<Component>();
        f("orthographic", &Camera::orthographic)("fieldOfView", &Camera::fieldOfView);
        f("orthographicSize", &Camera::orthographicSize)("nearClip", &Camera::nearClip)("farClip", &Camera::farClip);
        f("clearColor", &Camera::clearColor)("backgroundColor", &Camera::backgroundColor);
        f("cullingMask", &Camera::cullingMask)("depth", &Camera::depth)("targetTexture", &Camera::targetTexture);
    }

    /// Pixels of what it draws into: the target texture, else the screen.
    Vec2 PixelSize() const;
    float Aspect() const;
    Mat4 View() const;
    Mat4 Projection() const;
    Mat4 ViewProjection() const { return Projection() * View(); }
    bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    /// x, y in 0..1 from the bottom left; z is the distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// Pixels from the bottom left, z as above.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    CameraRay ScreenPointToRay(Vec2 pixels) const;

    /// The camera tagged "MainCamera", else the lowest-depth one drawing to the screen.
    static Camera* Main();
};

/// The sun: a directional light along its transform's +z, with the ambient
/// light of the scene. The first enabled one lights everything.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.55f, 0.62f, 0.75f, 1};
    static void Describe(Fields<Light>& f) {
        f.Inherit<Component>();
        f("color", &Light::color)("intensity", &Light::intensity)("ambient", &Light::ambient);
    }
    Vec3 Direction() const;
};

} // namespace bm
