#include "engine/widgets/Graphic.h"

#include "engine/render/text/Font.h"

namespace bm {

Vec2 UiMesh::ToScreen(Vec2 p) const {
    // The flat point (x, y, 0, 1) through the matrix: the z column adds
    // nothing and the last adds itself, so only the first two and the
    // translation are worked, in the order the full product sums them.
    return {toScreen[0].x * p.x + toScreen[1].x * p.y + toScreen[3].x,
            toScreen[0].y * p.x + toScreen[1].y * p.y + toScreen[3].y};
}

void UiMesh::Quad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    Color c = color * multiply;
    if (c.a <= 0) return;
    list.SetState(texture, clip);
    UiVertex v[4] = {{ToScreen(min), {uvMin.x, uvMax.y}, c},
                     {ToScreen({max.x, min.y}), {uvMax.x, uvMax.y}, c},
                     {ToScreen(max), {uvMax.x, uvMin.y}, c},
                     {ToScreen({min.x, max.y}), {uvMin.x, uvMin.y}, c}};
    list.AddQuad(v);
}

void UiMesh::Triangles(const Texture* texture, const std::vector<Vec2>& positions, const std::vector<Vec2>& uvs,
                       const std::vector<uint32_t>& indices, Color color) {
    Color c = color * multiply;
    if (c.a <= 0 || indices.empty()) return;
    list.SetState(texture, clip);
    std::vector<UiVertex> verts;
    verts.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); i++) verts.push_back({ToScreen(positions[i]), uvs[i], c});
    list.AddTriangles(verts, indices);
}

namespace {
/// The texture and uv box of a sprite, or the atlas's white block.
struct Source {
    const Texture* texture = nullptr;
    Vec2 uvMin{0}, uvMax{1};
    Vec4 border{0}; // texels: left, bottom, right, top
    Vec2 texels{1};
};
Source SourceOf(const Sprite* sprite) {
    Source s;
    if (sprite && sprite->texture && sprite->texture->width > 0) {
        const Texture& t = *sprite->texture;
        Rect r = sprite->Texels();
        s.texture = &t;
        s.uvMin = {r.x / t.width, r.y / t.height};
        s.uvMax = {(r.x + r.width) / t.width, (r.y + r.height) / t.height};
        s.border = sprite->border;
        s.texels = {r.width, r.height};
        return s;
    }
    Texture& atlas = GlyphAtlas::Get().GetTexture();
    Rect w = GlyphAtlas::Get().WhiteTexels();
    s.texture = &atlas;
    s.uvMin = Vec2(w.x, w.y) / Vec2(atlas.width, atlas.height);
    s.uvMax = Vec2(w.x + w.width, w.y + w.height) / Vec2(atlas.width, atlas.height);
    return s;
}
Vec2 UvAt(const Source& s, Vec2 t) { // t in 0..1 over the sprite, y up
    return {s.uvMin.x + (s.uvMax.x - s.uvMin.x) * t.x, s.uvMax.y - (s.uvMax.y - s.uvMin.y) * t.y};
}
} // namespace

void Image::Populate(UiMesh& mesh, const Rect& rect) {
    Source src = SourceOf(sprite.Get());
    Color c = color * stateTint;
    Rect r = rect;
    if (preserveAspect && src.texels.x > 0 && src.texels.y > 0 && sprite) {
        float aspect = src.texels.x / src.texels.y;
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    if (type == ImageType::Sliced && src.border != Vec4(0)) {
        float k = pixelsPerUnitMultiplier > 0 ? 1.f / pixelsPerUnitMultiplier : 1.f;
        Vec4 b = src.border * k; // units
        // Borders shrink together when the rectangle is smaller than they are.
        float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.f;
        float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.f;
        float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
        float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
        float us[4] = {0, src.border.x / src.texels.x, 1 - src.border.z / src.texels.x, 1};
        float vs[4] = {0, src.border.y / src.texels.y, 1 - src.border.w / src.texels.y, 1};
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                Vec2 a = UvAt(src, {us[i], vs[j]}), b2 = UvAt(src, {us[i + 1], vs[j + 1]});
                mesh.Quad(src.texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {a.x, b2.y}, {b2.x, a.y}, c);
            }
        return;
    }
    if (type == ImageType::Filled) {
        float amount = FillAmount();
        if (amount <= 0) return;
        if (fillMethod != FillMethod::Radial360) {
            bool horizontal = fillMethod == FillMethod::Horizontal;
            Vec2 t0{0}, t1{1};
            int axis = horizontal ? 0 : 1;
            if (fillOrigin == 1)
                t0[axis] = 1 - amount;
            else
                t1[axis] = amount;
            Vec2 p0{r.x + r.width * t0.x, r.y + r.height * t0.y}, p1{r.x + r.width * t1.x, r.y + r.height * t1.y};
            Vec2 a = UvAt(src, t0), b2 = UvAt(src, t1);
            mesh.Quad(src.texture, p0, p1, {a.x, b2.y}, {b2.x, a.y}, c);
            return;
        }
        // Radial: a fan from the centre, along the rectangle's edge.
        float startDeg = 90.f - 90.f * static_cast<float>(fillOrigin % 4); // 0 top, then clockwise
        float sweep = 360.f * amount * (fillClockwise ? -1.f : 1.f);
        // The fan's outer points: where it starts and ends, and every corner between,
        // so that each edge of the fan lies along one side of the rectangle.
        std::vector<float> angles{startDeg};
        float step = fillClockwise ? -90.f : 90.f;
        float corner = fillClockwise ? std::floor((startDeg - 45.f) / 90.f) * 90.f + 45.f
                                     : std::ceil((startDeg - 45.f) / 90.f) * 90.f + 45.f;
        if (corner == startDeg) corner += step;
        for (; std::abs(corner - startDeg) < std::abs(sweep); corner += step) angles.push_back(corner);
        angles.push_back(startDeg + sweep);
        int steps = static_cast<int>(angles.size()) - 1;
        std::vector<Vec2> pos{{0.5f, 0.5f}}, uv;
        for (float deg : angles) {
            float a = deg * Deg2Rad;
            Vec2 d{std::cos(a), std::sin(a)};
            float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            pos.push_back(Vec2(0.5f) + d * k);
        }
        std::vector<uint32_t> idx;
        for (int i = 1; i <= steps; i++)
            idx.insert(idx.end(), {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
        std::vector<Vec2> local;
        for (Vec2 t : pos) {
            uv.push_back(UvAt(src, t));
            local.push_back({r.x + r.width * t.x, r.y + r.height * t.y});
        }
        mesh.Triangles(src.texture, local, uv, idx, c);
        return;
    }
    Vec2 a = UvAt(src, {0, 0}), b2 = UvAt(src, {1, 1});
    mesh.Quad(src.texture, r.Min(), r.Max(), {a.x, b2.y}, {b2.x, a.y}, c);
}

void RawImage::Populate(UiMesh& mesh, const Rect& rect) {
    const Texture* t = texture.Get();
    if (!t) {
        Texture& atlas = GlyphAtlas::Get().GetTexture();
        Rect w = GlyphAtlas::Get().WhiteTexels();
        Vec2 uv = Vec2(w.x + 1, w.y + 1) / Vec2(atlas.width, atlas.height);
        mesh.Quad(&atlas, rect.Min(), rect.Max(), uv, uv, color * stateTint);
        return;
    }
    mesh.Quad(t, rect.Min(), rect.Max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
              color * stateTint);
}

} // namespace bm
