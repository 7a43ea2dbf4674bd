#include "engine/render/Primitives.h"

#include <cmath>
#include <optional>

namespace bm {
namespace {
constexpr float Pi = 3.14159265358979f;

/// Emits flat triangles: every triangle gets its own corners and face normal.
struct Builder {
    Mesh& mesh;
    Mat4 transform{1};
    glm::mat3 normalMatrix{1};
    bool mirrored = false;
    Color color = Color::White();
    float textured = 0;
    /// For convex solids: a point inside, so that every face is wound outward.
    std::optional<Vec3> inside;
    void Tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {}, Vec2 ub = {}, Vec2 uc = {}) {
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len < 1e-7f) return; // collapsed at a pole or a flat side's seam
        n /= len;
        if (inside && glm::dot(n, (a + b + c) / 3.f - *inside) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        // A mirroring scale turns faces inside out; swap the winding back.
        if (mirrored) {
            std::swap(b, c);
            std::swap(ub, uc);
        }
        n = SafeNormalize(normalMatrix * n);
        auto at = [&](Vec3 p) { return Vec3(transform * Vec4(p, 1)); };
        auto base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({at(a), n, ua, color, textured});
        mesh.vertices.push_back({at(b), n, ub, color, textured});
        mesh.vertices.push_back({at(c), n, uc, color, textured});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    /// Corners counter-clockwise seen from outside.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
        Tri(a, b, c, ua, ub, uc);
        Tri(a, c, d, ua, uc, ud);
    }
    /// A grid of points (rows bottom to top, columns around), closed around.
    void Grid(const std::vector<std::vector<Vec3>>& rows) {
        for (size_t r = 0; r + 1 < rows.size(); r++) {
            size_t n = rows[r].size();
            for (size_t c = 0; c < n; c++) {
                size_t c1 = (c + 1) % n;
                Vec2 uv00{float(c) / n, float(r) / (rows.size() - 1)};
                Vec2 uv11{float(c + 1) / n, float(r + 1) / (rows.size() - 1)};
                Quad(rows[r][c], rows[r][c1], rows[r + 1][c1], rows[r + 1][c], uv00, {uv11.x, uv00.y}, uv11,
                     {uv00.x, uv11.y});
            }
        }
    }
    /// Fans a closed ring into a cap facing up (or down).
    void Cap(const std::vector<Vec3>& ring, Vec3 centre, bool up) {
        size_t n = ring.size();
        for (size_t c = 0; c < n; c++) {
            Vec3 a = ring[c], b = ring[(c + 1) % n];
            Vec2 ua{0.5f + a.x, 0.5f + a.z}, ub{0.5f + b.x, 0.5f + b.z}, uc{0.5f + centre.x, 0.5f + centre.z};
            if (up)
                Tri(centre, a, b, uc, ua, ub);
            else
                Tri(centre, b, a, uc, ub, ua);
        }
    }
};

// Points around the y axis go counter-clockwise seen from above, which with
// rows running upward makes outward-facing quads.
Vec3 Around(float angle, float radius, float y) { return {std::cos(angle) * radius, y, -std::sin(angle) * radius}; }

std::vector<Vec3> Ring(int n, float radius, float y) {
    std::vector<Vec3> ring;
    for (int i = 0; i < n; i++) ring.push_back(Around(2 * Pi * i / n, radius, y));
    return ring;
}

/// One square side of the unit cube. Seen from outside on the screen, u runs
/// right and v up; the picture is mirrored against the maths' handedness, so
/// the corners go in the reverse order.
void Face(Builder& b, Vec3 normal, Vec3 up, float offset = 0.5f) {
    Vec3 right = glm::cross(up, -normal);
    Vec3 c = normal * offset;
    Vec3 bl = c - right * 0.5f - up * 0.5f, br = c + right * 0.5f - up * 0.5f;
    Vec3 tr = c + right * 0.5f + up * 0.5f, tl = c - right * 0.5f + up * 0.5f;
    b.Quad(bl, tl, tr, br, {0, 0}, {0, 1}, {1, 1}, {1, 0});
}

void Box(Builder& b) {
    Face(b, {0, 0, 1}, {0, 1, 0});
    Face(b, {0, 0, -1}, {0, 1, 0});
    Face(b, {1, 0, 0}, {0, 1, 0});
    Face(b, {-1, 0, 0}, {0, 1, 0});
    Face(b, {0, 1, 0}, {0, 0, -1});
    Face(b, {0, -1, 0}, {0, 0, 1});
}

/// A sphere split along its three middle planes and pushed apart, so the
/// splits become the flat sides and the sphere's rows the rounded edges.
void RoundedBox(Builder& b, float radius, int steps) {
    radius = std::clamp(radius, 0.01f, 0.5f);
    float h = 0.5f - radius;
    std::vector<std::vector<Vec3>> rows;
    for (int hemi = 0; hemi < 2; hemi++) {
        float ySign = hemi == 0 ? -1.f : 1.f;
        for (int s = 0; s <= steps; s++) {
            // Latitude from the bottom pole to the equator, then equator to top.
            float lat = hemi == 0 ? -Pi / 2 + Pi / 2 * s / steps : Pi / 2 * s / steps;
            std::vector<Vec3> row;
            for (int q = 0; q < 4; q++) {
                float mid = Pi / 4 + q * Pi / 2;
                Vec3 offset{std::cos(mid) > 0 ? h : -h, ySign * h, -std::sin(mid) > 0 ? h : -h};
                for (int k = 0; k <= steps; k++) {
                    float lon = q * Pi / 2 + Pi / 2 * k / steps;
                    Vec3 dir = Around(lon, std::cos(lat), std::sin(lat));
                    row.push_back(offset + dir * radius);
                }
            }
            rows.push_back(row);
        }
    }
    b.Grid(rows);
    b.Cap(rows.front(), {0, -0.5f, 0}, false);
    b.Cap(rows.back(), {0, 0.5f, 0}, true);
}

void Sphere(Builder& b, int n, int rowsCount, float fromLat = -Pi / 2) {
    std::vector<std::vector<Vec3>> rows;
    for (int r = 0; r <= rowsCount; r++) {
        float lat = fromLat + (Pi / 2 - fromLat) * r / rowsCount;
        rows.push_back(Ring(n, 0.5f * std::cos(lat), 0.5f * std::sin(lat)));
    }
    b.Grid(rows);
    if (fromLat > -Pi / 2 + 1e-4f) b.Cap(rows.front(), {0, rows.front()[0].y, 0}, false);
}

void Cylinder(Builder& b, int n, float topRadius) {
    auto bottom = Ring(n, 0.5f, -0.5f), top = Ring(n, topRadius, 0.5f);
    b.Grid({bottom, top});
    b.Cap(bottom, {0, -0.5f, 0}, false);
    if (topRadius > 0) b.Cap(top, {0, 0.5f, 0}, true);
}

void Capsule(Builder& b, int n, float length) {
    int half = std::max(2, n / 4);
    std::vector<std::vector<Vec3>> rows;
    for (int r = 0; r <= half; r++) {
        float lat = -Pi / 2 + Pi / 2 * r / half;
        rows.push_back(Ring(n, 0.5f * std::cos(lat), -length / 2 + 0.5f * std::sin(lat)));
    }
    for (int r = 0; r <= half; r++) {
        float lat = Pi / 2 * r / half;
        rows.push_back(Ring(n, 0.5f * std::cos(lat), length / 2 + 0.5f * std::sin(lat)));
    }
    b.Grid(rows);
}

void Torus(Builder& b, int n, float thickness) {
    int sides = std::max(4, n / 2);
    float major = 0.5f - thickness;
    std::vector<std::vector<Vec3>> rows; // rows around the tube, columns around the ring
    for (int s = 0; s <= sides; s++) {
        float a = -Pi + 2 * Pi * s / sides;
        rows.push_back(Ring(n, major + thickness * std::cos(a), thickness * std::sin(a)));
    }
    b.Grid(rows);
}

void Wedge(Builder& b) {
    const float h = 0.5f;
    // A ramp rising towards -z: full height at the back, zero at the front.
    Vec3 a{-h, -h, h}, c{h, -h, h}, d{h, -h, -h}, e{-h, -h, -h}, f{h, h, -h}, g{-h, h, -h};
    b.Quad(a, c, f, g); // slope
    b.Quad(d, e, g, f); // back
    b.Quad(e, d, c, a); // bottom
    b.Tri(c, d, f);
    b.Tri(e, a, g);
}

void Quad(Builder& b) { Face(b, {0, 0, 1}, {0, 1, 0}, 0); }
} // namespace

