/*
 * Checks the geometry of the built-in shapes, the merging of a model's parts into one mesh, and
 * the atlas arithmetic of a material. The shape test measures each solid by itself, while the
 * model test writes YAML, loads it and compares the result with the same shapes built separately.
 * Triangles are reached through the index list, three indices at a time.
 */
#include "engine/render/Model.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Resources.h"
#include "support/SceneFixture.h"

namespace bm::test {
namespace {

TEST(Shapes, EverySolidFacesOutwardAndStaysLowPoly) {
    // Each number is a ceiling on triangles, not an exact count; a box needs 6 faces of 2
    // triangles, so 12 leaves it no slack. Shape::Quad is not listed because a flat sheet has no
    // middle to face away from.
    const std::pair<Shape, size_t> table[] = {{Shape::Box, 12},      {Shape::RoundedBox, 80}, {Shape::Sphere, 120},
                                              {Shape::Cylinder, 40}, {Shape::Cone, 20},       {Shape::Capsule, 120},
                                              {Shape::Torus, 144},   {Shape::Wedge, 8},       {Shape::Hemisphere, 70}};
    for (auto [shape, maxTriangles] : table) {
        Mesh m;
        AddShape(m, shape);
        std::string name = EnumNames<Shape>::names[static_cast<size_t>(shape)];
        ASSERT_GT(m.TriangleCount(), 0u) << name;
        EXPECT_LE(m.TriangleCount(), maxTriangles) << name;
        Vec3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
        // Only the height is replaced: x and z still come from the bounds.
        if (shape == Shape::Hemisphere) centre.y = 0.2f;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            Vec3 mid =
                (a.position + m.vertices[m.indices[i + 1]].position + m.vertices[m.indices[i + 2]].position) / 3.f;
            // The cross product's length is twice the triangle's area, so a collapsed triangle
            // gives 0 and fails the strict comparison below as well.
            Vec3 wound = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                    m.vertices[m.indices[i + 2]].position - a.position);
            // Winding and stored normal agree, and both point away from the middle.
            ASSERT_GT(glm::dot(wound, a.normal), 0) << name << " triangle " << i / 3;
            // A torus has its middle in the hole, and the inner wall rightly faces it, so this
            // check would reject a correct ring.
            if (shape != Shape::Torus) { ASSERT_GT(glm::dot(a.normal, mid - centre), -1e-4f) << name << " " << i / 3; }
        }
        EXPECT_LE(m.BoundsMax().x, 0.5001f) << name;
    }
}

class Models : public SceneFixture {};

TEST_F(Models, LoadFromDataMergedIntoOneMeshAndMirroredPartsStayOutward) {
    RegisterRenderTypes();
    // The sphere's x scale of -0.6 mirrors it, which reverses the winding of its triangles unless
    // the merge turns them back.
    WriteAsset("Models/Pawn.yaml", R"(asset: Model
parts:
  - {shape: capsule, position: [0, 0.5, 0], scale: [0.5, 0.25, 0.5], color: "#FF0000"}
  - {shape: sphere, position: [0, 1.2, 0], scale: [-0.6, 0.6, 0.6]}
  - {shape: quad, position: [0, 1.2, 0.31], scale: 0.4, textured: true}
)");
    auto* pawn = Resources::Load<Model>("Models/Pawn");
    ASSERT_NE(pawn, nullptr);
    Mesh& m = pawn->GetMesh();
    Mesh capsule, sphere, quad;
    AddShape(capsule, Shape::Capsule);
    AddShape(sphere, Shape::Sphere);
    AddShape(quad, Shape::Quad);
    EXPECT_EQ(m.TriangleCount(), capsule.TriangleCount() + sphere.TriangleCount() + quad.TriangleCount());
    EXPECT_EQ(&m, &pawn->GetMesh());
    // Parts are appended in file order, so the first vertex is the red capsule's and the last is
    // the textured quad's.
    EXPECT_EQ(m.vertices.front().color, Color(1, 0, 0));
    EXPECT_EQ(m.vertices.back().textured, 1.f);
    // The sphere's indices start right after the capsule's, and they already count from the start
    // of the merged vertex list.
    for (size_t i = capsule.indices.size(); i < capsule.indices.size() + sphere.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        Vec3 mid = (a.position + m.vertices[m.indices[i + 1]].position + m.vertices[m.indices[i + 2]].position) / 3.f;
        Vec3 wound = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                m.vertices[m.indices[i + 2]].position - a.position);
        ASSERT_GT(glm::dot(wound, mid - Vec3(0, 1.2f, 0)), 0) << "triangle " << i / 3;
    }

    // One unknown shape name fails the whole load; no model with the remaining parts comes back.
    WriteAsset("Models/Broken.yaml", "asset: Model\nparts:\n  - {shape: blob}\n");
    EXPECT_EQ(Resources::Load<Model>("Models/Broken"), nullptr);
}

TEST(Atlas, CellsCountFromTheBottomLeft) {
    Material m;
    m.columns = 4;
    m.rows = 3;
    EXPECT_EQ(m.CellRect(0), Vec4(0, 2 / 3.f, 0.25f, 1 / 3.f));
    // With 4 columns, cell 5 is column 5 % 4 = 1 and row 5 / 4 = 1, so x is 1/4 and y is (3 - 1 -
    // 1) / 3 = 1/3.
    EXPECT_EQ(m.CellRect(5), Vec4(0.25f, 1 / 3.f, 0.25f, 1 / 3.f));
    EXPECT_EQ(m.CellRect(11), Vec4(0.75f, 0, 0.25f, 1 / 3.f));
    // An index past the end is held at the last cell, 11. Wrapping round would have given 99 % 12
    // = 3.
    EXPECT_EQ(m.CellRect(99), m.CellRect(11));
}

} // namespace
} // namespace bm::test
