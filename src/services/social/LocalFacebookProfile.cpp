#include "services/social/LocalFacebookProfile.h"

#include "engine/device/DeviceInfo.h"
#include "platform/BackendSettings.h"

namespace bm {

IPromisePtr<FacebookAuthResult> LocalFacebookProfile::Login() {
    if (running && running->IsPending()) return running;
    running = Promise<FacebookAuthResult>::Create();
    auto answer = running;
    std::weak_ptr<int> life = alive;
    Log("Signing in to the social network...");
    // The social account belongs to the device and is found by its advertising
    // id, which no log or record holds, rather than by the analytics' device id.
    SocialSignIn::SignIn(BackendSites::Social(), DeviceInfo::AdvertisingId(),
                         [this, life, answer](const SocialSignInAnswer& a) {
                             if (life.expired()) return;
                             answer->Resolve(Take(a));
                         });
    return answer;
}

FacebookAuthResult LocalFacebookProfile::Take(const SocialSignInAnswer& answer) {
    if (!answer.account) {
        Log("Social sign-in failed: " + answer.error);
        return {answer.error, false, nullptr};
    }
    auto signedIn = std::make_shared<FacebookProfile>();
    signedIn->AccessToken = answer.account->accessToken;
    signedIn->Id = answer.account->id;
    signedIn->Name = Promise<std::string>::Resolved(answer.account->name);
    signedIn->Email = Promise<std::string>::Resolved(std::string());
    signedIn->Avatar = Promise<TexturePtr>::Resolved(nullptr);
    profile = signedIn;
    onLogin.Raise(profile);
    return {{}, true, profile};
}

} // namespace bm
