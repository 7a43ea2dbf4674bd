/*
 * Runs web requests through libcurl on one background thread and brings their answers back to the
 * main thread. Send wraps a request in a Job, counts it, and either refuses it at once or queues
 * it for Transfers, whose loop configures a curl handle, drives it and lets the curl callbacks
 * fill the response. Finish then turns curl's result into an error text, Release frees the handle
 * and Deliver posts the answer for a later frame. From Add to Deliver a job belongs to the
 * transfer thread, so its plain fields need no lock; progress, cancellation and the two counters
 * are atomics.
 */
#include "engine/device/Http.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/MainThread.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <fmt/format.h>
#include <mutex>
#include <thread>

namespace bm {

namespace {

// 128 shifted left by 20 bits is 134,217,728 bytes. OnBody applies it to the inflated bytes, so a
// small gzip answer cannot grow past it either.
constexpr size_t kMaxBody = size_t(128) << 20;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string TrimLine(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return std::string(s);
}

// curl holds raw pointers to this object and its errorBuffer while the handle lives, so a job must
// not move; the shared_ptr keeps its address fixed.
struct Job {
    HttpRequest request;
    HttpCallback callback;
    std::shared_ptr<HttpTransfer> transfer;
    HttpResponse response;
    std::string statusLine;
    // curl does not copy this list, so it has to outlive the transfer; Release frees it.
    curl_slist* headerList = nullptr;
    // Null before Run takes the job up and again after Release; Run relies on the null to drop
    // released jobs from its active list.
    CURL* easy = nullptr;
    bool tooLarge = false;
    int64_t sentFrame = 0; // the answer waits for a later frame than this
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Both counters rise in Send. A transfer that has ended but whose answer still waits for the main
// thread counts 1 here and 0 in inFlightCount.
std::atomic<int> pendingCount{0};
std::atomic<int> inFlightCount{0};

/// Hands the answer to the main thread. The count of pending requests drops
/// when it is delivered or found cancelled, so it never goes below zero.
void Deliver(std::shared_ptr<Job> job) {
    job->transfer->done = true;
    inFlightCount--;
    // Stamping with the sending frame means a request sent in frame 10 is answered in frame 11 at
    // the earliest, even when Send itself refused it.
    MainThread::PostAfterFrame(job->sentFrame, [job] {
        pendingCount--;
        // Taken out so that whatever the callback holds is released here, on the main thread.
        HttpCallback callback = std::move(job->callback);
        // Checked on the main thread just before the call, so a Cancel made after the transfer
        // ended still suppresses the callback.
        if (job->transfer->Cancelled() || !callback) return;
        callback(job->response);
    });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    // Tested before appending, so the stored body never exceeds the limit. The flag lets Finish
    // tell this abort from other write errors.
    if (job->response.body.size() + n > kMaxBody) {
        job->tooLarge = true;
        return 0; // aborts the transfer
    }
    job->response.body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    const std::string line = TrimLine(std::string_view(data, n));
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or a 100 Continue): only the last one counts.
        job->statusLine = line;
        job->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        // Splits at the first colon only, so a value may hold more of them: "Content-Type:
        // text/html" becomes "content-type" and "text/html".
        job->response.headers.emplace_back(Lower(line.substr(0, colon)), TrimLine(line.substr(colon + 1)));
    }
    // Any count other than the one received would make curl abort the transfer.
    return n;
}

// Only the download pair is used; curl passes a total of 0 while the size is unknown. A non-zero
// return makes curl abort, which is how a cancel takes effect in the middle of a transfer.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* job = static_cast<Job*>(user);
    job->transfer->received = static_cast<uint64_t>(std::max<curl_off_t>(now, 0));
    job->transfer->expected = static_cast<uint64_t>(std::max<curl_off_t>(total, 0));
    return job->transfer->Cancelled() ? 1 : 0;
}

void Configure(Job& job) {
    CURL* e = job.easy;
    const HttpRequest& r = job.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Keeps curl from using signals for its time-outs, which does not go together with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A negative time-out becomes 0, which curl takes as no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(std::max(0, r.timeoutSeconds)));
    if (r.acceptGzip) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip");
    const std::string agent = fmt::format("{}/{}", DeviceInfo::ProductName(), DeviceInfo::Version());
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    for (const auto& [name, value] : r.headers)
        job.headerList = curl_slist_append(job.headerList, fmt::format("{}: {}", name, value).c_str());
    // curl would otherwise wait for a "100 Continue" before sending a larger body.
    job.headerList = curl_slist_append(job.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headerList);
    const std::string method = r.method.empty() ? "GET" : r.method;
    if (method == "POST" || !r.body.empty()) {
        // The size must be set before the copy is made: curl otherwise measures the body with
        // strlen and would cut it at the first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    // HEAD needs its own option so that curl does not wait for a body. Other verbs replace only
    // the method name, so a PUT with a body is set up as a post above and renamed here.
    if (method == "HEAD")
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (method != "GET" && method != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
}

// Must run before Release, since it still asks the easy handle for the status and the final
// address.
void Finish(Job& job, CURLcode code) {
    HttpResponse& res = job.response;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &res.status);
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(job.easy, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl) res.finalUrl = finalUrl;
    if (code == CURLE_OK) {
        // While running, this counted bytes as transferred; the final value is the length of the
        // inflated body.
        job.transfer->received = res.body.size();
        // A 404 is a completed transfer for curl, so it is made an error here, with a text such as
        // "HTTP/1.1 404 Not Found", and the body stays.
        if (res.status >= 400)
            res.error = job.statusLine.empty() ? fmt::format("HTTP error {}", res.status) : job.statusLine;
        return;
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        res.timedOut = true;
        res.error = "Request timeout";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        res.error = "Refused an address that is not http or https";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        res.error = "Too many redirects";
    } else if (job.tooLarge) {
        res.error = "The answer is too large";
    } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST) {
        res.error = "Cannot connect to destination host";
    } else {
        res.error = job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code);
    }
    // A partial body must not pass for an answer; the status and headers received so far are kept.
    res.body.clear();
}

