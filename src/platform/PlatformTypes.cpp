#include "platform/PlatformTypes.h"

namespace bm {

void RegisterPlatformTypes() {
    // The seams are plain interfaces with stand-ins behind them; none is a
    // component or an asset yet, so there is nothing to name here.
}

} // namespace bm
