#pragma once
// A live view of avatars, the preview the looks screens hold: a few avatars
// in one costume, face and circle colour, standing on their ring in a small 3D
// set of their own. The set is drawn into a texture that the RawImage on this
// object shows, so the view sorts with the screen's widgets, shrinks and fades
// with them, and goes when the screen goes.
//
// Put the component next to a RawImage in any canvas. It dresses the avatars
// in the equipped looks when it starts; a screen that animates them itself
// turns `showOnStart` off and calls Stage, then ShowPlayers or Hop.
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class FollowerIdleAnimationComponent;
class LineRenderer;
class PlayerFaceUpdater;
class PlayerMeshUpdater;
class SpriteRenderer;

class AvatarView : public Component {
public:
    /// The layer the sets stand on; only their own cameras look at it.
    static constexpr int Layer = 20;

    /// The 3D set: a camera, the avatars (each a body with both updaters under
    /// an idle-hop holder) and a child "Ring" with a sprite and an outline.
    std::string setTemplate = "Templates/Preview/AvatarSet";
    /// Height the avatars drop from when they come in.
    float playerAnimationYOffset = 0.5f;
    /// Degrees a second the avatars turn on their ring; 0 keeps them facing out.
    float turnSpeed = 0;
    /// Drop in wearing the equipped looks as soon as the set stands.
    bool showOnStart = true;
    /// Picture pixels per screen pixel.
    float resolution = 1;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Dressing: each acts only for an id of its own kind.
    void UpdateMesh(const std::string& costumeId);
    void UpdateFace(const std::string& faceId);
    void UpdateCircle(const std::string& circleId);
    /// The costume, face and circle colour stored as equipped.
    void DressEquipped();

    // Motion.
    /// Puts the avatars at zero scale and the ring at zero radius, with the hop off.
    void Stage();
    /// Dresses in the equipped looks, drops the avatars in and grows the ring.
    void ShowPlayers();
    /// Stops the hop and shrinks the avatars and the ring away.
    void HidePlayers();
    /// Drops the avatars in again from above; the hop comes back as they land.
    void Hop();
    /// Switches every avatar's idle hop off; Hop brings it back.
    void StopHop();
    /// The ring's radius from where it stands to `radius`, eased out-back.
    ValueTween<float>& TweenRing(float radius, float seconds);

    float RingRadius() const { return ringRadius; }
    void SetRingRadius(float r);
    /// The radius the set was authored with.
    float AuthoredRingRadius() const { return originalRingRadius; }
    int AvatarCount() const { return static_cast<int>(avatars.size()); }
    Object* Avatar(int i) const;
    Object* SetObject() const { return set.Get(); }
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
    void FitPicture();
    void DrawRing();

    Ref<Object> set;
    Ref<Object> turntable;
    Ref<SpriteRenderer> ringSprite;
    Ref<LineRenderer> ringLine;
    std::unique_ptr<Texture> picture;
    std::vector<Slot> avatars;
    std::string costume, face, circle;
    float ringRadius = 0, originalRingRadius = 1, drawnRadius = -1;
    bool built = false;
};

/// Where the n-th preview set stands: far enough out that no map and no other
/// set comes into its camera's view.
Vec3 PreviewSetPosition(int n);

} // namespace bm
