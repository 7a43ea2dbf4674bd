#pragma once
// A flow with the Classic answers and no head-up display, standing in for the
// mode flows in tests that build whole matches from the game's templates;
// with the types those matches need and the match tuning of the remote table.
#include "app/GameHost.h"
#include "arena/avatar/Player.h"
#include "arena/flow/GameFlowController.h"
#include "engine/audio/AudioTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "foundation/store/RemoteVars.h"

#include <string>
#include <vector>

namespace bm::test {

struct ProbeFlow : GameFlowController {
    int total = 8;
    int followers = 200;
    std::vector<Ref<Player>>* players = nullptr;
    int TotalPlayers() const override { return total; }
    int TotalFollowers() const override { return followers; }
    bool IsRandomizePOV() const override { return true; }
    bool SpawnInCircle() const override { return true; }
    bool StartsWithFollower() const override { return true; }
    void InitializeAfterPlayerSpawned(Player*, std::vector<Ref<Player>>* all) override { players = all; }
    /// Every avatar plays from now on; the match never ends by itself.
    void Begin() {
        for (auto& p : *players) p->EnableAllFunctionality();
        OnGameStartedEvent.Raise();
    }
    static void Describe(Fields<ProbeFlow>& f) {
        f.Inherit<GameFlowController>();
        f("followers", &ProbeFlow::followers)("total", &ProbeFlow::total);
    }
};

inline void RegisterMatchTypes() {
    GameHost::RegisterTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAudioTypes();
    TypeRegistry::Get().Add<ProbeFlow>("Tests.ProbeFlow");
}

/// The remote tuning a match reads, at its code defaults; needs the store.
inline void AddMatchTuning() {
    RemoteVars::Reset();
    RemoteVars::Add("player_speed", "base", 5.75f);
    RemoteVars::Add(
        "player_speed", "level",
        std::string("1,0.95,0.9,0.85,0.8,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75"));
    RemoteVars::Add("follower_speed", "base", 2.5f);
    RemoteVars::Add("ai_turn_rate", "scale", 1);
}

} // namespace bm::test
