/*
 * Drives the back end over real HTTP on the loopback address and checks its answers, its database
 * files and its request log. The fixture writes a small content folder under a temporary root,
 * starts a back end on it and wraps the calls; a login gives the session ticket that the player's
 * later calls have to carry. A test may start the back end again with other options, and the data
 * folder stays, so accounts outlive the restart. The tests outside the fixture make and remove
 * folders of their own and cover the content reader and the in-process start and stop.
 */
#include "standin/LocalBackend.h"
#include "../support/Damage.h"
#include "HttpProbe.h"
#include "standin/BackendContent.h"
#include "standin/BackendSecrets.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <thread>

using namespace bm;
using namespace bm::test;
namespace fs = std::filesystem;

namespace {

// Makes the missing parent folders first, since an ofstream creates none and would fail silently.
// An existing file is replaced. The temporary stream closes at the end of its statement, so the
// text is in the file before the caller goes on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Binary mode keeps the bytes as they are, NULs and line ends included; a file that cannot be
// opened gives an empty string.
std::string ReadBinary(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the whole stream buffer at once. An empty file inserts nothing, which sets a fail flag on
// the string stream only, and the result is an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds the back end by pointer, so that a test can drop it, look at or change the files it left,
// and start another on the same folder.
class LocalBackendTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the random number is drawn again
    // each time and one test does not see another's files.
    fs::path root = fs::temp_directory_path() / ("backend-test-" + std::to_string(std::random_device{}()));
    std::unique_ptr<LocalBackend> backend;

    void SetUp() override {
        // Later tests count on these values: title B1, version 2.5, country NZ and 40 credits for
        // a new player. The pass phrase is the one the rewards page test encrypts its token with.
        Write(root / "content/Server.json",
              R"({"titleId": "B1", "liveVersion": "2.5", "startingCountry": "NZ", "startingCredits": 40,
                  "tokenPassPhrase": "0123456789abcdef", "tokenSalt": "c2OybNihg2GvqOlg"})");
        // The line breaks and spaces matter: the title data test expects this file back as compact
        // JSON, which shows that it is parsed and written anew, not passed on byte for byte.
        Write(root / "content/TitleData/LotteryConfig.json", "{\n  \"fortune_wheel\": {\"cooldown\": 60}\n}\n");
        Write(root / "content/TitleData/Other.json", R"({"x": 1})");
        Write(root / "content/localization.tsv", "Key\tEnglish\nplay\tPlay\n");
        Write(root / "content/Pages/web.html", "<p>rewards</p>");
        Write(root / "content/Pages/page.css", "body { margin: 0; }");
        // The rewards page test expects the two marks in braces to be filled from the player, with
        // the name escaped for HTML.
        Write(root / "content/Pages/user.html", "<p>{{displayName}} has {{credits}}</p>");
        Start();
    }
    // The back end goes first, because its database and its log lie in the folder that is removed
    // next.
    void TearDown() override {
        backend.reset();
        fs::remove_all(root);
    }
    // Called without arguments it gives a back end with no faults, a limit of 256 KB for a body
    // and no clock of the test's own. The new back end may listen on another port, so callers ask
    // for Port() at each request and do not keep it over a restart.
    void Start(BackendFaults faults = {}, size_t maxBody = 256 * 1024, std::function<int64_t()> clock = {}) {
        // Destroyed here and not by the assignment below: make_unique would build the new back end
        // while the old one still existed, and two would share one database and one log.
        backend.reset();
        LocalBackendOptions options;
        options.clock = std::move(clock);
        options.dataDir = root / "data";
        options.contentDir = root / "content";
        options.logFile = root / "requests.log";
        options.maxBodyBytes = maxBody;
        options.faults = std::move(faults);
        backend = std::make_unique<LocalBackend>(std::move(options));
        backend->Start();
    }
    // An empty ticket sends no session header at all, which is how a test makes a call without a
    // session. Status 0 means that no connection was made or that the answer was not HTTP.
    HttpReply Post(const std::string& call, const std::string& body, const std::string& ticket = "") {
        return Request(backend->Port(), "POST", "/Client/" + call, body, ticket);
    }
    // Logs in (making the account), as the game does, and gives the session ticket.
    std::string Login(const std::string& customId, Node* data = nullptr) {
        // Built as a Node and not by joining strings, so that quotes in the id are escaped; the
        // SQL text test logs in with such an id.
        Node body = Node::MakeMap();
        body.Set("CustomId", customId);
        body.Set("TitleId", "B1");
        body.Set("CreateAccount", true);
        Node wanted = Node::MakeMap();
        wanted.Set("GetPlayerProfile", true);
        wanted.Set("GetUserAccountInfo", true);
        body.Set("InfoRequestParameters", wanted);
        HttpReply reply = Post("LoginWithCustomID", body.ToJson());
        // An EXPECT, since GoogleTest's ASSERT macros work only in functions that return nothing.
        // After a failed login the helper therefore goes on, with the failure already recorded.
        EXPECT_EQ(reply.status, 200) << reply.body;
        Node json = reply.Json();
        if (data) *data = json["data"];
        return json["data"]["SessionTicket"].AsString();
    }
    // Puts the parameter into the body as raw JSON, so a caller can pass an object such as
    // {"amount":25} or a quoted text that holds JSON. The answer has "FunctionResult" or "Error"
    // inside; an unknown function still comes with status 200, so the check on the status does not
    // catch it.
    Node Function(const std::string& ticket, const std::string& name, const std::string& parameter = "{}") {
        HttpReply reply = Post("ExecuteCloudScript",
                               R"({"FunctionName":")" + name + R"(","FunctionParameter":)" + parameter + "}", ticket);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.Json()["data"];
    }
};

// The status has to agree in two places, the HTTP line and the body's "code". Of "errorCode" only
// the kind is checked here; tests that care about the number compare it themselves.
void ExpectError(const HttpReply& reply, int status, const std::string& name) {
    EXPECT_EQ(reply.status, status) << reply.body;
    Node json = reply.Json();
    EXPECT_EQ(json["code"].AsInt(), status);
    EXPECT_EQ(json["error"].AsString(), name) << reply.body;
    EXPECT_TRUE(json["errorCode"].GetKind() == Node::Kind::Int);
    EXPECT_FALSE(json["errorMessage"].AsString().empty());
}

} // namespace

