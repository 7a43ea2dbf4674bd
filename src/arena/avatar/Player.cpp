/*
 * Runs an avatar and the crowd that follows it. Adding or removing a follower updates the crowd
 * list, the slot tags and the level, and the level in turn sets radius, mass, scale and speed.
 * Steering only records a direction; Update turns it into velocity, then the ring, arrow and name
 * tag are kept in place around the avatar. Elimination takes the avatar out of play and Revive
 * brings it back with leaderless followers. Awake must run before the rest, since it finds the
 * body, the line and the level rows they read.
 */
#include "arena/avatar/Player.h"

#include "arena/GameController.h"
#include "arena/avatar/Looks.h"
#include "arena/input/CameraController.h"
#include "arena/input/Steering.h"
#include "arena/map/LevelController.h"
#include "engine/core/Clock.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Text.h"
#include "foundation/core/Spawner.h"
#include "foundation/kit/ScreenRules.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {

// Generation fills the high 32 bits and index the low ones, so an object that reuses an index
// under a new generation gets a different key. Generation 3 and index 7 give 3 * 2^32 + 7.
uint64_t Key(const EngineObject& o) {
    handles::Id id = o.HandleId();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

Object* SpawnEffect(const char* id) {
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->Spawn(id) : nullptr;
}

} // namespace

// Points are 0.1 radians apart, so the last of the 62 stands at 6.1, just short of a full turn of
// about 6.283. The outline floats 0.09 above the centre.
std::vector<Vec3> RingOutline(Vec3 centre, float r) {
    std::vector<Vec3> points(62);
    for (int k = 0; k < 62; k++) points[k] = centre + Vec3(r * std::cos(0.1f * k), 0.09f, r * std::sin(0.1f * k));
    return points;
}

// An index outside the table gives radius 0, which also covers an avatar without level rows.
float Player::CurrentRadius() const {
    if (currentLevelUpDataIndex < 0 || currentLevelUpDataIndex >= static_cast<int>(levelUpData.size())) return 0;
    return levelUpData[currentLevelUpDataIndex].radiusPerLevel;
}

// Returns -1 at the top level, where no further row exists; callers must not take it for a
// follower count.
int Player::NextLevelUpAmount() const {
    int next = currentLevelUpDataIndex + 1;
    return next < static_cast<int>(levelUpData.size()) ? levelUpData[next].followersCount : -1;
}

bool Player::HasFollower(const FollowerComponent& f) const { return followersDict.count(Key(f)) > 0; }

void Player::Awake() {
    // Rows already set on the component win; the shared table only fills an empty list.
    if (levelUpData.empty())
        if (LevelTable* table = levelTable.Get()) levelUpData = table->rows;
    rb = Ref<Rigidbody>(GetObject().GetInChildren<Rigidbody>(true));
    lineRenderer = Ref<LineRenderer>(GetObject().Get<LineRenderer>());
    detectionData = Ref<DetectionComponent>(GetObject().Get<DetectionComponent>());
    if (GetObject().ChildCount() > 0) meshContainer = Ref<Object>(&GetObject().Child(0));
    // The ring lies on the ground beside the avatar, so that the level's scale
    // does not act on it; the arrow rides on the ring.
    if (SpriteRenderer* ring = radiusSpriteRenderer.Get()) {
        // Once detached, the ring and the arrow on it no longer follow the avatar's position or
        // active state. Update therefore moves them, and KillPlayer and Revive switch them off and
        // on.
        ring->GetObject().SetParent(nullptr, true);
        if (SpriteRenderer* arrow = arrowSpriteRenderer.Get()) arrow->GetObject().SetParent(&ring->GetObject(), true);
    }
    if (Rigidbody* body = rb.Get(); body && !levelUpData.empty())
        body->mass = levelUpData[std::clamp(currentLevelUpDataIndex, 0, static_cast<int>(levelUpData.size()) - 1)].mass;
    HideSkull();
    HideTrophy();
    if (DetectionComponent* d = detectionData.Get()) d->detectionRadius = CurrentRadius();
    RefreshRingScale();
    DrawOutline();
}

void Player::OnDestroy() {
    OnLevelUp.Clear();
    OnLevelDown.Clear();
    OnKilled.Clear();
}

