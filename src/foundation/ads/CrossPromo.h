#pragma once
// Two cross-promotion views: a thumbnail of the medium-rectangle size placed
// over a part of the screen, and an interstitial. The promotion network is
// reached through PromoSdk; every view change runs as posted work, the way the
// device's own UI thread would take it. This machine has no promotion network:
// the stand-in answers every request with "no ad to fill the zone".
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bm::CrossPromo {

/// What a view is asked to do, placement in fractions of the screen from its top left.
class ICrossPromo {
public:
    virtual ~ICrossPromo() = default;
    virtual void Preload(bool showOnLoad) = 0;
    virtual void Refresh() = 0;
    virtual bool IsLoaded() = 0;
    virtual bool IsVisible() = 0;
    virtual void Show(float x, float y, float width, float height, float rotation) = 0;
    virtual void Hide() = 0;
};

struct Ad {
    std::string id;
};

/// The answer of one load: raises one of its two events.
class AppLovinAdLoadListener {
public:
    Event<const Ad&> AdReceived;
    Event<int> FailedToReceiveAd;
    void adReceived(const Ad& ad) { AdReceived.Raise(ad); }
    void failedToReceiveAd(int errorCode) { FailedToReceiveAd.Raise(errorCode); }
};

/// The thumbnail's view on the device: where it stands and what it shows.
struct PromoView {
    bool addedToActivity = false;
    bool visible = false;
    int width = 0, height = 0, padding = 0;
    float rotation = 0, x = 0, y = 0;
    std::optional<Ad> rendered;
};

class PromoSdk {
public:
    /// No ad to fill the zone.
    static constexpr int NoFill = 204;
    virtual ~PromoSdk() = default;
    virtual void LoadNextAdForZoneId(const std::string& zone, std::shared_ptr<AppLovinAdLoadListener> listener) = 0;
    /// Shows a received ad full screen.
    virtual void ShowAndRender(const Ad& ad) = 0;
    /// Runs view work; on this machine, on the main thread after the current step.
    virtual void RunOnUiThread(std::function<void()> work);
};

struct Config {
    std::string sdkKey;
    std::string thumbnailZoneId = "3f1c9a07d25be684";
    std::string interstitialZoneId = "b80e4d6a19c7f352";
};

/// The two views, made together on first use.
ICrossPromo& Thumbnail();
ICrossPromo& Interstitial();
/// The thumbnail's view, none until the network has been reached.
const PromoView* ThumbnailView();
/// Replaces the network (and drops both views); none brings back the stand-in.
void UseSdk(std::shared_ptr<PromoSdk> sdk, Config config = {});

/// The thumbnail's size and position in pixels for a placement on a W by H screen.
struct Placement {
    int width, height, padding, halfPadding;
    float x, y;
};
Placement Place(Rect fractions, int screenWidth, int screenHeight);

} // namespace bm::CrossPromo
