// The wallet, offer-wall completions and title-data settings against
// doubles of the gateway and the back end.
#include "../framework/FrameworkFixture.h"
#include "FakePlayfab.h"
#include "ui/TestCore.h"

#include "services/ServicesTypes.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/playfab/PlayfabCloudScriptManager.h"
#include "services/rewards/OfferWallReceiver.h"
#include "services/rewards/OpenOfferWallButton.h"
#include "services/rewards/WalletManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

/// Server functions that answer when the test says.
class FakeGateway : public ICloudScriptManager {
public:
    using Answer = std::pair<std::string, CloudScriptResponseCode>;
    // Start-up is trivial here, so tests use the double without initialising it.
    IPromisePtr<> Init() override { return Promise<>::Resolved(); }
    void Unload() override {}
    std::vector<ModuleLink> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
    // Records the name and hands back an open promise; the arguments and both flags are ignored.
    // It needs no login and holds nothing back, so calls made together are all open at once.
    IPromisePtr<Answer> ExecuteCloudScriptJson(const std::string& method, const Node&, bool, bool) override {
        calls.push_back(method);
        auto p = Promise<Answer>::Create();
        pending.push_back(p);
        return p;
    }
    void Reply(std::string json, CloudScriptResponseCode code = CloudScriptResponseCode::OK) {
        ReplyTo(0, std::move(json), code);
    }
    /// Answers the call at that place among those still open.
    void ReplyTo(size_t index, std::string json, CloudScriptResponseCode code = CloudScriptResponseCode::OK) {
        // Uses at, so a reply with no open call throws. The promise is copied and its entry erased
        // before it resolves, because a handler may call the gateway again and append to the same
        // list.
        auto p = pending.at(index);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        p->Resolve(Answer{std::move(json), code});
    }
    // Keeps the whole history, while pending shrinks with each reply; count calls to learn how
    // many were ever sent.
    std::vector<std::string> calls;
    std::vector<PromisePtr<Answer>> pending;
};

class RewardsServices : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
    }
    /// The login settings the title-data tests log in with.
    void WritePlayfabConfig() {
        WriteAsset("Configs/Playfab.yaml",
                   "asset: Brindle.Services.PlayfabConfig\ntitleId: BM1\nuseAdvertisementdIdForAuth: false\n");
    }
    FakeGateway gateway;
};

// Three publications are expected: 70 from the answer, 70 again when the second refresh fails and
// the last wallet is used, and 30 from ForceRefresh, which asks the gateway nothing. Listeners
// therefore hear a value even when it has not changed.
TEST_F(RewardsServices, WalletPublishesAnswersAndFallsBackToTheLastOne) {
    WalletManager wallet;
    wallet.SetCloudScript(&gateway);
    std::vector<int> published;
    wallet.Credits().OnValueChanged().Subscribe([&](const int& v) { published.push_back(v); });
    auto first = wallet.Refresh();
    gateway.Reply(R"({"rubyCredits":70,"country":"NZ"})");
    EXPECT_EQ(first->CurrentState(), PromiseState::Resolved);
    wallet.Refresh();
    gateway.Reply("", CloudScriptResponseCode::NoInternet);
    wallet.ForceRefresh(30);
    EXPECT_EQ(published, (std::vector<int>{70, 70, 30}));
    EXPECT_EQ(wallet.Country(), "NZ");
}

// The shape of a claim's answer: the balance lies inside a wallet field, whereas GetWallet gives
// it at the top level.
struct Claimed {
    Wallet wallet;
    static void Describe(Fields<Claimed>& f) { f("wallet", &Claimed::wallet); }
};

