#include "RenderFixture.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Resources.h"

#include <cstdlib>

namespace bm::test {
namespace {

// The engine's test scene from the real assets, drawn at the game's size.
// With BRINDLE_SHOT set, the pictures go to files that start with it, for a look.
class DemoScene : public RenderFixture {};

TEST_F(DemoScene, ThousandFiguresDrawInAFewCallsAndLookRight) {
    RegisterPhysicsTypes();
    Resources::SetRoot(Resources::FindRoot(nullptr));
    Graphics::SetScreenSize(540, 960);
    Scene* scene = SceneManager::LoadNow("EngineDemo");
    ASSERT_NE(scene, nullptr);
    Object* crate = Object::Find("Crate");
    ASSERT_NE(crate, nullptr);
    float tilt = AngleBetween(crate->GetTransform().Up(), {0, 1, 0});
    Frames(30);
    EXPECT_GT(AngleBetween(crate->GetTransform().Up(), {0, 1, 0}), tilt + 5) << "the crate topples";
    const RenderStats& stats = Graphics::LastFrame();
    // Bodies and heads: two instanced groups, whatever the crowd's size.
    EXPECT_LE(stats.drawCalls, 14);
    EXPECT_GT(stats.triangles, 500 * 150); // some stand outside the view
    EXPECT_LT(stats.triangles, 1000 * 300 + 20000);

    Graphics::SetSmoothEdges(true);
    for (int width : {540, 432}) {
        Graphics::SetScreenSize(width, 960);
        Frames(1);
        auto px = Graphics::ReadScreen();
        if (const char* shot = std::getenv("BRINDLE_SHOT")) {
            EXPECT_EQ(Graphics::SaveScreenshot(std::string(shot) + "-" + std::to_string(width) + "x960.png"), "");
        }
        // Lawn near the bottom corner.
        const uint8_t* lawn = Pixel(px, width, 10, 950);
        EXPECT_GT(lawn[1], lawn[0]);
        EXPECT_GT(lawn[1], lawn[2]);
    }
    Graphics::SetSmoothEdges(false);
}

} // namespace
} // namespace bm::test
