#include "foundation/kit/DialogView.h"

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/WidgetTweens.h"

#include <algorithm>

namespace bm {

void DialogView::Describe(Fields<DialogView>& f) {
    using C = DialogView;
    f.Inherit<Component>();
    f("group", &C::group)("panel", &C::panel)("title", &C::title)("message", &C::message);
    f("badge", &C::badge)("badgeIcon", &C::badgeIcon)("stars", &C::stars)("buttons", &C::buttons);
    f("alertIcon", &C::alertIcon)("rateIcon", &C::rateIcon)("alertBadge", &C::alertBadge)("rateBadge", &C::rateBadge);
    f("mainButton", &C::mainButton)("otherButton", &C::otherButton)("quietButton", &C::quietButton);
    f("baseHeight", &C::baseHeight)("starsHeight", &C::starsHeight)("rowHeight", &C::rowHeight);
    f("popSeconds", &C::popSeconds)("fadeSeconds", &C::fadeSeconds);
}

void DialogView::Start() {
    if (CanvasGroup* g = group.Get()) g->GetObject().SetActive(false);
    Ref<DialogView> self(this);
    for (size_t i = 0; i < buttons.size(); i++)
        if (Button* b = buttons[i].Get())
            b->onClick.Subscribe(this, [self, i] {
                if (DialogView* v = self.Get()) v->Answer(static_cast<int>(i));
            });
    DialogQueue::Changed().Subscribe(this, [self] {
        if (DialogView* v = self.Get()) v->Refresh();
    });
    // The press is only noted here and answered in the update, so that every
    // other listener of this same press still sees the dialog pending and
    // leaves the key to it.
    EventSystem::BackPressed().Subscribe(this, [self] {
        if (DialogView* v = self.Get(); v && v->shownId && !v->closing) v->backPending = true;
    });
    // Dialogs queued while no view existed (at start, or across a reload of
    // the root scene) show now.
    Refresh();
}

void DialogView::Update() {
    if (!backPending) return;
    backPending = false;
    Answer(-1);
}

void DialogView::Refresh() {
    if (closing) return; // the next one comes up once this one has gone
    const auto queue = DialogQueue::Queue();
    if (shownId) {
        bool pending = std::any_of(queue.begin(), queue.end(), [&](const DialogRequest& d) { return d.id == shownId; });
        // Answered or dropped elsewhere: it goes without an answer from here.
        if (!pending) Close();
        return;
    }
    if (!queue.empty()) Present(queue.front());
}

Sprite* DialogView::ButtonSprite(const DialogRequest& d, int index) const {
    const int last = static_cast<int>(d.buttons.size()) - 1;
    if (index == 0) return mainButton.Get();
    // Rate-us: rate, decline, remind later. An alert's last answer is the one
    // a dismissal gives, so it looks like backing out.
    bool backsOut = d.kind == DialogKind::RateUs ? index == 1 : index == last;
    return backsOut ? quietButton.Get() : otherButton.Get();
}

void DialogView::Present(const DialogRequest& d) {
    CanvasGroup* g = group.Get();
    RectTransform* card = panel.Get();
    if (!g || !card) return;
    shownId = d.id;
    backPending = false;
    const bool rate = d.kind == DialogKind::RateUs;
    if (Text* t = title.Get()) t->text = d.title;
    if (Text* t = message.Get()) t->text = d.message;
    if (Image* i = badge.Get()) i->color = rate ? rateBadge : alertBadge;
    if (Image* i = badgeIcon.Get()) i->sprite = rate ? rateIcon : alertIcon;
    if (RectTransform* s = stars.Get()) s->GetObject().SetActive(rate);

    const int shown = static_cast<int>(std::min(d.buttons.size(), buttons.size()));
    for (int i = 0; i < static_cast<int>(buttons.size()); i++) {
        Button* b = buttons[static_cast<size_t>(i)].Get();
        if (!b) continue;
        b->GetObject().SetActive(i < shown);
        if (i >= shown) continue;
        if (Text* label = b->GetObject().GetInChildren<Text>(true)) label->text = d.buttons[static_cast<size_t>(i)];
        if (Image* face = b->GetObject().Get<Image>())
            if (Sprite* s = ButtonSprite(d, i)) face->sprite = Ref<Sprite>(s);
        // Answers stack from the card's foot up, the first on top.
        if (auto* r = b->GetObject().Get<RectTransform>())
            r->SetAnchoredPosition({r->anchoredPosition.x, 70 + (shown - 1 - i) * rowHeight});
    }
    card->sizeDelta = {card->sizeDelta.x, baseHeight + (rate ? starsHeight : 0) + shown * rowHeight};

    Tweens::KillAll(*this);
    g->GetObject().SetActive(true);
    g->SetAlpha(0);
    g->blocksRaycasts = true;
    card->GetObject().GetTransform().SetLocalScale(Vec3(0.7f));
    WidgetTweens::Fade(*g, 1, popSeconds * 0.6f).SetUnscaled().SetTarget(this);
    Tweens::Scale(card->GetObject(), 1.f, popSeconds).SetEase(Ease::OutBack).SetUnscaled().SetTarget(this);
}

void DialogView::Answer(int index) {
    if (!shownId || closing) return;
    const int id = shownId;
    // Closed first: the answer may queue the next dialog, which waits for this one to go.
    Close();
    DialogQueue::Answer(id, index);
}

void DialogView::Close() {
    shownId = 0;
    backPending = false;
    CanvasGroup* g = group.Get();
    if (!g || !g->GetObject().ActiveSelf()) {
        Refresh();
        return;
    }
    closing = true;
    Tweens::KillAll(*this);
    Ref<DialogView> self(this);
    // The shade keeps swallowing touches until it has gone.
    WidgetTweens::Fade(*g, 0, fadeSeconds).SetUnscaled().SetTarget(this).OnComplete([self] {
        DialogView* v = self.Get();
        if (!v) return;
        v->closing = false;
        if (CanvasGroup* cg = v->group.Get()) cg->GetObject().SetActive(false);
        v->Refresh();
    });
}

} // namespace bm
