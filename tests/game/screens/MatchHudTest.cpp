// The match's head-up display as each mode authors it.
#include "../meta/CataloguesFixture.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/widgets/RectTransform.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

using MatchHud = CataloguesFixture;

// The follow camera keeps the leader at the middle of the screen with its name just above it, rising with each
// level: the warm-up countdown and the last seconds' warning stand below the middle, on every window shape.
TEST_F(MatchHud, TheCountdownAndTheTimeWarningLeaveTheLeadersNameClear) {
    for (const char* mode : {"GameModes/classic", "GameModes/solo", "GameModes/stay"}) {
        Object* flow = Resources::Instantiate(mode);
        ASSERT_TRUE(flow) << mode;
        for (Vec2 size : {Vec2(432, 960), Vec2(540, 960), Vec2(720, 960)}) {
            Input::SetScreenSize(size);
            Frames(1);
            for (const char* panel : {"HUD/WarmUp", "HUD/EndTimer"}) {
                SCOPED_TRACE(std::string(mode) + " " + panel + " " + std::to_string(static_cast<int>(size.x)));
                Object* o = flow->FindChild(panel);
                ASSERT_TRUE(o);
                RectTransform* rect = o->Get<RectTransform>();
                bm::Rect r = rect->ScreenRect();
                float top = r.y + r.height; // screen rectangles count up from the bottom edge
                EXPECT_LT(top, size.y * 0.5f);
                EXPECT_GT(r.y, 0.0f);
                for (size_t i = 0; i < o->ChildCount(); i++) {
                    bm::Rect c = o->Child(i).Get<RectTransform>()->ScreenRect();
                    EXPECT_LT(c.y + c.height, size.y * 0.5f) << o->Child(i).name;
                }
            }
        }
        Object::DestroyImmediate(*flow);
    }
}

// The steering hint stays up until the first drag, so it may still show when the revive offer opens: every part
// of it stands clear of the offer's panel on every window shape.
TEST_F(MatchHud, TheSteeringHintStandsClearOfTheReviveOffer) {
    Object* flow = Resources::Instantiate("GameModes/classic");
    ASSERT_TRUE(flow);
    Object* hint = flow->FindChild("HUD/Tutorial");
    Object* revive = flow->FindChild("HUD/Revive");
    ASSERT_TRUE(hint && revive);
    for (Vec2 size : {Vec2(432, 960), Vec2(540, 960), Vec2(720, 960)}) {
        SCOPED_TRACE(size.x);
        Input::SetScreenSize(size);
        Frames(1);
        bm::Rect panel = revive->Get<RectTransform>()->ScreenRect();
        for (size_t i = 0; i < hint->ChildCount(); i++) {
            bm::Rect part = hint->Child(i).Get<RectTransform>()->ScreenRect();
            EXPECT_LT(part.y + part.height, panel.y) << hint->Child(i).name;
            EXPECT_GT(part.y, 0.0f) << hint->Child(i).name;
        }
    }
    Object::DestroyImmediate(*flow);
}

} // namespace
} // namespace bm::test
