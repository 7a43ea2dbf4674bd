/*
 * Runs the back-end client against small socket servers on loopback and checks what its callers
 * are told: parsed data, a named error, a timeout, or nothing once the client is gone. The server
 * runs on its own thread, while answers reach callers on the test's thread, and only while engine
 * frames run. A test therefore makes a call and then pumps frames until its callback has fired.
 * What both threads touch is guarded by a mutex or is atomic. In each test the server is declared
 * before the client, so the client is destroyed first and never outlives the server it talks to.
 */
#include "platform/BackendClient.h"
#include "engine/device/MainThread.h"
#include "support/Damage.h"
#include "support/SceneFixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace bm;

namespace {

using Clock = std::chrono::steady_clock;

// A one-request-per-connection HTTP server on loopback whose answers the
// test writes, or that takes connections and never answers.
class FakeBackend {
public:
    // One request as it came over the wire. `head` is the request line and headers without the
    // blank line that ends them, so a test can search it for a header; `body` is whatever followed
    // that blank line.
    struct Seen {
        std::string path, head, body;
    };
    using Handler = std::function<std::pair<int, std::string>(const Seen&)>;

    // Binding to port 0 lets the kernel choose a free port, and getsockname then reads back which
    // one it was. The socket listens before the worker starts, so a client may connect as soon as
    // the constructor returns: its connection waits in the backlog until Serve accepts it.
    explicit FakeBackend(Handler h, bool silent = false) : handler(std::move(h)), mute(silent) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t size = sizeof at;
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
        port = ntohs(at.sin_port);
        listen(listener, 16);
        worker = std::thread([this] { Serve(); });
    }
    // The order matters: the worker uses the listener and adds to `held`, so it must have ended
    // before either is closed. The join waits for at most one poll of 20 ms, or for the handler
    // that is still running.
    ~FakeBackend() {
        stop = true;
        worker.join();
        for (int fd : held) close(fd);
        close(listener);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }
    /// Another connection waits to be taken.
    bool Knocking() const {
        // A zero timeout makes poll return at once. It reports a connection sitting in the backlog
        // that Serve has not accepted yet, which is why a handler can ask this while it keeps the
        // worker busy.
        pollfd p{listener, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }
    // Returns a copy taken under the lock, since the worker may append while the test reads.
    std::vector<Seen> Requests() {
        std::lock_guard guard(lock);
        return seen;
    }

private:
    // Takes one connection at a time on a single thread, so a slow handler holds up every later
    // connection in the backlog.
    void Serve() {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            // The short wait lets the loop look at `stop` about every 20 ms; a blocking accept
            // would leave the destructor stuck in its join.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            if (mute) {
                // The socket stays open and unread, so the client sees silence. Closing it would
                // look like a dropped connection, which fails at once and would never reach the
                // timeout. The handler is not called in this mode and may be null.
                held.push_back(fd);
                continue;
            }
            Seen request = Read(fd);
            {
                // The request is recorded before it is answered, so a test that has received an
                // answer finds its request in Requests(). The lock is released before the handler
                // runs, and a slow handler does not block that call.
                std::lock_guard guard(lock);
                seen.push_back(request);
            }
            auto [status, body] = handler(request);
            std::string text = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
                               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                               body;
            // MSG_NOSIGNAL turns a write to a client that has already hung up into an error
            // return; otherwise SIGPIPE could end the whole test program.
            send(fd, text.data(), text.size(), MSG_NOSIGNAL);
            close(fd);
        }
    }
    // Reads until the headers and the announced body are in, or the peer stops sending. `need`
    // stays npos until the blank line is found and is then the full size: with the blank line at
    // offset 100 and a Content-Length of 20 it is 100 + 4 + 20 = 124. The body has to be counted,
    // because the client keeps the connection open for its answer and no end of stream marks the
    // last byte.
    static Seen Read(int fd) {
        std::string all;
        char buf[4096];
        size_t need = std::string::npos;
        while (need == std::string::npos || all.size() < need) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            all.append(buf, static_cast<size_t>(n));
            size_t split = all.find("\r\n\r\n");
            if (split != std::string::npos && need == std::string::npos) {
                size_t length = 0;
                auto at = all.find("Content-Length: ");
                // The offset 16 is the length of "Content-Length: ". The match is case-sensitive,
                // and a hit beyond the blank line is ignored because it belongs to the body.
                // Without the header the body counts as empty.
                if (at != std::string::npos && at < split) length = std::stoul(all.substr(at + 16));
                need = split + 4 + length;
            }
        }
        size_t split = all.find("\r\n\r\n");
        Seen s;
        s.head = all.substr(0, split);
        // The path is the text between the first two spaces: in "POST /Client/X HTTP/1.1" these
        // are at 4 and 14, which gives 14 - 4 - 1 = 9 characters from offset 5.
        s.path = all.substr(all.find(' ') + 1, all.find(' ', all.find(' ') + 1) - all.find(' ') - 1);
        if (split != std::string::npos) s.body = all.substr(split + 4);
        return s;
    }

    Handler handler;
    bool mute;
    int listener = -1, port = 0;
    // Set by the destructor's thread and read by the worker, hence atomic.
    std::atomic<bool> stop{false};
    std::thread worker;
    // Guards `seen`, which the worker fills and the test reads.
    std::mutex lock;
    std::vector<Seen> seen;
    // Filled by the worker and closed by the destructor after the join, so it needs no lock.
    std::vector<int> held;
};

