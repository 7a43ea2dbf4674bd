#pragma once
// Web requests on background threads. Every request ends exactly once, by an
// answer, an error or a time-out, delivered on the main thread in a later
// frame (unless cancelled first). Only http and https are spoken, also across
// redirects; certificates are checked. A status of 400 or more is an error
// whose text names the status; the body still comes with it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bm {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET"; // GET, POST, or any other verb
    std::string url;
    HttpHeaders headers;
    std::string body;
    /// Whole seconds for the entire request; 0 waits as long as it takes.
    int timeoutSeconds = 0;
    /// Asks for gzip and inflates such an answer before handing it over.
    bool acceptGzip = true;
};

struct HttpResponse {
    long status = 0;     // 0 when no answer came
    HttpHeaders headers; // names in lower case, those of the last answer after redirects
    std::string body;
    std::string error; // empty on success
    bool timedOut = false;
    std::string finalUrl;

    bool Ok() const { return error.empty(); }
    /// The first header of that name, case-insensitively; empty when absent.
    std::string Header(std::string_view name) const;
};

/// A request in flight: live progress, and a way to drop it.
class HttpTransfer {
public:
    uint64_t BytesReceived() const { return received.load(); }
    /// The expected size, or 0 while the server has not said.
    uint64_t BytesExpected() const { return expected.load(); }
    /// 0..1 of the expected size; 1 once done.
    float Progress() const;
    bool Done() const { return done.load(); }
    /// No answer is delivered after this; the request is stopped.
    void Cancel() { cancelled = true; }
    bool Cancelled() const { return cancelled.load(); }

    // Written by the transfer thread.
    std::atomic<uint64_t> received{0}, expected{0};
    std::atomic<bool> done{false}, cancelled{false};
};

using HttpCallback = std::function<void(const HttpResponse&)>;

/// Call these on the main thread.
class Http {
public:
    static std::shared_ptr<HttpTransfer> Send(HttpRequest request, HttpCallback done);
    static std::shared_ptr<HttpTransfer> Get(std::string url, HttpCallback done, int timeoutSeconds = 0);
    /// A form or JSON body with its content type.
    static std::shared_ptr<HttpTransfer> Post(std::string url, std::string body, std::string contentType,
                                              HttpCallback done, int timeoutSeconds = 0);
    /// Requests sent and not yet answered or cancelled. The driver holds game
    /// time while this is above 0.
    static int Pending();
    /// Requests whose transfer has not finished yet (their answers may still
    /// wait for the main thread).
    static int InFlight();
    /// Stops the transfer thread; pending requests are dropped unanswered.
    static void Shutdown();
};

} // namespace bm
