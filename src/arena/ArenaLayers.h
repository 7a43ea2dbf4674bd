#pragma once
// The arena's named layers and which of them pass through each other. They
// are named before any scene or template loads, since the data names layers.
namespace bm {

struct ArenaLayers {
    static constexpr int Movable = 8;                   // followers in view
    static constexpr int OutsideScreen = 9;             // followers out of view
    static constexpr int OutsideScreenEnvironment = 10; // props out of view
    static constexpr int Player = 11;                   // avatars
    static constexpr int Border = 12;                   // the arena's border
    static constexpr int IgnorePlayerCollision = 13;    // toppled walls
    /// Names the layers and sets the collision matrix.
    static void Install();
};

} // namespace bm
