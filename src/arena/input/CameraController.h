#pragma once
// The follow camera: it keeps the human's avatar in view from one direction,
// at a distance that grows in steps with the human's crowd, gliding to each
// new distance. Its view direction is set once per match.
#include "arena/input/Steering.h"
#include "engine/render/Camera.h"
#include "foundation/core/Singleton.h"

namespace bm {

struct CameraOffsetRow {
    float distance = 10;
    int followersCount = 0;
    static void Describe(Fields<CameraOffsetRow>& f) {
        f("distance", &CameraOffsetRow::distance)("followersCount", &CameraOffsetRow::followersCount);
    }
};

class CameraController : public SceneSingleton<CameraController> {
public:
    Vec3 vel{0};
    float smoothing = 0.15f;
    Quat pov{1, 0, 0, 0};
    Ref<Camera> mainCamera;
    Ref<Object> target;
    std::vector<CameraOffsetRow> offsetData;
    /// From the target towards the camera rig, before the view rotation.
    Vec3 currentOffset{0, 1, 0};
    int offsetDataIndex = 0;

    Camera* MainCamera();
    float CurrentDistance() const;
    void UpdateOffset(int count);
    void SetTarget(Object& avatar, Quat view);

    void Start() override;
    void LateUpdate() override;

    static void Describe(Fields<CameraController>& f) {
        f.Inherit<Component>();
        f("smoothing", &CameraController::smoothing)("mainCamera", &CameraController::mainCamera);
        f("offsetData", &CameraController::offsetData)("currentOffset", &CameraController::currentOffset);
    }
};

} // namespace bm
