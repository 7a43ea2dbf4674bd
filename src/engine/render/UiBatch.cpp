#include "engine/render/UiBatch.h"

namespace bm {

void UiDrawList::SetState(const Texture* texture, const Rect* clip) {
    bool clipped = clip != nullptr;
    Rect c = clip ? *clip : Rect{};
    if (hasRun && texture == currentTexture && clipped == currentClipped && (!clipped || c == currentClip)) return;
    currentTexture = texture;
    currentClipped = clipped;
    currentClip = c;
    hasRun = true;
    runs.push_back({Ref<Texture>(texture), clipped, c, indices.size(), 0});
}

void UiDrawList::AddQuad(const UiVertex (&corners)[4]) {
    if (!hasRun) SetState(nullptr, nullptr);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (auto& v : corners) vertices.push_back(v);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    runs.back().indexCount += 6;
}

void UiDrawList::AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& localIndices) {
    if (!hasRun) SetState(nullptr, nullptr);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : localIndices) indices.push_back(base + i);
    runs.back().indexCount += localIndices.size();
}

UiDrawList& UiOverlay::Current() {
    static UiDrawList list;
    return list;
}

} // namespace bm
