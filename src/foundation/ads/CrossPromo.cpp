/*
 * Keeps a thumbnail and an interstitial view over an exchangeable promotion network. A view sets
 * itself up on first use: it takes the current network, then posts the work that asks for an ad.
 * Answers come back through listener events, and the changes they bring are posted again. Since an
 * answer, a posted step or a retry can arrive after its view has been dropped, each carries a weak
 * token that expires with the view.
 */
#include "foundation/ads/CrossPromo.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/device/MainThread.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Routine.h"
#include "foundation/shell/MobileController.h"

#include <algorithm>
#include <cmath>

namespace bm::CrossPromo {

namespace {

class NoFillSdk : public PromoSdk {
public:
    void LoadNextAdForZoneId(const std::string&, std::shared_ptr<AppLovinAdLoadListener> listener) override {
        // Posted, so the listener hears the answer after this call has returned; the closure keeps
        // it alive until then.
        RunOnUiThread([listener] { listener->failedToReceiveAd(NoFill); });
    }
    void ShowAndRender(const Ad&) override {}
};

struct Network {
    std::shared_ptr<PromoSdk> sdk = std::make_shared<NoFillSdk>();
    Config config;
};
Network& Net() {
    static Network n;
    return n;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

/// Work posted by a view is dropped when the view is gone by the time it runs.
class Posting {
public:
    // Must be set before the first Post; both views do so in Init.
    std::shared_ptr<PromoSdk> sdk;
    void Post(std::function<void()> work) {
        std::weak_ptr<int> alive = token;
        sdk->RunOnUiThread([alive, work] {
            if (!alive.expired()) work();
        });
    }
    std::weak_ptr<int> Token() const { return token; }

private:
    // The only lasting owner of the token, so it expires when the view is destroyed. Its value is
    // never read.
    std::shared_ptr<int> token = std::make_shared<int>();
};

class ThumbnailImpl : public ICrossPromo, public Posting {
public:
    std::optional<PromoView> crossPromoView;
    std::shared_ptr<AppLovinAdLoadListener> adLoadListener;
    Rect rect{};
    float rotation = 0;
    bool activity = false;
    bool isLoaded = true, isVisible = false, showOnLoad = false;

    // Every public method calls this first, and only the first call does anything. The view itself
    // is made in posted work, so crossPromoView can still be empty when Init returns.
    void Init() {
        if (activity) return;
        activity = true;
        sdk = Net().sdk;
        Post([this] {
            crossPromoView.emplace();
            crossPromoView->visible = false;
            LoadNextAd();
        });
    }
    void LoadNextAd() {
        // The network shares ownership of the listener and may keep it longer than the view lives,
        // so the handlers check the token before they touch this.
        adLoadListener = std::make_shared<AppLovinAdLoadListener>();
        // The network may answer after this view is gone.
        adLoadListener->AdReceived.Subscribe([this, alive = Token()](const Ad& ad) {
            if (!alive.expired()) OnAdReceived(ad);
        });
        adLoadListener->FailedToReceiveAd.Subscribe([this, alive = Token()](int code) {
            if (!alive.expired()) OnFailed(code);
        });
        sdk->LoadNextAdForZoneId(Net().config.thumbnailZoneId, adLoadListener);
    }
    void OnAdReceived(const Ad& ad) {
        Post([this, ad] {
            if (crossPromoView) crossPromoView->rendered = ad;
            // Repeats the stored placement, which carries out a Show that came before there was a
            // view.
            if (showOnLoad || isVisible) Show(rect.x, rect.y, rect.width, rect.height, rotation);
            isLoaded = true;
        });
    }
    void OnFailed(int code) {
        isLoaded = false;
        // No fill is taken as a final answer. Other codes lead to a new attempt after a wait,
        // provided there is a shell to run the routine.
        if (code == PromoSdk::NoFill) return;
        if (MobileController* shell = MobileController::Shell())
            shell->StartRoutine([](ThumbnailImpl* self, std::weak_ptr<int> alive) -> Routine {
                // The view and its token are parameters and not captures: a coroutine copies its
                // parameters into its frame, while captures would go with the lambda object at the
                // end of the statement.
                co_await Wait::For(10);
                if (!alive.expired()) self->Refresh();
            }(this, Token()));
    }

    void Preload(bool load) override {
        Init();
        showOnLoad = load;
    }
    void Refresh() override {
        Init();
        Post([this] { LoadNextAd(); });
        Log::Info("Refresh Ads");
    }
    bool IsLoaded() override {
        Init();
        return crossPromoView && isLoaded;
    }
    bool IsVisible() override {
        Init();
        return isVisible;
    }
    void Show(float x, float y, float width, float height, float rot) override {
        Init();
        isVisible = true;
        rect = {x, y, width, height};
        rotation = rot;
        // The placement and isVisible are already stored, so the request is not lost: OnAdReceived
        // calls Show again with them.
        if (!crossPromoView) return;
        Placement p = Place(rect, Graphics::ScreenWidth(), Graphics::ScreenHeight());
        Post([this, p, rot] {
            PromoView& v = *crossPromoView;
            v.addedToActivity = true;
            v.visible = true;
            // The full padding is added to each dimension, half of it on either side of the
            // content.
            v.width = p.width + p.padding;
            v.height = p.height + p.padding;
            v.rotation = rot;
            v.padding = p.halfPadding;
            v.x = p.x;
            v.y = p.y;
        });
    }
    void Hide() override {
        Init();
        isVisible = false;
        if (crossPromoView)
            Post([this] {
                if (crossPromoView) crossPromoView->visible = false;
            });
    }
};

// Loads one ad, once, and keeps it: Refresh does nothing, and a later Show uses the same ad again.
// A Show before the ad has arrived is not remembered; only Preload(true) makes it open on arrival.
class InterstitialImpl : public ICrossPromo, public Posting {
public:
    std::shared_ptr<AppLovinAdLoadListener> adLoadListener;
    std::optional<Ad> interstitialAd;
    bool activity = false, showOnLoad = false;

    void Init() {
        if (activity) return;
        activity = true;
        sdk = Net().sdk;
        Post([this] {
            adLoadListener = std::make_shared<AppLovinAdLoadListener>();
            adLoadListener->AdReceived.Subscribe([this, alive = Token()](const Ad& ad) {
                if (alive.expired()) return;
                Post([this, ad] {
                    interstitialAd = ad;
                    if (showOnLoad) Show(0, 0, 0, 0, 0);
                });
            });
            sdk->LoadNextAdForZoneId(Net().config.interstitialZoneId, adLoadListener);
        });
    }
    void Preload(bool load) override {
        showOnLoad = load;
        Init();
    }
    void Refresh() override {}
    bool IsLoaded() override { return true; }
    bool IsVisible() override { return false; }
    void Show(float, float, float, float, float) override {
        Init();
        if (interstitialAd) Post([this] { sdk->ShowAndRender(*interstitialAd); });
    }
    void Hide() override {}
};

struct Views {
    std::unique_ptr<ThumbnailImpl> thumbnail;
    std::unique_ptr<InterstitialImpl> interstitial;
    void Make() {
        // Both views are made and dropped together, so testing one is enough.
        if (thumbnail) return;
        thumbnail = std::make_unique<ThumbnailImpl>();
        interstitial = std::make_unique<InterstitialImpl>();
    }
};
Views& V() {
    static Views v;
    return v;
}

} // namespace

void PromoSdk::RunOnUiThread(std::function<void()> work) { MainThread::Post(std::move(work)); }

ICrossPromo& Thumbnail() {
    V().Make();
    return *V().thumbnail;
}

ICrossPromo& Interstitial() {
    V().Make();
    return *V().interstitial;
}

const PromoView* ThumbnailView() {
    auto& t = V().thumbnail;
    // Does not call Make, so asking for the view neither creates it nor starts a load.
    return t && t->crossPromoView ? &*t->crossPromoView : nullptr;
}

void UseSdk(std::shared_ptr<PromoSdk> sdk, Config config) {
    Net().sdk = sdk ? std::move(sdk) : std::make_shared<NoFillSdk>();
    Net().config = std::move(config);
    // Views keep the network they took in Init, so they must be made anew to use another. Dropping
    // them also expires their tokens, which cancels work still posted. References obtained earlier
    // from Thumbnail or Interstitial are invalid after this.
    V().thumbnail.reset();
    V().interstitial.reset();
}

Placement Place(Rect f, int screenWidth, int screenHeight) {
    int w = Round(screenWidth * static_cast<double>(f.width));
    int h = Round(screenHeight * static_cast<double>(f.height));
    // The padding brings the shorter side up to the diagonal, so the content fits the view at any
    // rotation, give or take rounding. For fractions {0.1, 0.2, 0.3, 0.2} on a 1000 by 2000
    // screen, w is 300 and h is 400, the diagonal is 500, p is 200 and q is 100. The position
    // moves back by q, to x 0 and y 300, which keeps the content where it was asked for.
    int p = Round(std::sqrt(double(w) * w + double(h) * h) - std::min(w, h));
    int q = Round(p * 0.5);
    return {w, h, p, q, f.x * screenWidth - q, f.y * screenHeight - q};
}

} // namespace bm::CrossPromo
