#pragma once
// The device layer's part of the explicit type registry.

namespace bm {

/// Registers the device layer's types and its frame hook (main-thread work).
void RegisterDeviceTypes();

} // namespace bm
