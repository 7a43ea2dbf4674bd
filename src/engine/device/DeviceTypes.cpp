#include "engine/device/DeviceTypes.h"

#include "engine/device/MainThread.h"

namespace bm {

void RegisterDeviceTypes() {
    // The device services are plain classes, not components or assets, so
    // there is no type to name yet; the hook that delivers their answers is
    // what the program needs from here.
    MainThread::Install();
}

} // namespace bm
