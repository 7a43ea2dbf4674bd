#include "services/playfab/PlayfabApi.h"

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
PlayfabApi* replacement = nullptr;
} // namespace

PlayfabApi& PlayfabApi::Current() {
    static ClientApi client;
    return replacement ? *replacement : client;
}

void PlayfabApi::Replace(PlayfabApi* api) { replacement = api; }

std::string PlayfabErrorName(const BackendError& error) {
    if (!error.name.empty()) return error.name;
    return std::to_string(error.code);
}

} // namespace bm