// Wraps ready-made JSON text in the success envelope. The text goes in unescaped, so it must be
// valid JSON itself.
std::pair<int, std::string> Data(const std::string& data) {
    return {200, R"({"code":200,"status":"OK","data":)" + data + "}"};
}

class BackendClientTest : public test::SceneFixture {
protected:
    // Runs frames until the answer came or the real seconds ran out.
    void PumpUntil(const std::function<bool()>& done, double seconds = 5) {
        // The limit is measured in real time, not in frame time, because the socket traffic takes
        // real time however many frames run. The short sleep in the loop leaves the other threads
        // room to work.
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < until) {
            Engine::Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Turns the callback into a return value. The optional tells "not answered" from any answer;
    // when the time runs out the test is marked failed and a default answer comes back, so the
    // caller still gets an object to look at.
    BackendAnswer CallAndWait(BackendClient& client, const std::string& call, Node request = Node::MakeMap(),
                              double seconds = 5) {
        std::optional<BackendAnswer> answer;
        client.Call(call, std::move(request), [&](const BackendAnswer& a) { answer = a; });
        PumpUntil([&] { return answer.has_value(); }, seconds);
        EXPECT_TRUE(answer.has_value()) << call << " was never answered";
        return answer.value_or(BackendAnswer{});
    }
};

// Starts a server just to be given a port and returns that number; the probe is destroyed on
// return, which closes the listener. The last colon is searched for because the address has an
// earlier one after "http".
int FreePortWithNobody() {
    FakeBackend probe([](const FakeBackend::Seen&) { return Data("{}"); });
    return std::stoi(probe.Address().substr(probe.Address().rfind(':') + 1));
}

} // namespace

TEST_F(BackendClientTest, LoginKeepsItsSessionForLaterCallsAndAnswersInALaterFrame) {
    FakeBackend server([](const FakeBackend::Seen& r) {
        if (r.path == "/Client/LoginWithCustomID") return Data(R"({"PlayFabId":"P1","SessionTicket":"T-123"})");
        return Data(R"({"Data":{}})");
    });
    BackendClient client;
    // The extra slash checks how address and path are joined: a doubled slash would miss the
    // handler's path comparison, and the login would get an answer without a ticket.
    client.SetAddress(server.Address() + "/");
    client.SetTitleId("B1");
    // A call that needs a session is refused by a throw, before anything is sent. The count of two
    // requests further down confirms that it never reached the server.
    EXPECT_THROW(client.Call("GetUserData", Node::MakeMap(), nullptr), std::logic_error);

    bool answered = false;
    Node login = Node::MakeMap();
    login.Set("CustomId", "dev");
    client.Call("LoginWithCustomID", login, [&](const BackendAnswer& a) {
        answered = true;
        EXPECT_TRUE(a.Ok());
        EXPECT_TRUE(client.IsLoggedIn()); // the session is held before the caller hears of it
    });
    EXPECT_EQ(client.Pending(), 1);
    // Long enough for the loopback answer to be back, so the check below shows that the answer is
    // held for a later frame and not merely that it is slow.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    MainThread::Drain(); // the same frame: the answer waits
    EXPECT_FALSE(answered);
    PumpUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    EXPECT_EQ(client.PlayerId(), "P1");
    EXPECT_EQ(client.Pending(), 0);

    BackendAnswer data = CallAndWait(client, "GetUserData");
    EXPECT_TRUE(data.Ok());
    EXPECT_TRUE(data.data["Data"].IsMap());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The client adds the title id to the body the caller passed in.
    EXPECT_EQ(Node::ParseJson(requests[0].body).ToJson(), R"({"CustomId":"dev","TitleId":"B1"})");
    EXPECT_EQ(requests[0].head.find("X-Authorization"), std::string::npos);
    EXPECT_NE(requests[1].head.find("X-Authorization: T-123"), std::string::npos);

    client.ForgetCredentials();
    EXPECT_FALSE(client.IsLoggedIn());
    EXPECT_THROW(client.Call("GetUserData", Node::MakeMap(), nullptr), std::logic_error);
}

