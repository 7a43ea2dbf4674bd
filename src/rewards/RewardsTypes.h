#pragma once
// Registers the rewards client's types by name, for assets, the record cache
// and the module manifest.
namespace bm {
void RegisterRewardsTypes();

/// Registers every type that a program built on the framework needs, layer by
/// layer: the engine's modules, the platform clients, the framework, the
/// window toolkit, the service modules and the rewards client. A host calls
/// it once before its first scene or asset loads, adds its own types after
/// it, then calls StartFramework(). Later calls do nothing.
void RegisterAllFrameworkTypes();
} // namespace bm