void Player::FollowerSound(bool withSound) {
    if (!withSound || !IsHuman()) return;
    float now = static_cast<float>(Time::TimeSinceStart());
    // At most one sound starts per 0.1 seconds, so a whole group joining at once does not stack a
    // clip for each member.
    if (now - sfxDelayTimer < 0.1f) return;
    sfxDelayTimer = now;
    if (AudioClip* clip = followerSFX.Get())
        if (AudioSource* source = GetObject().Get<AudioSource>()) source->PlayOneShot(*clip);
}

uint64_t Player::CrowdNumber() const { return Key(*this); }

// The reverse of Key: the cast keeps the low half as index, the shift brings down the generation.
// Zero stands for no crowd.
Player* Player::OfCrowdNumber(uint64_t number) {
    if (number == 0) return nullptr;
    return Ref<Player>::FromId({static_cast<uint32_t>(number), static_cast<uint32_t>(number >> 32)}).Get();
}

namespace {

// A follower's place in its crowd, kept on its body for the formation.
void TagSlot(FollowerComponent& f, size_t slot) {
    // The tag is read, changed and written back whole so that its owner and level survive a change
    // of slot.
    if (Rigidbody* body = f.rb.Get()) {
        CrowdTag tag = body->Tag();
        tag.slot = static_cast<uint32_t>(slot);
        body->SetTag(tag);
    }
}

} // namespace

void Player::AddFollower(FollowerComponent& follower, bool withSound) {
    // The set decides membership: a follower already in it is refused before any sound, slot or
    // level is touched, so the list never gets a second entry for it.
    if (!followersDict.insert(Key(follower)).second) return;
    FollowerSound(withSound);
    // Never cleared here again, even when the crowd shrinks to nothing; KillPlayer relies on it to
    // tell an avatar that lost its crowd from one that has not had any.
    previouslyHasFollower = true;
    // The size before the append is the index the new follower will have in the list.
    TagSlot(follower, followersList.size());
    followersList.emplace_back(&follower);
    highestFollowerCount = std::max(highestFollowerCount, FollowersCount());
    if (IsHuman())
        if (CameraController* cam = CameraController::Instance()) cam->UpdateOffset(FollowersCount());
    UpdateFollowerMesh(follower);
    // The level is settled before the ring is scaled, because the ring's size comes from the
    // current level's radius.
    FollowLevel();
    RefreshRingScale();
}

void Player::RemoveFollower(FollowerComponent& follower, bool withSound) {
    if (followersDict.erase(Key(follower)) == 0) return;
    FollowerSound(withSound);
    auto gone = [&](const Ref<FollowerComponent>& f) { return f.Get() == &follower || !f; };
    // Slots before the first removed entry stay right, so retagging starts there. With five
    // followers and the third leaving, slots 3 and 4 become 2 and 3. Refs that have gone empty are
    // dropped in the same pass.
    const size_t from =
        static_cast<size_t>(std::find_if(followersList.begin(), followersList.end(), gone) - followersList.begin());
    std::erase_if(followersList, gone);
    // Entries can be dereferenced without a check, since the erase above also took out the empty
    // ones.
    for (size_t i = from; i < followersList.size(); i++) TagSlot(*followersList[i].Get(), i);
    if (IsHuman())
        if (CameraController* cam = CameraController::Instance()) cam->UpdateOffset(FollowersCount());
    FollowLevel();
    RefreshRingScale();
}