TEST_F(BackendClientTest, ErrorFormsAndUnreadableAnswers) {
    struct Case {
        int status;
        std::string body;
        int code, httpStatus;
        std::string name;
    };
    const Case cases[] = {
        {400, R"({"code":400,"status":"BadRequest","error":"AccountNotFound","errorCode":1001,"errorMessage":"gone"})",
         1001, 400, "AccountNotFound"},
        {503,
         R"({"code":503,"status":"ServiceUnavailable","error":"ServiceUnavailable","errorCode":1123,"errorMessage":"x"})",
         1123, 503, "ServiceUnavailable"},
        // Only the server's own word makes 1123: a proxy's page or a broken
        // answer is unreadable, and says nothing of the server's state.
        {200, "<html>Bad gateway</html>", BackendUnreadable, 200, "JsonParseError"},
        {200, R"({"code":200,"status":"OK"})", BackendUnreadable, 200, "JsonParseError"},
        {502, "", BackendUnreadable, 502, "JsonParseError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        FakeBackend server([&](const FakeBackend::Seen&) { return std::pair{c.status, c.body}; });
        BackendClient client;
        client.SetAddress(server.Address());
        BackendAnswer answer = CallAndWait(client, "LoginWithCustomID");
        // An assertion, not an expectation, as the lines below dereference the error.
        ASSERT_FALSE(answer.Ok());
        EXPECT_EQ(answer.error->code, c.code);
        EXPECT_EQ(answer.error->httpStatus, c.httpStatus);
        EXPECT_EQ(answer.error->name, c.name);
        EXPECT_FALSE(client.IsLoggedIn());
    }
}

TEST_F(BackendClientTest, NothingListeningOrNoAddressReadsAsUnreachable) {
    BackendClient client;
    for (std::string address : {"http://127.0.0.1:" + std::to_string(FreePortWithNobody()), std::string()}) {
        SCOPED_TRACE(address);
        client.SetAddress(address);
        auto start = Clock::now();
        BackendAnswer answer = CallAndWait(client, "LoginWithCustomID");
        ASSERT_FALSE(answer.Ok());
        EXPECT_EQ(answer.error->code, BackendUnreachable);
        EXPECT_EQ(answer.error->name, "ConnectionError");
        EXPECT_EQ(answer.error->httpStatus, 0);
        // Well below the 5 seconds CallAndWait allows, so the failure has to be reported promptly.
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
    }
}

TEST_F(BackendClientTest, CallsGoOutTogetherAndEachSettlesOnItsOwnAnswer) {
    // A slow first answer: the calls made beside it are already knocking, and
    // each answer reaches its own caller, whatever the order.
    FakeBackend* self = nullptr;
    // Written on the server's thread and read on the test's.
    std::atomic<bool> overlapped{false};
    FakeBackend server([&](const FakeBackend::Seen& seen) {
        if (seen.path.ends_with("/First")) {
            // Keeps the server's only thread busy before First is answered. If the client sent its
            // calls one after another, no other connection could be waiting at this point.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (self->Knocking()) overlapped = true;
        }
        if (seen.path.ends_with("/LoginWithCustomID")) return Data(R"({"SessionTicket":"t","PlayFabId":"p"})");
        return Data(R"({"call":")" + seen.path.substr(seen.path.rfind('/') + 1) + R"("})");
    });
    // The handler needs the server it belongs to, which exists only after the handler is made. No
    // request goes out before this line, so it never sees the null pointer.
    self = &server;
    BackendClient client;
    client.SetAddress(server.Address());
    ASSERT_TRUE(CallAndWait(client, "LoginWithCustomID").Ok());
    EXPECT_EQ(client.PlayerId(), "p");
    std::map<std::string, std::string> answered;
    for (const char* call : {"First", "Second", "Third"})
        client.Call(call, Node::MakeMap(),
                    [&, call](const BackendAnswer& a) { answered[call] = a.data["call"].ToText(); });
    EXPECT_EQ(client.Pending(), 3);
    PumpUntil([&] { return answered.size() == 3; });
    EXPECT_TRUE(overlapped);
    EXPECT_EQ(answered,
              (std::map<std::string, std::string>{{"First", "First"}, {"Second", "Second"}, {"Third", "Third"}}));
    EXPECT_EQ(client.Pending(), 0);
}

TEST_F(BackendClientTest, ASilentBackEndTimesOut) {
    FakeBackend server(nullptr, true);
    BackendClient client;
    client.SetAddress(server.Address());
    client.SetTimeout(1);
    auto start = Clock::now();
    BackendAnswer answer = CallAndWait(client, "LoginWithCustomID", Node::MakeMap(), 5);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_FALSE(answer.Ok());
    EXPECT_EQ(answer.error->code, BackendUnreachable);
    // The bounds tie the result to the one-second timeout: clearly not an immediate failure, and
    // well before the 5 seconds after which CallAndWait gives up.
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 3.0);
}

