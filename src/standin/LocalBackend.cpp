#include "standin/LocalBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "standin/BackendCalls.h"
#include "standin/BackendContent.h"
#include "standin/BackendDb.h"
#include "standin/BackendFault.h"
#include "standin/BackendSecrets.h"
#include "standin/DatabaseFile.h"
#include "standin/ServerFunctions.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

namespace bm {

namespace fs = std::filesystem;

namespace {

// Members whose text opens an account or a session: never written to the log.
// Every other member is written as sent, long texts shortened.
const std::set<std::string, std::less<>> Credentials = {"CustomId",        "SessionTicket", "EntityToken",
                                                        "AndroidDeviceId", "DeviceId",      "AccessToken",
                                                        "Password",        "IdToken",       "advertisementId"};

Node Masked(const Node& n) {
    if (n.IsMap()) {
        Node out = Node::MakeMap();
        for (const auto& [key, value] : n.Members())
            out.Set(key, Credentials.count(key) && value.IsScalar() ? Node("***") : Masked(value));
        return out;
    }
    if (n.IsList()) {
        Node out = Node::MakeList();
        for (const auto& item : n.Items()) out.Push(Masked(item));
        return out;
    }
    // Long texts (cloud saves) would drown the log: their start and size do.
    if (n.GetKind() == Node::Kind::String && n.AsString().size() > 200) {
        const std::string& text = n.AsString();
        size_t cut = 120;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;
        return Node(text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)");
    }
    return n;
}

const char* StatusName(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 404:
        return "NotFound";
    case 413:
        return "PayloadTooLarge";
    case 503:
        return "ServiceUnavailable";
    default:
        return "InternalServerError";
    }
}

Node ErrorAnswer(const BackendFault& f) {
    Node answer = Node::MakeMap();
    answer.Set("code", f.httpStatus);
    answer.Set("status", StatusName(f.httpStatus));
    answer.Set("error", f.error);
    answer.Set("errorCode", f.errorCode);
    answer.Set("errorMessage", std::string(f.what()));
    return answer;
}

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Named(const std::set<std::string>& names, const std::string& call, const std::string& function) {
    return names.count("*") || names.count(call) || (!function.empty() && names.count(function));
}

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool Ready(int socket, short events, int milliseconds) {
    pollfd p{socket, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, milliseconds);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

// One request's side of a connection: every read shares one deadline, so a
// request must arrive whole in time however slowly its bytes come. Reads go
// through a small buffer, since the header parser asks for a byte at a time.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int socket, Clock::time_point readDeadline, int writeMilliseconds)
        : sock(socket), deadline(readDeadline), writeWait(writeMilliseconds) {}

    bool is_readable() const override { return begin < end || Ready(sock, POLLIN, MillisecondsLeft(deadline)); }
    bool is_writable() const override { return Ready(sock, POLLOUT, writeWait); }

    ssize_t read(char* out, size_t size) override {
        if (begin == end) {
            if (!is_readable()) return -1;
            ssize_t n;
            do n = ::recv(sock, buffer, sizeof buffer, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            begin = 0;
            end = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end - begin);
        std::memcpy(out, buffer + begin, n);
        begin += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* data, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(sock, data, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Describe(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Describe(::getsockname, ip, port); }
    ::socket_t socket() const override { return sock; }

private:
    void Describe(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        char text[INET_ADDRSTRLEN] = {};
        if (query(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET ||
            !::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text))
            return;
        ip = text;
        port = ntohs(address.sin_port);
    }

    int sock;
    Clock::time_point deadline;
    int writeWait;
    char buffer[4096];
    size_t begin = 0, end = 0;
};

// The HTTP server of the back end. The library's own connection loop gives
// each read a time-out of its own, so a client that drips a byte now and then
// holds a worker for good, and a few of them stop the back end; it also lets
// the kernel hold back small answers (Nagle), which a kept-alive connection
// pays for with every answer. This loop is the same but for those two: a
// request must arrive whole within requestLimit, and answers go out at once.
class GuardedServer final : public httplib::Server {
public:
    /// From the first byte of a request to its last.
    std::chrono::milliseconds requestLimit{3000};
    /// How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleLimit{5000};
    int writeMilliseconds = 5000;
    static constexpr size_t Workers = 16;
    static constexpr size_t RequestsPerConnection = 100;

    GuardedServer() {
        new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    }

private:
    // Waits for the next request on a kept-alive connection, looking up now
    // and then so that a stop need not wait out the idle limit.
    bool NextRequestComes(int sock) const {
        const auto until = Clock::now() + idleLimit;
        while (svr_sock_ != INVALID_SOCKET) {
            const int left = MillisecondsLeft(until);
            if (Ready(sock, POLLIN, std::min(left, 50))) return true;
            if (left == 0) return false;
        }
        return false;
    }

    bool process_and_close_socket(::socket_t sock) override {
        const int on = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        bool ok = false;
        for (size_t left = RequestsPerConnection; left > 0 && svr_sock_ != INVALID_SOCKET; left--) {
            if (!NextRequestComes(sock)) break;
            DeadlineStream stream(sock, Clock::now() + requestLimit, writeMilliseconds);
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!ok || closed) break;
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};

} // namespace

struct LocalBackend::Impl {
    LocalBackendOptions options;
    BackendDb db;
    BackendContent content;
    GuardedServer server;
    std::thread listener;
    std::string address;
    int port = 0;

    std::mutex lock; // faults, stopping, the log file
    std::condition_variable wake;
    BackendFaults faults;
    bool stopping = false;
    std::ofstream log;

    explicit Impl(LocalBackendOptions o)
        : options(std::move(o)), db(PrepareDatabase(options.dataDir)),
          content(options.contentDir.empty() ? BackendContent::FindDefault() : options.contentDir,
                  options.titleDataOverlay),
          faults(options.faults) {
        if (!options.liveVersion.empty()) content.SetLiveVersion(options.liveVersion);
        if (!options.logFile.empty()) {
            log.open(options.logFile, std::ios::app);
            if (!log) throw std::runtime_error("cannot write the log " + options.logFile.string());
        }
        Routes();
    }

    static std::string PrepareDatabase(const fs::path& dir) {
        if (dir.empty()) throw std::runtime_error("the back end needs a data folder");
        return UsableDatabase(dir);
    }

    void Routes() {
        // Bodies a little above the limit still get the API's error form;
        // far larger ones are cut off by the server itself.
        server.set_payload_max_length(options.maxBodyBytes * 4);
        server.Post(R"(/Client/([A-Za-z0-9_]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string call = req.matches[1].str();
            Client(req, res, call, FindCall(call));
        });
        server.Post(R"(/Social/SignIn)", [this](const httplib::Request& req, httplib::Response& res) {
            Client(req, res, "SocialSignIn", &SocialSignInCall());
        });
        server.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Reply(req.path, "", res, 404, ErrorAnswer(BackendFault::APINotFound("No such call")).ToJson(), false);
        });
        server.Get(R"(/localization)", [this](const httplib::Request& req, httplib::Response& res) {
            auto sheet = content.Sheet();
            Reply(req.path, "", res, sheet ? 200 : 404, sheet ? *sheet : "not found\n", false,
                  sheet ? "text/tab-separated-values; charset=utf-8" : "text/plain");
        });
        server.Get(R"(/web/user)", [this](const httplib::Request& req, httplib::Response& res) { UserPage(req, res); });
        Page(R"(/privacy)", "Pages", "privacy.html", "text/html; charset=utf-8");
        Page(R"(/terms)", "Pages", "terms.html", "text/html; charset=utf-8");
        Page(R"(/store.*)", "Pages", "store.html", "text/html; charset=utf-8");
        Page(R"(/web.*)", "Pages", "web.html", "text/html; charset=utf-8");
        Page(R"(/page\.css)", "Pages", "page.css", "text/css; charset=utf-8");
        server.Get(R"(/icons/([A-Za-z0-9_.-]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
            auto file = content.File("Icons", req.matches[1].str());
            Reply(req.path, "", res, file ? 200 : 404, file ? *file : "not found\n", false,
                  file ? "image/png" : "text/plain");
        });
    }

