// The completion toast's badges: a trophy must stand out from its disc at
// least as well as the quest's page does from its own.
#include "app/GameHost.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/widgets/Graphic.h"
#include "foundation/kit/ScreenRules.h"
#include "game/GameAssets.h"
#include "support/SceneFixture.h"

namespace bm::test {
namespace {

class ToastBadge : public SceneFixture {};

// How far the icon stands out from its disc: the contrast of each opaque
// texel against the disc's colour, averaged over the icon.
float BadgeContrast(Object& toast, const char* heading) {
    Object* disc = toast.FindChild(std::string(heading) + "/Disc");
    Object* icon = disc ? disc->FindChild("Icon") : nullptr;
    if (!icon || !disc->Get<Image>() || !icon->Get<Image>()) return 0;
    Color back = disc->Get<Image>()->color;
    const Sprite* sprite = icon->Get<Image>()->sprite.Get();
    const Texture* t = sprite ? sprite->texture.Get() : nullptr;
    if (!t) return 0;
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < t->pixels.size(); i += 4) {
        if (t->pixels[i + 3] < 128) continue;
        const uint8_t* p = &t->pixels[i];
        sum += screen::Contrast(Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f), back);
        n++;
    }
    EXPECT_GT(n, 0u) << heading << " draws no icon";
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0;
}

} // namespace

TEST_F(ToastBadge, TheTrophyReadsOnItsDiscAsTheQuestDoes) {
    ASSERT_TRUE(UseGameAssets());
    GameHost::RegisterTypes();
    Object* toast = Resources::Instantiate("Windows/NotificationWindow", nullptr);
    ASSERT_TRUE(toast);
    float quest = BadgeContrast(*toast, "QuestHeading"), trophy = BadgeContrast(*toast, "TrophyHeading");
    EXPECT_GT(quest, 1.5f);
    EXPECT_GE(trophy, quest);
}

} // namespace bm::test
