/*
 * Builds a set of avatars with their ring, dresses it, frames it with a camera and animates it.
 * Build runs once, on first need, and records each avatar's authored place, size and hop in a
 * slot; the motion methods return to those values. Dressing hands ids to the updaters, and a new
 * costume or picture size makes FrameLook place the camera again. An empty template leaves out the
 * picture and camera work, because the avatars then stand in the scene itself.
 */
#include "meta/preview/AvatarView.h"

#include "arena/avatar/Looks.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/crowd/Follower.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "foundation/store/SecurePrefs.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {
// Grows with each set built and is not reset, so sets built one after another take different
// places.
int setsMade = 0;
} // namespace

// The remainder gives 64 places, 200 units apart along x: n = 3 stands at x = 5600, n = 63 at
// 17600, and n = 64 is back at 5000.
Vec3 PreviewSetPosition(int n) { return {5000.f + 200.f * static_cast<float>(n % 64), 0, 5000}; }

void AvatarView::Describe(Fields<AvatarView>& f) {
    using C = AvatarView;
    f.Inherit<Component>();
    f("setTemplate", &C::setTemplate)("playerAnimationYOffset", &C::playerAnimationYOffset);
    f("turnSpeed", &C::turnSpeed)("showOnStart", &C::showOnStart)("resolution", &C::resolution);
    f.Op("ShowPlayers", &C::ShowPlayers).Op("HidePlayers", &C::HidePlayers).Op("Hop", &C::Hop);
}

// Dressing and motion call this first, so a screen may use the view before Start has run. The flag
// is set before the work: a template that fails to load is not tried again, and the view goes on
// with no avatars.
void AvatarView::Build() {
    if (built) return;
    built = true;
    Object* root = &GetObject();
    if (OwnsSet()) {
        root = Resources::Instantiate(setTemplate, nullptr, GetObject().GetScene());
        if (!root) {
            Log::Error("The avatar preview has no set at " + setTemplate);
            return;
        }
        root->GetTransform().SetPosition(PreviewSetPosition(setsMade++));
        root->SetLayerRecursively(Layer);
        // A view built while it is off (a screen dressing a hidden preview)
        // keeps its set off too, until the view comes on.
        root->SetActive(GetObject().ActiveInHierarchy());
    }
    set = Ref<Object>(root);
    if (Object* t = root->FindChild("Turntable")) turntable = Ref<Object>(t);
    // Without a turntable the whole root is searched for the ring and avatars, and Update has
    // nothing to turn.
    Object& stage = turntable ? *turntable : *root;
    playerRadius = Ref<PlayerRadiusDrawer>(stage.GetInChildren<PlayerRadiusDrawer>(true));
    if (PlayerRadiusDrawer* ring = playerRadius.Get()) {
        // Read before Stage or a tween can change it, since this is the size the ring grows back
        // to. Without a ring the default of 1 stays.
        originalRingRadius = ring->radius;
        ring->updateRadius = true;
    }
    ringRadius = originalRingRadius;
    // Each mesh updater makes one slot. Place and scale must be read now, while they are still the
    // authored ones; after Stage the scale would be recorded as zero and the avatar could not come
    // back.
    for (PlayerMeshUpdater* m : stage.GetAllInChildren<PlayerMeshUpdater>(true)) {
        Slot a;
        a.object = Ref<Object>(&m->GetObject());
        a.mesh = Ref<PlayerMeshUpdater>(m);
        a.face = Ref<PlayerFaceUpdater>(m->Get<PlayerFaceUpdater>());
        a.idle = Ref<FollowerIdleAnimationComponent>(m->GetObject().GetInParent<FollowerIdleAnimationComponent>());
        a.position = m->GetTransform().LocalPosition();
        a.scale = m->GetTransform().LocalScale();
        if (FollowerIdleAnimationComponent* idle = a.idle.Get()) {
            a.minTimer = idle->minAnimationTimer;
            a.maxTimer = idle->maxAnimationTimer;
            a.power = idle->jumpPower;
        }
        avatars.push_back(a);
    }
    if (!OwnsSet()) return;
    picture = std::make_unique<Texture>();
    picture->renderTarget = true;
    picture->smooth = true;
    if (Camera* c = root->GetInChildren<Camera>(true)) {
        c->targetTexture = Ref<Texture>(picture.get());
        // Only bit 20 is set, so this camera draws the layer the set was just put on and nothing
        // else.
        c->cullingMask = 1u << Layer;
        camera = Ref<Object>(&c->GetObject());
        // Taken before FitPicture below can lead to FrameLook, which moves the camera.
        cameraHome = c->GetTransform().LocalPosition();
    }
    if (RawImage* image = Get<RawImage>()) image->texture = Ref<Texture>(picture.get());
    FitPicture();
}

