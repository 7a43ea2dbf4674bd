#pragma once
// What a component is to the interface: a canvas, a group, a mask, a graphic
// or a rect. The layout, drawing and touch passes ask this of every component
// up and down the widget trees each frame; it is worked out once per concrete
// type, as a dynamic cast per question cost more than the passes themselves.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

#include <cstdint>

namespace bm::ui {

enum Kind : uint8_t { CanvasKind = 1, GroupKind = 2, MaskKind = 4, GraphicKind = 8, RectKind = 16 };

/// The kinds a component's type belongs to, as bits.
uint8_t KindOf(const Component& c);

template <typename T>
constexpr uint8_t KindFor() {
    if constexpr (std::is_same_v<T, Canvas>)
        return CanvasKind;
    else if constexpr (std::is_same_v<T, CanvasGroup>)
        return GroupKind;
    else if constexpr (std::is_same_v<T, RectMask>)
        return MaskKind;
    else if constexpr (std::is_same_v<T, Graphic>)
        return GraphicKind;
    else {
        static_assert(std::is_same_v<T, RectTransform>, "not an interface kind");
        return RectKind;
    }
}

/// The object's first live component of kind T, as Object::Get<T> finds it.
template <typename T>
T* Find(const Object& o) {
    for (auto& c : o.Components())
        if ((KindOf(*c) & KindFor<T>()) && !c->IsDestroyed()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace bm::ui
