#include "engine/widgets/UiKind.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace bm::ui {

namespace {
uint8_t Classify(const Component& c) {
    uint8_t k = 0;
    if (dynamic_cast<const Canvas*>(&c)) k |= CanvasKind;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= GroupKind;
    if (dynamic_cast<const RectMask*>(&c)) k |= MaskKind;
    if (dynamic_cast<const Graphic*>(&c)) k |= GraphicKind;
    if (dynamic_cast<const RectTransform*>(&c)) k |= RectKind;
    return k;
}
} // namespace

uint8_t KindOf(const Component& c) {
    // Keyed by the type's own record: one program holds one per type, and a
    // second record for the same type would only be classified twice. The
    // passes ask about the same few dozen types over and over, so a small
    // table with one place per record's hash answers first, and the map
    // behind it only when another type took that place.
    struct Recent {
        const std::type_info* type = nullptr;
        uint8_t kind = 0;
    };
    thread_local std::array<Recent, 64> recent;
    thread_local std::unordered_map<const std::type_info*, uint8_t> kinds;
    const std::type_info* type = &typeid(c);
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58];
    if (slot.type == type) return slot.kind;
    auto it = kinds.find(type);
    if (it == kinds.end()) it = kinds.emplace(type, Classify(c)).first;
    slot = {type, it->second};
    return it->second;
}

} // namespace bm::ui
