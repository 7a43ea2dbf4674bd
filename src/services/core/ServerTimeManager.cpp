/*
 * Publishes the device clock as an observable value and wraps HTTP requests in promises. Reads of
 * the time and the frame update both go through one refresh, which shares the last published
 * second between them. The web half passes each answer through a callback that either resolves or
 * rejects the promise handed out earlier. Images are also decoded and kept by address, while raw
 * downloads run a routine beside the transfer to report progress.
 */
#include "services/core/ServerTimeManager.h"

#include "engine/core/Clock.h"
#include "engine/device/Http.h"
#include "engine/render/Texture.h"

#include <SDL_image.h>

namespace bm {

IPromisePtr<> ServerTimeManager::GetInitPromise() {
    auto done = Promise<>::Create();
    GetUnixNow()->Done([done](const int64_t&) { done->Resolve(); });
    return done;
}

IPromisePtr<int64_t> ServerTimeManager::GetUnixNow() { return Promise<int64_t>::Resolved(WallClock::UnixSeconds()); }

IStatefulEvent<int64_t>& ServerTimeManager::Now() {
    Refresh();
    return now;
}

IPromisePtr<DateTime> ServerTimeManager::GetNow() { return Promise<DateTime>::Resolved(WallClock::LocalTicks()); }

// Never negative: with the clock at 1000, a stamp of 1060 gives 60 and a stamp of 940 gives 0.
int64_t ServerTimeManager::GetSecondsLeft(int64_t timeStamp) {
    Refresh();
    return timeStamp < now.Value() ? 0 : timeStamp - now.Value();
}

// Until the module is initialized this does nothing, so the value keeps its initial 0.
void ServerTimeManager::Refresh() {
    if (!Initialized()) return;
    int64_t seconds = WallClock::UnixSeconds();
    if (seconds == prevNow) return;
    // Stored before the value is published, so a listener that calls Now() in turn finds the
    // second already handled and does not publish again.
    prevNow = seconds;
    now.SetValue(seconds);
}

// ---- web ------------------------------------------------------------------------

IPromisePtr<std::string> NetworkManager::Get(const std::string& url, int32_t timeoutSeconds) {
    auto result = Promise<std::string>::Create();
    Http::Get(
        url,
        [result](const HttpResponse& r) {
            if (!r.Ok())
                result->Reject(MakeException(r.error));
            else if (r.body.empty())
                result->Reject(MakeException("Empty response"));
            else
                result->Resolve(r.body);
        },
        std::max(0, timeoutSeconds));
    return result;
}

TexturePtr NetworkManager::DecodeImage(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    // The stream reads straight from the string without copying it, so the string must stay alive
    // until the image is loaded.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 makes the loader close the stream, also when loading fails, so it must not be freed
    // here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return nullptr;
    // On little-endian machines this format lays the bytes out as R, G, B, A, four to a pixel
    // whatever the source image used.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->Resize(rgba->w, rgba->h);
    // Copied row by row because a surface row may be padded: its pitch can exceed width * 4, while
    // the texture's rows are packed tight.
    for (int y = 0; y < rgba->h; y++)
        std::memcpy(texture->pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return texture;
}

IPromisePtr<TexturePtr> NetworkManager::DownloadImage(const std::string& url) {
    // Only finished images are found here. Two requests for one address that overlap both
    // download, and a failed one leaves no entry, so the next call tries again.
    if (auto it = downloadedTextures.find(url); it != downloadedTextures.end())
        return Promise<TexturePtr>::Resolved(it->second);
    auto result = Promise<TexturePtr>::Create();
    auto life = Ref<NetworkManager>(this);
    Http::Get(url, [result, life, url](const HttpResponse& r) {
        if (!r.Ok()) return result->Reject(MakeException(r.error));
        TexturePtr texture = DecodeImage(r.body);
        if (!texture) return result->Reject(MakeException("Empty response"));
        if (life) life->downloadedTextures.emplace(url, texture); // the first to finish is kept
        result->Resolve(texture);
    });
    return result;
}

namespace {
// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
Routine ReportProgress(std::shared_ptr<HttpTransfer> transfer, PromisePtr<std::vector<uint8_t>> result,
                       std::function<void(int64_t)> progressBytes) {
    float lastFraction = 0;
    uint64_t lastBytes = 0;
    while (!transfer->Done()) {
        if (progressBytes && transfer->BytesReceived() != lastBytes) {
            lastBytes = transfer->BytesReceived();
            // Passes the running total, not the bytes gained since the last call.
            progressBytes(static_cast<int64_t>(lastBytes));
        }
        // Once the promise has settled, progress is no longer reported on it, even if the transfer
        // still has to be marked as done.
        if (result->IsPending() && transfer->Progress() != lastFraction) {
            lastFraction = transfer->Progress();
            result->ReportProgress(lastFraction);
        }
        co_await Wait::NextFrame();
    }
}
} // namespace

IPromisePtr<std::vector<uint8_t>> NetworkManager::DownloadRaw(const std::string& url,
                                                              std::function<void(int64_t)> progressBytes) {
    auto result = Promise<std::vector<uint8_t>>::Create();
    auto transfer = Http::Get(url, [result](const HttpResponse& r) {
        if (!r.Ok()) return result->Reject(MakeException(r.error));
        if (r.body.empty()) return result->Reject(MakeException("Empty response"));
        result->Resolve(std::vector<uint8_t>(r.body.begin(), r.body.end()));
    });
    StartRoutine(ReportProgress(transfer, result, std::move(progressBytes)));
    return result;
}

} // namespace bm
