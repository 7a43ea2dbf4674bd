// Login, profile, reports, the cloud save and the server-function gateway
// against a back end in memory.
#include "../framework/FrameworkFixture.h"
#include "FakePlayfab.h"

#include "services/ServicesTypes.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/playfab/PlayfabCloudScriptManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

// Joins a real auth manager to the queue in memory. Tests drive each login by answering the call
// it sends, so nothing leaves the process.
class Playfab : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        // The title id carries blanks on purpose: later checks expect it trimmed to BM1, both at
        // the API and in the web address.
        WriteAsset("Configs/PlayfabConfig.yaml", "asset: Brindle.Services.PlayfabConfig\nenableDebugLog: true\n"
                                                 "titleId: ' BM1 '\nhost: http://127.0.0.1:1/rewards\n"
                                                 "useAdvertisementdIdForAuth: false\n");
        auth.SetConfig(ModuleConfigLink("Configs/PlayfabConfig"));
    }
    // Declared before auth, so the double is installed when auth is built and still there when
    // auth is destroyed.
    FakePlayfab api;
    PlayfabAuthManager auth;
};

// Covers start-up from Init to a connected player, then searches the log for the custom id and the
// session ticket, neither of which may appear there.
TEST_F(Playfab, FirstLoginCreatesTheProfileAndKeepsCredentialsOutOfTheLog) {
    std::vector<std::string> order;
    auth.OnLoginAttempt().Subscribe([&] { order.push_back("attempt"); });
    // Records whether Connected was already true when OnLogin fired. The expected order has plain
    // "login" before "connected", so a login handler must not rely on Connected yet.
    auth.OnLogin().Subscribe([&] { order.push_back(auth.Connected().Value() ? "login+connected" : "login"); });
    auth.Connected().OnValueChanged().Subscribe([&](const bool& c) { order.push_back(c ? "connected" : "lost"); });
    auto init = auth.Init();
    EXPECT_EQ(api.titleId, "BM1");
    ASSERT_EQ(api.sent.size(), 1u);
    // Kept from the request so it can be compared with the id the manager reports and looked for
    // in the log.
    std::string id = api.sent.front().request["CustomId"].AsString();
    EXPECT_EQ(api.sent.front().request["InfoRequestParameters"]["GetPlayerProfile"].AsBool(), true);
    EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
    api.Answer(FakePlayfab::LoginData());
    Frames(1); // the success is delivered with the main thread requested
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(order, (std::vector<std::string>{"attempt", "login", "connected"}));
    EXPECT_TRUE(auth.LoggedIn());
    EXPECT_EQ(auth.Profile()->Id(), "P1");
    EXPECT_EQ(auth.Profile()->DisplayName(), "Ann");
    EXPECT_EQ(auth.LoggedInCustomId(), id);
    EXPECT_TRUE(log.Has("PLAYFAB: Logged in using custom device id: new account: True"));
    EXPECT_FALSE(log.Has(id));
    EXPECT_FALSE(log.Has("secret-ticket"));

    auto again = auth.Login(); // connected and the client still holds its session
    EXPECT_EQ(again->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(api.sent.empty());
}

// The player is named from the best source the answer has: the profile, else the account info,
// else the id beside the payload. The first login here gives P7 and Fern from the account info;
// the second gives just P8.
TEST_F(Playfab, ANewAccountsLoginWithoutPlayerProfileStillNamesThePlayer) {
    // As the hosted service answers an account's very first login: the
    // account info and the player's id, no player profile.
    auth.LoginWithDeviceId();
    Node data = FakePlayfab::LoginData("P7", false);
    Node title = Node::MakeMap(), account = Node::MakeMap(), payload = Node::MakeMap();
    title.Set("DisplayName", "Fern");
    account.Set("PlayFabId", "P7");
    account.Set("TitleInfo", title);
    payload.Set("AccountInfo", account);
    payload.Set("UserDataVersion", 0);
    data.Set("InfoResultPayload", payload);
    api.Answer(data);
    // The login state changes inside Answer, so no frame is needed here, unlike for the promise
    // that Init returns.
    ASSERT_TRUE(auth.LoggedIn());
    EXPECT_EQ(auth.Profile()->Id(), "P7");
    EXPECT_EQ(auth.Profile()->DisplayName(), "Fern");

    // Only the login answer's own id: still the player.
    auth.LoginWithDeviceId();
    Node bare = FakePlayfab::LoginData("P8", false);
    bare.Set("InfoResultPayload", Node::MakeMap());
    api.Answer(bare);
    EXPECT_EQ(auth.Profile()->Id(), "P8");
    // Empty, so the name Fern from the earlier login is not carried over to the new player.
    EXPECT_EQ(auth.Profile()->DisplayName(), "");
}

// A title id of blanks trims to nothing, and each entry point reports that in its own way: Init
// rejects, Login resolves with UnknownError, and CheckLogin rejects the promise it was given
// without running the action.
TEST_F(Playfab, ABlankTitleIdSendsNoLogin) {
    WriteAsset("Configs/Blank.yaml", "asset: Brindle.Services.PlayfabConfig\ntitleId: '   '\n"
                                     "useAdvertisementdIdForAuth: false\n");
    PlayfabAuthManager blank;
    blank.SetConfig(ModuleConfigLink("Configs/Blank"));
    EXPECT_EQ(blank.Init()->CurrentState(), PromiseState::Rejected);
    // Starts as Success so that the expected UnknownError must come from the handler.
    CloudActionResult got = CloudActionResult::Success;
    blank.Login()->Done([&](const CloudActionResult& r) { got = r; });
    bool ran = false, refused = false;
    auto rejected = Promise<>::Create();
    rejected->Catch([&](const Exception&) { refused = true; });
    blank.CheckLogin([&] { ran = true; }, rejected);
    Frames(1);
    EXPECT_EQ(got, CloudActionResult::UnknownError);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(api.sent.empty()) << "nothing goes out with an empty title id";
}

// A refused login is a result and not a rejection: the promise resolves with a code, so callers
// must look at the value. Both a missing and a deleted account map to AccountNotFound; an
// unreachable service gives UnknownError.
TEST_F(Playfab, LoginErrorsResolveAndDropTheConnection) {
    struct Case {
        int code;
        const char* name;
        CloudActionResult expected;
    };
    for (Case c : {Case{1001, "AccountNotFound", CloudActionResult::AccountNotFound},
                   Case{1322, "AccountDeleted", CloudActionResult::AccountNotFound},
                   Case{1123, "ServiceUnavailable", CloudActionResult::UnknownError}}) {
        auto result = auth.LoginWithDeviceId();
        api.Fail(c.code, c.name);
        Frames(1); // the failure is delivered with the main thread requested
        ASSERT_EQ(result->CurrentState(), PromiseState::Resolved) << c.name;
        CloudActionResult got{};
        result->Done([&](const CloudActionResult& r) { got = r; });
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_FALSE(auth.Connected().Value());
    }
}

// An answer without a payload counts as a rejected login even though the client now holds a
// session. Init still resolves, so start-up goes on without a player.
TEST_F(Playfab, AnswerWithoutPayloadRejectsTheLoginYetStartUpFinishes) {
    auto init = auth.Init();
    api.Answer(FakePlayfab::LoginData("P1", false));
    Frames(1);
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(auth.LoggedIn());

    bool ran = false;
    auto rejected = Promise<>::Create();
    // Not logged in, so CheckLogin first sends a login of its own; the answer below settles that
    // one.
    auth.CheckLogin([&] { ran = true; }, rejected);
    api.Answer(FakePlayfab::LoginData("P1", false));
    EXPECT_FALSE(ran);
    EXPECT_EQ(rejected->CurrentState(), PromiseState::Rejected); // a rejected login settles the caller too
}

TEST_F(Playfab, DisplayNameNeedsAConnectionAndLogoutKeepsIt) {
    // Without a connection the manager refuses on its own and nothing is sent.
    auto refused = auth.SetDisplayName("Bob");
    EXPECT_EQ(refused->CurrentState(), PromiseState::Rejected);
    EXPECT_TRUE(api.sent.empty());
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    int changed = 0;
    // Subscribed after the login, so the count covers the rename alone.
    auth.OnProfileChanged().Subscribe([&](ICloudProfile&) { changed++; });
    auth.SetDisplayName("Bob");
    Node answer = Node::MakeMap();
    answer.Set("DisplayName", "Bob");
    api.Answer(answer);
    EXPECT_EQ(auth.Profile()->DisplayName(), "Bob");
    EXPECT_EQ(changed, 1);

    auth.Logout();
    // Logout ends the session but leaves Connected true. Code that needs a session must ask
    // LoggedIn and not Connected.
    EXPECT_FALSE(auth.LoggedIn());
    EXPECT_TRUE(auth.Connected().Value());
    EXPECT_EQ(auth.UploadData("k", "v")->CurrentState(), PromiseState::Rejected); // the client refuses
}

TEST_F(Playfab, SpareRequestsLinkAnotherIdAndReadAnotherProfile) {
    // Returns the text a promise was rejected with, or an empty string if it resolved. Use it on
    // settled promises only: the handler writes to a local variable, which would be gone if the
    // promise rejected later.
    auto message = [](const auto& promise) {
        std::string text;
        promise->Catch([&](const Exception& e) { text = ExceptionMessage(e); });
        return text;
    };
    // The exception thrown by Call reaches the caller as a rejection with the same text, not as a
    // throw.
    EXPECT_EQ(message(auth.GetProfile("P2")), "Must be logged in to call this method");
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    std::string first = auth.LoggedInCustomId();

    auto refused = auth.LinkNewCustomId("second-id");
    auto sent = api.Fail(1011, "LinkedAccountAlreadyClaimed", "already claimed");
    EXPECT_EQ(sent.call, "LinkCustomID");
    EXPECT_EQ(sent.request["CustomId"].AsString(), "second-id");
    // These requests reject with the error's message, where the leaderboard posts reject with its
    // name.
    EXPECT_EQ(message(refused), "already claimed");
    EXPECT_EQ(auth.LoggedInCustomId(), first) << "a refused link keeps the id";
    auto linked = auth.LinkNewCustomId("second-id");
    api.Answer(Node::MakeMap());
    // The stored id changes only once the link has been accepted, so a later login uses an id the
    // account knows.
    EXPECT_EQ(linked->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(auth.LoggedInCustomId(), "second-id");

    auto profile = auth.GetProfile("P2");
    Node answer = Node::MakeMap();
    answer.Set("PlayerProfile", Node::MakeMap()).Set("DisplayName", "Bo");
    EXPECT_EQ(api.Answer(answer).request["PlayFabId"].AsString(), "P2");
    std::string name;
    profile->Done([&](const Node& p) { name = p["DisplayName"].AsString(); });
    EXPECT_EQ(name, "Bo");
    auto unknown = auth.GetProfile("nobody");
    api.Fail(1001, "AccountNotFound", "No player with that id");
    EXPECT_EQ(message(unknown), "No player with that id");
}

// Before a login the address is the host and the platform alone. Afterwards it gains the user
// path, the encrypted id and the trimmed title id.
TEST_F(Playfab, WebInterfaceAddressWithAndWithoutALogin) {
    auth.Init();
    // Drops the login that Init sent, leaving it unanswered, so the next Answer goes to the new
    // login.
    api.sent.clear();
    EXPECT_EQ(auth.WebInterfaceAddress(), "http://127.0.0.1:1/rewards&platform=android");
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    std::string address = auth.WebInterfaceAddress();
    // Searching backwards from place 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(address.rfind("http://127.0.0.1:1/rewards/user?id=", 0), 0u);
    EXPECT_NE(address.find("&titleId=BM1&platform=android"), std::string::npos);
    EXPECT_EQ(address.find(auth.LoggedInCustomId()), std::string::npos); // the id goes encrypted
}

// The smallest save the cloud functions accept: one field, stored under the name level, with a
// default of 1 that tests can tell from loaded values.
struct Save : ICloudSave {
    int32_t level = 1;
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() override { return {}; }
    int64_t SaveTimestamp() const override { return 0; }
    static void Describe(Fields<Save>& f) { f("level", &Save::level); }
};

// Only a definite "no record" answer permits an upload. After an error, or a record that cannot be
// parsed, the cloud may still hold progress that a default save would overwrite, so nothing is
// sent. The caller's promise resolves in all three cases.
TEST_F(Playfab, FreshDeviceUploadsItsDefaultOnlyWhenTheCloudHasNoSave) {
    PlayfabAuthManager::RegisterCloudSave<Save>();
    TypeRegistry::Get().Add<Save>("Tests.Save");
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    api.loggedIn = true;
    // Makes the default save that GetSaveData falls back on.
    auto fresh = [] { return std::make_shared<Save>(); };
    struct Case {
        const char* what;
        std::function<void()> answer;
        bool uploads;
    };
    std::vector<Case> cases = {
        {"absent", [&] { api.Answer(Node::MakeMap()); }, true},
        {"passing error", [&] { api.Fail(1123, "ServiceUnavailable"); }, false},
        {"unparseable",
         [&] {
             Node data = Node::MakeMap(), record = Node::MakeMap();
             record.Set("Value", "{broken");
             data.Set("Data", Node::MakeMap());
             // The record sits two levels down: Data, then save_data, whose Value is JSON given as
             // text.
             data.Find("Data")->Set("save_data", record);
             api.Answer(data);
         },
         false},
    };
    for (auto& c : cases) {
        auto result = auth.GetSaveData<Save>(fresh); // no local save without an application
        ASSERT_EQ(api.sent.size(), 1u) << c.what;
        EXPECT_EQ(api.sent.front().call, "GetUserData");
        c.answer();
        EXPECT_EQ(result->CurrentState(), PromiseState::Resolved) << c.what;
        // The empty test comes first because front on an empty queue is undefined.
        bool uploaded = !api.sent.empty() && api.sent.front().call == "UpdateUserData";
        EXPECT_EQ(uploaded, c.uploads) << c.what;
        // Removes an upload left open by this case, so the next one again starts with a single
        // call.
        api.sent.clear();
    }
}

// The text null is valid JSON, so a parse error alone would not catch it. It is rejected, and the
// message quotes the value as it came, blanks included.
TEST_F(Playfab, ACloudSaveOfNullIsNoRecord) {
    PlayfabAuthManager::RegisterCloudSave<Save>();
    TypeRegistry::Get().Add<Save>("Tests.Save");
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    struct Case {
        const char* value;
        const char* rejection; // none: a save comes
    };
    for (Case c :
         {Case{"null", "PLAYFAB: Cannot parse Playfab save data: null"},
          Case{" null ", "PLAYFAB: Cannot parse Playfab save data:  null "}, Case{R"({"level":4})", nullptr}}) {
        SCOPED_TRACE(c.value);
        auto download = auth.DownloadSaveData<Save>();
        Node data = Node::MakeMap(), record = Node::MakeMap();
        record.Set("Value", c.value);
        data.Set("Data", Node::MakeMap());
        data.Find("Data")->Set("save_data", record);
        api.Answer(data);
        std::string why;
        int level = 0;
        download->Catch([&](const Exception& e) { why = ExceptionMessage(e); });
        // Tells three outcomes apart: 0 if the handler never ran, -1 for a null save, otherwise
        // the level read. The expected 4 also differs from the default 1, so it must come from the
        // record.
        download->Done([&](const std::shared_ptr<Save>& s) { level = s ? s->level : -1; });
        if (c.rejection) {
            EXPECT_EQ(why, c.rejection);
        } else {
            EXPECT_EQ(level, 4);
        }
    }
}

// Adds the function gateway to the login fixture. The gateway has no auth manager unless a test
// sets one.
class Gateway : public Playfab {
protected:
    // Sends a call, lets the given function answer it, and returns the response with its code. It
    // needs a session: without one the call settles by itself, and the answer finds an empty queue
    // and throws.
    std::pair<CloudScriptResponse, CloudScriptResponseCode> Run(std::function<void()> answer) {
        auto p = gateway.ExecuteCloudScript<CloudScriptResponse>("F", Node::MakeMap());
        answer();
        std::pair<CloudScriptResponse, CloudScriptResponseCode> got;
        EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
        p->Done([&](const auto& r) { got = r; });
        return got;
    }
    PlayfabCloudScriptManager gateway;
};

// Every failure resolves with a code instead of rejecting, so callers handle one path and must
// check second before they use first.
TEST_F(Gateway, MapsEveryOutcomeToACode) {
    auto refused = gateway.ExecuteCloudScript<CloudScriptResponse>("F");
    EXPECT_EQ(refused->CurrentState(), PromiseState::Resolved); // no session: settled inside the call
    api.loggedIn = true;
    // Returns a function for Run that answers with a script error of that name. The name is
    // captured by value because the parameter is gone by the time the inner function runs.
    auto script = [&](const char* name) {
        return [&, name] {
            Node data = Node::MakeMap(), error = Node::MakeMap();
            error.Set("Error", name);
            data.Set("Error", error);
            api.Answer(data);
        };
    };
    auto result = [&](Node value) {
        return [&, value] {
            Node data = Node::MakeMap();
            data.Set("FunctionResult", value);
            api.Answer(data);
        };
    };
    Node ok = Node::MakeMap();
    ok.Set("code", 200);
    ok.Set("error", "");
    // A field the response type does not know; the answer must still count as OK.
    ok.Set("extra", 1);
    EXPECT_EQ(Run(script("CloudScriptNotFound")).second, CloudScriptResponseCode::CloudFunctionNotFound);
    EXPECT_EQ(Run(script("JavascriptException")).second, CloudScriptResponseCode::ScriptException);
    EXPECT_EQ(Run(script("Other")).second, CloudScriptResponseCode::BadRequest);
    // An answer that carries neither an error nor a FunctionResult.
    EXPECT_EQ(Run([&] { api.Answer(Node::MakeMap()); }).second, CloudScriptResponseCode::EmptyResponse);
    // Well-formed JSON, but a list where an object is needed, so it counts as invalid.
    EXPECT_EQ(Run(result(Node("[1,2]"))).second, CloudScriptResponseCode::InvalidJson);
    EXPECT_EQ(Run([&] { api.Fail(1000, "InvalidParams"); }).second, CloudScriptResponseCode::BadRequest);
    auto good = Run(result(ok));
    EXPECT_EQ(good.second, CloudScriptResponseCode::OK);
    EXPECT_EQ(good.first.code, 200);
    auto text = Run(result(Node(std::string(R"({"code":7})")))); // a result given as JSON text
    // The 7 is the code field in the function's own answer, separate from the gateway's response
    // code in second.
    EXPECT_EQ(text.first.code, 7);
}

// On an unreachable back end the gateway first has auth drop its connection and then settles the
// call, so a handler that checks Connected already sees the new state.
TEST_F(Gateway, UnreachableBackEndDropsTheConnectionBeforeTheCallerHears) {
    auth.LoginWithDeviceId();
    api.Answer(FakePlayfab::LoginData());
    gateway.SetAuthentication(&auth);
    auto p = gateway.ExecuteCloudScript<CloudScriptResponse>("GetWallet");
    // Starts as true, so the false expected below must have been read inside the handler.
    bool connectedWhenHeard = true;
    CloudScriptResponseCode code{};
    p->Done([&](const auto& r) {
        code = r.second;
        connectedWhenHeard = auth.Connected().Value();
    });
    api.Fail(1123, "ServiceUnavailable");
    EXPECT_EQ(code, CloudScriptResponseCode::NoInternet);
    EXPECT_FALSE(connectedWhenHeard);
}

} // namespace
} // namespace bm::test
