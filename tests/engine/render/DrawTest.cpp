#include "RenderFixture.h"
#include "engine/render/UiBatch.h"

#include <gmock/gmock.h>

namespace bm::test {
namespace {

using Draw = RenderFixture;

MATCHER_P3(IsRgb, r, g, b, "") {
    return std::abs(arg[0] - r) <= 3 && std::abs(arg[1] - g) <= 3 && std::abs(arg[2] - b) <= 3;
}

TEST_F(Draw, ScreenShowsMeshOverBackgroundAndWidgetsOnTop) {
    MakeCamera({0, 0, -5}, Color(0, 0, 1));
    Place({0, 0, 0}, &Flat(Color(0, 1, 0)));
    // A widget quad in the top-left corner, in pixels from the bottom left.
    UiDrawList& ui = UiOverlay::Current();
    ui.Clear();
    ui.AddQuad({{{0, 150}, {0, 0}, Color(1, 0, 0)},
                {{10, 150}, {1, 0}, Color(1, 0, 0)},
                {{10, 160}, {1, 1}, Color(1, 0, 0)},
                {{0, 160}, {0, 1}, Color(1, 0, 0)}});
    Frames(1);
    ui.Clear();
    auto px = Graphics::ReadScreen();
    ASSERT_EQ(px.size(), 90u * 160 * 4);
    EXPECT_THAT(Pixel(px, 90, 45, 80), IsRgb(0, 255, 0));
    EXPECT_THAT(Pixel(px, 90, 45, 150), IsRgb(0, 0, 255));
    EXPECT_THAT(Pixel(px, 90, 3, 3), IsRgb(255, 0, 0));
}

TEST_F(Draw, EqualMeshAndMaterialDrawInOneCall) {
    MakeCamera({0, 0, -30}, Color::Black());
    Material& a = Flat(Color(1, 0, 0));
    Material& b = Flat(Color(0, 1, 0));
    for (int i = 0; i < 40; i++) Place({(i % 8) - 4.f, (i / 8) - 2.f, 0}, &a);
    Frames(1);
    size_t cubeTriangles = Cube().GetMesh().TriangleCount();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 1);
    EXPECT_EQ(Graphics::LastFrame().triangles, static_cast<int>(40 * cubeTriangles));

    for (int i = 0; i < 5; i++) Place({i - 2.f, 3, 0}, &b);
    Place({0, -3, 0}, &a).color = Color(0.5f, 0.5f, 1); // a tint keeps the group
    Place({500, 0, 0}, &b);                             // out of view: never drawn
    Frames(1);
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 2);
    EXPECT_EQ(Graphics::LastFrame().triangles, static_cast<int>(46 * cubeTriangles));
}

TEST_F(Draw, CameraToTextureKeepsTransparentBackground) {
    Texture target;
    target.Resize(32, 32);
    Camera& cam = MakeCamera({0, 0, -4}, Color::Clear());
    cam.targetTexture = &target;
    Place({0, 0, 0}, &Flat(Color(1, 0.5f, 0)));
    Frames(1);
    ASSERT_TRUE(target.renderTarget);
    ASSERT_TRUE(Graphics::ReadTexture(target));
    const uint8_t* centre = Pixel(target.pixels, 32, 16, 16);
    EXPECT_THAT(centre, IsRgb(255, 128, 0));
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(Pixel(target.pixels, 32, 1, 1)[3], 0);
}

TEST_F(Draw, AtlasCellsCountRowsUpward) {
    // Two by two cells: bottom row red, green; top row blue, white.
    Texture atlas;
    atlas.Resize(2, 2);
    atlas.smooth = false;
    const uint8_t cells[16] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    std::copy(std::begin(cells), std::end(cells), atlas.pixels.begin());
    Material& m = Flat(Color::White());
    m.texture = &atlas;
    m.columns = m.rows = 2;
    Model face;
    face.parts.push_back({});
    face.parts[0].textured = true;
    MakeCamera({0, 0, -3}, Color::Black());
    const std::pair<int, std::array<int, 3>> expected[] = {
        {0, {255, 0, 0}}, {1, {0, 255, 0}}, {2, {0, 0, 255}}, {3, {255, 255, 255}}};
    MeshRenderer& r = Place({0, 0, 0}, &m, &face);
    for (auto& [cell, rgb] : expected) {
        r.atlasCell = cell;
        Frames(1);
        auto px = Graphics::ReadScreen();
        EXPECT_THAT(Pixel(px, 90, 45, 80), IsRgb(rgb[0], rgb[1], rgb[2])) << "cell " << cell;
    }
}

TEST_F(Draw, PlusXIsOnTheRightOfTheScreen) {
    Camera& cam = MakeCamera({0, 0, -5}, Color::Black());
    Place({1.5f, 0, 0}, &Flat(Color(1, 1, 0)));
    Frames(1);
    auto px = Graphics::ReadScreen();
    EXPECT_THAT(Pixel(px, 90, 80, 80), IsRgb(255, 255, 0));
    EXPECT_THAT(Pixel(px, 90, 10, 80), IsRgb(0, 0, 0));
    EXPECT_GT(cam.WorldToScreenPoint({1.5f, 0, 0}).x, 45);
    Vec3 back = cam.ViewportToWorldPoint(cam.WorldToViewportPoint({1, 2, 3}));
    EXPECT_NEAR(glm::length(back - Vec3(1, 2, 3)), 0, 1e-3f);
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(Draw, BlobShadowDarkensTheGroundBelowAndShrinksWithHeight) {
    MakeCamera({0, 10, 0}, Color::Black(), {90, 0, 0});
    Model ground;
    ground.parts.push_back({});
    ground.parts[0].scale = {40, 1, 40};
    ground.parts[0].position = {0, -0.5f, 0};
    Place({0, 0, 0}, &Flat(Color::White()), &ground);
    MeshRenderer& thing = Place({0, 3, 0}, &Flat(Color::White()));
    thing.GetTransform().SetLocalScale(Vec3(0.01f)); // the shadow alone shows
    thing.blobShadow = 2;
    Frames(1);
    auto px = Graphics::ReadScreen();
    EXPECT_LT(Pixel(px, 90, 45, 80)[0], 200);
    EXPECT_EQ(Pixel(px, 90, 2, 2)[0], 255);
    int high = Pixel(px, 90, 45, 80)[0];
    thing.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    px = Graphics::ReadScreen();
    EXPECT_LT(Pixel(px, 90, 45, 80)[0], high);
}

} // namespace
} // namespace bm::test
