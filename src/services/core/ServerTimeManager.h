#pragma once
// The clock in Unix seconds of the device's own clock. `Now` is observable:
// its listeners hear of each new second at most once.
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/modules/Module.h"

namespace bm {

class ServerTimeManager : public BehaviourModule, public IServerTime {
public:
    IPromisePtr<int64_t> GetUnixNow() override;
    IStatefulEvent<int64_t>& Now() override;
    IPromisePtr<DateTime> GetNow() override;
    int64_t GetSecondsLeft(int64_t timeStamp) override;

    void Update() override { Refresh(); }
    static void Describe(Fields<ServerTimeManager>&) {}

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    void Refresh();
    int64_t prevNow = 0;
    StatefulEvent<int64_t> now{0};
};

/// Web requests for text, images and bytes; every answer settles on the main
/// thread. Images are kept by address for the whole run.
class NetworkManager : public BehaviourModule, public INetworkManager {
public:
    IPromisePtr<std::string> Get(const std::string& url, int32_t timeoutSeconds = 5) override;
    IPromisePtr<TexturePtr> DownloadImage(const std::string& url) override;
    IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string& url,
                                                  std::function<void(int64_t)> progressBytes = {}) override;
    static void Describe(Fields<NetworkManager>&) {}

    /// Decodes a PNG or JPEG body; nothing when it is no picture.
    static TexturePtr DecodeImage(const std::string& bytes);

private:
    std::map<std::string, TexturePtr> downloadedTextures;
};

} // namespace bm
