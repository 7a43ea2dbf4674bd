/*
 * Joins the social sign-in module (facebook) and the back-end login module (auth) into login, link
 * and unlink operations. Login and linking run in rounds: without a social profile they sign in
 * first and then start again with the same promise, and the round that finds a profile goes on to
 * the back end. Callbacks that use this object first test a weak pointer to alive. A successful
 * social login raises onLogin and then links the device.
 */
#include "services/social/PlayfabFacebookManager.h"

#include "services/playfab/PlayfabApi.h"
#include "services/playfab/PlayfabAuthManager.h"

namespace bm {

namespace {
constexpr const char* NoSignInModule = "Cannot use Facebook. IFacebookProfile Module not found";

Exception NotImplemented(const std::string& message) { return std::make_exception_ptr(std::logic_error(message)); }

// Serves the refusal text of LinkDevice; a value outside the cases comes out as Unknown.
const char* PlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    }
    return "Unknown";
}
} // namespace

IPromisePtr<> PlayfabFacebookManager::GetInitPromise() {
    // Without an App both pointers stay as they are, so modules handed over through Attach are
    // kept.
    if (App()) {
        auth = App()->GetModule<ICloudAuthentication>();
        facebook = App()->GetModule<IFacebookProfile>();
    }
    return Promise<>::Resolved();
}

// The module settings come first, the login module second. An exception from either gives an empty
// id, so the login request still goes out and the back end judges it.
std::string PlayfabFacebookManager::TitleIdForLogin() const {
    try {
        if (auto* settings = GetModuleConfig<PlayfabConfig>()) return settings->TitleId();
        return auth ? auth->TitleId() : std::string();
    } catch (const std::exception&) { return {}; }
}

// The social profile that the back-end account carries, as opposed to facebook->Profile(), which
// is the one signed in on this device. Null without a login module or a cloud profile.
FacebookProfilePtr PlayfabFacebookManager::Profile() {
    ICloudProfile* profile = auth ? auth->Profile() : nullptr;
    return profile ? profile->GetFacebookProfile() : nullptr;
}

bool PlayfabFacebookManager::IsLinked() {
    ICloudProfile* profile = auth ? auth->Profile() : nullptr;
    // A profile that says it is linked does not count while auth is logged out.
    return auth && auth->LoggedIn() && profile && profile->LinkedToFacebook();
}

// ---- social login ---------------------------------------------------------------

IPromisePtr<CloudActionResult> PlayfabFacebookManager::Login() {
    auto promise = Promise<CloudActionResult>::Create();
    LoginWith(promise);
    return promise;
}

// One round of the login. The promise is passed in so that the round after a sign-in settles the
// one the caller already holds. Failures met here resolve it with a result instead of rejecting
// it: UnknownError for a missing module or a failed sign-in, AccountNotFound for a back-end
// refusal.
void PlayfabFacebookManager::LoginWith(PromisePtr<CloudActionResult> promise) {
    if (!facebook || !auth) {
        LogError(NoSignInModule);
        promise->Resolve(CloudActionResult::UnknownError);
        return;
    }
    std::weak_ptr<int> life = alive;
    FacebookProfilePtr profile = facebook->Profile();
    if (!profile) {
        Log("Facebook profile not found. Logging in...");
        auto signIn = facebook->Login();
        signIn->Done([this, life, promise](const FacebookAuthResult& r) {
            if (life.expired()) return;
            // The sign-in module gives the new profile from now on; one that
            // does not would send this round again for good, so it ends here.
            if (!r.Profile || !facebook->Profile()) {
                Log("Logging to Facebook failed: " + r.Error);
                promise->Resolve(CloudActionResult::UnknownError);
                return;
            }
            Log("Logged in to Facebook. Proceeding...");
            LoginWith(promise);
        });
        signIn->Catch([this, life, promise](const Exception& e) {
            if (life.expired()) return;
            Log("Logging to Facebook failed: " + ExceptionMessage(e));
            promise->Resolve(CloudActionResult::UnknownError);
        });
        return;
    }
    Log("Logging to Facebook using access token...");
    Node request = Node::MakeMap();
    request.Set("AccessToken", profile->AccessToken);
    request.Set("TitleId", TitleIdForLogin());
    request.Set("InfoRequestParameters", InfoRequestParameters());
    // No account is made on this path: a social identity that belongs to no account is refused,
    // and the caller sees AccountNotFound.
    request.Set("CreateAccount", false);
    PlayfabApi::Send("LoginWithFacebook", std::move(request), [this, life, promise](const BackendAnswer& a) {
        if (life.expired()) return;
        if (!a.Ok()) {
            Log("Logging to Facebook using access token failed! " + a.error->message);
            promise->Resolve(CloudActionResult::AccountNotFound);
            return;
        }
        Log("Logged to Facebook. Getting player info...");
        const Node* payload = a.data.Find("InfoResultPayload");
        // The login module takes over the promise here. An answer without a payload is passed on
        // as an empty Node for that module to judge.
        auth->ProcessExternalLogin(payload ? *payload : Node(), promise);
        // A payload the login module could not take is no login.
        if (promise->CurrentState() == PromiseState::Rejected) return;
        onLogin.Raise();
        // The returned promise is dropped, so neither a refused link nor an unsupported platform
        // undoes the login.
        LinkDevice(DeviceInfo::Platform());
    });
}

// ---- linking -----------------------------------------------------------------------

