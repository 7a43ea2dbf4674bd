#include "meta/preview/AvatarView.h"

#include "arena/avatar/Looks.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/Follower.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/catalogues/Cosmetics.h"

#include <cmath>

namespace bm {

namespace {
constexpr int RingPoints = 62;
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
    Object* root = Resources::Instantiate(setTemplate, nullptr, GetObject().GetScene());
    if (!root) {
        Log::Error("The avatar preview has no set at " + setTemplate);
        return;
    }
    set = Ref<Object>(root);
    root->GetTransform().SetPosition(PreviewSetPosition(setsMade++));
    root->SetLayerRecursively(Layer);
    if (Object* t = root->FindChild("Turntable")) turntable = Ref<Object>(t);
    Object& stage = turntable ? *turntable : *root;
    if (Object* ring = stage.FindChild("Ring")) {
        ringSprite = Ref<SpriteRenderer>(ring->GetInChildren<SpriteRenderer>(true));
        ringLine = Ref<LineRenderer>(ring->Get<LineRenderer>());
    }
    if (SpriteRenderer* s = ringSprite.Get()) originalRingRadius = 0.5f * s->size.x;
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
    picture = std::make_unique<Texture>();
    picture->renderTarget = true;
    picture->smooth = true;
    if (Camera* camera = root->GetInChildren<Camera>(true)) {
        camera->targetTexture = Ref<Texture>(picture.get());
        camera->cullingMask = 1u << Layer;
    }
    if (RawImage* image = Get<RawImage>()) image->texture = Ref<Texture>(picture.get());
    FitPicture();
    DrawRing();
}

void AvatarView::Start() {
    Build();
    if (!showOnStart) return;
    Stage();
    ShowPlayers();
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

void AvatarView::DrawRing() {
    if (ringRadius == drawnRadius) return;
    drawnRadius = ringRadius;
    if (SpriteRenderer* s = ringSprite.Get()) s->size = Vec2(2 * std::max(0.f, ringRadius));
    if (LineRenderer* line = ringLine.Get()) {
        // The same figure as an avatar's ring outline in a match.
        std::vector<Vec3> points;
        points.reserve(RingPoints);
        for (int k = 0; k < RingPoints; k++)
            points.push_back({ringRadius * std::cos(0.1f * k), 0.09f, ringRadius * std::sin(0.1f * k)});
        line->useWorldSpace = false;
        line->SetPositions(std::move(points));
        line->SetEnabled(ringRadius > 0.01f);
    }
}

void AvatarView::Update() {
    FitPicture();
    DrawRing();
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
    // The set goes at the end of the frame, the picture with this component.
    if (Object* o = set.Get()) {
        if (Camera* camera = o->GetInChildren<Camera>(true)) camera->targetTexture.Reset();
        Object::Destroy(*o);
    }
    if (RawImage* image = Get<RawImage>()) image->texture.Reset();
}

Object* AvatarView::Avatar(int i) const {
    return i >= 0 && i < AvatarCount() ? avatars[static_cast<size_t>(i)].object.Get() : nullptr;
}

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
    if (LineRenderer* line = ringLine.Get()) line->startColor = line->endColor = Cosmetics::GetCircleColor(id);
    if (SpriteRenderer* s = ringSprite.Get()) s->color = Cosmetics::GetCircleOpacityColor(id);
}

void AvatarView::DressEquipped() {
    UpdateCircle(Cosmetics::CircleOrDefault(SecurePrefs::GetString("user_equipped_circle")));
    UpdateMesh(Cosmetics::CostumeOrDefault(SecurePrefs::GetString("user_equipped_cosmetic")));
    UpdateFace(Cosmetics::FaceOrDefault(SecurePrefs::GetString("user_equipped_face")));
}

void AvatarView::SetRingRadius(float r) {
    ringRadius = r;
    DrawRing();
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

void AvatarView::StopHop() {
    for (Slot& a : avatars)
        if (FollowerIdleAnimationComponent* idle = a.idle.Get()) idle->systemEnabled = false;
}

void AvatarView::Stage() {
    Build();
    StopHop();
    SetRingRadius(0);
    for (Slot& a : avatars)
        if (Object* o = a.object.Get()) o->GetTransform().SetLocalScale(Vec3(0));
}

void AvatarView::Hop() {
    Build();
    for (size_t i = 0; i < avatars.size(); i++) {
        Slot& a = avatars[i];
        Object* o = a.object.Get();
        if (!o) continue;
        Tweens::CompleteAll(*o, true);
        if (FollowerIdleAnimationComponent* idle = a.idle.Get()) idle->systemEnabled = false;
        o->GetTransform().SetLocalPosition(a.position + Vec3(0, playerAnimationYOffset, 0));
        o->GetTransform().SetLocalScale(a.scale);
        Ref<FollowerIdleAnimationComponent> idle = a.idle;
        float minTimer = a.minTimer, maxTimer = a.maxTimer, power = a.power;
        Tweens::MoveLocal(*o, a.position, 0.25f).OnComplete([idle, minTimer, maxTimer, power] {
            if (FollowerIdleAnimationComponent* c = idle.Get()) {
                c->minAnimationTimer = minTimer;
                c->maxAnimationTimer = maxTimer;
                c->jumpPower = power;
                c->systemEnabled = true;
            }
        });
    }
}

void AvatarView::ShowPlayers() {
    DressEquipped();
    Hop();
    TweenRing(originalRingRadius, 0.25f);
}

void AvatarView::HidePlayers() {
    StopHop();
    for (Slot& a : avatars)
        if (Object* o = a.object.Get()) Tweens::Scale(*o, 0.f, 0.25f).SetDelay(0.05f).SetEase(Ease::InBack);
    TweenRing(0, 0.25f).SetEase(Ease::InBack);
}

} // namespace bm
