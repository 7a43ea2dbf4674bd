#pragma once
// What a reward banner looks like: a panel that drops from above the screen to
// its mark, holds for two seconds and goes back up, showing the banner's text
// and either its icon or a live preview of the look it announces (avatars in
// the costume, or the ring alone in the circle colour). It serves the app
// controller's banner queue for as long as it exists.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/app/AppController.h"
#include "foundation/kit/LookPreview.h"

#include <vector>

namespace bm {

class RewardBannerView : public Component {
public:
    Ref<RectTransform> panelQueue, targetQueuePos;
    Ref<Text> text;
    Ref<Image> image;
    /// Shows the preview; white lights it, black makes a silhouette.
    Ref<RawImage> rawImage;
    /// The avatars and ring drawn into `rawImage`.
    Ref<LookPreview> preview;
    /// Entry k - 1 for rank k.
    std::vector<Ref<Sprite>> rankSprites;
    float slideSeconds = 0.5f;
    float holdSeconds = 2;
    /// The motion of the last banner shown.
    Ref<Tween> queueSequence;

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
