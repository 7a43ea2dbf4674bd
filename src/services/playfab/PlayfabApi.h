#pragma once
// The service modules' road to the back end: the game's back-end client by
// default, a double in tests. Calls answer on the main thread in a later
// frame; a call that needs a session throws std::logic_error without one.
#include "platform/BackendClient.h"

namespace bm {

class PlayfabApi {
public:
    virtual ~PlayfabApi() = default;
    virtual void Call(const std::string& call, Node request, BackendClient::Callback done) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void ForgetCredentials() = 0;
    virtual void SetTitleId(const std::string& titleId) = 0;

    /// The one in use: the replacement when one is set, else the game's client.
    static PlayfabApi& Current();
    /// Replaces the road (nothing restores the game's client); the caller keeps ownership.
    static void Replace(PlayfabApi* api);
    /// Calls through the road in use; a call refused for want of a session is
    /// answered at once with a NotAuthenticated error instead of throwing.
    static void Send(const std::string& call, Node request, BackendClient::Callback done);
};

/// Settings may name what the back end serves by path alone: a page ("/web",
/// "/privacy") resolves against the pages' address, the text sheet
/// ("/localization") against the sheet's. A full address stays as it is.
std::string ResolvePageAddress(const std::string& address);
std::string ResolveSheetAddress(const std::string& address);

/// An error's name from its number, as the modules log it ("AccountNotFound").
std::string PlayfabErrorName(const BackendError& error);

} // namespace bm