void Player::FollowLevel() {
    int old = currentLevelUpDataIndex;
    // The qualified name picks the free function; inside this method the plain name would find the
    // member itself.
    currentLevelUpDataIndex = bm::FollowLevel(levelUpData, FollowersCount(), currentLevelUpDataIndex);
    if (currentLevelUpDataIndex == old) return;
    const LevelUpData& row = levelUpData[currentLevelUpDataIndex];
    // The crowd's level goes on each member's tag, where the capture judges it.
    const uint64_t number = CrowdNumber();
    for (const Ref<FollowerComponent>& ref : followersList)
        if (Rigidbody* body = ref ? ref->rb.Get() : nullptr) {
            CrowdTag tag = body->Tag();
            if (tag.owner != number) continue; // changing sides, this very moment
            tag.level = currentLevelUpDataIndex;
            body->SetTag(tag);
        }
    if (DetectionComponent* d = detectionData.Get()) d->detectionRadius = row.radiusPerLevel;
    if (Rigidbody* body = rb.Get()) body->mass = row.mass;
    // An earlier sequence is finished before a new one is built, so that two of them do not drive
    // the same scale and container when levels change in quick succession.
    if (Tween* previous = sequenceOnLevelChanged.Get(); previous && previous->IsAlive()) previous->Complete(true);

    Sequence& seq = Tweens::NewSequence();
    seq.SetTarget(&GetObject());
    seq.Insert(0.15f, Tweens::Scale(GetObject(), row.scale, 1.f));
    Object* container = meshContainer.Get();
    if (currentLevelUpDataIndex > old) {
        if (IsHuman())
            if (Object* fx = SpawnEffect("levelup")) {
                fx->SetParent(&GetObject(), false);
                fx->GetTransform().SetPosition(GetTransform().Position());
                // The effect grows with the avatar relative to the first level: a first scale of
                // 0.5 and a current one of 1 show it at 2. A first scale of zero or less counts as
                // 1 to keep the division valid.
                float base = levelUpData[0].scale > 0 ? levelUpData[0].scale : 1;
                fx->GetTransform().SetLocalScale(Vec3(row.scale / base));
            }
        if (container) {
            seq.Insert(0.15f, Tweens::PunchPosition(*container, {0, 1.5f, 0}, 0.75f, 1, 1));
            seq.Insert(0.25f, Tweens::RotateBy(*container, {0, 360, 0}, 0.5f));
        }
    }
    // The callback holds a ref to the container and not `this`, so it can still run after the
    // avatar is gone. It puts the container back to rest, whatever offset or turn the punch and
    // spin left on it.
    Ref<Object> holder = meshContainer;
    seq.OnComplete([holder] {
        if (Object* c = holder.Get()) {
            c->GetTransform().SetLocalPosition(Vec3(0));
            c->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
        }
    });
    sequenceOnLevelChanged = Ref<Tween>(&seq);
    // Raised last, so listeners already see the new level, radius, mass and tags.
    if (currentLevelUpDataIndex > old)
        OnLevelUp.Raise();
    else
        OnLevelDown.Raise();
}

// Only records the direction; Update sets the velocity from it. The direction is not normalised
// here, so a shorter vector means a slower avatar.
void Player::Move(Vec3 dir) {
    if (!isFunctionalityEnabled) return;
    if (Rigidbody* body = rb.Get()) body->isKinematic = false;
    isMoving = true;
    currentDir = dir;
}

// The body turns kinematic so that collisions cannot push a standing avatar. The last direction is
// kept, and the arrow goes on pointing that way.
void Player::StopMove() {
    Rigidbody* body = rb.Get();
    if (!body) return;
    body->isKinematic = true;
    body->SetVelocity(Vec3(0));
    isMoving = false;
}

void Player::RotateMesh(Vec3 dir, bool withoutCheck) {
    if (!isFunctionalityEnabled && !withoutCheck) return;
    // A zero vector has no heading to look along, so the mesh keeps the way it faced.
    if (dir == Vec3(0)) return;
    if (Object* mesh = meshInstance.Get()) mesh->GetTransform().SetLocalRotation(LookRotation(dir));
}

void Player::RotateMesh(Quat rotation, bool withoutCheck) {
    if (!isFunctionalityEnabled && !withoutCheck) return;
    if (Object* mesh = meshInstance.Get()) mesh->GetTransform().SetLocalRotation(rotation);
}

void Player::ForceUpdateArrowDirection() {
    if (Object* mesh = meshInstance.Get()) currentDir = SafeNormalize(mesh->GetTransform().Forward());
    UpdateArrow();
}

// While disabled, Move is ignored, and so is RotateMesh unless the caller skips its check.
// Enabling again does not set the avatar going: its body stays kinematic until the next Move.
void Player::DisableAllFunctionality() {
    StopMove();
    isFunctionalityEnabled = false;
    if (DetectionComponent* d = detectionData.Get()) d->isDetectionEnabled = false;
}

void Player::EnableAllFunctionality() {
    isFunctionalityEnabled = true;
    if (DetectionComponent* d = detectionData.Get()) d->isDetectionEnabled = true;
}

