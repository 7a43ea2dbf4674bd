#include "platform/BackendSettings.h"

namespace bm {

void RegisterBackendTypes() { TypeRegistry::Get().Add<BackendSettings>("Platform.BackendSettings"); }

} // namespace bm
