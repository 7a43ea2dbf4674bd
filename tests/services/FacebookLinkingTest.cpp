// The social-account linking against the back end in memory and a sign-in
// module whose answers the test gives.
#include "../framework/FrameworkFixture.h"
#include "FakePlayfab.h"

#include "services/ServicesTypes.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/social/LocalFacebookProfile.h"
#include "services/social/PlayfabFacebookManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

// Tests how a game account is tied to a social account, with both outside parties faked: a back
// end in memory that records calls and a sign-in module that the test answers itself. A typical
// test starts an operation on the linking manager, settles the sign-in if one was asked for, then
// answers or fails the recorded back-end call. After an account login it runs one frame before
// looking at the outcome. The link state is held by the authentication manager's side of the data
// and by the linking manager, so many tests log in first with a payload that is linked or not.
class FakeSignIn : public Module, public IFacebookProfile {
public:
    Event<const FacebookProfilePtr&>& OnLogin() override { return login; }
    FacebookProfilePtr Profile() override { return profile; }
    IPromisePtr<FacebookAuthResult> Login() override {
        logins++;
        // Each sign-in gets its own unsettled promise, so the latest must be answered before Login
        // is called again.
        return pending = Promise<FacebookAuthResult>::Create();
    }
    void Logout() override {
        profile.reset();
        logouts++;
    }
    /// Signs the player in with a fresh token, ending the pending sign-in if any.
    void SignedIn(const std::string& token = "fb-token") {
        profile = std::make_shared<FacebookProfile>();
        profile->AccessToken = token;
        // The same id that Payload puts into the linked account, so both sides describe one social
        // account.
        profile->Id = "S1";
        profile->Name = Promise<std::string>::Resolved("Robin");
        // The guard lets a test sign the player in with no request under way, or after the last
        // one was answered. The login event is not raised here.
        if (pending && pending->IsPending()) pending->Resolve(FacebookAuthResult{"", true, profile});
    }
    Event<const FacebookProfilePtr&> login;
    FacebookProfilePtr profile;
    PromisePtr<FacebookAuthResult> pending;
    int logins = 0, logouts = 0;
};

class FacebookLinking : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        WriteAsset("Configs/PlayfabConfig.yaml", "asset: Brindle.Services.PlayfabConfig\ntitleId: BM1\n"
                                                 "useAdvertisementdIdForAuth: false\n");
        auth.SetConfig(ModuleConfigLink("Configs/PlayfabConfig"));
        linking.SetConfig(ModuleConfigLink("Configs/PlayfabConfig"));
        linking.Attach(&auth, &signIn);
    }
    static Node Payload(bool linked) {
        Node data = FakePlayfab::LoginData();
        if (linked) {
            // Each inner map is filled before it is set into its parent, so the result does not
            // depend on whether Set copies the node.
            Node fb = Node::MakeMap(), account = Node::MakeMap();
            fb.Set("FacebookId", "S1");
            fb.Set("FullName", "Robin");
            account.Set("FacebookInfo", fb);
            data.Find("InfoResultPayload")->Set("AccountInfo", account);
        }
        return data;
    }
    void LogIn(bool linked = false) {
        auth.LoginWithDeviceId();
        // The answer alone is not enough: a frame has to run before the login is checked.
        api.Answer(Payload(linked));
        Frames(1);
        // A failed ASSERT leaves just this helper, and the calling test carries on.
        ASSERT_TRUE(auth.LoggedIn());
    }
    template <typename T>
    static std::string Failure(const IPromisePtr<T>& p) {
        // This text remains if the promise is pending or resolved, so a comparison with an
        // expected message fails visibly.
        std::string message = "(not rejected)";
        p->Catch([&](const Exception& e) { message = ExceptionMessage(e); });
        return message;
    }
    static CloudActionResult ResultOf(const IPromisePtr<CloudActionResult>& p) {
        // Starts at a result that no test here expects, so a promise that is pending or rejected
        // cannot pass for a match.
        CloudActionResult r = CloudActionResult::NewAccountCreated;
        p->Done([&](const CloudActionResult& v) { r = v; });
        return r;
    }
    FakePlayfab api;
    PlayfabAuthManager auth;
    FakeSignIn signIn;
    // Declared last and so destroyed first, while the managers whose addresses it was given in
    // SetUp still exist.
    PlayfabFacebookManager linking;
};