/// One thread drives every transfer through a curl multi handle.
class Transfers {
public:
    void Add(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
            // True for the first job and again after Stop, whose join leaves the thread not
            // joinable, so requests work again after a shutdown.
            if (!thread.joinable()) {
                stop = false;
                thread = std::thread([this] { Run(); });
            }
        }
        // Cuts short the poll in Run; a new job could otherwise wait up to 100 ms.
        if (multi) curl_multi_wakeup(multi);
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (!thread.joinable()) return;
            stop = true;
        }
        curl_multi_wakeup(multi);
        // Joined outside the lock, because Run needs the mutex to see the stop flag and to empty
        // the queue.
        thread.join();
    }

    Transfers() { multi = curl_multi_init(); }

private:
    // Each turn takes in new jobs, drops cancelled ones, lets curl work, collects finished
    // transfers and then sleeps. Only this thread touches the active list and the easy handles.
    void Run() {
        std::vector<std::shared_ptr<Job>> active;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                for (auto& job : incoming) {
                    job->easy = curl_easy_init();
                    Configure(*job);
                    curl_multi_add_handle(multi, job->easy);
                    active.push_back(std::move(job));
                }
                incoming.clear();
            }
            // A cancelled transfer is dropped at once rather than at its next progress call.
            for (auto& job : active)
                if (job->transfer->Cancelled() && job->easy) {
                    Release(*job);
                    Deliver(job);
                }
            std::erase_if(active, [](const auto& job) { return job->easy == nullptr; });

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& job) { return job->easy == msg->easy_handle; });
                if (it == active.end()) continue;
                // Holds the job before its slot in the list is erased.
                std::shared_ptr<Job> job = *it;
                active.erase(it);
                // The order matters: Finish reads the handle, Release destroys it, and after
                // Deliver the main thread may use the job.
                Finish(*job, msg->data.result);
                Release(*job);
                Deliver(job);
            }
            // Cancel only sets a flag and wakes nobody, so the 100 ms limit bounds how long an
            // idle loop takes to notice it.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Dropped unanswered, but still counted off the pending requests.
        std::lock_guard lock(mutex);
        for (auto& job : incoming) active.push_back(std::move(job));
        incoming.clear();
        for (auto& job : active) {
            if (job->easy) Release(*job);
            // Cancelled before delivery, so the posted work lowers pendingCount but skips the
            // callback.
            job->transfer->Cancel();
            Deliver(job);
        }
    }

    void Release(Job& job) {
        // The handle leaves the multi handle before it is cleaned up, and the header list goes
        // last because the handle refers to it.
        curl_multi_remove_handle(multi, job.easy);
        curl_easy_cleanup(job.easy);
        job.easy = nullptr;
        curl_slist_free_all(job.headerList);
        job.headerList = nullptr;
    }

    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> incoming;
    std::thread thread;
    bool stop = false;
    CURLM* multi = nullptr;
};

Transfers& T() {
    // Never destroyed: a transfer may still be running while statics go away.
    static Transfers* t = [] {
        // Runs once, ahead of every other curl call here, as the static's initialiser.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return new Transfers();
    }();
    return *t;
}

} // namespace

std::string HttpResponse::Header(std::string_view name) const {
    const std::string key = Lower(std::string(name));
    for (const auto& [n, v] : headers)
        if (n == key) return v;
    return {};
}

// With 50 of 200 bytes received this gives 0.25. While the size is unknown it stays 0 until the
// transfer is done.
float HttpTransfer::Progress() const {
    if (done) return 1.0f;
    const uint64_t total = expected.load();
    return total ? std::min(1.0f, static_cast<float>(received.load()) / static_cast<float>(total)) : 0.0f;
}

std::shared_ptr<HttpTransfer> Http::Send(HttpRequest request, HttpCallback done) {
    MainThread::Install();
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->callback = std::move(done);
    job->transfer = std::make_shared<HttpTransfer>();
    job->sentFrame = Time::FrameCount();
    // Counted before anything can reach Deliver, which lowers both counters again.
    pendingCount++;
    inFlightCount++;
    if (!IsWebAddress(job->request.url)) {
        job->response.error = fmt::format("Refused an address that is not http or https: {}", job->request.url);
        // Even a refusal goes through Deliver, so the callback never runs inside Send.
        Deliver(job);
        return job->transfer;
    }
    T().Add(job);
    return job->transfer;
}

std::shared_ptr<HttpTransfer> Http::Get(std::string url, HttpCallback done, int timeoutSeconds) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(done));
}

std::shared_ptr<HttpTransfer> Http::Post(std::string url, std::string body, std::string contentType, HttpCallback done,
                                         int timeoutSeconds) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r), std::move(done));
}

int Http::Pending() { return pendingCount.load(); }
int Http::InFlight() { return inFlightCount.load(); }

// Returns once the thread has ended. Pending reaches 0 only after the main thread has run the work
// posted for the dropped requests.
void Http::Shutdown() { T().Stop(); }

} // namespace bm
