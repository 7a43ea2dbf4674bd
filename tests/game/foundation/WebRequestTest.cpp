/*
 * Tests web requests, and the avatar pictures built on them, against real sockets on the loopback
 * address. Each OneShotServer answers a single connection from its own thread, while the test
 * thread drives the engine frame by frame until the callback has run. Since a server is spent
 * after one answer, a second success for the same address shows that it came from the cache. Time
 * limits are counted in game time, so the timeout cases step frames by hand instead of waiting.
 */
#include "foundation/web/WebRequest.h"
#include "FoundationFixture.h"
#include "engine/core/Encoding.h"
#include "engine/device/MainThread.h"
#include "engine/widgets/RectTransform.h"
#include "foundation/web/WebAvatar.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace bm::test {
namespace {

// A one-answer server on a loopback port; with `silent` it takes the
// connection and never answers.
class OneShotServer {
public:
    // Sets the socket up fully before the thread starts, so the port is known and connections can
    // queue as soon as the constructor returns, even if the thread has not reached accept yet. The
    // content type and the silent flag are captured by value because they are parameters that end
    // with the constructor.
    OneShotServer(std::string contentType, std::string body, bool silent = false) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which lets the system choose a free one; getsockname then reads
        // back which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        answer = std::move(body);
        thread = std::thread([this, contentType, silent] {
            // Accepts once and never loops. A later request to this address gets no answer, which
            // the cache tests depend on.
            int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) return;
            // The request is read but not looked at, so any path gets the same answer.
            char buf[4096];
            (void)::recv(c, buf, sizeof buf, 0);
            if (!silent) {
                // Copied under the lock only when a request has come in, so an Answer() made
                // before that still counts, and the lock is not held while sending.
                std::string body;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    body = answer;
                }
                std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                                   "\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n";
                std::string all = head + body;
                (void)::send(c, all.data(), all.size(), 0);
            } else {
                while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(c);
        });
    }
    // Raising the flag ends the silent loop, and shutting the listening socket down wakes a thread
    // still waiting in accept. The join must follow both, or it could wait forever, and it must
    // happen, since destroying a joinable std::thread ends the program.
    ~OneShotServer() {
        stop = true;
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        thread.join();
    }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    /// A new answer, for bodies that name another server's address.
    void Answer(std::string body) {
        std::lock_guard<std::mutex> hold(lock);
        answer = std::move(body);
    }
    int port = 0;

private:
    std::mutex lock;
    std::string answer;
    int fd = -1;
    // Atomic because the destructor writes it on the test thread while the server thread polls it.
    std::atomic<bool> stop{false};
    std::thread thread;
};

class WebRequestTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        MainThread::Install();
    }
    /// Runs frames until the condition holds or two real seconds pass.
    bool RunUntil(const std::function<bool()>& done, double step = 1.0 / 60) {
        // The limit is real time, but the engine advances by `step` for about 2 ms of sleep. At
        // 1/60 s a frame, ten seconds of game time can go by in little more than one real second.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Engine::Frame(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
};

