/*
 * Routes back-end calls through one replaceable object: Current() picks it on each use, so a
 * replacement takes effect from the next call. The default object forwards everything to
 * BackendClient::Main() and keeps no state of its own.
 */
#include "services/playfab/PlayfabApi.h"

#include "platform/BackendSettings.h"

namespace bm {

namespace {
class ClientApi : public PlayfabApi {
public:
    void Call(const std::string& call, Node request, BackendClient::Callback done) override {
        BackendClient::Main().Call(call, std::move(request), std::move(done));
    }
    bool IsLoggedIn() const override { return BackendClient::Main().IsLoggedIn(); }
    void ForgetCredentials() override { BackendClient::Main().ForgetCredentials(); }
    void SetTitleId(const std::string& titleId) override { BackendClient::Main().SetTitleId(titleId); }
};
// Not owned: whoever calls Replace must keep the object alive while it is set. Null selects the
// default client.
PlayfabApi* replacement = nullptr;
} // namespace

PlayfabApi& PlayfabApi::Current() {
    static ClientApi client;
    return replacement ? *replacement : client;
}

void PlayfabApi::Replace(PlayfabApi* api) { replacement = api; }

void PlayfabApi::Send(const std::string& call, Node request, BackendClient::Callback done) {
    try {
        // done is copied, not moved, because the catch block still calls it when Call throws.
        Current().Call(call, std::move(request), done);
    } catch (const std::exception& e) {
        BackendAnswer refused;
        refused.error = BackendError{0, 0, "NotAuthenticated", e.what()};
        done(refused);
    }
}

std::string ResolvePageAddress(const std::string& address) {
    // The empty test comes first so that address[0] is read only when there is a character.
    if (address.empty() || address[0] != '/') return address;
    return BackendSites::Pages() + address;
}

std::string ResolveSheetAddress(const std::string& address) {
    if (address.empty() || address[0] != '/') return address;
    return BackendSites::Sheet() + address;
}

std::string PlayfabErrorName(const BackendError& error) {
    if (!error.name.empty()) return error.name;
    return std::to_string(error.code);
}

} // namespace bm
