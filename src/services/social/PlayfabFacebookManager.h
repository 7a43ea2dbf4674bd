#pragma once
// Ties the player's social-network identity to the back-end account: a
// back-end login with the social network's access token, linking that
// identity to the account that is logged in, and unlinking it. The sign-in
// itself belongs to the sign-in module (IFacebookProfile); without one every
// operation fails at once. After each social login the device's identifier is
// linked to the account too, without anyone waiting for it.
#include "engine/device/DeviceInfo.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

namespace bm {

class PlayfabConfig;

class PlayfabFacebookManager : public Module, public IFacebookCloudAuthentication {
public:
    using DependsOn = TypeList<IFacebookProfile, ICloudAuthentication, INetworkManager>;

    FacebookProfilePtr Profile() override;
    IPromisePtr<FacebookProfilePtr> LinkAccount() override;
    IPromisePtr<> UnlinkAccount() override;
    IPromisePtr<CloudActionResult> Login() override;
    bool IsLinked() override;
    Event<>& OnLogin() override { return onLogin; }

    /// For a host that builds the module by hand: the two modules it works with.
    void Attach(ICloudAuthentication* login, IFacebookProfile* signIn) {
        auth = login;
        facebook = signIn;
    }
    /// Links this device's identifier to the account, by the platform given.
    IPromisePtr<> LinkDevice(RuntimePlatform platform);

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    void LoginWith(PromisePtr<CloudActionResult> promise);
    void LinkWith(PromisePtr<FacebookProfilePtr> promise);
    std::string TitleIdForLogin() const;

    IFacebookProfile* facebook = nullptr;
    ICloudAuthentication* auth = nullptr;
    Event<> onLogin;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