    void Page(const std::string& pattern, std::string folder, std::string name, std::string type) {
        server.Get(pattern, [=, this](const httplib::Request& req, httplib::Response& res) {
            auto file = content.File(folder, name);
            Reply(req.path, "", res, file ? 200 : 404, file ? *file : "not found\n", false, file ? type : "text/plain");
        });
    }

    // The rewards page of one player, named by the token the game made of
    // the login id. A token that does not open shows no player.
    void UserPage(const httplib::Request& req, httplib::Response& res) {
        auto page = content.File("Pages", "user.html");
        if (!page) return Reply(req.path, "", res, 404, "not found\n", false, "text/plain");
        std::string name = "Unknown player", credits = "-";
        std::optional<std::string> id;
        if (!content.TokenPassPhrase().empty() && req.has_param("id"))
            id = DecryptWebToken(req.get_param_value("id"), content.TokenPassPhrase(), content.TokenSalt());
        if (id) {
            try {
                db.InTransaction([&] {
                    auto q = db.Query("SELECT p.display_name, p.id, p.credits FROM identities i JOIN players p "
                                      "ON p.id = i.player_id WHERE i.kind = 'custom' AND i.key = ?1");
                    q.Bind(*id);
                    if (q.Step()) {
                        name = q.IsNull(0) ? q.Text(1) : q.Text(0);
                        credits = std::to_string(q.Int(2));
                    }
                });
            } catch (const std::exception& e) { Log::Error(std::string("Backend page: ") + e.what()); }
        }
        Fill(*page, "{{displayName}}", Escaped(name));
        Fill(*page, "{{credits}}", credits);
        Reply(req.path, "", res, 200, *page, false, "text/html; charset=utf-8");
    }