void AvatarView::Start() {
    Build();
    if (!showOnStart) return;
    // Puts the ring at zero first, so that ShowPlayers grows it from nothing and not from its
    // authored size.
    Stage();
    ShowPlayers();
}

void AvatarView::OnEnable() {
    // Nothing happens before Build, which sets the state itself. Without a template the set is
    // this very object, so it must not be switched from here.
    if (Object* s = set.Get(); s && OwnsSet()) s->SetActive(true);
}

void AvatarView::OnDisable() {
    if (Object* s = set.Get(); s && OwnsSet() && !s->IsDestroyPending()) s->SetActive(false);
}

// Runs each frame but goes on only when the size in pixels has changed. A 300 by 400 rect at
// canvas scale 1.5 and resolution 1 gives 450 by 600; the lower limit of 1 keeps a collapsed rect
// from asking for an empty texture.
void AvatarView::FitPicture() {
    if (!picture) return;
    auto* rect = Get<RectTransform>();
    Canvas* canvas = GetObject().GetInParent<Canvas>();
    if (!rect || !canvas) return;
    Rect local = rect->LocalRect();
    float scale = canvas->ScaleFactor() * resolution;
    int w = std::max(1, static_cast<int>(std::lround(local.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(local.height * scale)));
    if (w == picture->width && h == picture->height) return;
    picture->width = w;
    picture->height = h;
    picture->MarkChanged();
    FrameLook();
}

namespace {
// A point is scaled first, then turned, then moved, so these matrices can be multiplied up a chain
// of parents.
Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Mat4(1), t.LocalScale());
}
} // namespace