TEST_F(LocalBackendTest, LoginSessionAndUserDataRoundTripSurviveARestart) {
    Node first;
    std::string ticket = Login("device-1", &first);
    EXPECT_TRUE(first["NewlyCreated"].AsBool());
    std::string player = first["PlayFabId"].AsString();
    EXPECT_EQ(first["InfoResultPayload"]["AccountInfo"]["PlayFabId"].AsString(), player);
    // The payload is cached and logged by the client: it must not carry the credential.
    EXPECT_EQ(first["InfoResultPayload"].ToJson().find("device-1"), std::string::npos);

    // The value of save_data is JSON inside a string, and it has to come back as that same string,
    // not as a parsed object.
    EXPECT_EQ(
        Post("UpdateUserData", R"({"Data":{"save_data":"{\"level\":3}","gone":"x"},"Permission":"Public"})", ticket)
            .status,
        200);
    EXPECT_EQ(Post("UpdateUserData", R"({"KeysToRemove":["gone"]})", ticket).status, 200);
    EXPECT_EQ(Post("UpdateUserTitleDisplayName", R"({"DisplayName":"Moor Hen"})", ticket)
                  .Json()["data"]["DisplayName"]
                  .AsString(),
              "Moor Hen");

    Start(); // a new process on the same database
    Node again;
    std::string second = Login("device-1", &again);
    EXPECT_FALSE(again["NewlyCreated"].AsBool());
    EXPECT_EQ(again["PlayFabId"].AsString(), player);
    EXPECT_EQ(again["InfoResultPayload"]["PlayerProfile"]["PlayerId"].AsString(), player);
    EXPECT_EQ(again["InfoResultPayload"]["PlayerProfile"]["DisplayName"].AsString(), "Moor Hen");
    // Each login opens a session of its own, so the same account gets another ticket.
    EXPECT_NE(second, ticket);

    // Asks for the removed key as well: it has to be absent from the answer, not present with an
    // empty value.
    Node data = Post("GetUserData", R"({"Keys":["save_data","gone"]})", second).Json()["data"]["Data"];
    EXPECT_EQ(data["save_data"]["Value"].AsString(), R"({"level":3})");
    EXPECT_EQ(data["save_data"]["Permission"].AsString(), "Public");
    EXPECT_FALSE(data.Has("gone"));
    // Sessions of another player are their own.
    std::string other = Login("device-2");
    EXPECT_EQ(Post("GetUserData", "{}", other).Json()["data"]["Data"].Size(), 0u);
}

// Every byte of the database's files, to look for a text in them.
std::string DatabaseBytes(const fs::path& dir) {
    std::string all;
    // In write-ahead mode SQLite puts changes into the "-wal" file before they reach the main one,
    // so a search of the main file alone could miss a fresh text. The "-wal" file may be gone once
    // the last connection is closed, hence the check that it exists.
    for (const char* name : {"backend.sqlite", "backend.sqlite-wal"})
        if (fs::exists(dir / name)) all += ReadBinary(dir / name);
    return all;
}

TEST_F(LocalBackendTest, CustomIdsAreKeptHashedAndClearOnesOfAnOlderDatabaseStillLogIn) {
    Node first;
    Login("moor-hen-7781", &first);
    const std::string player = first["PlayFabId"].AsString();
    EXPECT_EQ(DatabaseBytes(root / "data").find("moor-hen-7781"), std::string::npos);

    // The database as the first versions left it: the id in clear, version 0.
    backend.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root / "data/backend.sqlite").c_str(), &db), SQLITE_OK);
        // The test has made a single account, so the one fixed key in the update touches one row
        // and cannot clash with another.
        ASSERT_EQ(sqlite3_exec(db,
                               "UPDATE identities SET key = 'moor-hen-7781' WHERE kind = 'custom';"
                               "PRAGMA user_version = 0;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the back end starts again, so that the change is complete and no second
        // connection holds the database.
        sqlite3_close(db);
    }
    // Checks the preparation itself: if the clear id could not be found now, not finding it after
    // the restart would prove nothing.
    ASSERT_NE(DatabaseBytes(root / "data").find("moor-hen-7781"), std::string::npos);

    Start();
    Node again;
    EXPECT_FALSE(Login("moor-hen-7781", &again).empty());
    EXPECT_FALSE(again["NewlyCreated"].AsBool());
    EXPECT_EQ(again["PlayFabId"].AsString(), player);
    // The id must be gone from the files' bytes and not just from the rows, since SQLite can leave
    // old content in freed space or in its log.
    EXPECT_EQ(DatabaseBytes(root / "data").find("moor-hen-7781"), std::string::npos);
    // Opened again, the hashed ids are not hashed a second time.
    Start();
    // Hashing the stored key twice would make this login miss the account and, as Login asks for
    // creation, make a new one with another id.
    Node third;
    Login("moor-hen-7781", &third);
    EXPECT_EQ(third["PlayFabId"].AsString(), player);
}

TEST_F(LocalBackendTest, CallsAreStampedByTheClockItIsGiven) {
    // Atomic, because the clock may be read on one of the back end's threads while the test moves
    // it on.
    std::atomic<int64_t> now = 1799139600; // 2027-01-05 09:00 UTC
    Start({}, 256 * 1024, [&] { return now.load(); });
    Node first;
    Login("clocked", &first);
    EXPECT_EQ(first["InfoResultPayload"]["AccountInfo"]["Created"].AsString(), "2027-01-05T09:00:00Z");
    // Four hours on, 09:00 becomes 13:00. LastLoginTime must still name the login before this one,
    // at 09:00, while LastLogin in the profile already counts the present one.
    now += 4 * 3600;
    Node again;
    Login("clocked", &again);
    EXPECT_EQ(again["LastLoginTime"].AsString(), "2027-01-05T09:00:00Z");
    EXPECT_EQ(again["InfoResultPayload"]["PlayerProfile"]["LastLogin"].AsString(), "2027-01-05T13:00:00Z");
}

