#include "arena/ArenaLayers.h"

#include "engine/physics/Physics.h"

namespace bm {

void ArenaLayers::Install() {
    Layers::SetName(Movable, "Movable");
    Layers::SetName(OutsideScreen, "OutsideScreen");
    Layers::SetName(OutsideScreenEnvironment, "OutsideScreenEnvironment");
    Layers::SetName(Player, "Player");
    Layers::SetName(Border, "Border");
    Layers::SetName(IgnorePlayerCollision, "IgnorePlayerCollision");
    // An avatar walks through crowds (its own included) and through toppled
    // walls; frozen props out of view touch nothing that moves.
    Physics::IgnoreLayerCollision(Player, Movable);
    Physics::IgnoreLayerCollision(Player, OutsideScreen);
    Physics::IgnoreLayerCollision(Player, IgnorePlayerCollision);
    for (int l : {Movable, OutsideScreen, Player}) Physics::IgnoreLayerCollision(OutsideScreenEnvironment, l);
    // Followers pass through one another: a crowd's slots lie closer together
    // than two followers are wide, and each follower is pulled to its own
    // slot, so the rings keep them apart. They still bump into props.
    for (int a : {Movable, OutsideScreen})
        for (int b : {Movable, OutsideScreen}) Physics::IgnoreLayerCollision(a, b);
}

} // namespace bm
