// The social-account linking end to end: the real login, sign-in and
// linking modules against the local back end over HTTP.
#include "framework/FrameworkFixture.h"

#include "engine/device/DeviceTypes.h"
#include "platform/BackendClient.h"
#include "services/ServicesTypes.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/social/LocalFacebookProfile.h"
#include "services/social/PlayfabFacebookManager.h"
#include "standin/LocalBackend.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace bm::test {
namespace {

// Each test gets its own back end, while BackendClient::Main() is one client shared by the whole
// process. linking is handed pointers to auth and signIn, so it is declared after them and
// destroyed before them.
class SocialLinkingRoad : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterDeviceTypes();
        RegisterServicesTypes();
        LocalBackendOptions options;
        options.dataDir = dir / "backend";
        options.contentDir = dir / "content";
        backend = std::make_unique<LocalBackend>(options);
        // Start returns the address that the client must be given before any request. Credentials
        // are dropped as well, so a login left in the shared client by an earlier test cannot
        // carry over.
        BackendClient::Main().SetAddress(backend->Start());
        BackendClient::Main().ForgetCredentials();
        // Written before the two managers are given their links, which name the same asset without
        // its extension.
        WriteAsset("Configs/PlayfabConfig.yaml", "asset: Brindle.Services.PlayfabConfig\ntitleId: BM1\n"
                                                 "useAdvertisementdIdForAuth: false\n");
        auth.SetConfig(ModuleConfigLink("Configs/PlayfabConfig"));
        linking.SetConfig(ModuleConfigLink("Configs/PlayfabConfig"));
        linking.Attach(&auth, &signIn);
    }
    void TearDown() override {
        // The client closes before the back end it talks to goes away.
        BackendClient::Main().Close();
        BackendClient::Main().ForgetCredentials();
        backend.reset();
        FrameworkFixture::TearDown();
    }
    /// Frames until the promise settles, for at most ten seconds of real time.
    template <typename P>
    bool Settled(const P& p) {
        // The answers arrive over real HTTP, so the limit is measured in real time and not in
        // frames.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (p->CurrentState() == PromiseState::Pending && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(2);
        // True for a rejected promise too, so callers that need success check the state or the
        // result themselves.
        return p->CurrentState() != PromiseState::Pending;
    }
    std::unique_ptr<LocalBackend> backend;
    PlayfabAuthManager auth;
    LocalFacebookProfile signIn;
    PlayfabFacebookManager linking;
};

TEST_F(SocialLinkingRoad, ALinkedSocialAccountLogsBackIntoTheSameAccount) {
    ASSERT_TRUE(Settled(auth.LoginWithDeviceId()));
    ASSERT_TRUE(auth.LoggedIn());
    std::string player = auth.Profile()->Id();

    auto link = linking.LinkAccount();
    ASSERT_TRUE(Settled(link));
    ASSERT_EQ(link->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(linking.IsLinked());
    ASSERT_TRUE(signIn.Profile());
    std::string name;
    // Name is itself a promise. The check that follows needs the callback to have run by then.
    signIn.Profile()->Name->Done([&](const std::string& n) { name = n; });
    EXPECT_FALSE(name.empty());

    // After a log-out the social login finds the same account, linked.
    auth.Logout();
    signIn.Logout();
    auto login = linking.Login();
    ASSERT_TRUE(Settled(login));
    // Starts as a failure, so a callback that never runs fails the test.
    CloudActionResult result = CloudActionResult::UnknownError;
    login->Done([&](const CloudActionResult& r) { result = r; });
    EXPECT_EQ(result, CloudActionResult::Success);
    ASSERT_TRUE(auth.LoggedIn());
    // The same id shows that the social login found the first account and did not make a new one.
    EXPECT_EQ(auth.Profile()->Id(), player);
    EXPECT_TRUE(linking.IsLinked());

    auto unlink = linking.UnlinkAccount();
    ASSERT_TRUE(Settled(unlink));
    EXPECT_EQ(unlink->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(linking.IsLinked());
    EXPECT_FALSE(signIn.Profile());
    // Unlinked, the social account has no account to log into.
    auto again = linking.Login();
    // The missing account comes as a result value. Since result still holds Success from the
    // earlier login, a callback that does not run fails here too.
    ASSERT_TRUE(Settled(again));
    again->Done([&](const CloudActionResult& r) { result = r; });
    EXPECT_EQ(result, CloudActionResult::AccountNotFound);
}

} // namespace
} // namespace bm::test
