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
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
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
// request must arrive whole in time however slowly its bytes come. Reads are
// served first from what the connection's watcher received already, then
// through a small buffer, since the header parser asks for a byte at a time;
// what the request did not use is handed back with the connection.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int socket, std::string received, Clock::time_point readDeadline, int writeMilliseconds)
        : sock(socket), held(std::move(received)), deadline(readDeadline), writeWait(writeMilliseconds) {}

    bool is_readable() const override { return at < held.size() || Ready(sock, POLLIN, MillisecondsLeft(deadline)); }
    bool is_writable() const override { return Ready(sock, POLLOUT, writeWait); }

    ssize_t read(char* out, size_t size) override {
        if (at == held.size()) {
            if (!is_readable()) return -1;
            char chunk[4096];
            ssize_t n;
            do n = ::recv(sock, chunk, sizeof chunk, 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            held.assign(chunk, static_cast<size_t>(n));
            at = 0;
        }
        const size_t n = std::min(size, held.size() - at);
        std::memcpy(out, held.data() + at, n);
        at += n;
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

    /// Bytes received but not read: the start of the connection's next request.
    std::string Unread() const { return held.substr(at); }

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
    std::string held;
    size_t at = 0;
    Clock::time_point deadline;
    int writeWait;
};

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Whether the bytes hold a whole request: its headers, and the body its
// Content-Length announces. A chunked body, or one over the size limit (which
// is refused unread), is left to the worker to read against the deadline.
bool WholeRequest(const std::string& bytes, size_t bodyLimit) {
    size_t crlf = bytes.find("\r\n\r\n"), lf = bytes.find("\n\n");
    size_t headersEnd = std::min(crlf, lf);
    if (headersEnd == std::string::npos) return false;
    size_t bodyStart = headersEnd + (headersEnd == crlf ? 4 : 2);
    std::string_view headers(bytes.data(), headersEnd);
    size_t length = 0;
    for (size_t line = headers.find('\n'); line != std::string_view::npos;) {
        size_t next = headers.find('\n', line + 1);
        std::string_view field = headers.substr(line + 1, next == std::string_view::npos ? next : next - line - 1);
        line = next;
        size_t colon = field.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = Trimmed(field.substr(0, colon)), value = Trimmed(field.substr(colon + 1));
        if (SameLetters(name, "transfer-encoding")) return true;
        if (!SameLetters(name, "content-length")) continue;
        if (value.empty() || value.size() > 12 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true; // the parser refuses it
        length = std::stoul(std::string(value));
    }
    return length > bodyLimit || bytes.size() - bodyStart >= length;
}

// The HTTP server of the back end. The library's own connection loop hands
// each connection to a worker that then waits for its request, so clients
// that connect and drip a byte now and then hold every worker and shut out
// everyone else; it also lets the kernel hold back small answers (Nagle),
// which a kept-alive connection pays for with every answer. Here one thread
// watches every connection that has no whole request yet, idle kept-alive
// ones included, and a worker is taken only for a request that has arrived
// whole (or whose body it must read as it comes): a request must arrive
// within requestLimit of its first byte, and answers go out at once.
class GuardedServer final : public httplib::Server {
public:
    /// From the first byte of a request to its last.
    std::chrono::milliseconds requestLimit{3000};
    /// How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleLimit{5000};
    int writeMilliseconds = 5000;
    static constexpr size_t Workers = 16;
    static constexpr size_t RequestsPerConnection = 100;
    /// Connections open at once; further ones are closed as they come.
    static constexpr size_t MaxConnections = 512;
    /// Headers longer than this are not waited for: the parser refuses them.
    static constexpr size_t MaxHeaderBytes = 16 * 1024;

    GuardedServer() {
        // The library's pool only hands accepted connections to the watcher.
        new_task_queue = [] { return new httplib::ThreadPool(2); };
    }
    ~GuardedServer() override { Halt(); }
    GuardedServer(const GuardedServer&) = delete;
    GuardedServer& operator=(const GuardedServer&) = delete;

    /// Starts the watcher and the workers; after the bind, before the accept loop.
    void Begin() {
        std::lock_guard guard(lock);
        if (watcher.joinable() || halting) return;
        wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd < 0) throw std::runtime_error(std::string("cannot watch connections: ") + std::strerror(errno));
        // The library listens with a backlog of five: a burst of connections
        // beyond it waits a second or more for the kernel to try again.
        if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, 256);
        watcher = std::thread([this] { Watch(); });
        for (size_t i = 0; i < Workers; i++) workers.emplace_back([this] { Work(); });
    }

    /// After the accept loop has ended: lets the answers in progress finish,
    /// then closes every connection.
    void Halt() {
        {
            std::lock_guard guard(lock);
            if (halting) return;
            halting = true;
        }
        Wake();
        ready.notify_all();
        if (watcher.joinable()) watcher.join();
        for (auto& w : workers)
            if (w.joinable()) w.join();
        std::lock_guard guard(lock);
        for (Connection& c : incoming) Close(c.sock);
        for (Connection& c : whole) Close(c.sock);
        incoming.clear();
        whole.clear();
        if (wakeFd >= 0) ::close(wakeFd);
        wakeFd = -1;
    }

private:
    struct Connection {
        int sock = -1;
        std::string bytes; // received, not yet read by a request
        Clock::time_point deadline;
        bool begun = false; // a request's first byte has come
        size_t served = 0;
    };

    void Wake() {
        if (wakeFd < 0) return;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    void Close(int sock) {
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        open--;
    }

    void Give(Connection c) {
        {
            std::lock_guard guard(lock);
            if (!halting) {
                incoming.push_back(std::move(c));
                c.sock = -1;
            }
        }
        if (c.sock >= 0) Close(c.sock);
        Wake();
    }

    bool process_and_close_socket(::socket_t sock) override {
        open++;
        if (open > MaxConnections) {
            Close(sock);
            return false;
        }
        const int on = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection c;
        c.sock = sock;
        c.deadline = Clock::now() + idleLimit;
        Give(std::move(c));
        return true;
    }

    void Watch() {
        std::vector<Connection> waiting;
        std::vector<pollfd> fds;
        const size_t bodyLimit = payload_max_length_;
        for (;;) {
            {
                std::lock_guard guard(lock);
                if (halting) break;
                for (Connection& c : incoming) waiting.push_back(std::move(c));
                incoming.clear();
            }
            const auto now = Clock::now();
            // Whole requests go to a worker; those out of time are closed.
            for (size_t i = waiting.size(); i-- > 0;) {
                Connection& c = waiting[i];
                if (WholeRequest(c.bytes, bodyLimit) || c.bytes.size() > MaxHeaderBytes) {
                    {
                        std::lock_guard guard(lock);
                        whole.push_back(std::move(c));
                    }
                    ready.notify_one();
                } else if (now >= c.deadline) {
                    Close(c.sock);
                } else {
                    continue;
                }
                waiting[i] = std::move(waiting.back());
                waiting.pop_back();
            }
            fds.assign(1, pollfd{wakeFd, POLLIN, 0});
            int wait = 1000;
            for (const Connection& c : waiting) {
                fds.push_back(pollfd{c.sock, POLLIN, 0});
                wait = std::min(wait, MillisecondsLeft(c.deadline) + 1);
            }
            if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) break;
            if (fds[0].revents) {
                uint64_t count;
                [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
            }
            // The list grows only above, so it still matches fds[1...].
            for (size_t i = waiting.size(); i-- > 0;) {
                if (!fds[i + 1].revents) continue;
                Connection& c = waiting[i];
                char chunk[4096];
                ssize_t n = ::recv(c.sock, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
                if (n <= 0) {
                    Close(c.sock);
                    waiting[i] = std::move(waiting.back());
                    waiting.pop_back();
                    continue;
                }
                c.bytes.append(chunk, static_cast<size_t>(n));
                if (!c.begun) {
                    c.begun = true;
                    c.deadline = Clock::now() + requestLimit;
                }
            }
        }
        for (Connection& c : waiting) Close(c.sock);
    }

    void Work() {
        for (;;) {
            Connection c;
            {
                std::unique_lock guard(lock);
                ready.wait(guard, [this] { return halting || !whole.empty(); });
                if (halting) return;
                c = std::move(whole.front());
                whole.pop_front();
            }
            const bool last = ++c.served >= RequestsPerConnection;
            DeadlineStream stream(c.sock, std::move(c.bytes), Clock::now() + requestLimit, writeMilliseconds);
            bool closed = false;
            const bool ok = process_request(stream, last, closed, nullptr);
            if (!ok || closed || last || svr_sock_ == INVALID_SOCKET) {
                Close(c.sock);
                continue;
            }
            c.bytes = stream.Unread();
            c.begun = !c.bytes.empty();
            c.deadline = Clock::now() + (c.begun ? requestLimit : idleLimit);
            Give(std::move(c));
        }
    }

    std::mutex lock; // incoming, whole, halting
    std::condition_variable ready;
    std::vector<Connection> incoming;
    std::deque<Connection> whole;
    bool halting = false;
    std::atomic<size_t> open{0};
    int wakeFd = -1;
    std::thread watcher;
    std::vector<std::thread> workers;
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
        // Calls read their bodies themselves: the server's own reading refuses
        // a form-typed body over 8 KB with a bare 413, far below our limit.
        server.Post(R"(/Client/([A-Za-z0-9_]{1,64}))",
                    [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                        std::string call = req.matches[1].str();
                        Client(req, ReadBody(req, read), res, call, FindCall(call));
                    });
        server.Post(R"(/Social/SignIn)",
                    [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                        Client(req, ReadBody(req, read), res, "SocialSignIn", &SocialSignInCall());
                    });
        // An error the server made up itself (a request it could not read)
        // gets the API's envelope too, rather than an empty body.
        server.set_error_handler(
            httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                BackendFault f = res.status == 413   ? BackendFault::RequestTooLarge("The request is too large")
                                 : res.status == 404 ? BackendFault::APINotFound("No such call")
                                                     : BackendFault::InvalidParams("The request could not be read");
                f.httpStatus = res.status;
                res.set_content(ErrorAnswer(f).ToJson(), "application/json");
                return httplib::Server::HandlerResponse::Handled;
            }));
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
                    q.Bind(StoredIdentityKey("custom", *id));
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

    // A call's body as it came, or why it could not be read whole.
    struct Body {
        std::string text;
        std::optional<BackendFault> refused;
    };

    Body ReadBody(const httplib::Request& req, const httplib::ContentReader& read) const {
        Body body;
        // The calls take JSON only; a form in parts is not read at all.
        if (req.is_multipart_form_data()) {
            body.refused = BackendFault::InvalidParams("The request body must be a JSON object");
            return body;
        }
        const size_t cap = options.maxBodyBytes;
        bool whole = read([&](const char* data, size_t size) {
            body.text.append(data, size);
            return body.text.size() <= cap;
        });
        const std::string length = req.get_header_value("Content-Length");
        const bool digits =
            !length.empty() && std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool announcedTooMuch = digits && (length.size() > 12 || std::stoull(length) > cap);
        if (body.text.size() > cap || announcedTooMuch)
            body.refused =
                BackendFault::RequestTooLarge("The request body is larger than " + std::to_string(cap) + " bytes");
        else if (!whole)
            body.refused = BackendFault::InvalidParams("The request body did not arrive whole");
        return body;
    }

    void Client(const httplib::Request& req, const Body& request, httplib::Response& res, const std::string& call,
                const CallEntry* entry) {
        const std::string& text = request.text;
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
            if (request.refused) throw *request.refused;
            if (!entry) throw BackendFault::APINotFound("No call named " + call);
            try {
                body = Node::ParseJson(text, "request");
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

            // The header's whole text: the library's getter would end it at a NUL byte.
            auto header = req.headers.find("X-Authorization");
            std::string ticket = header == req.headers.end() ? std::string() : header->second;
            Node data;
            db.InTransaction([&] {
                CallContext context{db, content, {}, options.clock ? options.clock() : UnixNow()};
                if (entry->needsSession) {
                    if (ticket.empty()) throw BackendFault::NotAuthenticated("This call needs a session ticket");
                    context.playerId = PlayerOfTicket(db, ticket, context.now);
                    if (context.playerId.empty())
                        throw BackendFault::InvalidSessionTicket("The session ticket is unknown or has expired");
                }
                data = entry->handler(context, body);
            });
            if (now.loginWithoutPayload) data.Remove("InfoResultPayload");
            if (now.loginWithoutCreated) data.Remove("NewlyCreated");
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
        std::string logged = parsed ? Masked(body).ToJson() : text.empty() ? "" : "<not JSON>";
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
    s.Begin();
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
    impl->server.Halt();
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

std::string StartLocalBackend(const fs::path& dataDir, const fs::path& titleDataOverlay,
                              std::function<int64_t()> clock) {
    std::lock_guard guard(runningLock);
    if (!running) {
        LocalBackendOptions options;
        options.dataDir = dataDir;
        options.titleDataOverlay = titleDataOverlay;
        options.clock = std::move(clock);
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
