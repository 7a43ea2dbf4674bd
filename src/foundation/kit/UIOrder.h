#pragma once
// Puts its object at an authored place among its siblings when the object is
// made, which sets where it draws among them in the UI.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace bm {

class UIOrder : public Component {
public:
    int index = 0;
    void Awake() override { GetObject().SetSiblingIndex(index); }
    static void Describe(Fields<UIOrder>& f) {
        f.Inherit<Component>();
        f("index", &UIOrder::index);
    }
};

} // namespace bm
