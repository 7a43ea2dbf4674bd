#pragma once
// A picture in memory, RGBA8, rows from the top. The renderer uploads it on
// first use and again whenever its version moves; code that edits pixels
// calls MarkChanged.
#include "engine/core/Math.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <vector>

namespace bm {

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4, straight alpha
    bool smooth = true;          // linear filtering
    bool repeat = false;         // wrap instead of clamp

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        MarkChanged();
    }
    void MarkChanged() { version++; }
    uint64_t Version() const { return version; }

    /// Set by the renderer; 0 when not on the GPU yet. A render target's
    /// texture has no pixels in memory and only this.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
    int gpuWidth = 0, gpuHeight = 0; // the size of the GPU copy
    bool renderTarget = false;

private:
    uint64_t version = 1;
};

/// A region of a texture, with optional nine-slice borders in texels.
class Sprite : public Asset {
public:
    Ref<Texture> texture;
    Rect region;    // texels, origin top left; empty = whole texture
    Vec4 border{0}; // left, bottom, right, top, texels
    float pixelsPerUnit = 100;
    static void Describe(Fields<Sprite>& f) {
        f("texture", &Sprite::texture)("region", &Sprite::region)("border", &Sprite::border);
        f("pixelsPerUnit", &Sprite::pixelsPerUnit);
    }
    /// The region in texels, the whole texture when none is set.
    Rect Texels() const {
        if (region.width > 0 && region.height > 0) return region;
        Texture* t = texture.Get();
        return t ? Rect{0, 0, static_cast<float>(t->width), static_cast<float>(t->height)} : Rect{};
    }
};

} // namespace bm
