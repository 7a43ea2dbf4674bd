#pragma once
// The game's client of the back end's HTTP API: POST <address>/Client/<Call>
// with a JSON body and the session ticket in X-Authorization. Every call ends
// exactly once, by its answer's data or an error, delivered on the main thread
// in a later frame. A back end that cannot be reached, does not answer within
// the time-out, or answers something that is not the API's form reads as
// error 1123 (ServiceUnavailable). Calls go out one at a time in the order
// they were made, so their answers come back in that order too.
#include "engine/core/Node.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bm {

struct BackendError {
    /// 0 when no answer came.
    int httpStatus = 0;
    /// The API's error number and name, such as 1001 "AccountNotFound".
    int code = 0;
    std::string name;
    std::string message;
    /// "name (code): message", for logs and rejections.
    std::string ToText() const;
};

/// The error number of a back end that cannot be used.
inline constexpr int BackendUnavailable = 1123;

struct BackendAnswer {
    /// The answer's `data` object when the call succeeded.
    Node data;
    std::optional<BackendError> error;
    bool Ok() const { return !error; }
};

class BackendClient {
public:
    using Callback = std::function<void(const BackendAnswer&)>;

    BackendClient();
    /// Drops the calls still in flight, unanswered.
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    /// The game's client, made on first use and kept for the program's life.
    static BackendClient& Main();

    /// "http://127.0.0.1:PORT" or any http(s) base; empty answers every call
    /// with error 1123.
    void SetAddress(std::string address);
    const std::string& Address() const;
    /// Seconds a call may take in all; at least 1.
    void SetTimeout(double seconds);
    double Timeout() const;

    /// Sent with the login calls when their request has no TitleId.
    void SetTitleId(std::string titleId);
    const std::string& TitleId() const;

    /// A session ticket is held: a login succeeded and nothing forgot it.
    bool IsLoggedIn() const;
    /// The player of the held session; empty when none.
    const std::string& PlayerId() const;
    /// Forgets the session ticket and the player.
    void ForgetCredentials();

    /// Sends the call. A login call ("LoginWith...") needs no session, and a
    /// successful one makes its ticket the held session before `done` runs;
    /// any other call throws std::logic_error when no session is held.
    void Call(const std::string& call, Node request, Callback done);

    /// Calls sent whose answer has not been delivered yet.
    int Pending() const;
    /// Stops the calls in flight and drops their answers; the destructor does it too.
    void Close();

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace bm
