#pragma once
// The platform layer's part of the explicit type registry.

namespace bm {

void RegisterPlatformTypes();

} // namespace bm
