#pragma once
// Where the app controller meets the meta-game: the meta-game's store window
// is pointed at the encrypted store, and every mission and catalogue hook
// that nothing else has filled in is bound to the meta-game's own.
namespace bm {

void ConnectMetaGame();
/// Back to the meta-game's own store in memory, for a fresh start.
void DisconnectMetaGame();

} // namespace bm