    static void Fill(std::string& text, const std::string& slot, const std::string& value) {
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
            text.replace(at, slot.size(), value);
    }

    static std::string Escaped(const std::string& text) {
        std::string out;
        for (char ch : text) {
            switch (ch) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
            }
        }
        return out;
    }

    void Client(const httplib::Request& req, httplib::Response& res, const std::string& call, const CallEntry* entry) {
        std::string function;
        Node body;
        bool parsed = false;
        BackendFaults now;
        {
            std::lock_guard guard(lock);
            now = faults;
        }
        Node answer;
        int status = 200;
        try {
            if (req.body.size() > options.maxBodyBytes)
                throw BackendFault::RequestTooLarge("The request body is larger than " +
                                                    std::to_string(options.maxBodyBytes) + " bytes");
            if (!entry) throw BackendFault::APINotFound("No call named " + call);
            try {
                body = Node::ParseJson(req.body, "request");
                parsed = true;
            } catch (const std::exception& e) {
                // The depth limit is the one refusal worth naming to the caller.
                const std::string why = e.what();
                const size_t deep = why.find("nested deeper than");
                throw BackendFault::InvalidParams("The request body is not valid JSON" +
                                                  (deep == std::string::npos ? "" : ": " + why.substr(deep)));
            }
            if (!body.IsMap()) throw BackendFault::InvalidParams("The request body must be a JSON object");
            if (const Node* f = body.Find("FunctionName"); f && f->GetKind() == Node::Kind::String)
                function = f->AsString();
            if (Named(now.failing, call, function))
                throw BackendFault::ServiceUnavailable("The service is unavailable");

            std::string ticket = req.get_header_value("X-Authorization");
            Node data;
            db.InTransaction([&] {
                CallContext context{db, content, {}, UnixNow()};
                if (entry->needsSession) {
                    if (ticket.empty()) throw BackendFault::NotAuthenticated("This call needs a session ticket");
                    context.playerId = PlayerOfTicket(db, ticket, context.now);
                    if (context.playerId.empty())
                        throw BackendFault::InvalidSessionTicket("The session ticket is unknown or has expired");
                }
                data = entry->handler(context, body);
            });
            if (now.loginWithoutPayload) data.Remove("InfoResultPayload");
            answer = Node::MakeMap();
            answer.Set("code", 200);
            answer.Set("status", "OK");
            answer.Set("data", std::move(data));
        } catch (const BackendFault& f) {
            status = f.httpStatus;
            answer = ErrorAnswer(f);
        } catch (const std::exception& e) {
            Log::Error(std::string("Backend call ") + call + " failed: " + e.what());
            BackendFault f = BackendFault::InternalServerError("The call failed on the server");
            status = f.httpStatus;
            answer = ErrorAnswer(f);
        }
        std::string logged = parsed ? Masked(body).ToJson() : req.body.empty() ? "" : "<not JSON>";
        if (!Wait(now.delaySeconds)) return;
        if (Named(now.garbled, call, function)) {
            Reply(req.path, logged, res, 200, "<html><body>Bad gateway</body></html>", parsed, "text/html");
            return;
        }
        Reply(req.path, logged, res, status, answer.ToJson(), parsed);
    }

    // False when the back end is stopping meanwhile.
    bool Wait(double seconds) {
        if (seconds <= 0) return true;
        std::unique_lock guard(lock);
        wake.wait_for(guard, std::chrono::duration<double>(seconds), [this] { return stopping; });
        return !stopping;
    }

    void Reply(const std::string& path, const std::string& body, httplib::Response& res, int status,
               const std::string& text, bool bodyIsJson, const std::string& type = "application/json") {
        if (log.is_open()) {
            Node line = Node::MakeMap();
            line.Set("path", path);
            line.Set("body", bodyIsJson ? Node::ParseJson(body, "log") : Node(body));
            line.Set("status", status);
            std::lock_guard guard(lock);
            log << line.ToJson() << '\n' << std::flush;
        }
        res.status = status;
        res.set_content(text, type.c_str());
    }
};

