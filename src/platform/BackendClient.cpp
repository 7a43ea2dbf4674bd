#include "platform/BackendClient.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bm {

std::string BackendError::ToText() const { return name + " (" + std::to_string(code) + "): " + message; }

namespace {

constexpr size_t MaxAnswerBytes = 4 << 20;

BackendError Unavailable(int status, std::string message) {
    return {status, BackendUnavailable, "ServiceUnavailable", std::move(message)};
}

bool IsLogin(std::string_view call) { return call.substr(0, 9) == "LoginWith"; }

// The API's two forms: {"code":200,"status":"OK","data":{...}} and
// {"code","status","error","errorCode","errorMessage"}. Anything else is a
// back end that cannot be used.
BackendAnswer ReadAnswer(long status, const std::string& body) {
    BackendAnswer answer;
    Node json;
    try {
        json = Node::ParseJson(body, "answer");
    } catch (const std::exception&) {}
    auto text = [&](std::string_view key) {
        const Node& n = json[key];
        return n.GetKind() == Node::Kind::String ? n.AsString() : std::string();
    };
    const Node& number = json["errorCode"];
    if (json.IsMap() && number.GetKind() == Node::Kind::Int) {
        answer.error = BackendError{static_cast<int>(status), static_cast<int>(number.AsInt()), text("error"),
                                    text("errorMessage")};
        return answer;
    }
    const Node& code = json["code"];
    const Node* data = json.IsMap() ? json.Find("data") : nullptr;
    if (status == 200 && code.GetKind() == Node::Kind::Int && code.AsInt() == 200 && data && data->IsMap()) {
        answer.data = *data;
        return answer;
    }
    answer.error = Unavailable(static_cast<int>(status),
                               "The back end's answer is not readable (HTTP " + std::to_string(status) + ")");
    return answer;
}

struct Transfer {
    std::string received;
    const std::atomic<bool>* closing = nullptr;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (t->received.size() + bytes > MaxAnswerBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->received.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->closing->load() ? 1 : 0;
}

// Runs on a worker thread; everything it needs is passed in.
BackendAnswer Post(const std::string& url, const std::string& body, const std::string& ticket, double timeout,
                   const std::atomic<bool>& closing) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return {Node(), Unavailable(0, "Cannot start a web request")};
    Transfer transfer;
    transfer.closing = &closing;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    std::string authorization = "X-Authorization: " + ticket;
    if (!ticket.empty()) headers = curl_slist_append(headers, authorization.c_str());
    long millis = static_cast<long>(std::ceil(timeout * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, millis);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(millis, 5000L));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (rc == CURLE_OPERATION_TIMEDOUT)
        return {Node(), Unavailable(0, "The back end did not answer within " + std::to_string(millis / 1000.0) + " s")};
    if (transfer.tooLarge) return {Node(), Unavailable(static_cast<int>(status), "The back end's answer is too large")};
    if (rc != CURLE_OK)
        return {Node(), Unavailable(0, std::string("Cannot reach the back end: ") + curl_easy_strerror(rc))};
    return ReadAnswer(status, transfer.received);
}

} // namespace

struct BackendClient::Impl {
    struct Job {
        std::string call;
        Callback done;
        int64_t sentFrame = 0;
        BackendAnswer answer;
        std::thread worker;
    };

    mutable std::mutex lock; // guards `finished`
    std::string address, titleId, ticket, playerId;
    double timeout = 10;
    std::atomic<bool> closing{false};
    std::list<std::shared_ptr<Job>> jobs;      // main thread only
    std::deque<std::shared_ptr<Job>> finished; // in the order the answers came

    void Finish(const std::shared_ptr<Job>& job, BackendAnswer answer) {
        std::lock_guard guard(lock);
        job->answer = std::move(answer);
        finished.push_back(job);
    }
};

BackendClient::BackendClient() : impl(std::make_shared<Impl>()) {
    hook = Engine::AddHook(Phase::Update, "BackendClient", [this] { Deliver(); });
}

BackendClient::~BackendClient() {
    Engine::RemoveHook(hook);
    Close();
}

BackendClient& BackendClient::Main() {
    // Kept for the program's life: its hook must outlast every frame.
    static BackendClient* main = new BackendClient();
    return *main;
}

void BackendClient::SetAddress(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    impl->address = std::move(address);
}

const std::string& BackendClient::Address() const { return impl->address; }

void BackendClient::SetTimeout(double seconds) { impl->timeout = std::max(1.0, seconds); }

double BackendClient::Timeout() const { return impl->timeout; }

void BackendClient::SetTitleId(std::string titleId) { impl->titleId = std::move(titleId); }

const std::string& BackendClient::TitleId() const { return impl->titleId; }

bool BackendClient::IsLoggedIn() const { return !impl->ticket.empty(); }

const std::string& BackendClient::PlayerId() const { return impl->playerId; }

void BackendClient::ForgetCredentials() {
    impl->ticket.clear();
    impl->playerId.clear();
}

void BackendClient::Call(const std::string& call, Node request, Callback done) {
    bool login = IsLogin(call);
    if (!login && impl->ticket.empty()) throw std::logic_error("Must be logged in to call " + call);
    if (!request.IsMap()) request = Node::MakeMap();
    if (login && !request.Has("TitleId") && !impl->titleId.empty()) request.Set("TitleId", impl->titleId);

    auto job = std::make_shared<Impl::Job>();
    job->call = call;
    job->done = std::move(done);
    job->sentFrame = Time::FrameCount();
    impl->jobs.push_back(job);
    if (impl->address.empty()) {
        impl->Finish(job, {Node(), Unavailable(0, "No back-end address is set")});
        return;
    }
    job->worker = std::thread([state = impl, job, url = impl->address + "/Client/" + call, body = request.ToJson(),
                               ticket = login ? std::string() : impl->ticket, timeout = impl->timeout] {
        state->Finish(job, Post(url, body, ticket, timeout, state->closing));
    });
}

int BackendClient::Pending() const { return static_cast<int>(impl->jobs.size()); }

void BackendClient::Deliver() {
    std::vector<std::shared_ptr<Impl::Job>> due;
    {
        std::lock_guard guard(impl->lock);
        // An answer never arrives in the frame that sent its call.
        for (auto it = impl->finished.begin(); it != impl->finished.end();) {
            if ((*it)->sentFrame < Time::FrameCount()) {
                due.push_back(*it);
                it = impl->finished.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& job : due) {
        if (job->worker.joinable()) job->worker.join();
        impl->jobs.remove(job);
        const BackendAnswer& answer = job->answer;
        if (IsLogin(job->call) && answer.Ok()) {
            const Node& ticket = answer.data["SessionTicket"];
            if (ticket.GetKind() == Node::Kind::String && !ticket.AsString().empty()) {
                impl->ticket = ticket.AsString();
                impl->playerId = answer.data["PlayFabId"].IsScalar() ? answer.data["PlayFabId"].ToText() : "";
            }
        }
        if (job->done) Guard("BackendClient " + job->call, [&] { job->done(answer); });
    }
}

void BackendClient::Close() {
    impl->closing = true;
    for (auto& job : impl->jobs)
        if (job->worker.joinable()) job->worker.join();
    impl->jobs.clear();
    std::lock_guard guard(impl->lock);
    impl->finished.clear();
    impl->closing = false;
}

} // namespace bm
