#pragma once
// The avatar preview of every screen that shows looks: a few avatars in one
// costume, face and circle colour on their ring, staged out of sight, dropped
// in, hopping, and shrunk away again. Dressing and motion are written here
// once, for the menu's crowd, the looks, daily challenge and event screens
// and the reward banner.
//
// The avatars stand in one of two places. With a `setTemplate` the view builds
// a small 3D set of its own, far from any map, and draws it into a texture
// that the RawImage on this object shows, so that the preview sorts, shrinks
// and fades with the screen's widgets and goes when the screen goes; while the
// view is off its set is off and costs nothing. With an empty `setTemplate` the
// avatars are this object's own children, standing in the scene in front of
// its backdrop and drawn by its camera: the menu's crowd.
//
// A set holds any number of avatars (each a body with both updaters, under a
// holder with the idle hop) and one ring (a PlayerRadiusDrawer). A built set's
// camera keeps its authored view while the look fits in the picture; a taller
// look (a top hat, a halo) moves it back and up just until the avatars, at the
// top of their hop, and the ring are all in the picture. A screen that
// animates them itself turns `showOnStart` off and calls Stage, then
// ShowPlayers or Hop.
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "foundation/kit/LookPreview.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class FollowerIdleAnimationComponent;
class PlayerFaceUpdater;
class PlayerMeshUpdater;
class PlayerRadiusDrawer;

class AvatarView : public LookPreview {
public:
    /// The layer the built sets stand on; only their own cameras look at it.
    static constexpr int Layer = 20;

    /// The 3D set to build: a camera, the avatars and the ring. Empty: the
    /// avatars are this object's children.
    std::string setTemplate = "Templates/Preview/AvatarSet";
    /// Height the avatars drop from when they come in.
    float playerAnimationYOffset = 0.5f;
    /// Degrees a second a built set's "Turntable" turns; 0 keeps them facing out.
    float turnSpeed = 0;
    /// Drop in wearing the equipped looks as soon as the view starts.
    bool showOnStart = true;
    /// Picture pixels per screen pixel.
    float resolution = 1;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Dressing: each acts only for an id of its own kind, so a screen can pass
    // any look and have just the matching part change.
    void UpdateMesh(const std::string& costumeId);
    void UpdateFace(const std::string& faceId);
    void UpdateCircle(const std::string& circleId);
    void Dress(const std::string& costumeId, const std::string& faceId, const std::string& circleId);
    /// The costume, face and circle colour stored as equipped (or the defaults).
    void DressEquipped();
    void PresentCostume(const std::string& id) override;
    void PresentCircle(const std::string& id) override;

    // Motion.
    /// Avatars off at zero scale with the hop off, the ring at zero radius.
    void Stage();
    /// Dresses in the equipped looks, drops the avatars in and grows the ring.
    void ShowPlayers();
    /// Shrinks the avatars and the ring away.
    void HidePlayers();
    /// Stops the hop and shrinks the avatars away; the ring stays.
    void ShrinkAvatars();
    /// Drops the avatars in again from above; the hop comes back as they land.
    void Hop();
    /// Switches every avatar's idle hop off; Hop brings it back.
    void StopHop();
    /// Every avatar at once at its authored place and size, hopping; or off.
    void ShowAvatars(bool on);
    /// The ring's radius from where it stands to `radius`, eased out-back.
    ValueTween<float>& TweenRing(float radius, float seconds);

    float RingRadius() const { return ringRadius; }
    void SetRingRadius(float r);
    /// The radius the set was authored with.
    float AuthoredRingRadius() const { return originalRingRadius; }
    int AvatarCount() const;
    Object* Avatar(int i) const;
    bool AvatarShown(int i) const;
    Object* SetObject() const { return set.Get(); }
    PlayerRadiusDrawer* PlayerRadius() const;
    Texture* Picture() const { return picture.get(); }
    std::string Costume() const { return costume; }
    std::string Face() const { return face; }
    std::string Circle() const { return circle; }

    static void Describe(Fields<AvatarView>& f);

private:
    struct Slot {
        Ref<Object> object;
        Ref<PlayerMeshUpdater> mesh;
        Ref<PlayerFaceUpdater> face;
        Ref<FollowerIdleAnimationComponent> idle;
        Vec3 position{0}, scale{1};
        float minTimer = 1, maxTimer = 4, power = 1;
    };
    void Build();
    bool OwnsSet() const { return !setTemplate.empty(); }
    void FitPicture();
    /// Places a built set's camera so that the whole look is seen.
    void FrameLook();
    static void RestoreHop(const Slot& a);

    Ref<Object> set;
    Ref<Object> turntable;
    Ref<Object> camera;
    Vec3 cameraHome{0}; // the camera's authored place in its set
    Ref<PlayerRadiusDrawer> playerRadius;
    std::unique_ptr<Texture> picture;
    std::vector<Slot> avatars;
    std::string costume, face, circle;
    float ringRadius = 0, originalRingRadius = 1;
    bool built = false;
};

/// Where the n-th built preview set stands: far enough out that no map and no
/// other set comes into its camera's view.
Vec3 PreviewSetPosition(int n);

} // namespace bm
