#pragma once
// Things that draw in an interface tree and catch touches: a Graphic emits
// textured, coloured triangles in its own local space; the canvas pass
// transforms them to screen pixels in tree order. Image draws a sprite
// (simple, nine-sliced or filled), RawImage any texture, HitArea nothing at
// all while still catching touches.
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"
#include "engine/widgets/RectTransform.h"

namespace bm {

/// Where a graphic puts its triangles: local space in, screen pixels out.
class UiMesh {
public:
    UiMesh(UiDrawList& list, const Mat4& toScreen, Color multiply, const Rect* clip)
        : list(list), toScreen(toScreen), multiply(multiply), clip(clip) {}
    /// Axis-aligned quad in local units; uv 0..1, v down from the top.
    void Quad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    /// A fan or strip: positions and uvs paired, indices into them.
    void Triangles(const Texture* texture, const std::vector<Vec2>& positions, const std::vector<Vec2>& uvs,
                   const std::vector<uint32_t>& indices, Color color);

private:
    Vec2 ToScreen(Vec2 p) const;
    UiDrawList& list;
    Mat4 toScreen;
    Color multiply;
    const Rect* clip;
};

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    /// The state colour a selectable lays over its target graphic; not authored.
    Color stateTint;

    static void Describe(Fields<Graphic>& f) {
        f.Inherit<Component>();
        f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
    }
    /// The local rectangle this graphic fills.
    Rect LocalRect() const { return UiRectOf(GetObject()); }
    void SetAlpha(float a) { color.a = Clamp01(a); }
    float Alpha() const { return color.a; }
    /// Emits the geometry; `rect` is LocalRect().
    virtual void Populate(UiMesh& /*mesh*/, const Rect& /*rect*/) {}
    /// Whether a local point catches a touch; the rectangle by default.
    virtual bool HitTest(Vec2 local) const { return LocalRect().Contains(local); }
};

enum class ImageType { Simple, Sliced, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array names{"Simple", "Sliced", "Filled"};
};
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    /// Scales nine-slice borders: canvas units per border texel.
    float pixelsPerUnitMultiplier = 1;

    static void Describe(Fields<Image>& f) {
        f.Inherit<Graphic>();
        f("sprite", &Image::sprite)("imageType", &Image::type)("fillMethod", &Image::fillMethod);
        f("fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise)("fillAmount", &Image::fillAmount);
        f("preserveAspect", &Image::preserveAspect)("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    }
    /// Held in 0..1; NaN reads as 0.
    float FillAmount() const { return Clamp01(fillAmount); }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    void Populate(UiMesh& mesh, const Rect& rect) override;
};

class RawImage : public Graphic {
public:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1}; // 0..1, origin top left

    static void Describe(Fields<RawImage>& f) {
        f.Inherit<Graphic>();
        f("texture", &RawImage::texture)("uvRect", &RawImage::uvRect);
    }
    void Populate(UiMesh& mesh, const Rect& rect) override;
};

/// Draws nothing and catches touches over its rectangle.
class HitArea : public Graphic {
public:
    static void Describe(Fields<HitArea>& f) { f.Inherit<Graphic>(); }
};

} // namespace bm