TEST_F(FacebookLinking, LoginSignsInFirstThenTakesTheAccountAndLinksTheDevice) {
    std::vector<std::string> order;
    auth.OnLogin().Subscribe([&] { order.push_back("account"); });
    linking.OnLogin().Subscribe([&] { order.push_back("social"); });
    auto login = linking.Login();
    ASSERT_EQ(signIn.logins, 1);
    // The back end hears nothing until the sign-in has delivered a token.
    EXPECT_TRUE(api.sent.empty());
    signIn.SignedIn("fresh-token");
    ASSERT_EQ(api.sent.size(), 1u);
    EXPECT_EQ(api.sent.front().call, "LoginWithFacebook");
    EXPECT_EQ(api.sent.front().request["AccessToken"].AsString(), "fresh-token");
    EXPECT_EQ(api.sent.front().request["TitleId"].AsString(), "BM1");
    // Without this, a login with an unknown social account would create a new player where the
    // caller expects to be told that none exists.
    EXPECT_FALSE(api.sent.front().request["CreateAccount"].AsBool());
    // The account details in the reply carry the social link, which is what makes IsLinked true
    // further down.
    EXPECT_TRUE(api.sent.front().request["InfoRequestParameters"]["GetUserAccountInfo"].AsBool());
    api.Answer(Payload(true));
    Frames(1);
    EXPECT_EQ(ResultOf(login), CloudActionResult::Success);
    EXPECT_EQ(order, (std::vector<std::string>{"account", "social"}));
    EXPECT_TRUE(linking.IsLinked());
    // The device link goes out unawaited; its failure changes nothing.
    ASSERT_EQ(api.sent.size(), 1u);
    EXPECT_EQ(api.sent.front().call, "LinkAndroidDeviceID");
    api.Fail(1012, "LinkedIdentifierAlreadyClaimed");
    EXPECT_TRUE(auth.LoggedIn());
    EXPECT_EQ(ResultOf(login), CloudActionResult::Success);
}

TEST_F(FacebookLinking, LoginFailuresResolveAndNeverReject) {
    // A back-end error, whatever it is, reads as no such account.
    signIn.SignedIn();
    // The profile is already there, so Login skips the sign-in and calls the back end directly.
    auto refused = linking.Login();
    api.Fail(1013, "InvalidFacebookToken");
    EXPECT_EQ(ResultOf(refused), CloudActionResult::AccountNotFound);

    // Without a profile the next Login must ask the sign-in module again, which creates the
    // promise answered below.
    signIn.profile.reset();
    auto noProfile = linking.Login();
    signIn.pending->Resolve(FacebookAuthResult{"cancelled", false, nullptr});
    EXPECT_EQ(ResultOf(noProfile), CloudActionResult::UnknownError);

    auto failed = linking.Login();
    signIn.pending->Reject(MakeException("no network"));
    EXPECT_EQ(ResultOf(failed), CloudActionResult::UnknownError);

    // With no sign-in module attached, Login still resolves, with UnknownError, whereas linking
    // and unlinking reject with a message.
    PlayfabFacebookManager alone;
    alone.Attach(&auth, nullptr);
    EXPECT_EQ(ResultOf(alone.Login()), CloudActionResult::UnknownError);
    EXPECT_EQ(Failure(alone.LinkAccount()), "IFacebookProfile Module not found");
    EXPECT_EQ(Failure(alone.UnlinkAccount()), "IFacebookProfile Module not found");
    EXPECT_TRUE(api.sent.empty());
}

