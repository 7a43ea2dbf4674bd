/*
 * Fetches pictures by address and shares them between avatars through static caches. SetUrl resets
 * the widget and, on an active object, goes through OnEnable to Load, which tries the picture
 * cache, then the known redirects, then WebRequest. The answer is either a picture, which Keep
 * stores, or JSON naming another address, which goes back into SetUrl. OnDisable puts the default
 * picture back, and that is what makes the next OnEnable load again.
 */
#include "foundation/web/WebAvatar.h"

#include "engine/core/Encoding.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "foundation/web/WebRequest.h"
#include "services/core/ServerTimeManager.h"

#include <cctype>
#include <cstring>
#include <set>

namespace bm {

void WebAvatar::SetUrl(const std::string& address) {
    if (address == url) return;
    if (!url.empty()) WebRequest::Instance().Abort(url);
    url = address;
    Show(DefaultTexture.Get());
    if (url.empty()) return;
    if (GetObject().ActiveInHierarchy()) {
        // An inactive avatar starts no download: it takes a cached picture if there is one, and
        // otherwise waits for OnEnable.
        OnEnable();
    } else if (auto it = cacheDict.find(url); it != cacheDict.end()) {
        Show(it->second.get());
    }
}

void WebAvatar::Load() {
    // Redirects learned from answers may chain, and a chain may come back on
    // itself: an address met twice ends the walk with nothing loaded.
    std::set<std::string> seen;
    for (;;) {
        if (url.empty()) return;
        if (auto it = cacheDict.find(url); it != cacheDict.end()) {
            Show(it->second.get());
            return;
        }
        auto next = redirectCacheDict.find(url);
        if (next == redirectCacheDict.end()) break;
        seen.insert(url);
        // With A leading to B and B back to A: the first pass notes A and moves to B, the second
        // notes B, finds A already seen and stops.
        if (seen.count(next->second)) {
            Log::Warning("WebAvatar: the redirects from " + url + " lead back to " + next->second +
                         "; no picture is loaded");
            return;
        }
        url = next->second;
    }
    // The callback runs later, when url may have changed, so it works with its own copy of the
    // address. The answer is cached even if the avatar is gone by then.
    std::string address = url;
    Ref<WebAvatar> self(this);
    WebRequest::Instance().Send(address, [address, self](WebRequest::Result& r) {
        if (!r.IsSuccess()) return;
        if (r.Header("Content-Type").rfind("image/", 0) == 0) {
            TexturePtr picture = NetworkManager::DecodeImage(r.Bytes());
            if (!picture) return;
            picture->smooth = true;
            Keep(address, picture);
            // Read from the cache, not from picture, because Keep drops the new picture when the
            // address already has one.
            if (WebAvatar* avatar = self.Get()) avatar->Show(cacheDict.at(address).get());
            return;
        }
        std::optional<Node> answer = r.Dictionary();
        if (!answer || !answer->IsMap()) return;
        const Node& target = (*answer)["data"]["url"];
        if (target.GetKind() != Node::Kind::String) return;
        std::string to = target.AsString();
        std::erase(to, '\\');
        to = EscapeUriString(to);
        redirectCacheDict[address] = to;
        if (WebAvatar* avatar = self.Get()) avatar->SetUrl(to);
    });
}

void WebAvatar::Keep(const std::string& address, std::shared_ptr<Texture> picture) {
    // Two avatars may fetch one address at once: the first picture stays.
    if (cacheDict.count(address)) return;
    cacheList.push_back(address);
    cacheDict[address] = std::move(picture);
    // The 26th picture makes the list 26 long, so the front address goes from both containers. A
    // cache hit does not move an address back, so age counts, not use.
    while (cacheList.size() > static_cast<size_t>(MaxCacheAllowed)) {
        cacheDict.erase(cacheList.front());
        cacheList.pop_front();
    }
}

void WebAvatar::OnEnable() {
    if (ShowsDefault()) Load();
}

void WebAvatar::OnDisable() {
    if (!url.empty()) Show(DefaultTexture.Get());
}

void WebAvatar::OnDestroy() {
    if (!url.empty()) Show(DefaultTexture.Get());
}

void WebAvatar::Show(Texture* picture) {
    if (RawImage* widget = image.Get()) widget->texture = Ref<Texture>(picture);
}

bool WebAvatar::ShowsDefault() const {
    RawImage* widget = image.Get();
    return !widget || widget->texture.Get() == DefaultTexture.Get();
}

std::string WebAvatar::EscapeUriString(const std::string& text) {
    static const char* kept = "-_.~!*'();:@&=+$,/?#[]%";
    std::string out;
    for (char c : text) {
        // strchr also finds the closing zero of the list, so a zero byte must be ruled out first.
        // "%" is kept, which leaves "a%20b" as it is instead of escaping it twice.
        bool keep = std::isalnum(static_cast<unsigned char>(c)) || (c != 0 && std::strchr(kept, c));
        out += keep ? std::string(1, c) : UrlEncode(std::string_view(&c, 1));
    }
    return out;
}

void WebAvatar::ResetCache() {
    cacheList.clear();
    cacheDict.clear();
    redirectCacheDict.clear();
    DefaultTexture = {};
}

} // namespace bm
