#include "meta/daily/RewardScreenKit.h"

#include "engine/widgets/WidgetTweens.h"
#include "meta/catalogues/Cosmetics.h"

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
    Tweens::KillAll(rect->GetObject());
    if (CanvasGroup* g = group.Get()) Tweens::KillAll(*g);
    if (Text* t = text.Get()) Tweens::KillAll(*t);
    rect->GetObject().GetTransform().SetLocalScale(Vec3(0));
    SetAlpha(0);
}

Tween& Piece::Show(float at) const {
    Sequence& s = Tweens::NewSequence();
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
    if (o.GetTransform().LocalScale().x <= 0) return;
    Tweens::KillAll(o);
    Tweens::Scale(o, 0.f, 0.25f).SetEase(Ease::InBack);
    if (CanvasGroup* g = group.Get())
        WidgetTweens::Fade(*g, 0, 0.25f);
    else if (Text* t = text.Get())
        WidgetTweens::Fade(*t, 0, 0.25f);
}

void Preview::Stage() {
    if (!rect) return;
    Transform& t = rect->GetObject().GetTransform();
    restPosition = t.LocalPosition();
    restScale = t.LocalScale();
    t.SetLocalScale(Vec3(0));
}

void Preview::Dress(const std::string& id) const {
    if (Text* c = caption.Get()) c->text = LookName(id);
    if (Image* p = picture.Get()) {
        Cosmetics::CosmeticType kind = Cosmetics::GetType(id);
        p->color = kind == Cosmetics::CosmeticType::Circle ? Cosmetics::GetCircleColor(id) : Color{1, 1, 1, 1};
    }
}

void Preview::DropIn() const {
    if (!rect) return;
    Object& o = rect->GetObject();
    o.SetActive(true);
    Tweens::CompleteAll(o, true);
    o.GetTransform().SetLocalPosition(restPosition + Vec3(0, dropHeight, 0));
    o.GetTransform().SetLocalScale(restScale);
    Tweens::MoveLocal(o, restPosition, 0.25f);
}

void Preview::ShrinkAway() const {
    if (!rect) return;
    Tweens::Scale(rect->GetObject(), 0.f, 0.25f).SetDelay(0.05f).SetEase(Ease::InBack);
}

std::string LookName(const std::string& id) {
    auto number = [&id] {
        size_t at = id.rfind('_');
        return at == std::string::npos ? id : id.substr(at + 1);
    };
    switch (Cosmetics::GetType(id)) {
    case Cosmetics::CosmeticType::Cosmetics:
        return "COSTUME #" + number();
    case Cosmetics::CosmeticType::Faces:
        return "FACE #" + number();
    case Cosmetics::CosmeticType::Circle:
        return "CIRCLE #" + number();
    default:
        return id;
    }
}

} // namespace bm::reward