void Player::SetPlayerName(const std::string& name) {
    playerName = name;
    Object* label = textName.Get();
    if (!label) return;
    // The label is a text mesh in the world; a widget text serves as well.
    Vec2 size{0};
    // A name is shown as typed, markup characters and all, and no longer than
    // the name tag lets one be typed.
    std::string shown = ShownName(name);
    if (TextMesh* mesh = label->GetInChildren<TextMesh>(true)) {
        mesh->richText = false;
        mesh->SetText(shown);
        // A wide name is drawn smaller rather than across the whole crowd.
        constexpr float widest = 2.6f;
        // The authored size is remembered the first time, a negative value meaning not yet taken.
        // Each rename starts from it, so a long name does not leave later short ones small.
        if (nameSize < 0) nameSize = mesh->size;
        mesh->size = nameSize;
        // A name measuring 5.2 wide is drawn at half size to fit 2.6; the plate is then measured
        // from the shrunken text, plus a rim.
        if (float w = mesh->MeasuredSize().x; w > widest) mesh->size = nameSize * widest / w;
        size = mesh->MeasuredSize() + Vec2(0.35f, 0.14f);
    } else if (Text* text = label->GetInChildren<Text>(true)) {
        text->richText = false;
        text->SetText(shown);
        size = text->PreferredSize() / 4.f;
    }
    // With neither kind of text under the label the size stays zero, and the plate keeps the one
    // it had.
    if (SpriteRenderer* plate = backgroundName.Get(); plate && size.x > 0) plate->size = size;
}

void Player::SetBot(bool bot) {
    isBot = bot;
    if (bot)
        if (SpriteRenderer* arrow = arrowSpriteRenderer.Get()) arrow->GetObject().SetActive(false);
}

// The killer's overload shows the effects, the victim's own one takes it out of play. The count
// goes up on each call, also for bot against bot, where no effect is shown.
void Player::Eliminate(Player& victim) {
    // The victim's name for its killer is set before it leaves play, so that
    // whoever hears it go can say who did it.
    victim.killedBy = playerName;
    KillPlayer(victim);
    victim.KillPlayer();
    killCount++;
}

void Player::KillPlayer(Player& victim) {
    if (victim.isBot && isBot) return;
    float s = levelUpData.empty()
                  ? 1
                  : levelUpData[std::clamp(currentLevelUpDataIndex, 0, static_cast<int>(levelUpData.size()) - 1)].scale;
    GameController* game = GameController::Instance();
    Object* parent = game ? &game->GetObject() : nullptr;
    Vec3 at = victim.GetTransform().Position();
    // Effects hang on the game controller's object, not on the victim, which is about to be
    // switched off and would hide them. A killer at scale 0.5 gives 1.5 here and 1.3 for the
    // emote.
    if (Object* fx = SpawnEffect("dead")) {
        fx->SetParent(parent, false);
        fx->GetTransform().SetPosition(at);
        fx->GetTransform().SetLocalScale(Vec3(1) + Vec3(1) * s);
    }
    if (Object* fx = SpawnEffect("dead_emote")) {
        fx->SetParent(parent, false);
        fx->GetTransform().SetPosition(at + Vec3(0, 1, 0));
        fx->GetTransform().SetLocalScale(Vec3(1) + Vec3(1) * 0.6f * s);
    }
}

void Player::KillPlayer() {
    // An avatar that has not yet had a follower cannot be taken out: no event is raised and it
    // stays active.
    if (!previouslyHasFollower) return;
    if (SpriteRenderer* arrow = arrowSpriteRenderer.Get()) arrow->GetObject().SetActive(false);
    if (SpriteRenderer* ring = radiusSpriteRenderer.Get()) ring->GetObject().SetActive(false);
    // Listeners are told while the avatar is still active; it is switched off only after they have
    // run.
    OnKilled.Raise(this);
    GetObject().SetActive(false);
}