// Gathers the points that must be visible, tries the authored view, and only if that fails
// searches for a distance and then a height.
void AvatarView::FrameLook() {
    Camera* view = camera ? camera->Get<Camera>() : nullptr;
    if (!view || !picture || !OwnsSet()) return;
    Transform& eye = camera->GetTransform();
    // Starting from the authored place keeps earlier moves from adding up, and gives a smaller
    // look the authored view back.
    eye.SetLocalPosition(cameraHome);
    // What the look draws, with every avatar where it stands at rest and at
    // the top of its hop, whatever its motion is doing now.
    std::vector<Vec3> points;
    for (const Slot& a : avatars) {
        Object* avatar = a.object.Get();
        Object* holder = avatar ? avatar->Parent() : nullptr;
        if (!holder) continue;
        // Uses the slot's place and scale, not the live ones: during a shrink or while staged the
        // live scale is near or at zero, and the avatar would seem to need no room.
        Mat4 rest = holder->GetTransform().LocalToWorld() * glm::translate(Mat4(1), a.position) *
                    glm::mat4_cast(avatar->GetTransform().LocalRotation()) * glm::scale(Mat4(1), a.scale);
        for (MeshRenderer* r : avatar->GetAllInChildren<MeshRenderer>(true)) {
            const Mesh* mesh = r->GetMesh();
            if (!mesh) continue;
            Mat4 m(1);
            // Climbs from the part towards the avatar, putting each parent's matrix in front. It
            // stops short of the avatar, whose own place is already in the rest matrix.
            for (Object* o = &r->GetObject(); o && o != avatar; o = o->Parent()) m = LocalMatrix(o->GetTransform()) * m;
            m = rest * m;
            // The corners of each part's box: a little more than it draws, at
            // a small cost when paging through looks.
            Vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
            // The three bits of k pick the low or high end of each axis: k = 5 takes high x, low y
            // and high z. Each corner goes in twice, the second raised by the hop's power.
            for (int k = 0; k < 8; k++) {
                Vec3 p = Vec3(m * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1));
                points.push_back(p);
                points.push_back(p + Vec3(0, a.power, 0));
            }
        }
    }
    if (PlayerRadiusDrawer* ring = playerRadius.Get()) {
        Vec3 centre = ring->GetTransform().Position() + ring->offset;
        // Sixteen steps of 22.5 degrees go once round the ring. The authored radius is used
        // because the live one may be zero at this moment.
        for (int k = 0; k < 16; k++) {
            float t = static_cast<float>(k) * 0.3926991f;
            points.push_back(centre +
                             Vec3(std::cos(t), 0.09f, std::sin(t)) * Vec3(originalRingRadius, 1, originalRingRadius));
        }
    }
    if (points.empty()) return;
    constexpr float margin = 0.03f;
    // The extent of the points in the picture, where 0 to 1 is the full width or height. The
    // limits start the wrong way round, so the first point replaces all four. Fits asks for
    // everything between 0.03 and 0.97.
    struct Span {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        bool Fits() const { return left >= margin && right <= 1 - margin && bottom >= margin && top <= 1 - margin; }
    };
    auto span = [&] {
        Span s;
        for (const Vec3& p : points) {
            Vec3 v = view->WorldToViewportPoint(p);
            s.left = std::min(s.left, v.x);
            s.right = std::max(s.right, v.x);
            s.bottom = std::min(s.bottom, v.y);
            s.top = std::max(s.top, v.y);
        }
        return s;
    };
    if (span().Fits()) return;
    // Back along the view until the look is small enough, then up or down
    // until it sits in the middle of the picture.
    Vec3 back = -(eye.Rotation() * Vec3(0, 0, 1)), up = eye.Rotation() * Vec3(0, 1, 0);
    auto place = [&](float d, float h) { eye.SetLocalPosition(cameraHome + back * d + up * h); };
    // Compares size only, since the height is corrected afterwards: a span from 0.2 to 1.1
    // measures 0.9, within the allowed 0.94, although it runs out of the picture.
    auto fitsAcross = [&](const Span& s) {
        return s.right - s.left <= 1 - 2 * margin && s.top - s.bottom <= 1 - 2 * margin;
    };
    // Halves the range of 0 to 40 units twenty times, down to less than a thousandth of a unit.
    // The far end is the nearest distance found to fit, or 40 if none did, so that end is the one
    // used below.
    float near = 0, far = 40;
    for (int i = 0; i < 20; i++) {
        float mid = (near + far) / 2;
        place(mid, 0);
        if (fitsAcross(span()))
            far = mid;
        else
            near = mid;
    }
    Vec3 middle(0);
    for (const Vec3& p : points) middle += p;
    middle /= static_cast<float>(points.size());
    float h = 0;
    // Repeated because a change of height also changes the distance, and with it the unit. A span
    // from 0.3 to 1.1 has its middle at 0.7, which is 0.2 too high; with a unit of 5 the camera
    // rises by 1.
    for (int i = 0; i < 4; i++) {
        place(far, h);
        Span s = span();
        // A viewport's height is about this much of the world at the look.
        float unit = 2 * glm::length(middle - eye.Position()) * std::tan(glm::radians(view->fieldOfView) / 2);
        h += ((s.top + s.bottom) / 2 - 0.5f) * unit;
    }
    // The last round changed the height after placing the camera, so it is placed once more.
    place(far, h);
}

void AvatarView::Update() {
    FitPicture();
    // Scaled by the frame time, so the speed does not depend on the frame rate: 90 degrees a
    // second adds 1.8 in a frame of 0.02 seconds.
    if (turnSpeed != 0)
        if (Object* t = turntable.Get()) {
            Vec3 e = t->GetTransform().LocalEulerAngles();
            t->GetTransform().SetLocalEulerAngles({e.x, e.y + turnSpeed * Time::Delta(), e.z});
        }
}