IPromisePtr<FacebookProfilePtr> PlayfabFacebookManager::LinkAccount() {
    Log("Trying to link Facebook account...");
    if (!facebook || !auth) {
        LogError(NoSignInModule);
        return Promise<FacebookProfilePtr>::Rejected(NotImplemented("IFacebookProfile Module not found"));
    }
    auto promise = Promise<FacebookProfilePtr>::Create();
    LinkWith(promise);
    return promise;
}

// One round of linking. It uses facebook and auth without a test because LinkAccount has checked
// both.
void PlayfabFacebookManager::LinkWith(PromisePtr<FacebookProfilePtr> promise) {
    std::weak_ptr<int> life = alive;
    if (!facebook->Profile()) {
        auto signIn = facebook->Login();
        signIn->Done([this, life, promise](const FacebookAuthResult& r) {
            if (life.expired()) return;
            // The same end to the rounds as in LoginWith, with Success required as well.
            if (!r.Success || !r.Profile || !facebook->Profile()) return promise->Reject(MakeException(""));
            LinkWith(promise);
        });
        signIn->Catch([promise](const Exception& e) { promise->Reject(e); });
        return;
    }
    auth->CheckLogin(
        [this, life, promise] {
            if (life.expired()) return;
            // Read again, since a Logout may have cleared the profile before this callback runs.
            FacebookProfilePtr current = facebook->Profile();
            if (!current) return promise->Reject(MakeException("Facebook profile not found"));
            Node request = Node::MakeMap();
            request.Set("AccessToken", current->AccessToken);
            // Without force, an identity owned by another account is refused rather than moved to
            // this one.
            request.Set("ForceLink", false);
            PlayfabApi::Send("LinkFacebookAccount", std::move(request), [this, life, promise](const BackendAnswer& a) {
                if (life.expired()) return;
                if (!a.Ok()) {
                    Log("Facebook account linking failed: " + a.error->message);
                    return promise->Reject(MakeException(a.error->message));
                }
                Log("Facebook account linked: " + a.data.ToJson());
                FacebookProfilePtr linked = facebook->Profile();
                // The back end has accepted the link by now; this brings the local cloud profile
                // in line with it, which is what IsLinked and Profile read.
                if (ICloudProfile* profile = auth->Profile()) profile->LinkFacebookProfile(linked);
                promise->Resolve(linked);
            });
        },
        promise);
}

IPromisePtr<> PlayfabFacebookManager::UnlinkAccount() {
    if (!facebook || !auth) {
        LogError(NoSignInModule);
        return Promise<>::Rejected(NotImplemented("IFacebookProfile Module not found"));
    }
    // The connection is tested first and the link second, and either refusal comes before a
    // request is sent.
    if (!auth->Connected().Value())
        return Promise<>::Rejected(MakeException("Cannot unlink facebook account! Not connected!"));
    if (!IsLinked()) return Promise<>::Rejected(MakeException("Facebook account not linked!"));
    Log("Trying to unlink Facebook account...");
    auto promise = Promise<>::Create();
    std::weak_ptr<int> life = alive;
    PlayfabApi::Send("UnlinkFacebookAccount", Node::MakeMap(), [this, life, promise](const BackendAnswer& a) {
        if (life.expired()) return;
        if (!a.Ok()) {
            promise->Reject(MakeException(a.error->message));
            Log("Error trying to unlink Facebook account! " + a.error->message);
            return;
        }
        // Both local sides change only after the back end agreed, so a refusal leaves the cloud
        // profile linked and the social sign-in in place.
        if (ICloudProfile* profile = auth->Profile()) profile->UnlinkFacebookProfile();
        facebook->Logout();
        promise->Resolve();
        Log("Facebook account unlinked!");
    });
    return promise;
}

// ---- the device ----------------------------------------------------------------------

IPromisePtr<> PlayfabFacebookManager::LinkDevice(RuntimePlatform platform) {
    // Two platforms have a call of their own. LinuxPlayer, for example, is rejected at once with
    // its name in the text.
    bool android = platform == RuntimePlatform::Android;
    if (!android && platform != RuntimePlatform::IPhonePlayer)
        return Promise<>::Rejected(std::make_exception_ptr(std::logic_error(
            "PLAYFAB: " + std::string(PlatformName(platform)) + " platform not supported for linking device id.")));
    Node request = Node::MakeMap();
    if (android) {
        // The field names depend on the call: the identifier travels as AndroidDeviceId here and
        // as DeviceId below, and the model as AndroidDevice or DeviceModel.
        request.Set("AndroidDevice", DeviceInfo::Model());
        request.Set("AndroidDeviceId", DeviceInfo::DeviceId());
    } else {
        request.Set("DeviceId", DeviceInfo::DeviceId());
        request.Set("DeviceModel", DeviceInfo::Model());
    }
    request.Set("OS", DeviceInfo::OperatingSystem());
    request.Set("ForceLink", false);
    std::string label = android ? "Android" : "IOS";
    auto promise = Promise<>::Create();
    std::weak_ptr<int> life = alive;
    PlayfabApi::Send(android ? "LinkAndroidDeviceID" : "LinkIOSDeviceID", std::move(request),
                     [this, life, promise, label](const BackendAnswer& a) {
                         if (life.expired()) return;
                         if (!a.Ok()) {
                             // The caller gets the error's name here, while account linking passes
                             // on its message.
                             std::string code = PlayfabErrorName(*a.error);
                             Log(label + " device linking failed: " + code);
                             return promise->Reject(MakeException(code));
                         }
                         Log(label + " device linked: " + a.data.ToJson());
                         promise->Resolve();
                     });
    return promise;
}

} // namespace bm