TEST_F(LocalBackendTest, AnswersSpellTheApisNamesAndCarryWhatItMarksRequired) {
    // The first login of an account: what was asked for, no player profile
    // yet, no previous login; the data versions are there.
    Node first;
    std::string ticket = Login("device-1", &first);
    std::string player = first["PlayFabId"].AsString();
    ASSERT_FALSE(player.empty());
    EXPECT_FALSE(first.Has("PlayerId"));
    EXPECT_FALSE(first.Has("LastLoginTime"));
    const Node& payload = first["InfoResultPayload"];
    EXPECT_FALSE(payload.Has("PlayerProfile"));
    EXPECT_EQ(payload["AccountInfo"]["PlayFabId"].AsString(), player);
    EXPECT_EQ(payload["UserDataVersion"].AsInt(), 0);
    EXPECT_EQ(payload["UserReadOnlyDataVersion"].AsInt(), 0);

    // Each change of the player's data counts the version up.
    for (int64_t version : {1, 2}) {
        // The second round writes the same value once more and still counts, so the version
        // follows the writes and not the differences: 0, then 1, then 2.
        Node updated = Post("UpdateUserData", R"({"Data":{"k":"v"}})", ticket).Json()["data"];
        EXPECT_EQ(updated["DataVersion"].AsInt(), version);
    }
    EXPECT_EQ(Post("GetUserData", "{}", ticket).Json()["data"]["DataVersion"].AsInt(), 2);

    // A returning login: the previous login's time, and only the parts asked for.
    Node again = Post("LoginWithCustomID",
                      R"({"CustomId":"device-1","TitleId":"B1","InfoRequestParameters":{"GetPlayerProfile":true}})")
                     .Json()["data"];
    // The login before this one was the one that made the account, so its time equals the time of
    // creation.
    EXPECT_EQ(again["LastLoginTime"].AsString(), first["InfoResultPayload"]["AccountInfo"]["Created"].AsString());
    EXPECT_EQ(again["InfoResultPayload"]["PlayerProfile"]["PlayerId"].AsString(), player);
    EXPECT_FALSE(again["InfoResultPayload"].Has("AccountInfo"));
    // Not asked for by the request, yet there: the data versions come with the payload whatever
    // parts are chosen.
    EXPECT_EQ(again["InfoResultPayload"]["UserDataVersion"].AsInt(), 2);
    Node bare = Post("LoginWithCustomID", R"({"CustomId":"device-1","TitleId":"B1"})").Json()["data"];
    EXPECT_FALSE(bare["InfoResultPayload"].Has("PlayerProfile"));
    EXPECT_FALSE(bare["InfoResultPayload"].Has("AccountInfo"));

    // Another player's id names that player, not the caller.
    std::string other = Login("device-2");
    // Both keys are first written without a permission, which keeps them private. The next call
    // writes "shown" again as Public, so the permission belongs to the key and not to the player's
    // data as a whole.
    Post("UpdateUserData", R"({"Data":{"shown":"yes","hidden":"no"}})", ticket);
    Post("UpdateUserData", R"({"Data":{"shown":"yes"},"Permission":"Public"})", ticket);
    Post("UpdateUserTitleDisplayName", R"({"DisplayName":"Moor Hen"})", ticket);
    Post("UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"crowd","Value":7}]})", ticket);
    // One body serves three calls, so each of them must put up with fields that it has no use for.
    std::string about = R"({"PlayFabId":")" + player + R"(","StatisticName":"crowd","MaxResultsCount":1})";
    EXPECT_EQ(Post("GetPlayerProfile", about, other).Json()["data"]["PlayerProfile"]["DisplayName"].AsString(),
              "Moor Hen");
    Node data = Post("GetUserData", about, other).Json()["data"]["Data"];
    EXPECT_TRUE(data.Has("shown"));
    EXPECT_FALSE(data.Has("hidden")) << "another player sees only public data";
    // With a limit of one row, the row that is left must be that of the player asked about, not of
    // the caller.
    Node row = Post("GetLeaderboardAroundPlayer", about, other).Json()["data"]["Leaderboard"][0];
    EXPECT_EQ(row["PlayFabId"].AsString(), player);
    EXPECT_EQ(row["Profile"]["PlayerId"].AsString(), player);
    EXPECT_EQ(row["StatValue"].AsInt(), 7);
    // An id that nobody has is an error, and does not fall back to the caller's own profile.
    ExpectError(Post("GetPlayerProfile", R"({"PlayFabId":"NOBODY"})", other), 400, "AccountNotFound");

    // A server function's answer carries the counters.
    Node run = Function(ticket, "GetWallet");
    for (const char* counter : {"APIRequestsIssued", "HttpRequestsIssued", "MemoryConsumedBytes"})
        EXPECT_EQ(run[counter].GetKind(), Node::Kind::Int) << counter;
    // The time may be written as a whole number or as a fraction, so only a scalar is asked for,
    // where the counters must be integers.
    EXPECT_TRUE(run["ProcessorTimeSeconds"].IsScalar());
}

TEST_F(LocalBackendTest, ALoginForAnotherTitleIsRefused) {
    ExpectError(Post("LoginWithCustomID", R"({"CustomId":"device-1","TitleId":"OTHER","CreateAccount":true})"), 400,
                "InvalidTitleId");
    // Title ids are compared with their case: "b1" is not "B1". 1004 is the number that goes with
    // InvalidTitleId.
    EXPECT_EQ(Post("LoginWithCustomID", R"({"CustomId":"device-1","TitleId":"b1","CreateAccount":true})")
                  .Json()["errorCode"]
                  .AsInt(),
              1004);
    // Nothing was made for the refused logins.
    ExpectError(Post("LoginWithCustomID", R"({"CustomId":"device-1","TitleId":"B1"})"), 400, "AccountNotFound");
}

TEST_F(LocalBackendTest, LoginWithoutCreateFindsNoAccount) {
    ExpectError(Post("LoginWithCustomID", R"({"CustomId":"nobody","TitleId":"B1","CreateAccount":false})"), 400,
                "AccountNotFound");
    // Leaving CreateAccount out means the same as false. 1001 is the number that goes with
    // AccountNotFound.
    EXPECT_EQ(Post("LoginWithCustomID", R"({"CustomId":"nobody","TitleId":"B1"})").Json()["errorCode"].AsInt(), 1001);
}

TEST_F(LocalBackendTest, MissingOrWrongSessionIsRefused) {
    std::string ticket = Login("device-1");
    // Keeps the real ticket up to and including its first '-' and puts 64 zeros after it:
    // "AB-9f3c" would become "AB-000...". The start is thus genuine and only the rest can give it
    // away.
    std::string forged = ticket.substr(0, ticket.find('-') + 1) + std::string(64, '0');
    struct Case {
        std::string ticket, error;
    };
    // No ticket at all has an error of its own; a wrong one gets the other. The last case is a
    // valid ticket with one letter more, which must not pass for the valid one it begins with.
    for (const Case& c : {Case{"", "NotAuthenticated"}, Case{"nonsense", "InvalidSessionTicket"},
                          Case{forged, "InvalidSessionTicket"}, Case{ticket + "x", "InvalidSessionTicket"}}) {
        SCOPED_TRACE(c.ticket);
        ExpectError(Post("GetUserData", "{}", c.ticket), 401, c.error);
        ExpectError(Post("ExecuteCloudScript", R"({"FunctionName":"GetWallet"})", c.ticket), 401, c.error);
    }
    // The refused calls must not have ended the real session.
    EXPECT_EQ(Post("GetUserData", "{}", ticket).status, 200);
}