// Follows the queue step by step: GetWallet and GetProgress are out, each answered balance call
// sends the next one behind GetProgress, and the claims keep the order in which they were made.
TEST_F(RewardsServices, CallsThatSetTheBalanceGoOutOneAfterAnotherAndTheRestBesideThem) {
    // The real gateway over a back end that answers when the test says. The
    // back end handles calls in the order they reach it, which for calls out
    // together need not be the order they were made: a balance call waits for
    // the answer of the one before it, so the last balance shown is the one
    // the back end holds.
    FakePlayfab api;
    api.loggedIn = true;
    PlayfabCloudScriptManager gateway;
    WalletManager wallet;
    wallet.SetCloudScript(&gateway);
    // Puts the credits in both places, so the same answer serves a wallet refresh and a claim.
    auto balance = [](int credits) {
        Node result = Node::MakeMap(), data = Node::MakeMap(), w = Node::MakeMap();
        w.Set("rubyCredits", credits);
        result.Set("rubyCredits", credits);
        result.Set("wallet", w);
        data.Set("FunctionResult", result);
        return data;
    };
    auto function = [](const FakePlayfab::Sent& s) { return s.request["FunctionName"].ToText(); };
    // A claim hands its answer's balance over, as the tracker and lotteries do.
    auto claim = [&](const char* name) {
        gateway.ExecuteCloudScript<Claimed>(name)->Done([&](const std::pair<Claimed, CloudScriptResponseCode>& a) {
            wallet.ForceRefresh(a.first.wallet.rubyCredits);
        });
    };

    wallet.Refresh();
    claim("ClaimQuestReward");
    claim("ClaimAchievementReward");
    gateway.ExecuteCloudScript<Claimed>("GetProgress"); // sets no balance: out at once
    ASSERT_EQ(api.sent.size(), 2u);
    EXPECT_EQ(function(api.sent[0]), "GetWallet");
    EXPECT_EQ(function(api.sent[1]), "GetProgress");
    api.Answer(balance(20));
    ASSERT_EQ(api.sent.size(), 2u);
    EXPECT_EQ(function(api.sent[1]), "ClaimQuestReward");
    // Answers place 1, the quest claim, and leaves GetProgress open at place 0 to show that it
    // does not hold up the balance calls.
    api.Answer(balance(45), 1);
    EXPECT_EQ(wallet.Credits().Value(), 45);
    ASSERT_EQ(api.sent.size(), 2u);
    EXPECT_EQ(function(api.sent[1]), "ClaimAchievementReward");
    // A failed answer lets the next one go too.
    claim("SpendGlimmets");
    // Fail always takes the oldest call, so GetProgress has to go before the achievement claim can
    // be failed.
    api.Fail(1123, "ServiceUnavailable"); // GetProgress
    api.Fail(400, "InvalidParams");       // the achievement claim
    ASSERT_EQ(api.sent.size(), 1u);
    EXPECT_EQ(function(api.sent[0]), "SpendGlimmets");
    api.Answer(balance(5));
    EXPECT_EQ(wallet.Credits().Value(), 5);
    EXPECT_TRUE(api.sent.empty());
}

// An offer stays in pendingOffers until the server accepts it, then moves to completedOffers for
// good. The reward is announced once per offer, however many answers come in.
TEST_F(RewardsServices, OfferReportsAreFinalOnceAcceptedAndNeverSentTwiceAtOnce) {
    OfferWallReceiver offers;
    offers.SetCloudScript(&gateway);
    std::vector<std::pair<std::string, int32_t>> completed;
    offers.OnOfferCompleted().Subscribe([&](const std::pair<std::string, int32_t>& c) { completed.push_back(c); });

    auto failed = offers.CompleteOffer("A");
    // The gateway itself succeeded here; the refusal is the 500 in the function's own answer. The
    // receiver must look at both codes.
    gateway.Reply(R"({"code":500,"error":"busy"})");
    EXPECT_EQ(failed->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(offers.Cache().pendingOffers, (std::vector<std::string>{"A"}));

    offers.RetryPass(); // sends A
    offers.RetryPass(); // A is still in flight: nothing more
    // Two calls in all: the first report and a single retry, though RetryPass ran twice.
    EXPECT_EQ(gateway.calls.size(), 2u);
    gateway.Reply(R"({"code":200,"reward":15})");
    EXPECT_TRUE(offers.Cache().pendingOffers.empty());
    EXPECT_EQ(offers.Cache().completedOffers, (std::vector<std::string>{"A"}));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].second, 15);
    EXPECT_EQ(offers.CompleteOffer("A")->CurrentState(), PromiseState::Rejected); // already completed

    // Two reports of B in flight: the second success and a late failure change nothing.
    offers.CompleteOffer("B");
    offers.CompleteOffer("B");
    offers.CompleteOffer("B");
    // Three replies are needed because each direct report went out. The first completes B, so the
    // completions number two, A and B; the failure at the end must not put B back among the
    // pending offers.
    gateway.Reply(R"({"code":200,"reward":5})");
    gateway.Reply(R"({"code":200,"reward":5})");
    gateway.Reply("", CloudScriptResponseCode::NoInternet);
    EXPECT_EQ(completed.size(), 2u);
    EXPECT_TRUE(offers.Cache().pendingOffers.empty());
    EXPECT_EQ(offers.Cache().completedOffers, (std::vector<std::string>{"A", "B"}));
}