TEST_F(WebRequestTest, AGzipBodyIsInflatedAndAPlainOneReadAsItIs) {
    std::string json = R"({"data":{"url":"http://example.invalid/a.png"}})";
    // The server sends no Content-Encoding header, so the gzip has to be recognised from the body
    // itself.
    Bytes packed = GzipCompress(ByteView(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
    OneShotServer zipped("application/json", std::string(packed.begin(), packed.end()));
    OneShotServer plain("text/plain", "hello");
    std::vector<std::string> texts;
    std::optional<Node> dict;
    WebRequest& web = WebRequest::Instance();
    web.Send(zipped.Url(), [&](WebRequest::Result& r) {
        EXPECT_TRUE(r.IsSuccess()) << r.Error();
        texts.push_back(r.Text());
        dict = r.Dictionary();
    });
    // Reads the text twice to show that reading does not use it up.
    web.Send(plain.Url(), [&](WebRequest::Result& r) { texts.push_back(r.Text() + "|" + r.Text()); });
    ASSERT_TRUE(RunUntil([&] { return texts.size() == 2; }));
    // The two servers may answer in either order; sorting puts "hello" before the text that starts
    // with a brace.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"hello|hello", json}));
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ((*dict)["data"]["url"].AsString(), "http://example.invalid/a.png");
    EXPECT_EQ(web.RunningCount(), 0u);
}

TEST_F(WebRequestTest, ASilentServerTimesOutAfterTenSecondsOfGameTime) {
    OneShotServer silent("text/plain", "", true);
    std::string error;
    WebRequest::Instance().Send(silent.Url(), [&](WebRequest::Result& r) { error = r.Error(); });
    // 40 x 0.25 is exactly 10 in floating point, so the limit is reached but not passed. The frame
    // after it makes 10.25 and ends the request.
    for (int i = 0; i < 40; i++) Engine::Frame(0.25); // frames are at most a quarter second
    EXPECT_EQ(error, "") << "ten seconds exactly is not yet past";
    Engine::Frame(0.25);
    EXPECT_EQ(error, "timeout");
}

TEST_F(WebRequestTest, AnAbortedRequestNeverCallsBackAndOtherSchemesAreRefused) {
    OneShotServer silent("text/plain", "", true);
    WebRequest& web = WebRequest::Instance();
    int calls = 0;
    web.Send(silent.Url("/x"), [&](WebRequest::Result&) { calls++; });
    // The request is found by its address, so this must be the same string that was sent.
    web.Abort(silent.Url("/x"));
    EXPECT_EQ(Logged("WebRequest.Abort: " + silent.Url("/x")), 1);
    // 48 x 0.25 is 12 s, beyond the ten-second limit, so this also shows that an aborted request
    // does not report a timeout.
    for (int i = 0; i < 48; i++) Engine::Frame(0.25);
    EXPECT_EQ(calls, 0);

    // With no host an address is used as it stands: a file is never read.
    std::string error;
    // A success is turned into "ok" so that it too ends the wait below and fails the last check,
    // instead of looking like no answer.
    web.Send("file:///etc/hostname", [&](WebRequest::Result& r) { error = r.Error().empty() ? "ok" : r.Error(); });
    ASSERT_TRUE(RunUntil([&] { return !error.empty(); }));
    EXPECT_NE(error, "ok");
}

TEST_F(WebRequestTest, ARelativeAddressGoesToTheHost) {
    OneShotServer server("text/plain", "from host");
    WebRequest& web = WebRequest::Instance();
    // No slash at the end, because the relative address brings its own.
    web.host = "http://127.0.0.1:" + std::to_string(server.port);
    std::string text;
    web.Send("/avatar", [&](WebRequest::Result& r) { text = r.Text(); });
    ASSERT_TRUE(RunUntil([&] { return !text.empty(); }));
    EXPECT_EQ(text, "from host");
}

class WebAvatarTest : public WebRequestTest {
protected:
    static std::string Picture() {
        // Opened as binary so the picture's bytes arrive unchanged. A file that cannot be opened
        // yields an empty string, which the caller has to check.
        std::ifstream in(Resources::FindRoot(nullptr) / "Palettes" / "palletes_1.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    WebAvatar& Avatar(const char* name) {
        Object& o = Object::Create(name);
        o.Add<RectTransform>();
        auto* avatar = o.Add<WebAvatar>();
        avatar->image = Ref<RawImage>(o.Add<RawImage>());
        return *avatar;
    }
    static Texture* Shown(const WebAvatar& a) { return a.image->texture.Get(); }
};

TEST_F(WebAvatarTest, ARedirectIsFollowedAndRememberedAndThePictureShared) {
    std::string png = Picture();
    ASSERT_FALSE(png.empty());
    OneShotServer picture("image/png", png);
    // The real address comes with escaped slashes and a blank to encode.
    std::string target = picture.Url("/face one.png");
    // Writes each slash as \/, which JSON allows; the parser must undo it before the address is
    // used. The blank stays raw here and is expected as %20 in Url().
    std::string escaped;
    for (char c : target) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    OneShotServer redirect("application/json", R"({"data":{"url":")" + escaped + R"("}})");

    WebAvatar& first = Avatar("First");
    first.SetUrl(redirect.Url("/me"));
    ASSERT_TRUE(RunUntil([&] { return Shown(first) != nullptr; }));
    EXPECT_EQ(first.Url(), picture.Url("/face%20one.png"));
    EXPECT_GT(Shown(first)->width, 0);

    // Both servers are spent: a second avatar of the first address is served from memory.
    WebAvatar& second = Avatar("Second");
    second.SetUrl(redirect.Url("/me"));
    // No frame runs between SetUrl and this check, so a cached picture has to be set within the
    // call. Comparing pointers shows that both avatars share one texture.
    EXPECT_EQ(Shown(second), Shown(first));
    EXPECT_EQ(second.Url(), first.Url());

    second.GetObject().SetActive(false);
    EXPECT_EQ(Shown(second), nullptr) << "a hidden avatar lets go of its picture";
    second.GetObject().SetActive(true);
    EXPECT_EQ(Shown(second), Shown(first)) << "shown again without a download";
}

TEST_F(WebAvatarTest, RedirectsThatComeBackOnThemselvesEndWithTheDefault) {
    // Two addresses that redirect to each other: the second answer closes the ring.
    auto redirectTo = [](const std::string& to) { return R"({"data":{"url":")" + to + R"("}})"; };
    // Both start with empty bodies, since each answer needs the other's port and that exists only
    // after construction.
    OneShotServer a("application/json", ""), b("application/json", "");
    a.Answer(redirectTo(b.Url("/b")));
    b.Answer(redirectTo(a.Url("/a")));
    WebAvatar& avatar = Avatar("Avatar");
    avatar.SetUrl(a.Url("/a"));
    ASSERT_TRUE(RunUntil([&] { return Logged("WebAvatar: the redirects from") == 1; }));
    EXPECT_EQ(Shown(avatar), nullptr);
    EXPECT_EQ(WebRequest::Instance().RunningCount(), 0u) << "nothing more is fetched";

    // Both servers are spent: a later avatar meets the ring in the cache alone.
    WebAvatar& later = Avatar("Later");
    later.SetUrl(a.Url("/a"));
    // Counts both avatars' warnings. No frame has run since SetUrl, so the ring is found during
    // the call.
    EXPECT_EQ(Logged("WebAvatar: the redirects from"), 2);
    EXPECT_EQ(Shown(later), nullptr);
}

TEST_F(WebAvatarTest, TheOldestPictureLeavesTheCacheFirst) {
    std::string png = Picture();
    // Held by pointer: a server owns a mutex and a thread that uses its address, so it cannot be
    // moved when the vector grows.
    std::vector<std::unique_ptr<OneShotServer>> servers;
    std::vector<WebAvatar*> avatars;
    // The <= makes one picture more than the cache may hold, so exactly one has to leave.
    for (int i = 0; i <= WebAvatar::MaxCacheAllowed; i++) {
        servers.push_back(std::make_unique<OneShotServer>("image/png", png));
        avatars.push_back(&Avatar("Avatar"));
        avatars.back()->SetUrl(servers.back()->Url("/" + std::to_string(i)));
        // Waiting for each picture before asking for the next fixes their order of age, which
        // makes number 0 the oldest.
        ASSERT_TRUE(RunUntil([&] { return Shown(*avatars.back()) != nullptr; })) << i;
    }
    EXPECT_EQ(WebAvatar::CachedCount(), size_t(WebAvatar::MaxCacheAllowed));
    EXPECT_FALSE(WebAvatar::IsCached(servers.front()->Url("/0")));
    EXPECT_EQ(Shown(*avatars.front()), nullptr) << "the evicted picture is gone at once";
    EXPECT_TRUE(WebAvatar::IsCached(servers[1]->Url("/1")));
}

TEST_F(WebAvatarTest, AnAnswerThatIsNoPictureLeavesTheDefault) {
    OneShotServer text("text/plain", "not a picture");
    WebAvatar& avatar = Avatar("Avatar");
    avatar.SetUrl(text.Url("/x"));
    // The picture is null before the answer as well, so the request must be finished first for the
    // checks below to mean anything.
    ASSERT_TRUE(RunUntil([&] { return WebRequest::Instance().RunningCount() == 0; }));
    Frames(2);
    EXPECT_EQ(Shown(avatar), nullptr);
    EXPECT_EQ(WebAvatar::CachedCount(), 0u);
}

} // namespace
} // namespace bm::test