// Only x and z of the position are used; the avatar keeps its height. The body is teleported along
// with the transform so that the two agree.
void Player::Revive(Vec3 position) {
    Vec3 here = GetTransform().Position();
    GetTransform().SetPosition({position.x, here.y, position.z});
    if (Rigidbody* body = rb.Get()) body->Teleport(GetTransform().Position());
    GameController* game = GameController::Instance();
    if (game) {
        int attached = 0;
        Random& random = Random::Shared();
        for (auto& ref : game->AllFollowers()) {
            FollowerComponent* f = ref.Get();
            // Followers that have a leader are left alone, so a revival does not take from another
            // crowd.
            if (!f || f->Leader()) continue;
            if (attached >= highestFollowerCount) break;
            // Joining comes before the radius is read, because it can raise the level; later
            // followers are then scattered over the wider ring. AddFollower does not set the
            // leader, so SetLeader has to follow below.
            AddFollower(*f, false);
            auto [ux, uy] = random.InsideUnitCircle();
            float R = CurrentRadius();
            Vec3 at = GetTransform().Position() + Vec3(ux * R, 0, uy * R);
            f->GetTransform().SetPosition(at);
            if (Rigidbody* frb = f->rb.Get()) {
                frb->Teleport(at);
                // Each starts off towards the avatar, at the followers' base speed wherever in the
                // circle it was put.
                frb->SetVelocity(SafeNormalize(GetTransform().Position() - at) * game->FollowerBaseSpeed());
                frb->isKinematic = false;
            }
            if (Collider* c = f->col.Get()) c->isTrigger = false;
            f->SetLeader(this);
            attached++;
        }
    }
    if (SpriteRenderer* arrow = arrowSpriteRenderer.Get(); arrow && !isBot) arrow->GetObject().SetActive(true);
    if (SpriteRenderer* ring = radiusSpriteRenderer.Get()) ring->GetObject().SetActive(true);
    GetObject().SetActive(true);
    EnableAllFunctionality();
}

void Player::ShowTrophy() {
    HideSkull();
    if (Object* o = meshTrophy.Get()) o->SetActive(true);
}
void Player::ShowSkull() {
    HideTrophy();
    if (Object* o = meshSkull.Get()) o->SetActive(true);
}
void Player::HideSkull() {
    if (Object* o = meshSkull.Get()) o->SetActive(false);
}
void Player::HideTrophy() {
    if (Object* o = meshTrophy.Get()) o->SetActive(false);
}

void Player::RefreshRingScale() {
    if (SpriteRenderer* ring = radiusSpriteRenderer.Get())
        ring->GetTransform().SetLocalScale(Vec3(1) * CurrentRadius() * 1.6f);
}

void Player::DrawOutline() {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Without a valid level the last outline stays as it is, where the radius of 0 would shrink it
    // to a point.
    if (currentLevelUpDataIndex < 0 || currentLevelUpDataIndex >= static_cast<int>(levelUpData.size())) return;
    line->SetPositions(RingOutline(GetTransform().Position(), CurrentRadius()));
}

void Player::UpdateArrow() {
    if (isBot || currentDir == Vec3(0)) return;
    SpriteRenderer* arrow = arrowSpriteRenderer.Get();
    if (!arrow) return;
    Vec3 n = SafeNormalize(currentDir);
    float yaw = ToEulerDegrees(LookRotation(n)).y;
    float r = CurrentRadius();
    arrow->GetTransform().SetRotation(EulerDegrees({90, yaw, 0}));
    // The arrow sits at 1.3 times the radius from the centre, just outside the ring: 2.6 away for
    // a radius of 2. The 90 degree pitch lays it flat on the ground.
    arrow->GetTransform().SetPosition(GetTransform().Position() + n * r + n * r * 0.3f + Vec3(0, 0.1f, 0));
}

void Player::Update() {
    DrawOutline();
    if (SpriteRenderer* ring = radiusSpriteRenderer.Get())
        ring->GetTransform().SetPosition(GetTransform().Position() + Vec3(0, 0.1f, 0));
    UpdateArrow();
    if (isOnScreen) {
        CameraController* cam = CameraController::Instance();
        Camera* camera = cam ? cam->MainCamera() : Camera::Main();
        if (camera) {
            Vec3 eye = camera->GetTransform().Position();
            auto face = [&](Object* o) {
                if (!o) return;
                Vec3 p = o->GetTransform().Position();
                // The target less the position comes to p - eye, so the label's forward axis
                // points away from the camera. Turned towards the eye instead, it would show its
                // back.
                o->GetTransform().SetRotation(LookRotation(2.f * p - eye - p));
            };
            face(textName.Get());
            if (SpriteRenderer* plate = backgroundName.Get()) face(&plate->GetObject());
        }
        float dt = Time::Delta();
        for (Object* o : {meshTrophy.Get(), meshSkull.Get()}) {
            if (!o || !o->ActiveSelf()) continue;
            Vec3 e = o->GetTransform().EulerAngles();
            // A quarter turn per second about the vertical, independent of frame rate; the pitch
            // is set afresh to -90 each time.
            o->GetTransform().SetEulerAngles({-90, e.y + 90 * dt, e.z});
        }
    }
    KeepInsideBorder();
    if (isMoving)
        if (Rigidbody* body = rb.Get()) {
            GameController* game = GameController::Instance();
            float base = game ? game->PlayerBaseSpeed() : 5.75f;
            float factor =
                levelUpData.empty()
                    ? 1
                    : levelUpData[std::clamp(currentLevelUpDataIndex, 0, static_cast<int>(levelUpData.size()) - 1)]
                          .percentageFromBaseSpeed;
            // Written on every update while moving, so a new level's speed factor takes effect
            // without another Move.
            body->SetVelocity(currentDir * base * factor);
        }
}

