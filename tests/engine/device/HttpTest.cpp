/*
 * Sends real requests to an httplib server on a loopback port and checks the answers, errors,
 * redirects, timeouts and cancelling. The server listens on its own thread, while the test thread
 * steps Engine::Frame, because answers are delivered during frames and a test that steps none
 * would wait for nothing. Run does this for every request but the cancelled one: it sends, steps
 * frames until the callback fires, and hands back a copy of the response.
 */
#include "engine/device/Http.h"
#include "engine/core/Encoding.h"
#include "engine/device/MainThread.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace bm;
using namespace std::chrono_literals;

namespace {

// A loopback server with one route per behaviour under test.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Kind", "greeting");
            res.set_content(std::string(5000, 'h'), "text/plain");
        });
        // Joins token, content type and body with bars, so that one string comparison covers all
        // three.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token") + "|" + req.get_header_value("Content-Type") + "|" +
                                req.body,
                            "text/plain");
        });
        // Compresses the body itself and returns the client's Accept-Encoding in X-Asked, so the
        // test can see both what was asked for and whether the answer was inflated.
        server.Get("/packed", [](const httplib::Request& req, httplib::Response& res) {
            const Bytes packed = GzipCompress(ToBytes(std::string(20000, 'g')));
            res.set_header("Content-Encoding", "gzip");
            res.set_header("X-Asked", req.get_header_value("Accept-Encoding"));
            res.set_content(std::string(packed.begin(), packed.end()), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        // Holds the answer back for up to 100 * 50 ms = 5 s, far beyond the 1 s timeout under
        // test. The flag is looked at between sleeps, so teardown waits for about one sleep rather
        // than the whole stall.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(50ms);
            res.set_content("late", "text/plain");
        });
        server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server.Get("/to-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // One request per connection, so that stopping never waits out a kept-alive one.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        // Binding came first, so the port is already known here.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
        // Work left over from an earlier test must not run in this test's frames.
        MainThread::Clear();
    }
    void TearDown() override {
        // The flag goes up first so that a stalled handler can finish; the join then waits for the
        // listening thread, which must have ended before the thread member is destroyed.
        stopping = true;
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    /// Runs frames until the answer comes, and checks that it came exactly
    /// once, in a later frame than the one that sent it.
    HttpResponse Run(HttpRequest request, double limitSeconds = 10) {
        Engine::Frame(1.0 / 60);
        const int64_t sentFrame = Time::FrameCount();
        int answers = 0;
        int64_t answerFrame = 0;
        HttpResponse got;
        auto transfer = Http::Send(std::move(request), [&](const HttpResponse& r) {
            answers++;
            answerFrame = Time::FrameCount();
            got = r;
        });
        const auto start = std::chrono::steady_clock::now();
        // The limit is real time from steady_clock, since the 1/60 s given to each frame says
        // nothing about how long the network has had.
        while (answers == 0 && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(limitSeconds)) {
            std::this_thread::sleep_for(2ms);
            Engine::Frame(1.0 / 60);
        }
        // A callback wrongly fired twice would show up in these extra frames and make the count 2.
        for (int i = 0; i < 3; ++i) Engine::Frame(1.0 / 60);
        EXPECT_EQ(answers, 1);
        EXPECT_GT(answerFrame, sentFrame);
        EXPECT_TRUE(transfer->Done());
        // Kept so that a test can still ask the finished transfer for its byte count and progress.
        last = transfer;
        EXPECT_EQ(Http::Pending(), 0);
        return got;
    }

    HttpRequest Get(const std::string& path, int timeout = 0) {
        HttpRequest r;
        r.url = Url(path);
        r.timeoutSeconds = timeout;
        return r;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Written by the test thread and read by a server handler on another, hence atomic.
    std::atomic<bool> stopping{false};
    std::shared_ptr<HttpTransfer> last;
};

} // namespace

TEST_F(HttpTest, GetAndPostCarryHeadersBodiesAndProgress) {
    HttpResponse r = Run(Get("/hello"));
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, std::string(5000, 'h'));
    // Asked for in another case than the server sent, as header names ignore case.
    EXPECT_EQ(r.Header("x-KIND"), "greeting");
    EXPECT_EQ(last->BytesReceived(), 5000u);
    EXPECT_EQ(last->Progress(), 1.0f);

    HttpRequest post;
    post.method = "POST";
    post.url = Url("/echo");
    post.headers = {{"X-Token", "t0k"}, {"Content-Type", "application/x-www-form-urlencoded"}};
    // Only the value is encoded: "x y" becomes "x+y", while the & and = that separate the fields
    // stay as they are.
    post.body = "a=1&b=" + UrlEncode("x y", true);
    r = Run(post);
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, "t0k|application/x-www-form-urlencoded|a=1&b=x+y");
}

TEST_F(HttpTest, InflatesAGzipAnswer) {
    const HttpResponse r = Run(Get("/packed"));
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.Header("x-asked"), "gzip");
    EXPECT_EQ(r.body, std::string(20000, 'g'));
}

TEST_F(HttpTest, ErrorStatusIsAnErrorWithItsText) {
    const HttpResponse r = Run(Get("/missing"));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error, "HTTP/1.1 404 Not Found");
    // An error status still delivers the body, so callers can read the server's explanation.
    EXPECT_EQ(r.body, "no such thing");
}

TEST_F(HttpTest, TimesOutAfterWholeSeconds) {
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = Run(Get("/stall", 1));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.error, "Request timeout");
    // The lower bound allows a little slack around 1 s; the upper one shows that the client did
    // not sit out the 5 s stall.
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 3.0);
}

TEST_F(HttpTest, FollowsWebRedirectsOnlyAndRefusesOtherSchemes) {
    HttpResponse r = Run(Get("/hop"));
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, std::string(5000, 'h'));
    EXPECT_EQ(r.finalUrl, Url("/hello"));

    r = Run(Get("/to-file"));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.error, "Refused an address that is not http or https");

    // This route redirects to itself, so only a limit on the number of hops ends the request.
    r = Run(Get("/loop"));
    EXPECT_EQ(r.error, "Too many redirects");

    // The last address has no scheme at all and is refused too. Run also checks that a refusal
    // arrives in a later frame, not inside Send.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "127.0.0.1/hello"}) {
        HttpRequest bad;
        bad.url = url;
        r = Run(bad);
        EXPECT_EQ(r.error, std::string("Refused an address that is not http or https: ") + url);
    }
}

TEST_F(HttpTest, UnreachableServerAndCancelBothEnd) {
    HttpRequest closed;
    closed.url = "http://127.0.0.1:1/";
    EXPECT_EQ(Run(closed).error, "Cannot connect to destination host");

    // Run cannot be used here, as it expects exactly one answer and a cancelled transfer must give
    // none.
    bool answered = false;
    auto transfer = Http::Get(Url("/stall"), [&](const HttpResponse&) { answered = true; });
    EXPECT_EQ(Http::Pending(), 1);
    Engine::Frame(1.0 / 60);
    transfer->Cancel();
    // Allows roughly 100 * 5 ms = 0.5 s, well short of the 5 s stall, so the cancel itself has to
    // end the transfer.
    for (int i = 0; i < 100 && Http::Pending() > 0; ++i) {
        std::this_thread::sleep_for(5ms);
        Engine::Frame(1.0 / 60);
    }
    EXPECT_EQ(Http::Pending(), 0);
    EXPECT_FALSE(answered);
}
