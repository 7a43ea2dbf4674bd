/*
 * Sends HTTP requests and reports each answer to a callback from a routine on the game's side.
 * Start hands the request to Http and launches Wait, which polls a shared slot once a frame until
 * the answer or the time-out comes. The running map is keyed by the address as the caller gave it,
 * before the host prefix, and a serial tells a request from a later one to the same address.
 * Aborting stops the routine, so the callback of an aborted request is not called.
 */
#include "foundation/web/WebRequest.h"

#include "engine/core/Encoding.h"
#include "engine/device/Http.h"
#include "engine/scene/Time.h"

namespace bm {

bool WebRequest::Result::IsSuccess() const { return error.empty() && www && www->error.empty(); }

std::string WebRequest::Result::Error() const {
    if (!error.empty()) return error;
    return www ? www->error : std::string();
}

const std::string& WebRequest::Result::Bytes() const {
    // Static, so that the returned reference outlives the call.
    static const std::string empty;
    return www ? www->body : empty;
}

const std::string& WebRequest::Result::Text() {
    if (checkCompressed) return finalText;
    const std::string& body = Bytes();
    try {
        // Inflating is tried on whatever arrived; when it throws, the body is taken as plain text.
        // Both ways set checkCompressed, so a second call does not try again.
        auto plain = GzipDecompress(ByteView(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
        finalText.assign(plain.begin(), plain.end());
    } catch (const std::exception& e) {
        Log::Warning(e.what());
        finalText = body;
    }
    checkCompressed = true;
    return finalText;
}

std::optional<Node> WebRequest::Result::Dictionary() {
    try {
        Node n = Node::ParseJson(Text());
        if (n.IsMap()) return n;
    } catch (const std::exception&) {}
    return std::nullopt;
}

std::string WebRequest::Result::Header(std::string_view name) const { return www ? www->Header(name) : ""; }

void WebRequest::Send(const std::string& url, Callback callback) { Start(url, "GET", "", std::move(callback)); }

void WebRequest::Send(const std::string& url, const std::map<std::string, std::string>& form, Callback callback) {
    std::string body;
    for (auto& [k, v] : form) {
        // The map is sorted by key, so a=1 and b=2 give "a=1&b=2" in whatever order they were
        // added.
        if (!body.empty()) body += '&';
        body += UrlEncode(k, true) + "=" + UrlEncode(v, true);
    }
    Start(url, "POST", std::move(body), std::move(callback));
}

void WebRequest::Start(const std::string& url, const std::string& method, std::string body, Callback callback) {
    HttpRequest request;
    request.method = method;
    request.url = url.rfind("http", 0) == 0 ? url : host + url;
    for (auto& [k, v] : customHeaders) request.headers.emplace_back(k, v);
    if (method == "POST") request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = std::move(body);
    // The body arrives as sent, so that Text can tell gzip data by itself.
    request.acceptGzip = false;
    // The outer pointer is a slot shared by the transfer's callback and Wait; the inner one stays
    // null until an answer arrives.
    auto answer = std::make_shared<std::shared_ptr<const HttpResponse>>();
    Ref<WebRequest> self(this);
    auto transfer = Http::Send(std::move(request), [answer, self](const HttpResponse& r) {
        if (self) *answer = std::make_shared<HttpResponse>(r);
    });
    if (auto it = running.find(url); it != running.end()) running.erase(it); // replaced, still answers
    uint64_t serial = nextSerial++;
    // Entered before the routine starts, since Wait looks for its own entry when it finishes.
    running[url] = Running{{}, transfer, serial};
    RoutineHandle h = StartRoutine(Wait(url, serial, answer, std::move(callback)));
    // Looked up again: if Wait has already finished, the entry is gone, or belongs to a newer
    // request with another serial that must not get this handle.
    if (auto it = running.find(url); it != running.end() && it->second.serial == serial) it->second.routine = h;
}

Routine WebRequest::Wait(std::string url, uint64_t serial, std::shared_ptr<std::shared_ptr<const HttpResponse>> answer,
                         Callback callback) {
    double start = Time::TimeSinceStart();
    std::string error;
    // The slot is checked before the clock, so an answer that is there on the late frame still
    // wins over the time-out.
    while (!*answer) {
        if (Time::TimeSinceStart() - start > Timeout) {
            error = "timeout";
            break;
        }
        co_await Wait::NextFrame();
    }
    std::shared_ptr<HttpTransfer> transfer;
    if (auto it = running.find(url); it != running.end() && it->second.serial == serial) {
        transfer = it->second.transfer;
        // Removed before the callback runs, so the callback may send to or abort the same address.
        // WebAvatar does so when it follows a redirect: its Abort then finds nothing to stop.
        running.erase(it);
    }
    Result result;
    // The callback gets a response object even after a time-out: an empty one, with the error
    // "timeout" beside it.
    result.www = *answer ? *answer : std::make_shared<HttpResponse>();
    if (*answer && !(*answer)->error.empty()) error = (*answer)->error;
    result.error = error;
    if (transfer) transfer->Cancel();
    if (callback) callback(result);
}

void WebRequest::Abort(const std::string& url) {
    auto it = running.find(url);
    if (it == running.end()) return;
    StopRoutine(it->second.routine);
    if (it->second.transfer) it->second.transfer->Cancel();
    running.erase(it);
    Log::Info("WebRequest.Abort: " + url);
}

void WebRequest::AbortAllRequests() {
    for (auto& [url, r] : running) {
        StopRoutine(r.routine);
        if (r.transfer) r.transfer->Cancel();
    }
    running.clear();
}

} // namespace bm
