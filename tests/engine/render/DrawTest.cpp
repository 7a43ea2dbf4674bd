/*
 * Draws tiny scenes of flat-coloured objects, widgets, labels, lines and particles, and judges
 * them by pixels read back and by the last frame's counts of draw calls and triangles. A drawing
 * test sets up a camera and its content, runs a frame, and only then reads the screen or a
 * texture, since both show what the last frame left. Samples on the 90 by 160 screen count y from
 * the top, while widget quads count it from the bottom. The widget list and the edge smoothing
 * switch are reached through static calls, so tests that change them put them back before they
 * end.
 */
#include "RenderFixture.h"
#include "engine/render/UiBatch.h"

#include <gmock/gmock.h>

namespace bm::test {
namespace {

using Draw = RenderFixture;

// Takes a pointer to a pixel's bytes and allows each colour channel to be off by 3, which absorbs
// rounding: 0.5 becomes 127 or 128 and both match 128. Alpha is not compared, so tests that care
// about it read byte 3 themselves.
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
    // The list is emptied only after the frame has drawn it; clearing it earlier would lose the
    // quad, and leaving it full would carry the quad into later frames.
    ui.Clear();
    auto px = Graphics::ReadScreen();
    // That is 57,600 bytes, four to a pixel. It stops the test on a mismatch, because the samples
    // below would otherwise index outside the picture.
    ASSERT_EQ(px.size(), 90u * 160 * 4);
    EXPECT_THAT(Pixel(px, 90, 45, 80), IsRgb(0, 255, 0));
    EXPECT_THAT(Pixel(px, 90, 45, 150), IsRgb(0, 0, 255));
    // Three rows from the top is y 157 or so in widget coordinates, inside the quad's span of 150
    // to 160.
    EXPECT_THAT(Pixel(px, 90, 3, 3), IsRgb(255, 0, 0));
}

TEST_F(Draw, EqualMeshAndMaterialDrawInOneCall) {
    MakeCamera({0, 0, -30}, Color::Black());
    Material& a = Flat(Color(1, 0, 0));
    Material& b = Flat(Color(0, 1, 0));
    // Whole-number division lays out eight columns by five rows: i = 39 gives x = 7 - 4 = 3 and y
    // = 4 - 2 = 2.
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
    // The first 40 cubes are still in the scene, so the count is 40 + 5 of the second material + 1
    // tinted. The cube at x = 500 would make it 47.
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
    // Copies the drawn picture back into target.pixels; the samples below read that array, so this
    // has to succeed first.
    ASSERT_TRUE(Graphics::ReadTexture(target));
    const uint8_t* centre = Pixel(target.pixels, 32, 16, 16);
    EXPECT_THAT(centre, IsRgb(255, 128, 0));
    EXPECT_EQ(centre[3], 255);
    // Alpha tells an untouched corner from a black object, which the colour bytes alone could not.
    EXPECT_EQ(Pixel(target.pixels, 32, 1, 1)[3], 0);
}

TEST_F(Draw, AtlasCellsCountRowsUpward) {
    // Two by two cells: bottom row red, green; top row blue, white.
    Texture atlas;
    atlas.Resize(2, 2);
    // Each cell is a single texel, so smooth sampling would mix in the colours of its neighbours.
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
    // Cells run left to right and then up: with two columns, cell 2 is column 0 of row 1, the
    // upper row, hence blue.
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
    // The way back works only if the viewport point keeps its depth as well as x and y. The point
    // is off-centre on both axes and 8 units in front of the camera, so a swapped or mirrored axis
    // would show.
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
    // The ground reaches the corner, so white here means ground beyond the shadow's reach; the
    // background would read 0.
    EXPECT_EQ(Pixel(px, 90, 2, 2)[0], 255);
    // Taken while the object is at height 3. Once it is down at 0, the same pixel must be darker
    // than this.
    int high = Pixel(px, 90, 45, 80)[0];
    thing.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    px = Graphics::ReadScreen();
    EXPECT_LT(Pixel(px, 90, 45, 80)[0], high);
}

} // namespace
} // namespace bm::test

