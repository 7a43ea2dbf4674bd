#pragma once
// Drag steering: a drag anywhere on the touch surface steers the human's
// avatar like a floating stick anchored where the drag began; letting go
// stops it.
#include "engine/widgets/EventSystem.h"
#include "foundation/core/Singleton.h"

namespace bm {

class TouchController : public SceneSingleton<TouchController>,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler,
                        public PointerUpHandler {
public:
    float maxDistanceInInch = 0.3f;
    float dpi = 96;
    Vec2 initialPosition{0};
    Ref<Object> player; // the human's avatar object
    Quat pov{1, 0, 0, 0};

    void SetPlayer(Object& avatar, Quat view);
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { Release(); }
    void OnPointerUp(PointerEventData& e) override;
    void Release();
    void Start() override;

    static void Describe(Fields<TouchController>& f) {
        f.Inherit<Component>();
        f("dpi", &TouchController::dpi);
    }
};

} // namespace bm