/// An outside offer wall whose offers come and go as the test says.
class FakeOfferWall : public Module, public IOfferWall {
public:
    Event<>& OnWallClosed() override { return closed; }
    Event<>& OnWallOpened() override { return opened; }
    // Counts the requests and claims success, so a test can tell whether a press got through to
    // the wall.
    bool Show() override {
        shows++;
        return true;
    }
    IStatefulEvent<bool>& IsOfferAvailable() override { return available; }
    // Starts without an offer, so a button bound to the wall begins in its loading state.
    StatefulEvent<bool> available{false};
    Event<> closed, opened;
    int shows = 0;
};

// Without a wall the button stays visible until the modules are ready and only then hides. With
// one it shows its loading or ready child as availability changes, and a press reaches the wall
// only in the ready state.
TEST_F(RewardsServices, OfferWallButtonFollowsTheWallAndHidesWithoutOne) {
    TestCore core;
    core.Install();
    auto button = [](const char* name) {
        Object& o = Object::Create(name);
        auto* b = o.Add<OpenOfferWallButton>();
        // The references are filled in before the first frame runs, ahead of the checks on what
        // the button shows.
        b->loadingState = Ref<Object>(&Object::Create("loading", &o));
        b->readyState = Ref<Object>(&Object::Create("ready", &o));
        b->openOfferButton = Ref<Button>(o.Add<Button>());
        return b;
    };
    OpenOfferWallButton* alone = button("alone");
    Frames(1);
    EXPECT_TRUE(alone->GetObject().ActiveSelf()) << "waits for the modules";
    TestCore::Reach(AppState::CoreModulesInitialized);
    TestCore::Reach(AppState::ModulesInitialized);
    EXPECT_FALSE(alone->GetObject().ActiveSelf()) << "no offer-wall module: hidden";

    FakeOfferWall wall;
    // The core gets a pointer to a local object, which must stay alive until Uninstall at the end
    // of the test.
    core.modules.push_back(&wall);
    OpenOfferWallButton* b = button("with");
    Frames(1);
    ASSERT_TRUE(b->GetObject().ActiveSelf());
    EXPECT_TRUE(b->loadingState->ActiveSelf());
    EXPECT_FALSE(b->readyState->ActiveSelf());
    b->openOfferButton->Press();
    EXPECT_EQ(wall.shows, 0) << "nothing to open yet";
    wall.available.SetValue(true);
    // The view follows the event at once; no frame passes between the new value and these checks.
    EXPECT_FALSE(b->loadingState->ActiveSelf());
    EXPECT_TRUE(b->readyState->ActiveSelf());
    b->openOfferButton->Press();
    EXPECT_EQ(wall.shows, 1);
    TestCore::Uninstall();
}

// Settings whose two defaults, 1 and 2, let tests tell an overwritten field from a kept one. The
// title-data key is the bare class name, Tuning, although the type is registered as Tests.Tuning.
class Tuning : public ModuleConfig {
public:
    int32_t speed = 1;
    int32_t size = 2;
    static void Describe(Fields<Tuning>& f) {
        // Brings in the base fields; leaving it out would drop them from the description.
        f.Inherit<ModuleConfig>();
        f("speed", &Tuning::speed)("size", &Tuning::size);
    }
};

// The title-data settings module over a fake back end, not yet logged in
// (the fixture writes its login settings first).
struct SettingsRig {
    // Comes first so the double is in place before the managers are built and outlives them both.
    FakePlayfab api;
    PlayfabAuthManager auth;
    PlayfabConfigManager configs;
};