#include "engine/render/TextMesh.h"

namespace bm::test {
namespace {

TEST_F(Draw, LabelFacesTheCameraWithMeasuredSize) {
    MakeCamera({0, 0, -6}, Color::Black());
    Place({0, 0, 0}, &Flat(Color(0, 0, 1)));
    Object& o = Object::Create("Label");
    o.GetTransform().SetPosition({0, 0, -1});
    o.GetTransform().SetEulerAngles({0, 90, 0}); // a billboard ignores its own turn
    auto* label = o.Add<TextMesh>();
    label->text = "MMMM";
    label->size = 0.8f;
    label->color = Color(1, 1, 0);
    EXPECT_EQ(label->sortOrder, 100);
    // The probe belongs to no object, so measuring must work from the text and size alone, before
    // anything is drawn.
    Vec2 one = [&] {
        TextMesh probe;
        probe.text = "M";
        probe.size = 0.8f;
        return probe.MeasuredSize();
    }();
    Vec2 four = label->MeasuredSize();
    EXPECT_GT(four.x, one.x * 3.5f);
    EXPECT_NEAR(four.y, one.y, 1e-3f);
    EXPECT_GT(four.y, 0.4f);

    Frames(1);
    auto px = Graphics::ReadScreen();
    int yellow = 0;
    for (int y = 60; y < 100; y++)
        for (int x = 10; x < 80; x++) {
            const uint8_t* p = Pixel(px, 90, x, y);
            // Both red and green must be strong and blue weak, which leaves out the blue cube
            // behind the label and the edge pixels where the two blend strongly.
            if (p[0] > 200 && p[1] > 200 && p[2] < 80) yellow++;
        }
    EXPECT_GT(yellow, 100);
    EXPECT_TRUE(label->IsVisible());
}

// A label that meets new glyphs while the frame is gathered must not leave the
// labels gathered before it pointing at a picture that has been replaced.
TEST_F(Draw, LabelsStayLitWhenALaterLabelAddsGlyphs) {
    MakeCamera({0, 0, -6}, Color::Black());
    auto label = [](const char* text, float y, float size) {
        Object& o = Object::Create("Label");
        o.GetTransform().SetPosition({0, y, 0});
        auto* t = o.Add<TextMesh>();
        t->text = text;
        t->size = size;
        t->color = Color(1, 1, 0);
    };
    // Counts only rows 0 to 79, the half above the camera's centre line, so the labels added later
    // below y = 0 do not make up for glyphs lost from the upper one.
    auto upperYellow = [&] {
        auto px = Graphics::ReadScreen();
        int n = 0;
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 90; x++) {
                const uint8_t* p = Pixel(px, 90, x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] < 80) n++;
            }
        return n;
    };
    label("MMM", 1, 0.7f);
    Frames(1);
    int alone = upperYellow();
    ASSERT_GT(alone, 60);
    // Sizes never drawn before: each of these rasterises while the frame is
    // gathered, after the upper label's glyphs.
    for (int i = 0; i < 4; i++) label("WQ&%", -1.f - i * 0.1f, 0.61f + i * 0.013f);
    Frames(1);
    // A fifth of the pixels may go missing: with 100 lit alone, more than 80 must remain. Glyphs
    // read from the wrong picture would cost far more.
    EXPECT_GT(upperYellow(), alone * 8 / 10);
}

} // namespace
} // namespace bm::test

#include "engine/render/ParticleSystem.h"

