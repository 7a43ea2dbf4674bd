#pragma once
// What a reward banner looks like: a panel that drops from above the screen to
// its mark, holds for two seconds and goes back up, showing the banner's text
// and either its icon or a picture of the look it announces. It serves the
// app controller's banner queue for as long as it exists.
#include "engine/scene/Component.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/app/AppController.h"

#include <vector>

namespace bm {

class RewardBannerView : public Component {
public:
    Ref<RectTransform> panelQueue, targetQueuePos;
    Ref<Text> text;
    Ref<Image> image;
    Ref<Image> rawImage;
    /// Entry k - 1 for rank k.
    std::vector<Ref<Sprite>> rankSprites;
    /// What the look banners show: a costume's and a circle colour's picture.
    Ref<Sprite> costumeSprite, circleSprite;
    float slideSeconds = 0.35f;
    float holdSeconds = 2;

    void Start() override;
    void OnDestroy() override;
    void Present(const Banner& banner, std::function<void()> finished);

    static void Describe(Fields<RewardBannerView>& f);

private:
    Sprite* IconOf(const Banner& banner) const;
    Vec2 rest{0};
    bool staged = false;
};

} // namespace bm
