/*
 * Gathers triangles into shared vertex and index arrays, cut into runs that each cover a
 * consecutive stretch of indices. SetState opens a run and the Add methods extend the last one, so
 * submission order is kept.
 */
#include "engine/render/UiBatch.h"

#include <iterator>

namespace bm {

void UiDrawList::SetState(const Texture* texture, const Rect* clip) {
    bool clipped = clip != nullptr;
    Rect c = clip ? *clip : Rect{};
    // The old rectangle counts only while clipping is on; hasRun forces a new run after Clear,
    // even for the same state.
    if (hasRun && texture == currentTexture && clipped == currentClipped && (!clipped || c == currentClip)) return;
    currentTexture = texture;
    currentClipped = clipped;
    currentClip = c;
    hasRun = true;
    runs.push_back({Ref<Texture>(texture), clipped, c, indices.size(), 0});
}

void UiDrawList::AddQuad(const UiVertex (&corners)[4]) {
    // With no state set, drawing starts in an untextured, unclipped run, so runs.back() exists
    // below.
    if (!hasRun) SetState(nullptr, nullptr);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    const size_t at = indices.size();
    indices.resize(at + 6);
    uint32_t* out = indices.data() + at;
    // Two triangles share the diagonal from corner 0 to 2: base 8 gives 8, 9, 10 and 8, 10, 11.
    out[0] = base, out[1] = base + 1, out[2] = base + 2, out[3] = base, out[4] = base + 2, out[5] = base + 3;
    runs.back().indexCount += 6;
}

void UiDrawList::AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& localIndices) {
    if (!hasRun) SetState(nullptr, nullptr);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // Local indices count from the caller's first vertex, so they are shifted to the list's
    // numbering.
    for (uint32_t i : localIndices) indices.push_back(base + i);
    runs.back().indexCount += localIndices.size();
}

UiDrawList& UiOverlay::Current() {
    static UiDrawList list;
    return list;
}

} // namespace bm