namespace bm::test {
namespace {

TEST_F(Draw, LineRunsFromStartToEndColourFacingTheCamera) {
    // Five up, five back and tilted down by 45 degrees, the camera looks straight at the line's
    // middle point, so the ends fall evenly to the left and right.
    MakeCamera({0, 5, -5}, Color::Black(), {45, 0, 0});
    auto* line = Object::Create("Line").Add<LineRenderer>();
    line->points = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
    line->width = 0.5f;
    line->startColor = Color(1, 0, 0);
    line->endColor = Color(0, 0, 1);
    Frames(1);
    auto px = Graphics::ReadScreen();
    const uint8_t* left = Pixel(px, 90, 8, 80);
    // The samples sit 37 pixels either side of the centre, a little inside the ends, where some of
    // the other colour is already mixed in; hence the loose bounds of 150 and 100.
    const uint8_t* right = Pixel(px, 90, 82, 80);
    EXPECT_GT(left[0], 150);
    EXPECT_LT(left[2], 100);
    EXPECT_GT(right[2], 150);
    EXPECT_LT(right[0], 100);
    EXPECT_EQ(Pixel(px, 90, 45, 20)[0], 0);
}

TEST_F(Draw, ParticlesStepByAGivenTimeAndFinish) {
    auto* ps = Object::Create("Burst").Add<ParticleSystem>(); // plays on waking
    EXPECT_TRUE(ps->IsPlaying());
    // It has been playing with its default settings since it was added, so those particles go
    // before the burst of 12 is counted.
    ps->Clear();
    ps->burst = 12;
    ps->lifetime = 1;
    ps->gravity = 10;
    ps->Play();
    // Play gives out the burst at once, with no time simulated yet.
    EXPECT_EQ(ps->Particles().size(), 12u);
    float startY = ps->Particles()[0].position.y;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->Particles().size(), 12u);
    ps->Simulate(0.1f);
    // After 0.6 seconds a gravity of 10 has taken about 6 off the upward speed.
    EXPECT_LT(ps->Particles()[0].velocity.y, 3.f); // gravity pulls throughout
    EXPECT_NE(ps->Particles()[0].position.y, startY);
    ps->Simulate(0.5f);
    // The steps add up to 1.1 seconds, past the lifetime of 1.
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());