TEST_F(FacebookLinking, LinkingLogsInFirstAndStoresTheLinkOnTheProfile) {
    signIn.SignedIn();
    // Logged out: the login comes first, and its failure is the link's.
    auto first = linking.LinkAccount();
    ASSERT_EQ(api.sent.front().call, "LoginWithCustomID");
    api.Fail(1001, "AccountNotFound");
    Frames(1);
    EXPECT_EQ(Failure(first), "AccountNotFound");

    auto link = linking.LinkAccount();
    // The reply says that the account has no social link, so the link request still has to go out,
    // one frame later.
    api.Answer(Payload(false));
    Frames(1);
    ASSERT_EQ(api.sent.front().call, "LinkFacebookAccount");
    EXPECT_EQ(api.sent.front().request["AccessToken"].AsString(), "fb-token");
    // The reply is empty, so the link shown by IsLinked afterwards is recorded on this side and
    // not read from the answer.
    api.Answer(Node::MakeMap());
    ASSERT_EQ(link->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(linking.IsLinked());
    EXPECT_EQ(linking.Profile(), signIn.profile);

    auto again = linking.LinkAccount();
    // The account is logged in by now, so the link request goes out at once. The message given
    // here wins over the error name, which is used when there is no message, as with
    // AccountNotFound above.
    api.Fail(1012, "LinkedIdentifierAlreadyClaimed", "already linked elsewhere");
    EXPECT_EQ(Failure(again), "already linked elsewhere");
}

TEST_F(FacebookLinking, UnlinkChecksModuleConnectionAndLinkInThatOrder) {
    LogIn(true);
    // The account was linked before the connection dropped, so the error must name the connection
    // and not the link.
    auth.NotifyAboutDisconnect();
    EXPECT_EQ(Failure(linking.UnlinkAccount()), "Cannot unlink facebook account! Not connected!");
    LogIn(false);
    EXPECT_EQ(Failure(linking.UnlinkAccount()), "Facebook account not linked!");
    LogIn(true);
    signIn.SignedIn();
    auto failing = linking.UnlinkAccount();
    api.Fail(1000, "InvalidParams", "try later");
    EXPECT_EQ(Failure(failing), "try later");
    // A refused unlink leaves the link in place, so the player can try again.
    EXPECT_TRUE(linking.IsLinked());

    auto unlink = linking.UnlinkAccount();
    ASSERT_EQ(api.sent.front().call, "UnlinkFacebookAccount");
    api.Answer(Node::MakeMap());
    EXPECT_EQ(unlink->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(linking.IsLinked());
    // Two unlinks were tried and one logout is counted, so the sign-in module is logged out upon
    // success only.
    EXPECT_EQ(signIn.logouts, 1);
    EXPECT_FALSE(signIn.profile);
}

TEST_F(FacebookLinking, DeviceLinkNeedsAPhonePlatform) {
    LogIn();
    // The platform is an argument, so phone cases can be tested on any machine. An unsupported one
    // is rejected before a request is sent.
    EXPECT_EQ(Failure(linking.LinkDevice(RuntimePlatform::LinuxPlayer)),
              "PLAYFAB: LinuxPlayer platform not supported for linking device id.");
    EXPECT_TRUE(api.sent.empty());
    linking.LinkDevice(RuntimePlatform::IPhonePlayer);
    ASSERT_EQ(api.sent.front().call, "LinkIOSDeviceID");
    EXPECT_FALSE(api.sent.front().request["DeviceId"].AsString().empty());
}

TEST_F(FacebookLinking, TheSignInModuleTakesOnlyAnAnswerWithAToken) {
    LocalFacebookProfile module;
    int raised = 0;
    module.OnLogin().Subscribe([&](const FacebookProfilePtr&) { raised++; });
    // An answer without an account passes its error text on and leaves the module without a
    // profile.
    FacebookAuthResult refused = module.Take({std::nullopt, "The access token is unknown"});
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.Error, "The access token is unknown");
    EXPECT_FALSE(module.Profile());
    FacebookAuthResult ok = module.Take({SocialAccount{"t", "S9", "Ivy Thorne"}, ""});
    ASSERT_TRUE(ok.Success);
    ASSERT_EQ(module.Profile(), ok.Profile);
    std::string name;
    // The name is a promise on the profile, already resolved here, so the callback fills the
    // string before the next line reads it.
    ok.Profile->Name->Done([&](const std::string& n) { name = n; });
    EXPECT_EQ(name, "Ivy Thorne");
    // Take ran twice, once refused and once accepted; only the accepted answer raised the event.
    EXPECT_EQ(raised, 1);
    module.Logout();
    EXPECT_FALSE(module.Profile());
}

} // namespace
} // namespace bm::test
