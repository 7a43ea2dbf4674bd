#pragma once
// One avatar of a match, the human's or a bot's: it leads a crowd of
// followers, and its level (a row of the level table chosen by the crowd's
// size) sets its gathering radius, body size, mass and speed. It keeps its
// ring, heading arrow, name label and trophy or skull up to date, and dresses
// the followers that join it in its costume.
#include "arena/crowd/Detection.h"
#include "arena/crowd/Follower.h"
#include "arena/crowd/LevelTable.h"
#include "arena/map/LevelLayout.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace bm {

class Player : public Component {
public:
    /// How far past the map's corners an avatar may stand, half a unit short
    /// of the border's inner face.
    static constexpr float BorderMargin = 0.5f;
    Event<> OnLevelUp;
    Event<> OnLevelDown;
    Event<Player*> OnKilled;

    // Authored on the avatar template.
    Ref<SpriteRenderer> radiusSpriteRenderer;
    Ref<SpriteRenderer> arrowSpriteRenderer;
    Ref<Object> meshSkull;
    Ref<Object> meshTrophy;
    Ref<Object> textName;
    Ref<SpriteRenderer> backgroundName;
    Ref<AudioClip> followerSFX;
    std::vector<LevelUpData> levelUpData;
    /// Where the level table comes from when levelUpData is not authored inline.
    Ref<LevelTable> levelTable;

    // Read access.
    int FollowersCount() const { return static_cast<int>(followersList.size()); }
    float CurrentRadius() const;
    int CurrentLevel() const { return currentLevelUpDataIndex; }
    int NextLevelUpAmount() const;
    int HighestFollowerCount() const { return highestFollowerCount; }
    const std::string& PlayerName() const { return playerName; }
    bool IsBot() const { return isBot; }
    bool IsOnScreen() const { return isOnScreen; }
    Color RankColor() const { return rankColor; }
    Vec3 CurrentDirection() const { return currentDir; }
    const std::vector<Ref<FollowerComponent>>& FollowersList() const { return followersList; }
    bool HasFollower(const FollowerComponent& f) const;
    int KillCount() const { return killCount; }
    /// The name of the avatar that took this one's last follower; empty while it plays.
    const std::string& KilledBy() const { return killedBy; }
    /// The colour of its ring, arrow and name.
    Color RadiusColor() const { return radiusColor; }
    bool IsMoving() const { return isMoving; }
    /// False while the match holds it still: before the start, after the end, once out.
    bool IsFunctionalityEnabled() const { return isFunctionalityEnabled; }
    Rigidbody* Body() const { return rb.Get(); }
    DetectionComponent* Detector() const { return detectionData.Get(); }
    /// The dressed model, which turns to face the way the avatar heads.
    Object* Model() const { return meshInstance.Get(); }

    /// The number its followers' crowd tags name it by, and back.
    uint64_t CrowdNumber() const;
    static Player* OfCrowdNumber(uint64_t number);

    /// A follower joins the end of the crowd (its slot is the crowd's count
    /// before); leaving, the ones behind it move up a slot.
    void AddFollower(FollowerComponent& follower, bool withSound);
    void RemoveFollower(FollowerComponent& follower, bool withSound);
    void Move(Vec3 dir);
    void StopMove();
    void RotateMesh(Vec3 dir, bool withoutCheck);
    void RotateMesh(Quat rotation, bool withoutCheck);
    void ForceUpdateArrowDirection();
    void DisableAllFunctionality();
    void EnableAllFunctionality();
    void SetPlayerName(const std::string& name);
    void SetBot(bool bot);
    void SetRankColor(Color c) { rankColor = c; }
    /// On the avatar that took the victim's last follower: the victim learns
    /// who took it out and leaves play, and the kill counts for this one.
    void Eliminate(Player& victim);
    /// On the victim: out of play, unless it never had a follower.
    void KillPlayer();
    void Revive(Vec3 position);
    void ShowTrophy();
    void ShowSkull();
    void HideSkull();
    void HideTrophy();

    // Looks.
    void SetBodyPartsID(const std::string& body, const std::string& hair, const std::string& clothe);
    void SetPlayerMesh(Object& body, Object* clothes, Object* hair);
    void UpdateFollowerMesh(FollowerComponent& follower);
    void SetSpriteRadius(Color color, Color opacity, int sortOrder);
    /// Scales the name label and its plate against this avatar's own size, so
    /// that they stand as large in the world as the other avatar's.
    void SizeNameLike(const Player& other);

    void Awake() override;
    void Update() override;
    void OnBecameVisible() override { isOnScreen = true; }
    void OnBecameInvisible() override { isOnScreen = false; }
    void OnDestroy() override;

    static void Describe(Fields<Player>& f) {
        f.Inherit<Component>();
        f("radiusSpriteRenderer", &Player::radiusSpriteRenderer)("arrowSpriteRenderer", &Player::arrowSpriteRenderer);
        f("meshSkull", &Player::meshSkull)("meshTrophy", &Player::meshTrophy)("textName", &Player::textName);
        f("backgroundName", &Player::backgroundName)("followerSFX", &Player::followerSFX);
        f("levelUpData", &Player::levelUpData)("levelTable", &Player::levelTable);
    }

private:
    /// On the eliminator: the death effects, when the human is one of the two.
    void KillPlayer(Player& victim);
    void FollowLevel();
    void RefreshRingScale();
    void DrawOutline();
    void KeepInsideBorder();
    void UpdateArrow();
    void FollowerSound(bool withSound);
    bool IsHuman() const { return !isBot; }

    int currentLevelUpDataIndex = 0;
    std::string playerName;
    float nameSize = -1; // the label's authored letter size, taken at the first name
    bool isBot = false;
    bool isOnScreen = false;
    bool previouslyHasFollower = false;
    int highestFollowerCount = 0;
    int killCount = 0;
    std::string killedBy;
    std::string bodyId, hairId, clotheId;
    Vec3 currentDir{0, 0, 1};
    bool isMoving = false;
    bool isFunctionalityEnabled = false;
    float sfxDelayTimer = 0;
    Color rankColor = Color::White();
    Color radiusColor = Color::White();

    Ref<Rigidbody> rb;
    Ref<LineRenderer> lineRenderer;
    Ref<DetectionComponent> detectionData;
    Ref<Object> meshContainer, meshInstance, clotheInstance, hairInstance;
    Ref<Tween> sequenceOnLevelChanged;
    std::unordered_set<uint64_t> followersDict; // handle of each member
    std::vector<Ref<FollowerComponent>> followersList;
};

/// The ring outline's 62 points around a centre: the last at 6.1 radians.
std::vector<Vec3> RingOutline(Vec3 centre, float radius);
/// The point clamped into the rectangle of the map's corners grown by `margin`.
Vec3 InsideBorder(const MapBounds& bounds, Vec3 point, float margin);

} // namespace bm