    ps->looping = true;
    ps->duration = 0.5f;
    ps->Play();
    // Cycles start at 0, 0.5, 1, 1.5 and 2 seconds, so at 2.2 the later bursts are still within
    // their lifetime of 1.
    ps->Simulate(2.2f); // four cycles, each with its burst
    EXPECT_FALSE(ps->Particles().empty());
    EXPECT_TRUE(ps->IsPlaying());
    ps->Stop();
    // Stop ends new bursts but the system stays alive while particles remain; 1.1 seconds outlasts
    // even one born just before the stop.
    ps->Simulate(1.1f);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Draw, BlendedKindsShareOneOrderAndNeighboursOneCall) {
    MakeCamera({0, 0, -5}, Color::Black());
    // A green puff near the camera, under two red sprites further off that
    // sort above it; the sprites share a picture and go in one call.
    Object& puff = Object::Create("Puff");
    puff.GetTransform().SetPosition({0, 0, -1});
    auto* ps = puff.Add<ParticleSystem>();
    ps->Clear();
    ps->burst = 1;
    // With no speed and no radius the particle stays exactly at the object's place, 4 units from
    // the camera against 7 for the cards, so the depth order is certain.
    ps->speed = 0;
    ps->shapeRadius = 0;
    ps->lifetime = 100;
    ps->size = 3;
    ps->endSize = 1;
    ps->startColor = ps->endColor = Color(0, 1, 0);
    ps->Play();
    for (float x : {0.f, 3.f}) {
        Object& o = Object::Create("Card");
        o.GetTransform().SetPosition({x, 0, 2});
        auto* card = o.Add<SpriteRenderer>();
        card->size = {1, 1};
        card->color = Color(1, 0, 0);
        card->sortOrder = 1;
    }
    Frames(1);
    auto px = Graphics::ReadScreen();
    EXPECT_THAT(Pixel(px, 90, 45, 80), IsRgb(255, 0, 0));
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 2);
    // Each quad is two triangles: one for the puff and two for the cards make 6.
    EXPECT_EQ(Graphics::LastFrame().triangles, 6);

    // Sorted by distance alone, the nearer puff covers the cards.
    for (SpriteRenderer* card : World::All<SpriteRenderer>()) card->sortOrder = 0;
    Frames(1);
    px = Graphics::ReadScreen();
    EXPECT_GT(Pixel(px, 90, 45, 80)[1], 200);
    EXPECT_LT(Pixel(px, 90, 45, 80)[0], 50);
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(Draw, CameraPictureShownByWidgetsStaysUpright) {
    Texture target;
    target.Resize(30, 30);
    Camera& preview = MakeCamera({0, 0, -5}, Color::Clear());
    preview.targetTexture = &target;
    preview.orthographic = true;
    preview.orthographicSize = 2;
    // Layer 3 alone for the preview and layer 0 alone for the screen camera, so red can reach the
    // screen only by way of the texture.
    preview.cullingMask = 1u << 3;
    MeshRenderer& box = Place({0, 1.5f, 0}, &Flat(Color(1, 0, 0)));
    box.GetObject().SetLayer(3);
    MakeCamera({0, 0, -5}, Color(0, 0, 1)).cullingMask = 1u; // the screen sees none of it
    // The picture over the whole screen, its texture's top at the screen's top.
    UiDrawList& ui = UiOverlay::Current();
    ui.Clear();
    ui.SetState(&target, nullptr);
    // Here v runs downward, 0 at the screen's top and 1 at its bottom, the reverse of a quad whose
    // v grows with y.
    ui.AddQuad({{{0, 0}, {0, 1}, Color::White()},
                {{90, 0}, {1, 1}, Color::White()},
                {{90, 160}, {1, 0}, Color::White()},
                {{0, 160}, {0, 0}, Color::White()}});
    Frames(1);
    ui.Clear();
    auto px = Graphics::ReadScreen();
    // The preview spans y from 2 down to -2, so the box at 1.5 is an eighth of the way down: row
    // 20 of 160. Row 140 is its mirror image at -1.5, where an upside-down picture would show the
    // red.
    EXPECT_THAT(Pixel(px, 90, 45, 20), IsRgb(255, 0, 0));
    // Where the picture is clear the blue screen shows through.
    EXPECT_THAT(Pixel(px, 90, 45, 140), IsRgb(0, 0, 255));
}

} // namespace
} // namespace bm::test

namespace bm::test {
namespace {

TEST_F(Draw, SmoothedEdgesBlendOnlyWhereThePictureChanges) {
    MakeCamera({0, 0, -5}, Color::Black());
    MeshRenderer& box = Place({0, 0, 0}, &Flat(Color::White()));
    box.GetTransform().SetEulerAngles({0, 0, 20}); // slanted edges step across pixels
    auto inBetween = [&] {
        auto px = Graphics::ReadScreen();
        int n = 0;
        // Steps a whole pixel at a time and adds one for each red value strictly between 20 and
        // 235, neither near black nor near white.
        for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 20 && px[i] < 235;
        return n;
    };
    Frames(1);
    int hard = inBetween();
    Graphics::SetSmoothEdges(true);
    Frames(1);
    int soft = inBetween();
    auto px = Graphics::ReadScreen();
    // Switched off once the picture is read, so that later tests draw with hard edges again.
    Graphics::SetSmoothEdges(false);
    EXPECT_GT(soft, hard + 20);
    // Inside the box and out in the corner neighbouring pixels are alike, so smoothing must leave
    // pure white and pure black there.
    EXPECT_EQ(Pixel(px, 90, 45, 80)[0], 255);
    EXPECT_EQ(Pixel(px, 90, 2, 2)[0], 0);
}

} // namespace
} // namespace bm::test
