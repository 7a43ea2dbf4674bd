/*
 * Turns an interface drawing list into pixels on the CPU. Rasterise walks the runs in order,
 * blends each triangle over what is already there and returns a Picture, which tests read with At
 * or save with WritePng. Vertex positions are taken as pixels with y up, while the picture stores
 * its rows from the top, so the flip happens once on writing and once in At.
 */
#pragma once
// A tiny software rasteriser for the interface drawing list, so that tests
// can look at what the widgets draw without a GPU, and write it as a PNG.
#include "engine/render/UiBatch.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace bm::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top

    // The bottom row, yUp 0, is the last one stored: row 2207 in a picture 2208 high. Nothing is
    // range checked, so x and yUp must lie inside the picture.
    Color At(int x, int yUp) const {
        size_t i = (static_cast<size_t>(height - 1 - yUp) * width + x) * 4;
        return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
    }

    void WritePng(const std::string& file) const {
        std::vector<uint8_t> raw;
        for (int y = 0; y < height; y++) {
            // Each PNG row starts with a filter byte, and 0 means that the pixels follow
            // unchanged.
            raw.push_back(0);
            raw.insert(raw.end(), rgba.begin() + static_cast<long>(y) * width * 4,
                       rgba.begin() + static_cast<long>(y + 1) * width * 4);
        }
        // zlib stream of stored blocks: no compressor needed.
        std::vector<uint8_t> z{0x78, 0x01};
        uint32_t a = 1, b = 0;
        // The Adler-32 checksum covers the uncompressed bytes, filter bytes included.
        for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
        // A stored block holds at most 65535 bytes, so a 1242 x 2208 picture with its 10971552
        // bytes takes 168 blocks. An empty picture still enters the loop and writes one empty
        // final block, since the stream needs an end.
        for (size_t at = 0; at < raw.size() || raw.empty();) {
            size_t n = std::min<size_t>(65535, raw.size() - at);
            bool last = at + n >= raw.size();
            z.push_back(last ? 1 : 0);
            // The length and its complement go low byte first, unlike the checksum and the chunk
            // fields, which go high byte first.
            z.push_back(n & 0xFF);
            z.push_back(n >> 8);
            z.push_back(~n & 0xFF);
            z.push_back((~n >> 8) & 0xFF);
            z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
            at += n;
            if (last) break;
        }
        uint32_t adler = (b << 16) | a;
        for (int s = 24; s >= 0; s -= 8) z.push_back((adler >> s) & 0xFF);
        std::ofstream out(file, std::ios::binary);
        const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.write(reinterpret_cast<const char*>(sig), 8);
        auto be = [](std::vector<uint8_t>& v, uint32_t x) {
            for (int s = 24; s >= 0; s -= 8) v.push_back((x >> s) & 0xFF);
        };
        auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
            std::vector<uint8_t> c;
            be(c, static_cast<uint32_t>(data.size()));
            c.insert(c.end(), type, type + 4);
            c.insert(c.end(), data.begin(), data.end());
            uint32_t crc = 0xFFFFFFFF;
            // The checksum covers the chunk's type and data but not its length, hence the start at
            // 4.
            for (size_t i = 4; i < c.size(); i++) {
                crc ^= c[i];
                // The subtraction gives a mask of all ones when the low bit is set and zero
                // otherwise, which replaces a branch.
                for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
            }
            be(c, ~crc);
            out.write(reinterpret_cast<const char*>(c.data()), static_cast<long>(c.size()));
        };
        std::vector<uint8_t> ihdr;
        be(ihdr, width);
        be(ihdr, height);
        // 8 bits per channel, colour type 6 (RGBA), then the default compression, the default
        // filtering and no interlacing.
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
        chunk("IHDR", ihdr);
        chunk("IDAT", z);
        chunk("IEND", {});
    }
};