// The drop and shrink tweens belong to the avatar objects and the ring's tween to this component,
// so both kinds have to be ended.
void AvatarView::OnDestroy() {
    for (Slot& a : avatars)
        if (Object* o = a.object.Get()) Tweens::KillAll(*o);
    Tweens::KillAll(*this);
    if (!OwnsSet()) return;
    // A built set goes at the end of the frame, the picture with this component.
    if (Object* o = set.Get()) {
        // The set lasts until the end of the frame, but the picture goes with this component, so
        // the camera must let go of it now.
        if (Camera* camera = o->GetInChildren<Camera>(true)) camera->targetTexture.Reset();
        Object::Destroy(*o);
    }
    if (RawImage* image = Get<RawImage>()) image->texture.Reset();
}

PlayerRadiusDrawer* AvatarView::PlayerRadius() const { return playerRadius.Get(); }

int AvatarView::AvatarCount() const { return static_cast<int>(avatars.size()); }

Object* AvatarView::Avatar(int i) const {
    return i >= 0 && i < AvatarCount() ? avatars[static_cast<size_t>(i)].object.Get() : nullptr;
}

bool AvatarView::AvatarShown(int i) const {
    Object* o = Avatar(i);
    return o && o->ActiveSelf() && o->GetTransform().LocalScale().x > 0;
}

// ---- Dressing ----------------------------------------------------------------

void AvatarView::UpdateMesh(const std::string& id) {
    Build();
    if (Cosmetics::GetType(id) != Cosmetics::CosmeticType::Cosmetics) return;
    costume = id;
    for (Slot& a : avatars)
        if (PlayerMeshUpdater* m = a.mesh.Get()) m->UpdateMesh(id);
    // Costumes differ in outline, so the camera is placed again here; a new face or circle colour
    // does not lead to this.
    FrameLook();
}

void AvatarView::UpdateFace(const std::string& id) {
    Build();
    if (Cosmetics::GetType(id) != Cosmetics::CosmeticType::Faces) return;
    face = id;
    for (Slot& a : avatars)
        if (PlayerFaceUpdater* f = a.face.Get()) f->UpdateFace(id);
}

void AvatarView::UpdateCircle(const std::string& id) {
    Build();
    if (Cosmetics::GetType(id) != Cosmetics::CosmeticType::Circle) return;
    circle = id;
    if (PlayerRadiusDrawer* ring = playerRadius.Get()) ring->UpdateColor(id);
}

void AvatarView::Dress(const std::string& costumeId, const std::string& faceId, const std::string& circleId) {
    UpdateCircle(circleId);
    UpdateMesh(costumeId);
    UpdateFace(faceId);
}

void AvatarView::DressEquipped() {
    Dress(Cosmetics::CostumeOrDefault(SecurePrefs::ReadString("user_equipped_cosmetic")),
          Cosmetics::FaceOrDefault(SecurePrefs::ReadString("user_equipped_face")),
          Cosmetics::CircleOrDefault(SecurePrefs::ReadString("user_equipped_circle")));
}

void AvatarView::PresentCostume(const std::string& id) {
    UpdateCircle(Cosmetics::CircleOrDefault(SecurePrefs::ReadString("user_equipped_circle")));
    ShowAvatars(true);
    UpdateFace(Cosmetics::FaceOrDefault(SecurePrefs::ReadString("user_equipped_face")));
    UpdateMesh(id);
    SetRingRadius(originalRingRadius);
}

void AvatarView::PresentCircle(const std::string& id) {
    UpdateCircle(id);
    ShowAvatars(false);
    SetRingRadius(originalRingRadius);
}

// ---- Motion ------------------------------------------------------------------

void AvatarView::SetRingRadius(float r) {
    Build();
    ringRadius = r;
    // The field keeps the raw value while the ring gets the limited one: at -0.05 the tween still
    // reads -0.05, the ring has radius 0 and its line is off.
    if (PlayerRadiusDrawer* ring = playerRadius.Get()) {
        // Eased ends overshoot below zero; the ring never turns inside out.
        ring->radius = std::max(0.f, r);
        if (LineRenderer* line = ring->Get<LineRenderer>()) line->SetEnabled(r > 0.01f);
    }
}

