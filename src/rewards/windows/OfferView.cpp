/*
 * Fills a row from an offer and the status the offer wall reports for it, and passes the player's
 * accept, claim and store clicks on. Init wires the buttons, OnSetUp finds the offer wall and
 * paints the row, and a server clock subscription from OnEnable keeps the countdown current.
 * Accept and ClaimReward leave the status parts alone: once answered, they set the row up again
 * with the same shared entry, so OnSetUp stays the one place that maps a status to visible parts.
 * Both need the wall that OnSetUp looked up, so a row must be set up before these buttons do
 * anything.
 */
#include "rewards/windows/OfferView.h"

#include "engine/device/UrlOpener.h"
#include "framework/app/App.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/text/UIExtentions.h"

namespace bm {

std::optional<std::string> OfferStatusText(OfferStatus status) {
    switch (status) {
    case OfferStatus::Available:
        return LocalizedText("#offer_available");
    case OfferStatus::InProgress:
        return LocalizedText("#offer_in_progress");
    case OfferStatus::Expired:
        return LocalizedText("#offer_expired");
    // Mind the keys of this case and the next: a finished offer whose reward still waits reads
    // "#offer_completed", and Completed, once paid out, reads "#offer_rewarded".
    case OfferStatus::RewardAvailable:
        return LocalizedText("#offer_completed");
    case OfferStatus::Completed:
        return LocalizedText("#offer_rewarded");
    case OfferStatus::Deleted:
        break;
    }
    return std::nullopt;
}

namespace {
void ShowIf(Object* o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void OfferView::Init() {
    Element::Init();
    // The button callbacks hold a Ref and check it on each click, so a click that outlives the row
    // yields a null promise instead of touching a dead object.
    Ref<OfferView> self = this;
    if (AsyncButton* b = acceptButton.Get())
        b->Init([self]() -> IPromisePtr<> {
            OfferView* v = self.Get();
            return v ? v->Accept() : nullptr;
        });
    if (AsyncButton* b = claimRewardButton.Get())
        b->Init([self]() -> IPromisePtr<> {
            OfferView* v = self.Get();
            return v ? v->ClaimReward() : nullptr;
        });
    if (Button* b = gameIconButton.Get()) b->onClick.Subscribe(this, [this] { OpenStorePage(); });
}

void OfferView::OnSetUp(const std::shared_ptr<OfferData>& offer) {
    if (!offerWall)
        if (IApp* app = App<>::Core()) offerWall = app->GetModule<ICustomOfferWall>();
    if (!offer) return;
    const Offer& config = offer->config;
    if (DownloadabeRawImage* image = icon.Get()) {
        IApp* app = App<>::Core();
        if (config.iconUrl.empty() || !app || !app->Net())
            image->SetTexture(defaultIcon.Get());
        else
            image->SetUp(app->Net()->DownloadImage(config.iconUrl));
    }
    // With no offer wall the row counts as Available.
    OfferStatus status = offerWall ? offerWall->GetStatus(*offer) : OfferStatus::Available;
    if (Text* t = titleText.Get()) t->SetText(config.title);
    if (Text* t = descriptionText.Get()) t->SetText(config.desc);
    if (Text* t = rewardText.Get()) t->SetText(std::to_string(config.reward));
    if (Text* t = statusText.Get())
        if (auto word = OfferStatusText(status)) t->SetText(*word);
    // The four parts exclude one another, since each tests for a different status. Expired and
    // Deleted match none of them, so such a row shows neither button, completed mark nor timer.
    ShowIf(acceptButton ? &acceptButton->GetObject() : nullptr, status == OfferStatus::Available);
    ShowIf(claimRewardButton ? &claimRewardButton->GetObject() : nullptr, status == OfferStatus::RewardAvailable);
    ShowIf(completedState.Get(), status == OfferStatus::Completed);
    ShowIf(timerText ? &timerText->GetObject() : nullptr, status == OfferStatus::InProgress);
    UpdateTimerText();
}

void OfferView::UpdateTimerText() {
    const auto& offer = Value();
    Text* t = timerText.Get();
    if (!offer || !t) return;
    // Zero stands for no offer wall as well as no time left, and both blank the text. An offer
    // with hoursLimit 0 has no deadline to show, so it stays blank whatever time is reported.
    TimeSpan left = offerWall ? offerWall->GetTimeLeft(*offer) : 0;
    if (offer->config.hoursLimit <= 0 || left <= 0)
        t->SetText("");
    else
        t->SetText(UIExtentions::ToTimerString(left));
}

void OfferView::OnEnable() {
    // One subscription for the row's life, tied to the row; a hidden row ignores the ticks.
    if (subscribed) return;
    IApp* app = App<>::Core();
    if (IServerTime* clock = app ? app->ServerTime() : nullptr) {
        clock->Now().OnValueChanged().Subscribe(this, [this](const int64_t&) {
            if (IsActiveAndEnabled()) UpdateTimerText();
        });
        // Set only once a clock was found, so a row enabled before the server time exists tries
        // again the next time it is enabled.
        subscribed = true;
    }
}

// The returned promise resolves on failure too; the error is told by the pop-up, not by a
// rejection. The callbacks hold the offer by shared pointer and the row by Ref, because the row
// may be gone when the answer comes.
IPromisePtr<> OfferView::Accept() {
    auto offer = Value();
    if (!offer || !offerWall) return nullptr;
    auto done = Promise<>::Create();
    Ref<OfferView> self = this;
    auto accepted = offerWall->AcceptOffer(offer->config);
    accepted->Done([self, offer, done](const std::shared_ptr<OfferData>&) {
        if (OfferView* v = self.Get()) v->SetUp(offer);
        done->Resolve();
    });
    accepted->Catch([self, offer, done](const Exception&) {
        if (OfferView* v = self.Get()) {
            v->SetUp(offer);
            if (IApp* app = App<>::Core(); app && app->WindowsManager())
                app->WindowsManager()->Show<PopUpWindow>(std::string("generic_error"));
        }
        done->Resolve();
    });
    return done;
}

IPromisePtr<> OfferView::ClaimReward() {
    auto offer = Value();
    if (!offer || !offerWall) return nullptr;
    auto done = Promise<>::Create();
    Ref<OfferView> self = this;
    // Success and failure end alike: repaint from the entry's current status, then resolve. After
    // a failure that leaves the status at RewardAvailable, the claim button is therefore still
    // there.
    auto settle = [self, offer, done] {
        if (OfferView* v = self.Get()) v->SetUp(offer);
        done->Resolve();
    };
    auto claimed = offerWall->ClaimOfferReward(offer->config);
    claimed->Done([settle](const std::pair<Wallet, std::shared_ptr<OfferData>>&) { settle(); });
    claimed->Catch([settle](const Exception&) { settle(); });
    return done;
}

void OfferView::OpenStorePage() {
    const auto& offer = Value();
    // The opener takes web and store addresses only, as one argument.
    if (offer && !offer->config.storeUrl.empty()) UrlOpener::Open(offer->config.storeUrl);
}

} // namespace bm
