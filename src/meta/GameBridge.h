#pragma once
// Where the app controller meets the meta-game: the meta-game's store window
// is pointed at the encrypted store, and every mission and catalogue hook
// that nothing else has filled in is bound to the meta-game's own. The
// meta-game hands this to the app controller's hooks when it registers.
namespace bm {

void ConnectMetaGame();

} // namespace bm