LocalBackend::LocalBackend(LocalBackendOptions options) : impl(std::make_unique<Impl>(std::move(options))) {}

LocalBackend::~LocalBackend() { Stop(); }

std::string LocalBackend::Start() {
    if (!impl->address.empty()) return impl->address;
    auto& s = impl->server;
    // Loopback only: the back end is the game's own and must not be reachable
    // from another machine.
    if (impl->options.port > 0) {
        if (!s.bind_to_port("127.0.0.1", impl->options.port))
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(impl->options.port));
        impl->port = impl->options.port;
    } else {
        impl->port = s.bind_to_any_port("127.0.0.1");
        if (impl->port <= 0) throw std::runtime_error("cannot listen on a loopback port");
    }
    impl->address = "http://127.0.0.1:" + std::to_string(impl->port);
    impl->listener = std::thread([this] { impl->server.listen_after_bind(); });
    // A stop that comes before the accept loop runs would be lost.
    while (!s.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return impl->address;
}

void LocalBackend::Stop() {
    {
        std::lock_guard guard(impl->lock);
        impl->stopping = true;
    }
    impl->wake.notify_all();
    impl->server.stop();
    if (impl->listener.joinable()) impl->listener.join();
}

const std::string& LocalBackend::Address() const { return impl->address; }

int LocalBackend::Port() const { return impl->port; }

void LocalBackend::SetFaults(BackendFaults faults) {
    std::lock_guard guard(impl->lock);
    impl->faults = std::move(faults);
}

namespace {
std::mutex runningLock;
std::unique_ptr<LocalBackend> running;
} // namespace

std::string StartLocalBackend(const fs::path& dataDir, const fs::path& titleDataOverlay) {
    std::lock_guard guard(runningLock);
    if (!running) {
        LocalBackendOptions options;
        options.dataDir = dataDir;
        options.titleDataOverlay = titleDataOverlay;
        auto backend = std::make_unique<LocalBackend>(std::move(options));
        backend->Start();
        running = std::move(backend);
        Log::Info("Local back end at " + running->Address());
    }
    return running->Address();
}

void StopLocalBackend() {
    std::lock_guard guard(runningLock);
    running.reset();
}

} // namespace bm
