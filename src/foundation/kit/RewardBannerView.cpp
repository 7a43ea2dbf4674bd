/*
 * Registers itself as the app controller's banner handler and plays each banner as one tween
 * sequence: down, hold, back up. The controller passes a `finished` callback with each banner, and
 * `Present` calls it when the sequence completes, or at once if there is no panel to move. `Start`
 * must run first, since it records the resting place that the motion starts from and returns to.
 */
#include "foundation/kit/RewardBannerView.h"

#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/widgets/WidgetTweens.h"
#include "rewards/NoticeLane.h"

#include <memory>

namespace bm {

void RewardBannerView::Describe(Fields<RewardBannerView>& f) {
    using C = RewardBannerView;
    f.Inherit<Component>();
    f("panelQueue", &C::panelQueue)("targetQueuePos", &C::targetQueuePos)("text", &C::text)("image", &C::image);
    f("rawImage", &C::rawImage)("preview", &C::preview)("rankSprites", &C::rankSprites);
    f("slideSeconds", &C::slideSeconds)("holdSeconds", &C::holdSeconds);
}

void RewardBannerView::Start() {
    // Records the authored position before any banner moves the panel. `staged` tells `Present`
    // that `rest` holds a real value.
    if (RectTransform* p = panelQueue.Get()) {
        rest = p->anchoredPosition;
        staged = true;
    }
    Ref<RewardBannerView> self(this);
    // If the view has gone while the handler is still installed, the banner is reported finished
    // at once, so whoever waits for the callback is not left waiting.
    AppController::Instance().bannerView = [self](const Banner& b, std::function<void()> finished) {
        if (self)
            self->Present(b, std::move(finished));
        else if (finished)
            finished();
    };
}

void RewardBannerView::OnDestroy() {
    if (AppController* app = AppController::Existing()) app->bannerView = {};
}

// A rank index takes precedence over the path. One past the end uses the last sprite: with five
// sprites, index 8 gives entry 4. Null means no icon, and `Present` then hides the image.
Sprite* RewardBannerView::IconOf(const Banner& b) const {
    if (b.rankIndex >= 0) {
        if (b.rankIndex < static_cast<int>(rankSprites.size())) return rankSprites[b.rankIndex].Get();
        return rankSprites.empty() ? nullptr : rankSprites.back().Get();
    }
    if (b.iconPath.empty()) return nullptr;
    if (Sprite* s = Resources::Load<Sprite>(b.iconPath)) return s;
    // A bare picture (the map icons) is shown whole.
    Texture* t = Resources::Load<Texture>(b.iconPath);
    if (!t) return nullptr;
    // The sprite built around a bare texture is stored under its own key, so the next banner with
    // the same picture finds it here and builds nothing.
    std::string path = b.iconPath + "#banner";
    if (Sprite* s = Resources::Load<Sprite>(path)) return s;
    auto s = std::make_unique<Sprite>();
    s->texture = Ref<Texture>(t);
    Resources::Add(path, std::move(s));
    // The local pointer was moved into the store, so the sprite is fetched back by its key.
    return Resources::Load<Sprite>(path);
}

void RewardBannerView::Present(const Banner& b, std::function<void()> finished) {
    RectTransform* panel = panelQueue.Get();
    if (!panel || !staged) {
        if (finished) finished();
        return;
    }
    if (Text* t = text.Get()) t->text = b.text;
    Sprite* icon = b.showIcon ? IconOf(b) : nullptr;
    if (Image* i = image.Get()) {
        i->sprite = Ref<Sprite>(icon);
        i->GetObject().SetActive(icon != nullptr);
    }
    bool preview3d = b.showRawImage && (b.lookKind == LookKind::Costume || b.lookKind == LookKind::CircleColour);
    if (RawImage* r = rawImage.Get()) r->GetObject().SetActive(preview3d);
    if (LookPreview* p = preview.Get(); p && preview3d) {
        if (b.lookKind == LookKind::Costume)
            p->PresentCostume(b.id);
        else
            p->PresentCircle(b.id);
    }
    // Without an authored target, the panel drops straight down to anchored y 0.
    Vec2 mark = targetQueuePos ? targetQueuePos->anchoredPosition : Vec2(rest.x, 0);
    // A screen with its heading in the usual place has the banner drop lower.
    if (auto below = NoticeLane::Get().SpotFor(*panel)) mark.y = -*below;
    panel->GetObject().SetActive(true);
    // Starts from rest even if an earlier banner left the panel partway.
    panel->SetAnchoredPosition(rest);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(panel);
    s.Insert(0, WidgetTweens::AnchorPos(*panel, mark, slideSeconds).SetEase(Ease::OutBack));
    // Appended after the slide down, so the default timing is 0.5 + 2 + 0.5 = 3 seconds before
    // `finished` is called.
    s.AppendInterval(holdSeconds);
    s.Append(WidgetTweens::AnchorPos(*panel, rest, slideSeconds).SetEase(Ease::InBack));
    s.OnComplete([finished] {
        if (finished) finished();
    });
    queueSequence = Ref<Tween>(&s);
    // A look still to be earned shows as a silhouette.
    if (RawImage* r = rawImage.Get(); r && preview3d)
        r->color = b.rawImageWhite ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1);
}

} // namespace bm