// Corners may come in either order, as min and max sort them. A positive margin widens the area:
// corners at 0 and 10 with margin 0.5 allow -0.5 to 10.5, so x = 11 becomes 10.5. Height is passed
// through.
Vec3 InsideBorder(const MapBounds& b, Vec3 p, float margin) {
    float x0 = std::min(b.b0.x, b.b1.x) - margin, x1 = std::max(b.b0.x, b.b1.x) + margin;
    float z0 = std::min(b.b2.z, b.b1.z) - margin, z1 = std::max(b.b2.z, b.b1.z) + margin;
    // Bounds without an area, such as corners that all coincide, hold nothing in; clamping to them
    // would pull the avatar to one spot.
    if (x0 >= x1 || z0 >= z1) return p;
    return {std::clamp(p.x, x0, x1), p.y, std::clamp(p.z, z0, z1)};
}

void Player::KeepInsideBorder() {
    // The border's colliders hold an avatar that runs into them, but one
    // that keeps pushing for long, as a fleeing bot does, can be squeezed
    // through; the map's corners are the last word.
    LevelController* level = LevelController::Instance();
    if (!level) return;
    Vec3 here = GetTransform().Position();
    Vec3 inside = InsideBorder(level->Bounds(), here, BorderMargin);
    // An exact comparison works here, since clamping returns a coordinate already in range
    // unchanged.
    if (inside == here) return;
    GetTransform().SetPosition(inside);
    if (Rigidbody* body = rb.Get()) {
        body->Teleport(inside);
        Vec3 v = body->Velocity();
        // Only speed against the correction is dropped. Pushed back by -1 in x while moving at +3,
        // the product is negative and x stops, while z keeps its speed and the avatar slides along
        // the edge.
        if ((inside.x - here.x) * v.x < 0) v.x = 0;
        if ((inside.z - here.z) * v.z < 0) v.z = 0;
        if (!body->isKinematic) body->SetVelocity(v);
    }
}

// Objects without a Player are ignored. Both calls respect the disabled state, so a frozen avatar
// neither moves nor turns.
void SteerAvatar(Object& avatar, Vec3 dir) {
    if (Player* p = avatar.Get<Player>()) {
        p->Move(dir);
        p->RotateMesh(dir, false);
    }
}

void StopAvatar(Object& avatar) {
    if (Player* p = avatar.Get<Player>()) p->StopMove();
}

void Player::SetBodyPartsID(const std::string& body, const std::string& hair, const std::string& clothe) {
    bodyId = body;
    hairId = hair;
    clotheId = clothe;
}

// The body goes under the container, not straight under the avatar: level changes spin the
// container while RotateMesh turns the body, so neither overwrites the other. Clothes or hair may
// be null; their refs are then empty and followers keep what they wear.
void Player::SetPlayerMesh(Object& body, Object* clothes, Object* hair) {
    if (GetObject().ChildCount() > 0) meshContainer = Ref<Object>(&GetObject().Child(0));
    Object* container = meshContainer.Get();
    body.SetParent(container, false);
    body.GetTransform().SetLocalPosition(Vec3(0));
    body.GetTransform().SetLocalScale(Vec3(1));
    meshInstance = Ref<Object>(&body);
    for (Object* part : {clothes, hair}) {
        if (!part) continue;
        part->SetParent(&body, false);
        part->GetTransform().SetLocalPosition(Vec3(0));
        part->GetTransform().SetLocalScale(Vec3(1));
    }
    clotheInstance = Ref<Object>(clothes);
    hairInstance = Ref<Object>(hair);
}