TEST_F(LocalBackendTest, SqlTextInInputsStaysData) {
    // Pasted into a statement between quotes, this text would close the string and drop a table.
    // It serves as the custom id and as a data key, and similar texts stand in for a value, a
    // display name and a statistic's name.
    const std::string sly = "x'); DROP TABLE players; --";
    Node login;
    std::string ticket = Login(sly, &login);
    Node body = Node::MakeMap();
    Node values = Node::MakeMap();
    values.Set(sly, "' OR '1'='1");
    body.Set("Data", values);
    EXPECT_EQ(Post("UpdateUserData", body.ToJson(), ticket).status, 200);
    EXPECT_EQ(Post("UpdateUserTitleDisplayName", R"({"DisplayName":"a' OR 1=1 --"})", ticket).status, 200);
    EXPECT_EQ(
        Post("UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"x' OR 1=1","Value":5}]})", ticket).status,
        200);

    Node data = Post("GetUserData", "{}", ticket).Json()["data"]["Data"];
    // Exactly one key: the text was neither split nor matched against other rows.
    ASSERT_EQ(data.Size(), 1u);
    EXPECT_EQ(data[sly]["Value"].AsString(), "' OR '1'='1");
    Node again;
    Login(sly, &again);
    // The second login has to find the account under the same odd id, so storing and looking up
    // treat the text alike.
    EXPECT_EQ(again["PlayFabId"].AsString(), login["PlayFabId"].AsString());
    EXPECT_EQ(again["InfoResultPayload"]["PlayerProfile"]["DisplayName"].AsString(), "a' OR 1=1 --");
    // The other tables are whole and the statistic name matched only itself.
    Login("someone-else");
    EXPECT_EQ(Post("GetLeaderboard", R"({"StatisticName":"x"})", ticket).Json()["data"]["Leaderboard"].Size(), 0u);
}

TEST_F(LocalBackendTest, MalformedOrOversizedRequestsAreErrors) {
    // With a limit of 4096 bytes the value of 5000 letters below is too large. The id of 101
    // letters stays well under the limit, so it is refused for its own length and not for the
    // body's.
    Start({}, 4096);
    std::string ticket = Login("device-1");
    struct Case {
        std::string call, body;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"LoginWithCustomID", "{", 400, "InvalidParams"},
        {"LoginWithCustomID", "[1,2]", 400, "InvalidParams"},
        {"LoginWithCustomID", "", 400, "InvalidParams"},
        {"LoginWithCustomID", R"({"CustomId":5,"TitleId":"B1"})", 400, "InvalidParams"},
        {"LoginWithCustomID", R"({"CustomId":"a","TitleId":"B1","CreateAccount":"yes"})", 400, "InvalidParams"},
        {"LoginWithCustomID", R"({"CustomId":")" + std::string(101, 'a') + R"(","TitleId":"B1"})", 400,
         "InvalidParams"},
        {"UpdateUserData", R"({"Data":{"k":7}})", 400, "InvalidParams"},
        {"UpdateUserData", R"({"Data":"text"})", 400, "InvalidParams"},
        {"GetLeaderboard", R"({"StatisticName":"s","MaxResultsCount":1000})", 400, "InvalidParams"},
        {"ExecuteCloudScript", R"({"FunctionParameter":{}})", 400, "InvalidParams"},
        {"UpdateUserData", R"({"Data":{"k":")" + std::string(5000, 'a') + R"("}})", 413, "RequestTooLarge"},
        {"NoSuchCall", "{}", 404, "APINotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " " + c.body.substr(0, 60));
        // The ticket goes with every case, so that a refusal is due to the body or the call's name
        // and not to a missing session.
        ExpectError(Post(c.call, c.body, ticket), c.status, c.error);
    }
    // Far larger bodies are cut off before they are read, still with an error status.
    EXPECT_GE(Post("UpdateUserData", std::string(64 * 1024, ' '), ticket).status, 400);
}

TEST_F(LocalBackendTest, BodiesOfAnyTypeAndTicketsAreReadWhole) {
    std::string ticket = Login("device-1");
    auto post = [&](const std::string& call, const std::string& type, const std::string& body,
                    const std::string& session) {
        // Written out by hand because Request names JSON as the type of every POST. An empty type
        // or session leaves its header out, and the length is counted from the string, so a NUL
        // byte within it does not cut it short.
        return Exchange(backend->Port(),
                        "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                            (type.empty() ? "" : "Content-Type: " + type + "\r\n") +
                            "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                            (session.empty() ? "" : "X-Authorization: " + session + "\r\n") + "\r\n" + body);
    };
    // A body well under the limit is read as JSON whatever type it names.
    const std::string data = R"({"Data":{"note":")" + std::string(9000, 'n') + R"("}})";
    for (const char* type : {"application/x-www-form-urlencoded", "text/plain", ""}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(post("UpdateUserData", type, data, ticket).status, 200);
        // The form text has the size of the good body, so it must fail as bad JSON with 400 and
        // not as too large.
        ExpectError(post("UpdateUserData", type, "note=" + std::string(9000, 'n'), ticket), 400, "InvalidParams");
    }
    ExpectError(post("UpdateUserData", "multipart/form-data; boundary=x", "--x--\r\n", ticket), 400, "InvalidParams");
    // 300 KB is over the fixture's usual limit of 256 KB, so naming a form type does not get a
    // body round the limit.
    ExpectError(post("UpdateUserData", "application/x-www-form-urlencoded", std::string(300 * 1024, 'n'), ticket), 413,
                "RequestTooLarge");

    // The ticket is its whole text: one with a NUL byte and more after it is another.
    ExpectError(post("GetUserData", "application/json", "{}", ticket + std::string(1, '\0') + "junk"), 401,
                "InvalidSessionTicket");
    // The same call with the ticket alone still works, so it was the added bytes that were
    // refused.
    EXPECT_EQ(post("GetUserData", "application/json", "{}", ticket).status, 200);
}

TEST_F(LocalBackendTest, DamagedRequestsGetErrorsAndLeaveTheAccountWhole) {
    std::string ticket = Login("device-1");
    // The value looked for at the end. The bodies that write user data below use other keys, so it
    // should come through all rounds unchanged.
    ASSERT_EQ(Post("UpdateUserData", R"({"Data":{"coins":"120"}})", ticket).status, 200);
    struct Call {
        std::string name, body;
    };
    const Call calls[] = {
        {"LoginWithCustomID", R"({"CustomId":"device-1","TitleId":"B1","CreateAccount":true})"},
        {"UpdateUserData", R"({"Data":{"k":"v","n":"1"}})"},
        {"GetUserData", R"({"Keys":["coins","k"]})"},
        {"GetTitleData", R"({"Keys":["LotteryConfig"]})"},
        {"UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"s","Value":5}]})"},
        {"GetLeaderboard", R"({"StatisticName":"s","StartPosition":0,"MaxResultsCount":10})"},
        {"UpdateUserTitleDisplayName", R"({"DisplayName":"Ada"})"},
        {"GetPlayerProfile", R"({"PlayFabId":""})"},
        {"ExecuteCloudScript", R"({"FunctionName":"SpendGlimmets","FunctionParameter":"{\"amount\":5}"})"},
        {"ExecuteCloudScript", R"({"FunctionName":"ClaimQuestReward","FunctionParameter":{"id":"q1"}})"},
        {"ExecuteCloudScript", R"({"FunctionName":"EnrollInstantLottery","FunctionParameter":{"id":"fortune_wheel"}})"},
    };
    Damage damage(99);
    int rounds = FuzzRounds(1000);
    for (int round = 0; round < rounds; round++) {
        // Pick's result is used as an index, so the upper bound is the last call's place and not
        // the number of calls.
        const Call& call = calls[damage.Pick(0, static_cast<int>(std::size(calls)) - 1)];
        std::string body = damage.Apply(call.body);
        // Roughly one round in ten damages the ticket too. The others keep it whole, so that they
        // get past the session check and reach the reading of the body.
        std::string key = damage.Pick(0, 9) == 0 ? damage.Apply(ticket) : ticket;
        HttpReply reply = Post(call.name, body, key);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + call.name + " " + body);
        ASSERT_NE(reply.status, 0) << "the back end still answers";
        // A damaged body may be refused or may still be valid and accepted; what it must not do is
        // end in a server error.
        ASSERT_LT(reply.status, 500) << reply.body;
        Node json;
        // The assignment stands inside the check, so that an answer that is not JSON is reported
        // together with its text and ends the test.
        ASSERT_NO_THROW(json = reply.Json()) << reply.body;
        ASSERT_EQ(json["code"].AsInt(), reply.status);
        if (reply.status != 200) { ASSERT_FALSE(json["errorMessage"].AsString().empty()); }
    }
    // The account is still there and whole, and no balance went below zero.
    std::string again = Login("device-1");
    HttpReply data = Post("GetUserData", R"({"Keys":["coins"]})", again);
    ASSERT_EQ(data.status, 200) << data.body;
    EXPECT_EQ(data.Json()["data"]["Data"]["coins"]["Value"].AsString(), "120");
    // The balance starts at 40 and the rounds spend varying amounts, so the exact figure is
    // unknown and only its lower bound can be checked.
    EXPECT_GE(Function(again, "GetWallet")["FunctionResult"]["rubyCredits"].AsInt(), 0);
}

TEST_F(LocalBackendTest, HostileBodiesAreRefusedAndTheBackEndGoesOn) {
    std::string ticket = Login("device-1");
    for (const auto& [name, text] : HostileJson()) {
        SCOPED_TRACE(name);
        for (const char* call : {"LoginWithCustomID", "UpdateUserData", "ExecuteCloudScript"}) {
            HttpReply reply = Post(call, text, ticket);
            ASSERT_NE(reply.status, 0) << "the back end still answers";
            // Only the first 200 characters are printed, as an answer to such a body may be long.
            EXPECT_LT(reply.status, 500) << reply.body.substr(0, 200);
            // The cases with "deep" in their name have to be refused for their nesting, with the
            // message that says so; for the others anything below 500 will do.
            if (name.find("deep") != std::string::npos) {
                EXPECT_EQ(reply.status, 400);
                EXPECT_NE(reply.body.find("nested deeper than 128 levels"), std::string::npos) << reply.body;
            }
        }
    }
    // The same session still works after all the refused bodies.
    EXPECT_EQ(Post("GetUserData", R"({"Keys":["coins"]})", ticket).status, 200);
}

// Clients that drip their headers hold a worker only until a request's time
// is up, so 16 of them at once do not stop the answers to anyone else; and
// a kept-alive connection gets each answer at once, not after the kernel's
// wait for an acknowledgement.
TEST_F(LocalBackendTest, SlowClientsAreCutOffAndKeptAliveAnswersComeAtOnce) {
    using Clock = std::chrono::steady_clock;
    std::vector<int> slow;
    for (int i = 0; i < 16; i++) {
        int fd = ConnectTo("127.0.0.1", backend->Port());
        ASSERT_GE(fd, 0);
        // A request line and no blank line after it, so the headers stay unfinished and the back
        // end has to keep waiting for the rest.
        send(fd, "POST /Client/GetUserData HTTP/1.1\r\n", 36, MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    std::atomic<bool> dripping = true;
    // A byte every 100 ms keeps each connection looking alive, so a limit on silence alone would
    // not end it; the time of the whole request has to be limited. MSG_DONTWAIT stops a full
    // buffer from holding up the loop, and MSG_NOSIGNAL stops a connection that was cut off from
    // ending the process with SIGPIPE.
    std::thread drip([&] {
        while (dripping) {
            for (int fd : slow) send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // A future can be waited for with a time limit, which joining the thread cannot.
    std::promise<int> answered;
    auto status = answered.get_future();
    std::thread ask([&] { answered.set_value(Request(backend->Port(), "GET", "/localization").status); });
    // A stalled back end fails the test rather than hanging it: closing the
    // slow connections afterwards frees the probe either way.
    const bool inTime = status.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The order matters. The dripping thread is stopped and joined before its descriptors are
    // closed, since it would otherwise write to closed or reused ones. The probe is joined after
    // the closing, which may be what lets it finish.
    dripping = false;
    drip.join();
    for (int fd : slow) close(fd);
    ask.join();
    // Checked only now that both threads are joined: leaving the test with a thread still joinable
    // would end the whole process.
    EXPECT_TRUE(inTime) << "no answer within 10 s while 16 clients drip";
    EXPECT_EQ(status.get(), 200);

    int fd = ConnectTo("127.0.0.1", backend->Port());
    ASSERT_GE(fd, 0);
    // Unlike Request, this sends no "Connection: close", so the same connection can carry all 20
    // requests.
    const std::string request = "GET /localization HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const auto first = Clock::now();
    for (int i = 0; i < 20; i++) {
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        std::string got;
        char buf[4096];
        size_t want = std::string::npos;
        // The connection stays open, so the end of an answer has to be worked out. Once the blank
        // line is in, the size wanted is its place, plus 4 for the line ends, plus Content-Length:
        // a blank line at 120 and a length of 22 make 146 bytes. Until then the size is unknown
        // and the loop reads on.
        while (want == std::string::npos || got.size() < want) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            ASSERT_GT(n, 0) << "answer " << i << " on the same connection";
            got.append(buf, static_cast<size_t>(n));
            size_t split = got.find("\r\n\r\n");
            size_t length = got.find("Content-Length: ");
            // The length counts only if it stands before the blank line, so that the same words
            // within a body are not taken for the header.
            if (split != std::string::npos && length != std::string::npos && length < split)
                want = split + 4 + std::stoul(got.substr(length + 16));
        }
    }
    close(fd);
    // Held back, each answer waits about 40 ms: 20 of them would take 800.
    EXPECT_LT(Clock::now() - first, std::chrono::milliseconds(400));
}

TEST_F(LocalBackendTest, CallsAreAnsweredAtOnceWhileTwoHundredClientsDrip) {
    using Clock = std::chrono::steady_clock;
    // Each slow client sends a request line, then a byte every half second,
    // and connects again when it is cut off.
    std::atomic<bool> dripping = true;
    // Counts connections made, with those made anew after a cut, so it can go beyond 200.
    std::atomic<int> connected = 0;
    std::thread drip([&] {
        // -1 marks a client that is not connected; the first pass of the loop connects them all.
        std::vector<int> slow(200, -1);
        while (dripping) {
            for (int& fd : slow) {
                // EAGAIN means just that the socket's buffer is full, so the client is kept. Any
                // other failure of send is taken as having been cut off.
                if (fd >= 0 && send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) {
                    close(fd);
                    fd = -1;
                }
                // Tried in the same pass as the closing above, so a client that was cut off is
                // back at once and the load stays near 200.
                if (fd < 0 && (fd = ConnectTo("127.0.0.1", backend->Port())) >= 0) {
                    send(fd, "POST /Client/GetUserData HTTP/1.1\r\n", 36, MSG_NOSIGNAL | MSG_DONTWAIT);
                    connected++;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        for (int fd : slow)
            if (fd >= 0) close(fd);
    });
    while (connected < 200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Longer than the pause of 500 ms between two passes, so the clients have gone on to their
    // extra bytes before the first call is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));

    // A stalled back end fails the test rather than hanging it: the slow
    // clients stop when the wait is over, which frees the calls either way.
    std::promise<std::vector<double>> done;
    auto answered = done.get_future();
    std::thread ask([&] {
        std::vector<double> seconds;
        for (int i = 0; i < 12; i++) {
            const auto start = Clock::now();
            // Odd turns log in, which goes to the database, and even turns fetch the sheet: six of
            // each.
            const bool ok = i % 2 ? !Login("slow-neighbours").empty()
                                  : Request(backend->Port(), "GET", "/localization").status == 200;
            // A failed call is stored as -1, which the checks below tell from a slow one.
            seconds.push_back(ok ? std::chrono::duration<double>(Clock::now() - start).count() : -1);
        }
        done.set_value(seconds);
    });
    const bool inTime = answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    dripping = false;
    drip.join();
    ask.join();
    ASSERT_TRUE(inTime) << "twelve calls took over 20 s while 200 clients drip";
    // Twelve calls of under 1 s each stay below the 20 s allowed above, so a run that passes does
    // not come near that bound.
    for (double s : answered.get()) {
        EXPECT_GE(s, 0) << "a call failed";
        EXPECT_LT(s, 1.0) << "a call waited " << s << " s";
    }
}

TEST_F(LocalBackendTest, NeverAnswersOnANonLoopbackAddress) {
    std::vector<std::string> others;
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before the
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char ip[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, ip, sizeof ip);
        if (std::string(ip).rfind("127.", 0) != 0) others.push_back(ip);
    }
    freeifaddrs(list);
    EXPECT_EQ(backend->Address(), "http://127.0.0.1:" + std::to_string(backend->Port()));
    EXPECT_EQ(Request(backend->Port(), "GET", "/localization").status, 200);
    // Skipped only after the two checks above, so a machine without a network still tests the
    // loopback part.
    if (others.empty()) GTEST_SKIP() << "this machine has no address but loopback";
    for (const auto& ip : others) {
        SCOPED_TRACE(ip);
        // The connection itself has to fail. An HTTP error would not do, as it would mean that
        // something listens there.
        EXPECT_EQ(ConnectTo(ip, backend->Port()), -1);
    }
}

TEST_F(LocalBackendTest, ServerFunctionsAnswerByName) {
    std::string ticket = Login("device-1");
    Node wallet = Function(ticket, "GetWallet");
    // Compares the whole text, so the order of the fields and the absence of others are checked as
    // well.
    EXPECT_EQ(wallet["FunctionResult"].ToJson(), R"({"rubyCredits":40,"country":"NZ"})");
    EXPECT_FALSE(wallet.Has("Error"));
    EXPECT_EQ(Function(ticket, "GetVersion", R"({"bundleId":"com.example"})")["FunctionResult"].ToJson(),
              R"({"code":200,"error":"","version":"2.5"})");

    // The call itself succeeds, with status 200 inside Function; the failure is told by "Error"
    // standing in the place of "FunctionResult".
    Node missing = Function(ticket, "NoSuchFunction");
    EXPECT_FALSE(missing.Has("FunctionResult"));
    EXPECT_EQ(missing["Error"]["Error"].AsString(), "CloudScriptNotFound");
    // A parameter may come as JSON inside a text; a report always answers with an object.
    Node report =
        Function(ticket, "ReportRewardedAdRequest", R"("{\"requests\":3,\"timeout10Sec\":1,\"buildNumber\":7}")");
    EXPECT_EQ(report["FunctionResult"]["code"].AsInt(), 200);
}

TEST_F(LocalBackendTest, SpendingTakesOnlyWhatTheBalanceHolds) {
    std::string ticket = Login("device-1");
    struct Case {
        std::string parameter;
        int code, balance;
    };
    // The cases share one wallet and depend on their order. From 40, spending 15 leaves 25; 26 is
    // more than that and is refused; a negative amount, zero and a text that is not JSON change
    // nothing; the last takes exactly the 25 that are left. It also passes its parameter as an
    // object, where the others pass a text.
    const Case cases[] = {
        {R"("{\"amount\":15}")", 200, 25}, {R"("{\"amount\":26}")", 400, 25}, {R"("{\"amount\":-5}")", 400, 25},
        {R"("{\"amount\":0}")", 400, 25},  {R"("not json")", 400, 25},        {R"({"amount":25})", 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        Node answer = Function(ticket, "SpendGlimmets", c.parameter)["FunctionResult"];
        EXPECT_EQ(answer["code"].AsInt(), c.code);
        EXPECT_EQ(answer["wallet"]["rubyCredits"].AsInt(), c.balance);
    }
    EXPECT_EQ(Function(ticket, "GetWallet")["FunctionResult"]["rubyCredits"].AsInt(), 0);
}

TEST_F(LocalBackendTest, TitleDataIsServedByKeyAsJsonText) {
    std::string ticket = Login("device-1");
    Node data =
        Post("GetTitleData", R"({"Keys":["LotteryConfig","../Server","Missing"]})", ticket).Json()["data"]["Data"];
    // Of three keys one is answered. "Missing" has no file and is left out without an error, and
    // "../Server" must not reach the settings file that lies one folder above the title data.
    ASSERT_EQ(data.Size(), 1u);
    EXPECT_EQ(data["LotteryConfig"].AsString(), R"({"fortune_wheel":{"cooldown":60}})");
    // Without a list of keys all the title data comes: LotteryConfig and Other.
    EXPECT_EQ(Post("GetTitleData", "{}", ticket).Json()["data"]["Data"].Size(), 2u);
}

TEST_F(LocalBackendTest, LeaderboardsRankFromZero) {
    std::string a = Login("a"), b = Login("b"), c = Login("c");
    // The values are posted out of order, so the ranking has to come from sorting and not from the
    // order of arrival.
    for (auto [ticket, value] : {std::pair{a, 10}, {b, 30}, {c, 20}})
        ASSERT_EQ(Post("UpdatePlayerStatistics",
                       R"({"Statistics":[{"StatisticName":"crowd","Value":)" + std::to_string(value) + "}]}", ticket)
                      .status,
                  200);
    Node rows =
        Post("GetLeaderboard", R"({"StatisticName":"crowd","StartPosition":0,"MaxResultsCount":2,"Version":0})", a)
            .Json()["data"]["Leaderboard"];
    // Three players have a value but two rows were asked for, so the 10 is cut off and 30 and 20
    // remain.
    ASSERT_EQ(rows.Size(), 2u);
    EXPECT_EQ(rows[0]["StatValue"].AsInt(), 30);
    EXPECT_EQ(rows[0]["Position"].AsInt(), 0);
    EXPECT_EQ(rows[1]["StatValue"].AsInt(), 20);

    Node own = Post("GetLeaderboardAroundPlayer", R"({"StatisticName":"crowd","MaxResultsCount":1})", a)
                   .Json()["data"]["Leaderboard"];
    ASSERT_EQ(own.Size(), 1u);
    EXPECT_EQ(own[0]["StatValue"].AsInt(), 10);
    // Positions count from 0: 30 is at 0, 20 at 1 and 10 at 2. The row keeps its place in the full
    // ranking even when it is the only one returned.
    EXPECT_EQ(own[0]["Position"].AsInt(), 2);
    // Version 0 was accepted above; a version that the statistic does not have is an error and not
    // an empty list.
    ExpectError(Post("GetLeaderboard", R"({"StatisticName":"crowd","Version":3})", a), 400, "StatisticNotFound");
}

TEST_F(LocalBackendTest, DeviceLinkingClaimsAnIdentifierOnce) {
    std::string a = Login("a"), b = Login("b");
    EXPECT_EQ(Post("LinkAndroidDeviceID", R"({"AndroidDeviceId":"phone","AndroidDevice":"X","OS":"14"})", a).status,
              200);
    // The identifier belongs to the first account that linked it; the second needs ForceLink to
    // get it, as the next call shows.
    ExpectError(Post("LinkAndroidDeviceID", R"({"AndroidDeviceId":"phone"})", b), 400,
                "LinkedIdentifierAlreadyClaimed");
    EXPECT_EQ(Post("LinkAndroidDeviceID", R"({"AndroidDeviceId":"phone","ForceLink":true})", b).status, 200);
    // A new custom id replaces the account's old one.
    EXPECT_EQ(Post("LinkCustomID", R"({"CustomId":"a2"})", a).status, 200);
    EXPECT_EQ(Post("LoginWithCustomID", R"({"CustomId":"a","TitleId":"B1"})").Json()["error"].AsString(),
              "AccountNotFound");
    EXPECT_EQ(Post("LoginWithCustomID", R"({"CustomId":"a2","TitleId":"B1"})").status, 200);
}

TEST_F(LocalBackendTest, FaultSwitchesFailGarbleAndDelay) {
    BackendFaults faults;
    // The switches take the name of a server function as well as that of a call: GetWallet is run
    // through ExecuteCloudScript, GetTitleData is a call itself.
    faults.failing = {"GetWallet"};
    faults.garbled = {"GetTitleData"};
    Start(faults);
    std::string ticket = Login("device-1");
    ExpectError(Post("ExecuteCloudScript", R"({"FunctionName":"GetWallet"})", ticket), 503, "ServiceUnavailable");
    EXPECT_EQ(Post("ExecuteCloudScript", R"({"FunctionName":"GetWallet"})", ticket).Json()["errorCode"].AsInt(), 1123);
    // Another function through the same call still works, so the fault follows the function's name
    // and does not hit the whole call.
    EXPECT_EQ(Function(ticket, "GetVersion")["FunctionResult"]["code"].AsInt(), 200);
    HttpReply garbled = Post("GetTitleData", "{}", ticket);
    // Garbling leaves the status at 200; only the parsing of the body shows that something is
    // wrong.
    EXPECT_EQ(garbled.status, 200);
    EXPECT_THROW(garbled.Json(), std::exception);

    // Cleared before the next switch is set, so that each part tests one fault by itself.
    // SetFaults changes the running back end, so the ticket from above can still be used.
    faults = {};
    faults.loginWithoutPayload = true;
    backend->SetFaults(faults);
    Node bare;
    Login("device-1", &bare);
    EXPECT_FALSE(bare.Has("InfoResultPayload"));

    faults = {};
    faults.delaySeconds = 0.3;
    backend->SetFaults(faults);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Post("GetUserData", "{}", ticket).status, 200);
    // Asks for 0.29 s where the delay is 0.3, which leaves a little room for timers and rounding.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.29);
}

TEST_F(LocalBackendTest, RequestLogMasksCredentials) {
    Node data;
    std::string ticket = Login("secret-device-id", &data);
    Post("GetUserData", R"({"Keys":["a"]})", ticket);
    Post("GetUserData", "not json", ticket);
    // A long text is shortened in the log, never in the middle of a character.
    std::string accents;
    // The two bytes are one accented letter in UTF-8, so 150 of them make 300 bytes.
    for (int i = 0; i < 150; i++) accents += "\xC3\xA9";
    Post("UpdateUserData", R"({"Data":{"save_data":")" + std::string(119, 'x') + accents + "\"}}", ticket);
    // The ad reports carry the login's id too.
    Function(ticket, "ReportRewardedAd", R"({"placement":"x2","advertisementId":"secret-device-id"})");
    // With the back end gone, nothing more is written while the log is read.
    backend.reset();
    std::string log = Read(root / "requests.log");
    EXPECT_EQ(log.find("secret-device-id"), std::string::npos);
    // Searches for the part after the first '-' only, so the log is free to show what comes before
    // it.
    EXPECT_EQ(log.find(ticket.substr(ticket.find('-') + 1)), std::string::npos);
    EXPECT_EQ(log.find(data["EntityToken"]["EntityToken"].AsString()), std::string::npos);
    // The log has one JSON object to a line, in the order of the calls: the login, the read of
    // user data, the text that is not JSON, and the long value.
    std::istringstream lines(log);
    std::string first, second, third, fourth;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    std::getline(lines, fourth);
    // The value has 119 + 300 = 419 bytes. A cut one byte later, at 120, would split the first
    // accented letter, so only the 119 plain ones are kept, with the full size noted behind them.
    EXPECT_EQ(Node::ParseJson(fourth)["body"]["Data"]["save_data"].AsString(),
              std::string(119, 'x') + "... (419 bytes)");
    EXPECT_EQ(Node::ParseJson(first)["path"].AsString(), "/Client/LoginWithCustomID");
    EXPECT_EQ(Node::ParseJson(first)["body"]["CustomId"].AsString(), "***");
    // A body without credentials is logged as it came.
    EXPECT_EQ(Node::ParseJson(second)["body"].ToJson(), R"({"Keys":["a"]})");
    // A body that cannot be parsed still gets its line, with the status that was answered.
    EXPECT_EQ(Node::ParseJson(third)["status"].AsInt(), 400);
}

TEST_F(LocalBackendTest, ServesTheSheetAndPagesOfTheLinks) {
    HttpReply sheet = Request(backend->Port(), "GET", "/localization");
    EXPECT_EQ(sheet.status, 200);
    EXPECT_EQ(sheet.body, "Key\tEnglish\nplay\tPlay\n");
    // The web interface's address without a player has no '?' before '&platform='.
    EXPECT_EQ(Request(backend->Port(), "GET", "/web&platform=android").body, "<p>rewards</p>");
    // The content folder has no page of that name, so the answer is 404 and not an empty page.
    EXPECT_EQ(Request(backend->Port(), "GET", "/privacy").status, 404);
    // Every page links the one stylesheet.
    EXPECT_EQ(Request(backend->Port(), "GET", "/page.css").body, "body { margin: 0; }");
}

TEST_F(LocalBackendTest, RewardsPageNamesThePlayerOfTheToken) {
    std::string ticket = Login("dev-7");
    Post("UpdateUserTitleDisplayName", R"({"DisplayName":"<b>Wren</b>"})", ticket);
    auto page = [&](const std::string& token) {
        std::string query;
        // Beyond letters and digits base64 uses just these three characters, and they have
        // meanings of their own in an address: a bare '+' in a query is commonly read as a space,
        // which would spoil the token.
        for (char ch : token) query += ch == '+' ? "%2B" : ch == '/' ? "%2F" : ch == '=' ? "%3D" : std::string(1, ch);
        return Request(backend->Port(), "GET", "/web/user?id=" + query + "&titleId=B1&platform=android").body;
    };
    std::string token = EncryptWebToken("dev-7", "0123456789abcdef", "salty-salty!");
    EXPECT_EQ(DecryptWebToken(token, "0123456789abcdef", "salty-salty!"), "dev-7");
    // The token leads to the custom id and from there to the player: the name set above, with its
    // angle brackets escaped so that it shows as text, and the 40 starting credits.
    EXPECT_EQ(page(token), "<p>&lt;b&gt;Wren&lt;/b&gt; has 40</p>");
    EXPECT_EQ(page(EncryptWebToken("dev-7", "another phrase!!", "salty-salty!")), "<p>Unknown player has -</p>");
    EXPECT_EQ(page("not-base64"), "<p>Unknown player has -</p>");
    // The empty text is one block of padding.
    EXPECT_EQ(EncryptWebToken("", "0123456789abcdef", "salty-salty!").size(), 24u);
}

TEST(BackendContent, SheetFallsBackToTheGamesOwnSheet) {
    fs::path root = fs::temp_directory_path() / ("backend-sheet-" + std::to_string(std::random_device{}()));
    Write(root / "Backend/Server.json", "{}");
    Write(root / "Texts/localization.csv", "Key\tEnglish\n");
    // Backend has no sheet yet, so the one in the Texts folder beside it is used. Once Backend has
    // its own, below, that one wins. Each check makes a new reader, so nothing read earlier can
    // carry over.
    EXPECT_EQ(BackendContent(root / "Backend").Sheet(), "Key\tEnglish\n");
    Write(root / "Backend/localization.tsv", "Key\tRussian\n");
    EXPECT_EQ(BackendContent(root / "Backend").Sheet(), "Key\tRussian\n");
    fs::remove_all(root);
}

// A program with quests of its own lays its title data over the game's: its
// keys replace the game's whole, the others stay, and a broken file is left out.
TEST(BackendContent, TitleDataOverlayReplacesWholeKeysAndKeepsTheRest) {
    fs::path root = fs::temp_directory_path() / ("backend-overlay-" + std::to_string(std::random_device{}()));
    Write(root / "Backend/TitleData/ProgressTrackerConfig.json", R"({"quests": [{"id": "watch_reward"}]})");
    Write(root / "Backend/TitleData/LotteryConfig.json", R"({"x": 1})");
    Write(root / "Sample/ProgressTrackerConfig.json", R"({"quests": [{"id": "test_quest"}]})");
    Write(root / "Sample/Broken.json", "{");
    auto data = BackendContent(root / "Backend", root / "Sample").TitleData();
    // Two entries, not three: the tracker's, which both folders have, and the lottery's from the
    // game. The broken file adds none and does not stop the others from loading.
    EXPECT_EQ(data.size(), 2u);
    // The overlay's list stands alone: "watch_reward" is not merged into it.
    EXPECT_EQ(data["ProgressTrackerConfig"], R"({"quests":[{"id":"test_quest"}]})");
    EXPECT_EQ(data["LotteryConfig"], R"({"x":1})");
    // Without an overlay folder the game's own value is served, so the overlay has not changed the
    // files.
    EXPECT_EQ(BackendContent(root / "Backend").TitleData()["ProgressTrackerConfig"],
              R"({"quests":[{"id":"watch_reward"}]})");
    fs::remove_all(root);
}

TEST(LocalBackendStart, InProcessBackendStartsOnceOnAFreePort) {
    fs::path dir = fs::temp_directory_path() / ("backend-start-" + std::to_string(std::random_device{}()));
    std::string address = StartLocalBackend(dir);
    // A second start gives back the address of the back end already running and does not open
    // another.
    EXPECT_EQ(StartLocalBackend(dir), address);
    // Takes what follows the last ':', since the address has one after "http" as well.
    int port = std::stoi(address.substr(address.rfind(':') + 1));
    EXPECT_EQ(Request(port, "POST", "/Client/LoginWithCustomID",
                      R"({"CustomId":"a","TitleId":"BRINDLE","CreateAccount":true})")
                  .status,
              200);
    EXPECT_TRUE(fs::exists(dir / "backend.sqlite"));
    StopLocalBackend();
    // After the stop nothing may listen on the port any more, so the connection itself has to
    // fail.
    EXPECT_EQ(ConnectTo("127.0.0.1", port), -1);
    fs::remove_all(dir);
}

TEST_F(LocalBackendTest, SocialAccountLogsInOnlyOnceLinkedAndUnlinksAgain) {
    // Signs in with a device id as the whole identity: the checks below expect the same device to
    // give the same person, and another device another one.
    auto signIn = [&](const std::string& device) {
        HttpReply r = Request(backend->Port(), "POST", "/Social/SignIn", R"({"DeviceId":")" + device + R"("})");
        EXPECT_EQ(r.status, 200) << r.body;
        return r.Json()["data"];
    };
    Node social = signIn("device-1");
    std::string token = social["AccessToken"].AsString();
    EXPECT_FALSE(social["Name"].AsString().empty());
    EXPECT_EQ(signIn("device-1")["Id"].AsString(), social["Id"].AsString()); // the same person each time
    EXPECT_NE(signIn("device-2")["Id"].AsString(), social["Id"].AsString());

    std::string login =
        R"({"AccessToken":")" + token + R"(","TitleId":"B1","InfoRequestParameters":{"GetUserAccountInfo":true}})";
    // The token is good but belongs to no player, so the error is that of a missing account
    // (1001); the forged one below fails as a token. The two must stay apart.
    EXPECT_EQ(Post("LoginWithFacebook", login).Json()["errorCode"].AsInt(), 1001); // nothing linked yet
    EXPECT_EQ(Post("LoginWithFacebook", R"({"AccessToken":"forged","TitleId":"B1"})").Json()["error"].AsString(),
              "InvalidFacebookToken");

    Node first;
    std::string ticket = Login("custom-1", &first);
    // Unlinking what was never linked is an error and does not pass quietly.
    EXPECT_TRUE(Post("UnlinkFacebookAccount", "{}", ticket).Json()["error"].AsString() == "AccountNotLinked");
    ASSERT_EQ(Post("LinkFacebookAccount", R"({"AccessToken":")" + token + R"("})", ticket).status, 200);
    // Another account cannot take the same social account.
    std::string other = Login("custom-2");
    EXPECT_EQ(Post("LinkFacebookAccount", R"({"AccessToken":")" + token + R"("})", other).Json()["errorCode"].AsInt(),
              1012);

    Node answer = Post("LoginWithFacebook", login).Json();
    ASSERT_EQ(answer["code"].AsInt(), 200) << answer.ToJson();
    // The social login has to lead to the account that was made with the custom id, not to a new
    // one.
    EXPECT_EQ(answer["data"]["PlayFabId"].AsString(), first["PlayFabId"].AsString());
    const Node& info = answer["data"]["InfoResultPayload"]["AccountInfo"]["FacebookInfo"];
    EXPECT_EQ(info["FacebookId"].AsString(), social["Id"].AsString());
    EXPECT_EQ(info["FullName"].AsString(), social["Name"].AsString());
    EXPECT_EQ(Read(root / "requests.log").find(token), std::string::npos); // tokens are masked in the log

    ASSERT_EQ(Post("UnlinkFacebookAccount", "{}", ticket).status, 200);
    // The token itself is still good after unlinking, so the answer is again 1001, as it was
    // before the link.
    EXPECT_EQ(Post("LoginWithFacebook", login).Json()["errorCode"].AsInt(), 1001);
}
