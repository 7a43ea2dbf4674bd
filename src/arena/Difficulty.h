#pragma once
// The two small enumerations every arena piece shares: the match's game mode
// and a bot's difficulty. Both keep their stored numbers, so a mode read from
// the save file is kept as it stands even when no mode has that number.
#include "engine/core/Fields.h"

namespace bm {

/// The game mode of a match. Stored as "user_game_mode"; NULL means none chosen.
enum class GameMode : int { Classic = 0, Solo = 1, Stay = 2, NULL_ = 3 };

/// A bot's difficulty; a larger number is an easier bot. Null is the human.
enum class Difficulty : int { Null = 0, Hard = 1, Normal = 2, Easy = 3 };

template <>
struct EnumNames<GameMode> {
    static constexpr std::array names{"Classic", "Solo", "Stay", "NULL"};
};
template <>
struct EnumNames<Difficulty> {
    static constexpr std::array names{"Null", "Hard", "Normal", "Easy"};
};

/// The mode as a match plays it: Solo and Stay by their number, Classic for
/// every other stored value (the Classic flow and the Classic bots).
inline GameMode PlayedMode(GameMode stored) {
    return stored == GameMode::Solo || stored == GameMode::Stay ? stored : GameMode::Classic;
}

} // namespace bm
