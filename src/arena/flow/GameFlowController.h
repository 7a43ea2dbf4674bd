#pragma once
// The contract between the arena and a mode flow. The arena asks the flow's
// hooks how to build the match, hands it the avatars and, at the end, the
// match clean-up list; the flow answers through three events. The Classic,
// Solo and Stay flows derive from this base and override what their mode needs.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bm {

class Player;

class GameFlowController : public Component {
public:
    /// An object created for the match, to be destroyed with it.
    Event<Ref<Object>> OnInstantiatedGameObjectEvent;
    /// The warm-up is over; raised once.
    Event<> OnGameStartedEvent;
    /// The match is over, with the human's 1-based place (0 when not ranked); raised once.
    Event<int32_t> OnGameEndedEvent;

    // Hooks, in the order the arena first asks them.
    virtual void InitializeGame() {}
    virtual bool IsSpeedConstant() const { return false; }
    virtual int TotalPlayers() const { return 0; }
    virtual bool IsRandomizePOV() const { return false; }
    virtual int TotalFollowers() const { return 0; }
    virtual bool SpawnSeparately() const { return false; }
    virtual bool SpawnInCircle() const { return false; }
    /// player is the human; allPlayers is the arena's own list (human first,
    /// then the bots in spawn order), kept by the flow as it is.
    virtual void InitializeAfterPlayerSpawned(Player* /*player*/, std::vector<Ref<Player>>* /*allPlayers*/) {}
    virtual bool StartsWithFollower() const { return false; }
    /// The clean-up list, handed over while the ended event is being raised.
    virtual void SetAllInstantiatedObject(const std::vector<Ref<Object>>& /*allInstantiatedObject*/) {}

    /// The human has just eliminated an avatar; count includes this kill. Only
    /// the Classic flow announces kills; the arena calls it in Classic only.
    virtual void AnnounceKill(int /*count*/, const std::string& /*killedPlayerName*/) {}

    /// The clock text of a whole number of seconds: "mm:ss", or "hh:mm:ss"
    /// from one hour on.
    static std::string ToTimer(int64_t seconds);

    void OnDestroy() override;

    static void Describe(Fields<GameFlowController>& f) { f.Inherit<Component>(); }
};

} // namespace bm
