/*
 * Keeps the camera rig at the target's position plus a rotated offset, scaled by the distance of
 * the current offsetData row. SetTarget snaps the rig into place and LateUpdate then glides it.
 * UpdateOffset changes only the row index, so a new distance takes effect through the next
 * LateUpdate.
 */
#include "arena/input/CameraController.h"

#include "arena/crowd/LevelTable.h"
#include "engine/scene/Time.h"
#include "foundation/store/RemoteVars.h"

namespace bm {

Camera* CameraController::MainCamera() {
    if (!mainCamera) mainCamera = Ref<Camera>(Camera::Main());
    return mainCamera.Get();
}

float CameraController::CurrentDistance() const {
    if (offsetData.empty()) return 10;
    size_t i = static_cast<size_t>(std::clamp(offsetDataIndex, 0, static_cast<int>(offsetData.size()) - 1));
    return offsetData[i].distance;
}

void CameraController::UpdateOffset(int count) {
    // The last matching row wins, so rows must ascend by followersCount: with thresholds 0, 50 and
    // 100, a count of 60 picks row 1. When no row matches, the old index stays.
    for (size_t j = 0; j < offsetData.size(); j++)
        if (count >= offsetData[j].followersCount) offsetDataIndex = static_cast<int>(j);
}

void CameraController::Start() {
    // The distances come from the remote zoom list; a list that does not read
    // in full, or is too short, leaves the authored distances.
    std::string text = RemoteVars::GetString("player_camera", "zoom_distance");
    std::vector<float> list = ParseNumberList(text);
    size_t pieces = std::count(text.begin(), text.end(), ',') + 1;
    if (!text.empty() && list.size() == pieces && list.size() >= offsetData.size())
        for (size_t i = 0; i < offsetData.size(); i++) offsetData[i].distance = list[i];
    UpdateOffset(0);
}

void CameraController::SetTarget(Object& avatar, Quat view) {
    target = Ref<Object>(&avatar);
    pov = view;
    Vec3 at = avatar.GetTransform().Position();
    GetTransform().SetPosition(at + (pov * currentOffset) * CurrentDistance());
    // Rotation is set here and not in LateUpdate, so the viewing angle holds while the rig glides.
    if (Camera* cam = MainCamera()) cam->GetTransform().SetRotation(LookRotation(at - cam->GetTransform().Position()));
}

void CameraController::LateUpdate() {
    Object* t = target.Get();
    if (!t) return;
    Vec3 desired = t->GetTransform().Position() + (pov * currentOffset) * CurrentDistance();
    GetTransform().SetPosition(SmoothDamp(GetTransform().Position(), desired, vel, smoothing, Time::Delta()));
}

} // namespace bm
