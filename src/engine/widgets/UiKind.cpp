#include "engine/widgets/UiKind.h"

#include <typeinfo>
#include <unordered_map>

namespace bm::ui {

uint8_t KindOf(const Component& c) {
    // Keyed by the type's own record: one program holds one per type, and a
    // second record for the same type would only be classified twice.
    thread_local std::unordered_map<const std::type_info*, uint8_t> kinds;
    const std::type_info* type = &typeid(c);
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    uint8_t k = 0;
    if (dynamic_cast<const Canvas*>(&c)) k |= CanvasKind;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= GroupKind;
    if (dynamic_cast<const RectMask*>(&c)) k |= MaskKind;
    if (dynamic_cast<const Graphic*>(&c)) k |= GraphicKind;
    if (dynamic_cast<const RectTransform*>(&c)) k |= RectKind;
    kinds.emplace(type, k);
    return k;
}

} // namespace bm::ui