// Needs Configs/Playfab to have been written. The rig lives on the heap because the API and
// configs keep addresses into it, so it must not move once it is wired up.
std::unique_ptr<SettingsRig> NewSettingsRig() {
    TypeRegistry::Get().Add<Tuning>("Tests.Tuning");
    auto rig = std::make_unique<SettingsRig>();
    rig->auth.SetConfig(ModuleConfigLink("Configs/Playfab"));
    rig->configs.SetAuthentication(&rig->auth);
    return rig;
}

// LoadConfig on an existing object resolves either way: a rejected login leaves the object as it
// was, and a title-data entry changes only the fields it names.
TEST_F(RewardsServices, TitleDataOverwritesNamedFieldsAndARejectedLoginStillSettles) {
    WritePlayfabConfig();
    auto rig = NewSettingsRig();
    auto& [api, auth, configs] = *rig;
    Tuning tuning;

    auto offline = configs.LoadConfig(tuning); // not connected: logs in first
    ASSERT_EQ(api.sent.front().call, "LoginWithCustomID");
    api.Answer(FakePlayfab::LoginData("P1", false)); // a rejected login
    EXPECT_EQ(offline->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(tuning.speed, 1);

    auth.LoginWithDeviceId();
    // Reaches the login only because the offline load left no call behind; Answer takes the oldest
    // one.
    api.Answer(FakePlayfab::LoginData());
    Frames(1);
    auto online = configs.LoadConfig(tuning);
    ASSERT_EQ(api.sent.front().call, "GetTitleData");
    EXPECT_EQ(api.sent.front().request["Keys"][0].AsString(), "Tuning");
    Node data = Node::MakeMap(), values = Node::MakeMap();
    // The entry is JSON held as text. It names speed, leaves out size and has a field the class
    // does not know, which is ignored, so the outcome is 9 and 2.
    values.Set("Tuning", R"({"speed":9,"future":true})");
    data.Set("Data", values);
    api.Answer(data);
    EXPECT_EQ(online->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(tuning.speed, 9);
    EXPECT_EQ(tuning.size, 2); // not named: kept
}

// Without an object to fill, LoadConfig makes one from the entry, or resolves with null when there
// is none or the request fails. Callers must test the pointer.
TEST_F(RewardsServices, ANewSettingsRecordComesFromTitleDataOrIsNone) {
    WritePlayfabConfig();
    auto rig = NewSettingsRig();
    auto& [api, auth, configs] = *rig;
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    Frames(1);

    struct Case {
        const char* name;
        std::function<void()> answer;
        bool made;
        int32_t speed, size;
    };
    auto titleData = [&](const char* json) {
        Node data = Node::MakeMap(), values = Node::MakeMap();
        // A null argument leaves the entry out, giving a Data map with nothing in it.
        if (json) values.Set("Tuning", json);
        data.Set("Data", values);
        api.Answer(data);
    };
    // The case that yields a record stands last, so the two before it run with nothing loaded
    // earlier.
    const Case cases[] = {
        {"no entry, nothing cached", [&] { titleData(nullptr); }, false, 0, 0},
        {"the back end refuses", [&] { api.Fail(1000, "InvalidParams"); }, false, 0, 0},
        {"an entry naming one field", [&] { titleData(R"({"speed":9})"); }, true, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional keeps "handler never ran" apart from "ran with null", which a bare pointer
        // would mix up.
        std::optional<std::shared_ptr<Tuning>> made;
        configs.LoadConfig<Tuning>()->Done([&](const std::shared_ptr<Tuning>& t) { made = t; });
        ASSERT_EQ(api.sent.front().call, "GetTitleData");
        c.answer();
        ASSERT_TRUE(made.has_value());
        ASSERT_EQ(*made != nullptr, c.made);
        // The pointer is null in these cases, so the field checks below must be skipped.
        if (!c.made) continue;
        EXPECT_EQ((*made)->speed, c.speed);
        EXPECT_EQ((*made)->size, c.size);
    }
}

} // namespace
} // namespace bm::test