// The callbacks check their reference, so without the view they read 0 and write nothing. Naming
// this component as target lets OnDestroy end the tween, and the returned reference lets a caller
// change the easing, as HidePlayers does.
ValueTween<float>& AvatarView::TweenRing(float radius, float seconds) {
    Ref<AvatarView> self(this);
    auto& t = Tweens::To<float>([self] { return self ? self->ringRadius : 0.f; },
                                [self](const float& r) {
                                    if (AvatarView* p = self.Get()) p->SetRingRadius(r);
                                },
                                radius, seconds);
    t.SetTarget(this);
    t.SetEase(Ease::OutBack);
    return t;
}

// Static and fed from a slot, so a landing avatar can get its hop back without reaching through
// the view.
void AvatarView::RestoreHop(const Slot& a) {
    if (FollowerIdleAnimationComponent* c = a.idle.Get()) {
        c->minAnimationTimer = a.minTimer;
        c->maxAnimationTimer = a.maxTimer;
        c->jumpPower = a.power;
        c->systemEnabled = true;
    }
}

void AvatarView::StopHop() {
    Build();
    for (Slot& a : avatars)
        if (FollowerIdleAnimationComponent* idle = a.idle.Get()) idle->systemEnabled = false;
}

void AvatarView::Stage() {
    Build();
    StopHop();
    SetRingRadius(0);
    // Off as well as shrunk: a body at zero size would still cast its shadow.
    for (Slot& a : avatars)
        if (Object* o = a.object.Get()) {
            // A drop or shrink still running would write over the scale set next.
            Tweens::KillAll(*o);
            o->GetTransform().SetLocalScale(Vec3(0));
            o->SetActive(false);
        }
}

void AvatarView::Hop() {
    Build();
    for (Slot& a : avatars) {
        Object* o = a.object.Get();
        if (!o) continue;
        // First, so that a shrink still running ends before the avatar comes back.
        Tweens::CompleteAll(*o, true);
        // The hop stays off during the fall, so that it and the drop do not both move the avatar;
        // the landing callback switches it on again.
        if (FollowerIdleAnimationComponent* idle = a.idle.Get()) idle->systemEnabled = false;
        o->SetActive(true);
        o->GetTransform().SetLocalPosition(a.position + Vec3(0, playerAnimationYOffset, 0));
        o->GetTransform().SetLocalScale(a.scale);
        // The callback runs a quarter of a second later, so it takes its own copy and not a
        // reference to the loop's slot.
        Slot landed = a;
        Tweens::MoveLocal(*o, a.position, 0.25f).OnComplete([landed] { RestoreHop(landed); });
    }
}

void AvatarView::ShowAvatars(bool on) {
    Build();
    for (Slot& a : avatars) {
        Object* o = a.object.Get();
        if (!o) continue;
        // Ends running motion first, because place, scale and activity are set outright here, with
        // no tween.
        Tweens::KillAll(*o);
        o->GetTransform().SetLocalPosition(a.position);
        o->GetTransform().SetLocalScale(on ? a.scale : Vec3(0));
        o->SetActive(on);
        if (on)
            RestoreHop(a);
        else if (FollowerIdleAnimationComponent* idle = a.idle.Get())
            idle->systemEnabled = false;
    }
}

// Dresses before the drop, so the avatars come down already in their looks. The ring grows from
// its present radius, which is zero after Stage.
void AvatarView::ShowPlayers() {
    DressEquipped();
    Hop();
    TweenRing(originalRingRadius, 0.25f);
}

void AvatarView::ShrinkAvatars() {
    StopHop();
    for (Slot& a : avatars) {
        Object* o = a.object.Get();
        if (!o) continue;
        Ref<Object> avatar(o);
        // With the delay an avatar is switched off after 0.3 seconds. The callback checks its
        // reference, since the avatar may be gone by then.
        Tweens::Scale(*o, 0.f, 0.25f).SetDelay(0.05f).SetEase(Ease::InBack).OnComplete([avatar] {
            if (avatar) avatar->SetActive(false);
        });
    }
}

void AvatarView::HidePlayers() {
    ShrinkAvatars();
    // Replaces the easing TweenRing sets, to match the avatars' shrink. Having no delay, the ring
    // reaches zero 0.05 seconds before they do.
    TweenRing(0, 0.25f).SetEase(Ease::InBack);
}

} // namespace bm
