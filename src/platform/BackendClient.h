#pragma once
// The game's client of the back end's HTTP API: POST <address>/Client/<Call>
// with a JSON body and the session ticket in X-Authorization. Every call ends
// exactly once, by its answer's data or an error, delivered on the main thread
// in a later frame. A back end that cannot be reached or does not answer
// within the time-out reads as error 2 (ConnectionError), an answer that is
// not the API's form as error 3 (JsonParseError); 1123 (ServiceUnavailable)
// comes only from the server itself. Every call goes out at once, so several
// may be on the wire together and their answers come in any order.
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

/// The server's own word that it cannot serve now.
inline constexpr int BackendUnavailable = 1123;
/// No answer came: nothing listens, the connection broke or the time ran out.
inline constexpr int BackendUnreachable = 2;
/// An answer came that is not the API's form.
inline constexpr int BackendUnreadable = 3;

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
    /// with error 2 (ConnectionError).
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
