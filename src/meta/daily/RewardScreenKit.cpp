/*
 * Pops a screen element in and out by scaling its rect while fading its canvas group, or its text
 * when it has no group. Reset must come before Show for a pop from nothing, as Show starts from
 * the present scale.
 */
#include "meta/daily/RewardScreenKit.h"

#include "engine/widgets/WidgetTweens.h"

namespace bm::reward {

float Piece::Alpha() const {
    if (CanvasGroup* g = group.Get()) return g->alpha;
    if (Text* t = text.Get()) return t->Alpha();
    return 1;
}

void Piece::SetAlpha(float a) const {
    if (CanvasGroup* g = group.Get()) g->alpha = a;
    if (Text* t = text.Get()) t->SetAlpha(a);
}

void Piece::Reset() const {
    if (!rect) return;
    // Running tweens are stopped first, or they would write over the zeros set below.
    Tweens::KillAll(rect->GetObject());
    if (CanvasGroup* g = group.Get()) Tweens::KillAll(*g);
    if (Text* t = text.Get()) Tweens::KillAll(*t);
    rect->GetObject().GetTransform().SetLocalScale(Vec3(0));
    SetAlpha(0);
}

Tween& Piece::Show(float at) const {
    Sequence& s = Tweens::NewSequence();
    // Without a rect the caller still gets a valid, empty sequence to insert.
    if (!rect) return s;
    Object& o = rect->GetObject();
    o.SetActive(true);
    s.SetTarget(&o);
    s.Insert(at, Tweens::Scale(o, 1.f, 0.25f).SetEase(Ease::OutBack));
    if (CanvasGroup* g = group.Get())
        s.Insert(at, WidgetTweens::Fade(*g, 1, 0.25f));
    else if (Text* t = text.Get())
        s.Insert(at, WidgetTweens::Fade(*t, 1, 0.25f));
    return s;
}

void Piece::Shrink() const {
    if (!rect) return;
    Object& o = rect->GetObject();
    // Already at zero, so there is nothing to animate.
    if (o.GetTransform().LocalScale().x <= 0) return;
    Tweens::KillAll(o);
    Tweens::Scale(o, 0.f, 0.25f).SetEase(Ease::InBack);
    if (CanvasGroup* g = group.Get())
        WidgetTweens::Fade(*g, 0, 0.25f);
    else if (Text* t = text.Get())
        WidgetTweens::Fade(*t, 0, 0.25f);
}

} // namespace bm::reward