// Takes the nearest texel without filtering, with v = 0 at the first stored row. A render target
// without pixels on the CPU gives mid grey, and any other texture without pixels, or none at all,
// gives a default Color. Clamping matters at uv 1, which would otherwise read one texel past the
// end: 1 * 30 becomes 29.
inline Color Sample(const Texture* t, Vec2 uv) {
    if (!t || t->pixels.empty() || t->width <= 0) return t && t->renderTarget ? Color(0.5f, 0.5f, 0.5f, 1) : Color();
    int x = std::clamp(static_cast<int>(uv.x * t->width), 0, t->width - 1);
    int y = std::clamp(static_cast<int>(uv.y * t->height), 0, t->height - 1);
    size_t i = (static_cast<size_t>(y) * t->width + x) * 4;
    return {t->pixels[i] / 255.f, t->pixels[i + 1] / 255.f, t->pixels[i + 2] / 255.f, t->pixels[i + 3] / 255.f};
}

inline Picture Rasterise(const UiDrawList& list, int w, int h, Color background = {0.1f, 0.1f, 0.1f, 1}) {
    std::vector<Color> px(static_cast<size_t>(w) * h, background);
    for (const UiRun& run : list.runs) {
        const Texture* tex = run.texture.Get();
        for (size_t t = run.firstIndex; t + 3 <= run.firstIndex + run.indexCount; t += 3) {
            const UiVertex& a = list.vertices[list.indices[t]];
            const UiVertex& b = list.vertices[list.indices[t + 1]];
            const UiVertex& c = list.vertices[list.indices[t + 2]];
            // Twice the signed area. The weights below are divided by it, so they come out
            // positive inside the triangle whichever way it winds.
            float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (c.position.x - a.position.x) * (b.position.y - a.position.y);
            // A triangle without area covers nothing and would make the weights divide by zero.
            if (std::abs(area) < 1e-9f) continue;
            Vec2 lo = glm::min(a.position, glm::min(b.position, c.position));
            Vec2 hi = glm::max(a.position, glm::max(b.position, c.position));
            if (run.clipped) {
                lo = glm::max(lo, run.clip.Min());
                hi = glm::min(hi, run.clip.Max());
            }
            int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), x1 = std::min(w - 1, static_cast<int>(hi.x));
            int y0 = std::max(0, static_cast<int>(std::floor(lo.y))), y1 = std::min(h - 1, static_cast<int>(hi.y));
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x++) {
                    // Coverage is decided at the pixel's centre.
                    Vec2 p{x + 0.5f, y + 0.5f};
                    if (run.clipped && !run.clip.Contains(p)) continue;
                    float wa =
                        ((b.position.x - p.x) * (c.position.y - p.y) - (c.position.x - p.x) * (b.position.y - p.y)) /
                        area;
                    float wb =
                        ((c.position.x - p.x) * (a.position.y - p.y) - (a.position.x - p.x) * (c.position.y - p.y)) /
                        area;
                    float wc = 1 - wa - wb;
                    if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue; // shared edges stay covered
                    Vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
                    Color vc{a.color.r * wa + b.color.r * wb + c.color.r * wc,
                             a.color.g * wa + b.color.g * wb + c.color.g * wc,
                             a.color.b * wa + b.color.b * wb + c.color.b * wc,
                             a.color.a * wa + b.color.a * wb + c.color.a * wc};
                    Color s = Sample(tex, uv) * vc;
                    Color& d = px[static_cast<size_t>(h - 1 - y) * w + x];
                    // Source over destination: white at alpha 0.4 over the 0.1 background gives
                    // 0.4 + 0.1 * 0.6 = 0.46. The order of runs and triangles therefore decides
                    // what ends up on top.
                    d = {s.r * s.a + d.r * (1 - s.a), s.g * s.a + d.g * (1 - s.a), s.b * s.a + d.b * (1 - s.a),
                         s.a + d.a * (1 - s.a)};
                }
        }
    }
    Picture out;
    out.width = w;
    out.height = h;
    out.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); i++) {
        // Colours stay floats until here, so rounding happens once: 0.46 * 255 + 0.5 is cut to
        // 117.
        out.rgba[i * 4] = static_cast<uint8_t>(std::clamp(px[i].r, 0.f, 1.f) * 255 + 0.5f);
        out.rgba[i * 4 + 1] = static_cast<uint8_t>(std::clamp(px[i].g, 0.f, 1.f) * 255 + 0.5f);
        out.rgba[i * 4 + 2] = static_cast<uint8_t>(std::clamp(px[i].b, 0.f, 1.f) * 255 + 0.5f);
        out.rgba[i * 4 + 3] = 255;
    }
    return out;
}

} // namespace bm::test
