#pragma once
// The sign-in module of the social network, over the game's own sign-in
// service (platform/SocialSignIn): signs this device's player in, holds the
// access token, id and name for the rest of the run, and forgets them at
// sign-out. The picture never comes: the service has none.
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"
#include "platform/SocialSignIn.h"

namespace bm {

class LocalFacebookProfile : public Module, public IFacebookProfile {
public:
    Event<const FacebookProfilePtr&>& OnLogin() override { return onLogin; }
    FacebookProfilePtr Profile() override { return profile; }
    /// One sign-in at a time: a second call while one runs gets its answer.
    IPromisePtr<FacebookAuthResult> Login() override;
    void Logout() override { profile.reset(); }

    /// What a sign-in answer becomes; raises OnLogin for a new profile.
    FacebookAuthResult Take(const SocialSignInAnswer& answer);

private:
    Event<const FacebookProfilePtr&> onLogin;
    FacebookProfilePtr profile;
    PromisePtr<FacebookAuthResult> running;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