TEST_F(BackendClientTest, ClosingDropsCallsInFlightWithoutWaitingForThem) {
    FakeBackend server(nullptr, true);
    bool answered = false;
    auto start = Clock::now();
    {
        BackendClient client;
        client.SetAddress(server.Address());
        client.SetTimeout(30);
        client.Call("LoginWithCustomID", Node::MakeMap(), [&](const BackendAnswer&) { answered = true; });
        // One frame runs with the call still in flight before the client is destroyed at the end
        // of the block. With a timeout of 30 seconds, a destructor that waited for the call would
        // break the 3-second bound below.
        Engine::Frame(1.0 / 60);
    }
    // Gives a leftover answer the chance to be delivered after the client is gone. `answered`
    // lives outside the block, so such a late callback would be seen here.
    Engine::Frame(1.0 / 60);
    EXPECT_FALSE(answered);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
}

TEST_F(BackendClientTest, DamagedAnswersArriveAsDataOrAsAnError) {
    const std::string good =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"P1","SessionTicket":"T-1","InfoResultPayload":{"n":[1,2.5e3,"x"]}}})";
    test::Damage damage(11);
    std::mutex lock;
    std::pair<int, std::string> next;
    FakeBackend server([&](const FakeBackend::Seen&) {
        std::lock_guard guard(lock);
        return next;
    });
    BackendClient client;
    client.SetAddress(server.Address());
    int rounds = test::FuzzRounds(300), errors = 0;
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            std::lock_guard guard(lock);
            static const int statuses[] = {200, 200, 200, 400, 401, 500, 503};
            // Braces evaluate from left to right, so the status is drawn before the damage on
            // every compiler and the sequence of rounds stays the same.
            next = {statuses[damage.Pick(0, 6)], damage.Apply(good)};
        }
        // Drops the session of an earlier round that was still readable; otherwise the check that
        // a refused login holds no session would fail on that old one.
        client.ForgetCredentials();
        BackendAnswer answer = CallAndWait(client, "LoginWithCustomID");
        if (answer.Ok()) {
            EXPECT_TRUE(answer.data.GetKind() == Node::Kind::Map);
        } else {
            errors++;
            EXPECT_FALSE(client.IsLoggedIn()) << "a refused login holds no session";
            EXPECT_FALSE(answer.error->ToText().empty());
        }
    }
    // Shows that the damage really bites: with 300 rounds at least 151 must end as errors, or the
    // loop would mostly be testing good answers.
    EXPECT_GT(errors, rounds / 2);
    EXPECT_EQ(client.Pending(), 0);
}

// Answers no byte damage makes: nesting far past the reader's limit, numbers
// past every integer, very long texts, whole or as the answer's data. Each
// arrives as data or as an error naming what was wrong; none brings the
// client down.
TEST_F(BackendClientTest, HostileAnswersArriveAsDataOrAsAnError) {
    std::mutex lock;
    std::string next;
    FakeBackend server([&](const FakeBackend::Seen&) {
        std::lock_guard guard(lock);
        // The status is always 200, so the outcome depends on the body alone.
        return std::pair<int, std::string>{200, next};
    });
    BackendClient client;
    client.SetAddress(server.Address());
    for (const auto& [name, text] : test::HostileJson()) {
        // Each text is sent bare, where it stands in place of the envelope, and then inside a
        // valid envelope, so it is met at both levels.
        for (bool wrapped : {false, true}) {
            SCOPED_TRACE(name + (wrapped ? ", as the data" : ""));
            {
                std::lock_guard guard(lock);
                next = wrapped ? R"({"code":200,"status":"OK","data":)" + text + "}" : text;
            }
            client.ForgetCredentials();
            BackendAnswer answer = CallAndWait(client, "LoginWithCustomID");
            if (!answer.Ok()) {
                EXPECT_FALSE(answer.error->ToText().empty());
                // For the deeply nested texts any error will not do: it has to name the nesting
                // limit.
                if (name.find("deep") != std::string::npos) {
                    EXPECT_NE(answer.error->ToText().find("nested deeper than"), std::string::npos)
                        << answer.error->ToText();
                }
            }
        }
    }
    EXPECT_EQ(client.Pending(), 0);
}