namespace {

// Prefers a renderer on the object itself before searching its children, inactive ones included.
MeshRenderer* RendererOf(Object* o) {
    if (!o) return nullptr;
    if (auto* r = o->Get<MeshRenderer>()) return r;
    return o->GetInChildren<MeshRenderer>(true);
}

// Puts a copy of the leader's part on the follower's model, unless it already
// wears the same one; either way it takes the leader's material.
Object* Dress(Object* worn, const std::string& wornId, Object* leaderPart, const std::string& leaderId, Object& model,
              const char* name) {
    if (!leaderPart) return worn; // a costume without this part leaves the follower as it is
    Object* part = worn;
    // Matching ids keep the worn part, which spares a destroy and a copy each time a follower
    // joins a crowd dressed like its last one.
    if (!worn || wornId != leaderId) {
        if (worn) Object::Destroy(*worn);
        part = &Object::Instantiate(*leaderPart, &model);
        part->name = name;
        part->GetTransform().SetLocalPosition(Vec3(0));
        part->GetTransform().SetLocalScale(Vec3(1));
        part->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0)); // the models are authored upright
    }
    MeshRenderer* mine = RendererOf(part);
    MeshRenderer* theirs = RendererOf(leaderPart);
    if (mine && theirs) {
        mine->material = theirs->material;
        mine->atlasCell = theirs->atlasCell;
        mine->color = theirs->color;
    }
    return part;
}

} // namespace

void Player::UpdateFollowerMesh(FollowerComponent& follower) {
    FollowerBodyParts* parts = follower.GetObject().Get<FollowerBodyParts>();
    if (!parts || follower.GetObject().ChildCount() == 0) return;
    Object& model = follower.GetObject().Child(0);
    Object* clothe = Dress(parts->clotheModel.Get(), parts->clotheId, clotheInstance.Get(), clotheId, model, "clothe");
    // The id is recorded only when the leader has the part. Otherwise the follower still wears its
    // old one, and a new id would make a later comparison skip a needed change.
    if (clotheInstance) parts->SetClothe(clotheId, clothe);
    Object* hair = Dress(parts->hairModel.Get(), parts->hairId, hairInstance.Get(), hairId, model, "hair");
    if (hairInstance) parts->SetHair(hairId, hair);
}

void Player::SetSpriteRadius(Color color, Color opacity, int sortOrder) {
    if (Object* label = textName.Get()) {
        if (TextMesh* mesh = label->GetInChildren<TextMesh>(true)) {
            mesh->color = color;
            mesh->outlineColor = NameOutline(color);
            mesh->sortOrder = 100;
        }
        if (Text* text = label->GetInChildren<Text>(true)) {
            text->color = color;
            text->outlineColor = NameOutline(color);
        }
    }
    radiusColor = color;
    if (LineRenderer* line = lineRenderer.Get()) line->startColor = line->endColor = color;
    if (SpriteRenderer* ring = radiusSpriteRenderer.Get()) {
        ring->color = opacity;
        ring->sortOrder = sortOrder;
        // The ring was detached in Awake and does not go with the avatar when that is destroyed,
        // so the controller is given it for its list.
        if (GameController* game = GameController::Instance()) game->AddToInstantiatedList(&ring->GetObject());
    }
    if (SpriteRenderer* arrow = arrowSpriteRenderer.Get()) {
        arrow->color = color;
        arrow->sortOrder = sortOrder;
    }
}

void Player::SizeNameLike(const Player& other) {
    Object* label = textName.Get();
    Object* theirs = other.textName.Get();
    if (!label || !theirs) return;
    float mine = GetTransform().LocalScale().x;
    // Dividing the two avatars' scales makes the labels match in world size. If the other stands
    // at 2 with a label of 0.5 and this one at 1, the label becomes 1, and both measure 1 in the
    // world.
    float ratio = mine > 0 ? other.GetTransform().LocalScale().x / mine : 1;
    label->GetTransform().SetLocalScale(Vec3(theirs->GetTransform().LocalScale().x * ratio));
    SpriteRenderer* plate = backgroundName.Get();
    SpriteRenderer* theirPlate = other.backgroundName.Get();
    if (plate && theirPlate)
        plate->GetTransform().SetLocalScale(Vec3(theirPlate->GetTransform().LocalScale().x * ratio));
}

} // namespace bm
