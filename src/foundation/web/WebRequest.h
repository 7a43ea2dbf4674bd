#pragma once
// GET and form POST requests for the game's few web needs, with a time-out of
// 10 s of game time and the running requests kept by address so they can be
// aborted. Only http and https are ever requested, also across redirects:
// an address from a server's answer cannot name a local file.
#include "foundation/core/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace bm {

struct HttpResponse;
class HttpTransfer;

class WebRequest : public Singleton<WebRequest> {
public:
    static constexpr int Timeout = 10;

    /// The answer as the callback sees it; valid only during the callback.
    class Result {
    public:
        bool IsSuccess() const;
        std::string Error() const;
        const std::string& Bytes() const;
        /// The body, inflated when it is gzip data; decoded once per record.
        const std::string& Text();
        /// The text as a JSON object, or nothing.
        std::optional<Node> Dictionary();
        std::string Header(std::string_view name) const;

    private:
        friend class WebRequest;
        std::string error;
        std::string finalText;
        bool checkCompressed = false;
        std::shared_ptr<const HttpResponse> www;
    };
    using Callback = std::function<void(Result&)>;

    /// Prefix for addresses that do not begin with "http".
    std::string host;
    std::map<std::string, std::string> customHeaders;

    void Send(const std::string& url, Callback callback);
    void Send(const std::string& url, const std::map<std::string, std::string>& form, Callback callback);
    void Abort(const std::string& url);
    void AbortAllRequests();
    size_t RunningCount() const { return running.size(); }

    static void Describe(Fields<WebRequest>& f) {
        f("host", &WebRequest::host)("customHeaders", &WebRequest::customHeaders);
    }

private:
    struct Running {
        RoutineHandle routine;
        std::shared_ptr<HttpTransfer> transfer;
        uint64_t serial = 0;
    };
    void Start(const std::string& url, const std::string& method, std::string body, Callback callback);
    Routine Wait(std::string url, uint64_t serial, std::shared_ptr<std::shared_ptr<const HttpResponse>> answer,
                 Callback callback);
    std::map<std::string, Running> running;
    uint64_t nextSerial = 1;
};

} // namespace bm