void AddShape(Mesh& target, Shape shape, const ShapeOptions& o, const Mat4& transform, Color color, bool textured) {
    Builder b{target};
    b.transform = transform;
    b.normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    b.mirrored = glm::determinant(glm::mat3(transform)) < 0;
    b.color = color;
    b.textured = textured ? 1.f : 0.f;
    if (shape == Shape::Hemisphere)
        b.inside = Vec3(0, 0.2f, 0);
    else if (shape != Shape::Torus && shape != Shape::Quad)
        b.inside = Vec3(0);
    int n = o.segments > 2 ? o.segments : 0;
    switch (shape) {
    case Shape::Box:
        Box(b);
        break;
    case Shape::RoundedBox:
        RoundedBox(b, o.rounding, n ? std::max(1, n / 4) : 1);
        break;
    case Shape::Sphere:
        Sphere(b, n ? n : 10, n ? std::max(3, n / 2) : 6);
        break;
    case Shape::Hemisphere:
        Sphere(b, n ? n : 10, n ? std::max(2, n / 4) : 3, 0);
        break;
    case Shape::Cylinder:
        Cylinder(b, n ? n : 10, 0.5f);
        break;
    case Shape::Cone:
        Cylinder(b, n ? n : 10, 0);
        break;
    case Shape::Capsule:
        Capsule(b, n ? n : 10, o.length);
        break;
    case Shape::Torus:
        Torus(b, n ? n : 12, std::clamp(o.thickness, 0.01f, 0.25f));
        break;
    case Shape::Quad:
        Quad(b);
        break;
    case Shape::Wedge:
        Wedge(b);
        break;
    }
    target.MarkChanged();
}

} // namespace bm
