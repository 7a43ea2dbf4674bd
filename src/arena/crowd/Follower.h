#pragma once
// The follower's components: its membership record (body, pull factor, and
// the leader, which its body's crowd tag holds), what it wears, its idle hop and the switch that turns the hop and
// its layer with visibility; and the marker that puts a leader's crowd into
// the formation.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <limits>
#include <string>

namespace bm {

class Player;

class FollowerComponent : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<Collider> col;
    float seed = 1; // pull factor in [0.5, 1], drawn at spawn
    /// The leader it last joined; none while free, or without a body.
    Player* Leader() const;
    /// Puts it on the leader's side (none: free), at the leader's level.
    /// Its place in the crowd is the leader's to give (Player::AddFollower).
    void SetLeader(Player* leader);
    static void Describe(Fields<FollowerComponent>& f) {
        f.Inherit<Component>();
        f("rb", &FollowerComponent::rb)("col", &FollowerComponent::col)("seed", &FollowerComponent::seed);
    }
};

/// What a follower wears: its leader's hair and clothes, by costume part id.
class FollowerBodyParts : public Component {
public:
    Ref<Object> hairModel;
    Ref<Object> clotheModel;
    std::string hairId;
    std::string clotheId;
    void SetHair(const std::string& id, Object* hair) {
        hairId = id;
        hairModel = Ref<Object>(hair);
    }
    void SetClothe(const std::string& id, Object* clothe) {
        clotheId = id;
        clotheModel = Ref<Object>(clothe);
    }
    static void Describe(Fields<FollowerBodyParts>& f) {
        f.Inherit<Component>();
        f("hairModel", &FollowerBodyParts::hairModel)("clotheModel", &FollowerBodyParts::clotheModel);
        f("hairId", &FollowerBodyParts::hairId)("clotheId", &FollowerBodyParts::clotheId);
    }
};

/// The idle hop of a follower on screen, and of the menus' previews.
class FollowerIdleAnimationComponent : public Component {
public:
    static constexpr float NotStarted = std::numeric_limits<float>::max();
    float minAnimationTimer = 1;
    float maxAnimationTimer = 4;
    float jumpPower = 1.5f;
    bool systemEnabled = true;
    /// A menu's preview hops on dice of its own, so that a match plays out the
    /// same however long a menu was on screen before it.
    bool preview = false;
    float animationTimer = NotStarted;
    Ref<Tween> tween;
    void OnDestroy() override {
        if (Tween* t = tween.Get()) t->Kill();
    }
    /// One frame of the hop's countdown; plays the hop when it runs out.
    void Step(float dt);
    static void Describe(Fields<FollowerIdleAnimationComponent>& f) {
        f.Inherit<Component>();
        f("minAnimationTimer", &FollowerIdleAnimationComponent::minAnimationTimer);
        f("maxAnimationTimer", &FollowerIdleAnimationComponent::maxAnimationTimer);
        f("jumpPower", &FollowerIdleAnimationComponent::jumpPower);
        f("systemEnabled", &FollowerIdleAnimationComponent::systemEnabled);
        f("preview", &FollowerIdleAnimationComponent::preview);
    }
};

/// On the follower's visible model: off screen the follower stops hopping and
/// moves to the off-screen follower layer; both layers stay in the detectors' mask.
class FollowerController : public Component {
public:
    Ref<FollowerIdleAnimationComponent> idleComponent;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    static void Describe(Fields<FollowerController>& f) { f.Inherit<Component>(); }

private:
    void Switch(bool visible);
};

/// Marks a leader for the formation.
class FollowingPlayerComponent : public Component {
public:
    Ref<Player> player;
    static void Describe(Fields<FollowingPlayerComponent>& f) {
        f.Inherit<Component>();
        f("player", &FollowingPlayerComponent::player);
    }
};

} // namespace bm
