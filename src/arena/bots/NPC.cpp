/*
 * Drives one bot through each frame: Update adjusts the detection radius, may let go of a distant
 * target, lets the current state Act and then Reason, and ends with Collide and Detect. The target
 * that Detect picks is therefore what the states work on in the next frame. Planning is gated by
 * canFindingPath and pathIndex: GetPath closes the gate for all but short or empty paths, and
 * EnablePathCalculation opens it on arrival, on getting stuck or on a change of state. The state
 * machine stays idle until NPCManager::Setup has sent the bot off and that first trip counts as
 * done.
 */
#include "arena/bots/NPC.h"

#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/map/LevelController.h"
#include "engine/scene/Time.h"

#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include <algorithm>

namespace bm {

float NPC::GetDistance(Vec3 point) const {
    // A separate path keeps this measurement from disturbing the one the bot is walking. Corners
    // (0, 0, 0), (3, 0, 4) and (3, 0, 10) give 5 + 6 = 11.
    NavPath fresh;
    NavMesh::CalculatePath(GetTransform().Position(), point, fresh);
    float length = 0;
    for (size_t i = 1; i < fresh.corners.size(); i++) length += glm::distance(fresh.corners[i - 1], fresh.corners[i]);
    return length;
}

void NPC::Awake() {
    mask = Layers::Mask({"Movable", "OutsideScreen"});
    maskBoundary = Layers::Mask({"Border"});
    playerInstance = Ref<Player>(GetObject().Get<Player>());
    // The buffer is rebuilt only when the configured amount differs from its capacity; a negative
    // amount counts as 0.
    if (magnetColliders.Capacity() != static_cast<size_t>(std::max(colliderDetectionAmount, 0)))
        magnetColliders = FairOverlap(static_cast<size_t>(std::max(colliderDetectionAmount, 0)));
    if (boundaryColliders.Capacity() != static_cast<size_t>(std::max(boundaryDetectionAmount, 0)))
        boundaryColliders = FairOverlap(static_cast<size_t>(std::max(boundaryDetectionAmount, 0)));
    // Starting at a full period instead of zero brings the first query forward.
    detectionTimerCounter = detectionTimer;
    fsm = MachineFor(GameController::CurrentGameMode());
    turningRateScale = RemoteVars::GetFloat("ai_turn_rate", "scale");
    // Written as a negated test so that NaN falls back to 1 as well as zero and negative values. A
    // scale of 0 would stop the model from turning at all.
    if (!(turningRateScale > 0)) turningRateScale = 1;
    if (SecurePrefs::IsInitialized()) mapSceneName = SecurePrefs::ReadString("user_map_scene_name");
}

void NPC::Start() {
    // Without a difficulty the three fields keep the values they already have.
    if (difficulty != Difficulty::Null) {
        DifficultySettings s = SettingsFor(difficulty);
        detectionRadiusModifier = s.detectionRadiusModifier;
        detectionTimer = s.detectionTimer;
        velocityModifier = s.velocityModifier;
    }
    GameController* game = GameController::Instance();
    currentMaskFollowers.assign(static_cast<size_t>(std::max(0, game ? game->TotalFollowers() : 0)), 0);
}

Vec3 NPC::Position() const { return GetTransform().Position(); }

FollowerComponent* NPC::NearbyMagnet() {
    FollowerComponent* f = nearbyMagnet.Get();
    if (!f) return nullptr;
    Player* leader = f->Leader();
    // Checked on every read, because the follower may have changed leader since the last
    // detection. Reading the target can thus clear it, and two reads in one frame may differ. A
    // follower without a leader is kept.
    if (leader && (leader == playerInstance.Get() || leader->FollowersCount() == 0)) {
        nearbyMagnet.Reset();
        return nullptr;
    }
    return f;
}

Situation NPC::Observe() {
    Situation s;
    FollowerComponent* target = NearbyMagnet();
    Player* self = playerInstance.Get();
    s.botExists = !IsDestroyed();
    s.hasTarget = target != nullptr;
    // The remaining fields keep their defaults, which do no harm because GetCondition stops at
    // NoTarget.
    if (!target) return s;
    Player* leader = target->Leader();
    s.targetHasLeader = leader != nullptr;
    s.leaderIsSelf = leader && leader == self;
    s.hasAvatar = self != nullptr;
    s.ownCount = self ? self->FollowersCount() : 0;
    s.ownLevel = self ? self->CurrentLevel() : 0;
    s.leaderCount = leader ? leader->FollowersCount() : 0;
    s.leaderLevel = leader ? leader->CurrentLevel() : 0;
    return s;
}

std::optional<Difficulty> NPC::TargetLeaderBotDifficulty() {
    FollowerComponent* target = NearbyMagnet();
    Player* leader = target ? target->Leader() : nullptr;
    if (!leader || !leader->IsBot()) return std::nullopt;
    NPC* other = leader->GetObject().Get<NPC>();
    return other ? std::optional<Difficulty>(other->difficulty) : std::nullopt;
}

std::optional<Vec3> NPC::TargetPosition() {
    FollowerComponent* target = NearbyMagnet();
    return target ? std::optional<Vec3>(target->GetTransform().Position()) : std::nullopt;
}

void NPC::SetTransition(Transition t) {
    if (fsm) fsm->PerformTransition(t);
}

int NPC::RollPercent() { return Random::Shared().Range(0, 100); }

void NPC::EnablePathCalculation() {
    canFindingPath = true;
    // GetPath refuses while corners remain, so the index jumps to the last one: 3 for a path of
    // four corners, -1 for an empty path. Both pass the gate.
    pathIndex = static_cast<int>(path.corners.size()) - 1;
}

void NPC::InitialStart() {
    isDoneTargetSpawnPosition = false;
    // Must come before GetPath, which would otherwise return without planning if an earlier plan
    // still held the gate. The flag set last is what lets Update start moving the bot.
    EnablePathCalculation();
    GetPath(targetSpawnPosition);
    isCalculatedPathTargetSpawnPosition = true;
}

void NPC::GetPath(std::optional<Vec3> destination) {
    // A path is walked to its last corner before it is replaced: with four corners and pathIndex
    // 1, the test 1 < 3 ends the call here. Callers may therefore ask on every frame.
    if (!canFindingPath || pathIndex < static_cast<int>(path.corners.size()) - 1) return;
    pathIndex = 0;
    Vec3 target(0);
    path.Clear();
    Random& random = Random::Shared();
    turningRateModifier = DrawTurningRate(difficulty, random, turningRateModifier);
    Player* self = playerInstance.Get();
    const Vec3 here = Position();
    if (destination) {
        // This is the copy of the state that Detect refreshes at the end of a frame, not a direct
        // look at the machine.
        if (state == StateID::Runaway && mapSceneName == "Level2") {
            if (LevelController* level = LevelController::Instance()) target = level->AvailablePath(*destination, here);
        } else if (state == StateID::Runaway) {
            // An offset from the bot, not a position. The ray along it only finds out whether the
            // flight line meets the object named "Borders"; FleeTargetAfterRay chooses the target
            // from both.
            Vec3 d = *destination - here;
            RaycastHit hit;
            bool border = Physics::Raycast(here, SafeNormalize(d), hit) && hit.object && hit.object->name == "Borders";
            target = FleeTargetAfterRay(d, border);
        } else {
            target = *destination;
        }
    } else {
        GameController* game = GameController::Instance();
        Player* human = game ? game->CurrentPlayer().Get() : nullptr;
        int roll = random.Range(0, 100);
        int seconds = static_cast<int>(timerSinceGameStarted);
        if (WanderTowardsHuman(roll, human ? human->CurrentLevel() : 0, self ? self->CurrentLevel() : 0, seconds,
                               difficulty)) {
            if (human) target = {human->GetTransform().Position().x, 0, human->GetTransform().Position().z};
        } else {
            // The two draws cover a square around the world origin, not a circle around the bot. A
            // randomPathRadius of 50 gives -50 to 50 on each axis.
            float x = random.Range(-randomPathRadius, randomPathRadius);
            float z = random.Range(-randomPathRadius, randomPathRadius);
            target = {x, 0, z};
        }
    }
    if (UsesNavMesh(self ? self->FollowersCount() : 0, boundaryAmount) || planAround) {
        // The request holds for one plan only; the next one again goes by crowd size and border.
        planAround = false;
        usingNavMesh = true;
        NavMesh::CalculatePath(here, target, path);
        // Corner 0 is where the path starts, so the bot heads for the next one.
        pathIndex = 1;
        // The gate stays open, so the next call tries again.
        if (path.corners.empty()) return;
        Vec3 span = path.corners.back() - path.corners.front();
        // Only a path whose ends lie more than 2 units apart closes the gate. A span of (3, 0, 0)
        // gives 9 and closes it, while (1, 0, 1) gives 2 and leaves the bot free to replan once it
        // is on the last corner.
        if (glm::dot(span, span) > 4) canFindingPath = false;
    } else {
        usingNavMesh = false;
        destinationPosition = target;
        canFindingPath = false;
    }
}

void NPC::SteerTo(Vec3 p) {
    Player* self = playerInstance.Get();
    if (!self) return;
    Vec3 n = SafeNormalize(p - Position());
    // Measured from the z axis: a direction of (1, 0, 0) gives 90 degrees and (0, 0, 1) gives 0.
    float yaw = std::atan2(n.x, n.z) * Rad2Deg;
    Object* mesh = self->Model();
    // Read before the model is turned below, so the bot moves along its present heading and curves
    // toward the goal instead of snapping to it.
    Vec3 f = mesh ? SafeNormalize(mesh->GetTransform().Forward()) : self->CurrentDirection();
    if (mesh) {
        float t = Clamp01(Time::Delta() * turningRateModifier * turningRateScale);
        Quat from = mesh->GetTransform().Rotation();
        Quat to = EulerDegrees({0, yaw, 0});
        // A quaternion and its negative are the same rotation; flipping the sign makes the blend
        // take the shorter way round.
        if (glm::dot(from, to) < 0) to = -to;
        Quat blended = from * (1 - t) + to * t;
        float len = glm::length(blended);
        // A linear blend is shorter than unit length and has to be normalised. A zero length
        // cannot be divided by, so the goal rotation is taken as it is.
        mesh->GetTransform().SetRotation(len > 0 ? blended / len : to);
    }
    self->Move(f * velocityModifier);
}

void NPC::GoTo(float threshold) {
    const Vec3 here = Position();
    if (usingNavMesh) {
        const int count = static_cast<int>(path.corners.size());
        // Only a complete path is walked. The count test also covers an empty path, whose index
        // may be -1.
        if (path.status != PathStatus::Complete || count == 0 || pathIndex >= count) return;
        Vec3 d = path.corners[static_cast<size_t>(pathIndex)] - here;
        // Height is ignored, so a corner above or below the bot can still be reached.
        d.y = 0;
        if (glm::dot(d, d) < threshold) {
            if (++pathIndex >= count) {
                if (!isDoneTargetSpawnPosition) isDoneTargetSpawnPosition = true;
                // Also moves pathIndex back from count to the last corner, keeping it within the
                // path.
                EnablePathCalculation();
                return;
            }
        }
        SteerTo(path.corners[static_cast<size_t>(pathIndex)]);
        return;
    }
    if (!isDoneTargetSpawnPosition) {
        isDoneTargetSpawnPosition = true;
        EnablePathCalculation();
        return;
    }
    Vec3 d = destinationPosition - here;
    d.y = 0;
    if (glm::dot(d, d) < threshold * threshold) {
        EnablePathCalculation();
        return;
    }
    SteerTo(destinationPosition);
}

void NPC::Collide() {
    const Vec3 here = Position();
    const float dt = Time::Delta();
    // Pinned: asked to move, yet not a tenth of the way its speed would take it.
    Player* self = playerInstance.Get();
    const float asked = self && self->IsMoving() && self->Body() ? glm::length(self->Body()->Velocity()) * dt : 0;
    const Vec3 step = here - lastFramePosition;
    lastFramePosition = here;
    // Both sides are squared, so 0.01 stands for a tenth of the distance. At speed 5 and dt 0.02
    // the bot asks for 0.1; a step of 0.005 counts as pinned, one of 0.02 does not. A single frame
    // of real movement resets the time to 0.
    pinnedTime = asked > 0 && glm::dot(step, step) < 0.01f * asked * asked ? pinnedTime + dt : 0;
    // Detect renews lastPosition only now and then, so this is the progress over a longer stretch
    // than one frame.
    Vec3 d = here - lastPosition;
    if (StuckCheck(glm::dot(d, d), collisionTimerCounter, dt, collisionTimer)) {
        // A straight line that an obstacle blocks would only pin it again.
        if (pinnedTime > collisionTimer && !usingNavMesh) planAround = true;
        EnablePathCalculation();
    }
}

// Takes the bot and its followers out of the layers that Detect searches, so they do not use up
// its limited result slots. Calls come in pairs, true and then false, and the follower list must
// not change in between: the layers are stored by list position, and a shifted entry would get
// another follower's layer back.
void NPC::HideOwnCrowd(bool hide) {
    Player* self = playerInstance.Get();
    static const int ignore = Layers::NameToLayer("Ignore Raycast");
    if (!self || ignore < 0) return;
    const auto& list = self->FollowersList();
    if (currentMaskFollowers.size() < list.size()) currentMaskFollowers.resize(list.size());
    if (hide) {
        currentMask = GetObject().Layer();
        GetObject().SetLayer(ignore);
        for (size_t i = 0; i < list.size(); i++)
            if (FollowerComponent* f = list[i].Get()) {
                currentMaskFollowers[i] = f->GetObject().Layer();
                f->GetObject().SetLayer(ignore);
            }
    } else {
        GetObject().SetLayer(currentMask);
        for (size_t i = 0; i < list.size(); i++)
            if (FollowerComponent* f = list[i].Get()) f->GetObject().SetLayer(currentMaskFollowers[i]);
    }
}

void NPC::Detect() {
    // Refreshed before the timer test below, so GetPath sees the current state even on frames
    // without a query.
    state = fsm ? fsm->CurrentStateID() : StateID::NullStateID;
    const float now = static_cast<float>(Time::TimeSinceStart());
    if (now > lastPositionCheckStartTimer + lastPositionCheckDelay) {
        lastPosition = Position();
        lastPositionCheckStartTimer = now;
    }
    if (detectionTimerCounter < detectionTimer) return;
    // With a period of 0.15 and a counter of 0.40, this leaves 0.25, so the next frame queries
    // again.
    detectionTimerCounter -= detectionTimer; // one period a frame works off a backlog
    HideOwnCrowd(true);
    size_t c = magnetColliders.Query(Position(), detectionRadius, mask);
    HideOwnCrowd(false);
    // Kept for the next plan, where UsesNavMesh weighs it together with the crowd size.
    boundaryAmount = static_cast<int>(boundaryColliders.Query(Position(), 5, maskBoundary));
    // An empty result keeps the present target; Update is what drops one that is too far away.
    if (c < 1) return;
    Player* self = playerInstance.Get();
    std::vector<BotHit> hits(c);
    std::vector<FollowerComponent*> followers(c, nullptr);
    for (size_t k = 0; k < c; k++) {
        Collider* col = magnetColliders[k];
        // Skipping leaves a default hit in place, so hits and followers stay aligned with the
        // query's slots. The index from ChooseTarget depends on that.
        if (!col) continue;
        Object& o = col->GetObject();
        BotHit& h = hits[k];
        Player* leader = nullptr;
        if (FollowerComponent* f = o.Get<FollowerComponent>()) {
            h.hasFollower = true;
            followers[k] = f;
            leader = f->Leader();
        } else if (DetectionComponent* d = o.Get<DetectionComponent>()) {
            h.hasDetector = true;
            leader = d->currentLeader.Get();
        }
        h.hasLeader = leader != nullptr;
        h.leaderIsSelf = leader && leader == self;
        h.leaderLevel = leader ? leader->CurrentLevel() : 0;
        h.leaderCount = leader ? leader->FollowersCount() : 0;
        Vec3 d = o.GetTransform().Position() - Position();
        h.distanceSq = glm::dot(d, d);
    }
    int best = ChooseTarget(hits, self ? self->CurrentLevel() : 0, self ? self->FollowersCount() : 0);
    if (best < 0) return;
    nearbyMagnet = Ref<FollowerComponent>(followers[static_cast<size_t>(best)]);
}

void NPC::Update() {
    const float dt = Time::Delta();
    detectionTimerCounter += dt;
    Player* self = playerInstance.Get();
    if (!self) return;
    detectionRadius = self->CurrentRadius() + detectionRadiusModifier;
    if (FollowerComponent* target = nearbyMagnet.Get()) {
        Vec3 d = target->GetTransform().Position() - Position();
        if (glm::dot(d, d) > detectionRadius * detectionRadius) {
            // A stronger leader's follower may be held beyond the radius, so that a fleeing bot
            // does not forget its pursuer at once. HoldTarget decides this with the help of
            // runawayTimer.
            bool stronger = GetCondition(Observe()) == Condition::TargetPlayerFollowerMore;
            if (!HoldTarget(stronger, runawayTimer, dt)) nearbyMagnet.Reset();
        }
    }
    GameController* game = GameController::Instance();
    if (!game || !game->GameStarted()) return;
    timerSinceGameStarted += dt;
    if (!isCalculatedPathTargetSpawnPosition) return;
    if (!isDoneTargetSpawnPosition) {
        // Gaining a first follower on the way ends the opening trip early.
        if (self->FollowersCount() >= 1) isDoneTargetSpawnPosition = true;
        GoTo(self->CurrentRadius());
        return;
    }
    if (fsm && fsm->CurrentState()) {
        // Act comes first, so a transition fired by Reason affects movement only from the next
        // frame.
        fsm->CurrentState()->Act(*this);
        fsm->CurrentState()->Reason(*this);
    }
    Collide();
    Detect();
}

void NPCManager::Setup() {
    if (doneSetup) return;
    LevelController* level = LevelController::Instance();
    // Returns without setting doneSetup, so a later call can try again.
    if (!level) return;
    const auto& authored = level->followersSpawnerPosition;
    auto sorted = level->GetFollowersSpawnerPositionSortedPercentage();
    Random& random = Random::Shared();
    for (size_t i = 0; i < npcs.size(); i++) {
        NPC* npc = npcs[i].Get();
        if (!npc) continue;
        SetupPick pick = PickFirstArea(i, npcTargets, authored.size(), npc->difficulty, random);
        const auto& areas = pick.authored ? authored : sorted;
        // Such a bot gets no InitialStart, and Update keeps holding it back before any movement.
        if (areas.empty()) continue;
        // Forces the index into the list: with five areas, 7 becomes 4 and -1 becomes 0.
        size_t at = std::min(static_cast<size_t>(std::max(0, pick.index)), areas.size() - 1);
        npc->targetSpawnPosition = areas[at].center;
        npc->InitialStart();
    }
    doneSetup = true;
}

} // namespace bm
