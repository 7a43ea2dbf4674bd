#pragma once
// Shows the picture found at an address in a raw-image widget. The answer is
// either the picture itself or a JSON object naming the real address, which
// is followed and remembered. Up to 25 downloaded pictures are kept, shared
// by every avatar; the oldest goes first.
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Graphic.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace bm {

class WebAvatar : public Component {
public:
    static constexpr int MaxCacheAllowed = 25;
    /// Shown while no picture is available; none unless something sets one.
    static inline Ref<Texture> DefaultTexture;

    std::string url;
    Ref<RawImage> image;

    const std::string& Url() const { return url; }
    /// A new address: aborts the old one's download, shows the default
    /// picture, then loads the new one when the avatar is shown.
    void SetUrl(const std::string& address);
    /// Shows the cached picture of the address, following known redirects,
    /// or downloads it.
    void Load();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static size_t CachedCount() { return cacheList.size(); }
    static bool IsCached(const std::string& address) { return cacheDict.count(address) > 0; }
    /// Percent-encodes what may not appear in an address; reserved marks and "%" stay.
    static std::string EscapeUriString(const std::string& text);
    /// Empties the shared caches, for tests.
    static void ResetCache();

    static void Describe(Fields<WebAvatar>& f) {
        f.Inherit<Component>();
        f("url", &WebAvatar::url)("image", &WebAvatar::image);
    }

private:
    void Show(Texture* picture);
    bool ShowsDefault() const;
    static void Keep(const std::string& address, std::shared_ptr<Texture> picture);

    static inline std::deque<std::string> cacheList;
    static inline std::map<std::string, std::shared_ptr<Texture>> cacheDict;
    static inline std::map<std::string, std::string> redirectCacheDict;
};

} // namespace bm
