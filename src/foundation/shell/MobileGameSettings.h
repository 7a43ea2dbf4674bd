#pragma once
// The SDK identifiers and keys of the shell, read from "Configs/MobileGameSettings".
// None of them is a code constant; the shipped file holds placeholders of the
// accounts' forms, since this build talks to none of those services.
#include "engine/core/Types.h"

namespace bm {

class MobileGameSettings : public Asset {
public:
    static constexpr const char* Path = "Configs/MobileGameSettings";
    std::string maxInterstitialAdId, maxRewardedAdId, maxBannerAdId;
    std::string appsFlyerAppId, appsFlyerSDKKey;
    int swrveAppId = 0;
    std::string swrveApiKey, maxSDKKey;
    // The older ad road and the store link of the rate-us dialog.
    std::string appIdAdmob, adUnitIdInterstitial, adUnitIdBannerView;
    std::string storeLink = "https://play.google.com/store/apps/details?id=";

    /// The loaded settings, or defaults when the file is missing.
    static const MobileGameSettings& Get();

    static void Describe(Fields<MobileGameSettings>& f) {
        f("maxInterstitialAdId", &MobileGameSettings::maxInterstitialAdId)(
            "maxRewardedAdId", &MobileGameSettings::maxRewardedAdId)("maxBannerAdId",
                                                                     &MobileGameSettings::maxBannerAdId);
        f("appsFlyerAppId", &MobileGameSettings::appsFlyerAppId)("appsFlyerSDKKey",
                                                                 &MobileGameSettings::appsFlyerSDKKey);
        f("swrveAppId", &MobileGameSettings::swrveAppId)("swrveApiKey", &MobileGameSettings::swrveApiKey);
        f("maxSDKKey", &MobileGameSettings::maxSDKKey);
        f("appIdAdmob", &MobileGameSettings::appIdAdmob)("adUnitIdInterstitial",
                                                         &MobileGameSettings::adUnitIdInterstitial);
        f("adUnitIdBannerView", &MobileGameSettings::adUnitIdBannerView);
        f("storeLink", &MobileGameSettings::storeLink);
    }
};

} // namespace bm
