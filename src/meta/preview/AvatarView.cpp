#include "meta/preview/AvatarView.h"

#include "arena/avatar/Looks.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/crowd/Follower.h"
#include "engine/render/Camera.h"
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
int setsMade = 0;
} // namespace

Vec3 PreviewSetPosition(int n) { return {5000.f + 200.f * static_cast<float>(n % 64), 0, 5000}; }

void AvatarView::Describe(Fields<AvatarView>& f) {
    using C = AvatarView;
    f.Inherit<Component>();
    f("setTemplate", &C::setTemplate)("playerAnimationYOffset", &C::playerAnimationYOffset);
    f("turnSpeed", &C::turnSpeed)("showOnStart", &C::showOnStart)("resolution", &C::resolution);
    f.Op("ShowPlayers", &C::ShowPlayers).Op("HidePlayers", &C::HidePlayers).Op("Hop", &C::Hop);
}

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
    Object& stage = turntable ? *turntable : *root;
    playerRadius = Ref<PlayerRadiusDrawer>(stage.GetInChildren<PlayerRadiusDrawer>(true));
    if (PlayerRadiusDrawer* ring = playerRadius.Get()) {
        originalRingRadius = ring->radius;
        ring->updateRadius = true;
    }
    ringRadius = originalRingRadius;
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
    if (Camera* camera = root->GetInChildren<Camera>(true)) {
        camera->targetTexture = Ref<Texture>(picture.get());
        camera->cullingMask = 1u << Layer;
    }
    if (RawImage* image = Get<RawImage>()) image->texture = Ref<Texture>(picture.get());
    FitPicture();
}

void AvatarView::Start() {
    Build();
    if (!showOnStart) return;
    Stage();
    ShowPlayers();
}

void AvatarView::OnEnable() {
    if (Object* s = set.Get(); s && OwnsSet()) s->SetActive(true);
}

void AvatarView::OnDisable() {
    if (Object* s = set.Get(); s && OwnsSet() && !s->IsDestroyPending()) s->SetActive(false);
}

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
}

void AvatarView::Update() {
    FitPicture();
    if (turnSpeed != 0)
        if (Object* t = turntable.Get()) {
            Vec3 e = t->GetTransform().LocalEulerAngles();
            t->GetTransform().SetLocalEulerAngles({e.x, e.y + turnSpeed * Time::Delta(), e.z});
        }
}

void AvatarView::OnDestroy() {
    for (Slot& a : avatars)
        if (Object* o = a.object.Get()) Tweens::KillAll(*o);
    Tweens::KillAll(*this);
    if (!OwnsSet()) return;
    // A built set goes at the end of the frame, the picture with this component.
    if (Object* o = set.Get()) {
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
    if (PlayerRadiusDrawer* ring = playerRadius.Get()) {
        // Eased ends overshoot below zero; the ring never turns inside out.
        ring->radius = std::max(0.f, r);
        if (LineRenderer* line = ring->Get<LineRenderer>()) line->SetEnabled(r > 0.01f);
    }
}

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
        if (FollowerIdleAnimationComponent* idle = a.idle.Get()) idle->systemEnabled = false;
        o->SetActive(true);
        o->GetTransform().SetLocalPosition(a.position + Vec3(0, playerAnimationYOffset, 0));
        o->GetTransform().SetLocalScale(a.scale);
        Slot landed = a;
        Tweens::MoveLocal(*o, a.position, 0.25f).OnComplete([landed] { RestoreHop(landed); });
    }
}

void AvatarView::ShowAvatars(bool on) {
    Build();
    for (Slot& a : avatars) {
        Object* o = a.object.Get();
        if (!o) continue;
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
        Tweens::Scale(*o, 0.f, 0.25f).SetDelay(0.05f).SetEase(Ease::InBack).OnComplete([avatar] {
            if (avatar) avatar->SetActive(false);
        });
    }
}

void AvatarView::HidePlayers() {
    ShrinkAvatars();
    TweenRing(0, 0.25f).SetEase(Ease::InBack);
}

} // namespace bm
