#pragma once
// The framework's registrations and its start hook. The program calls
// RegisterFrameworkTypes() with the other layers' registrations, then
// StartFramework() once, before the first scene loads.
//
// Stored names: module interfaces are "Brindle.Framework.<Interface>"; a
// manifest link may name them so, or by the short name alone.
//
// The folders: async/ (promises, the main-thread queue, observable values),
// modules/ (module contract, bases, registry, links and manifest, loggers),
// app/ (the application container and the boots), util/ (asset links, pools,
// big numbers, small helpers, the string encryptor), contracts/ (service
// interfaces and the records they exchange).
namespace bm {

void RegisterFrameworkTypes();
/// Fills the promise pool and creates the persistent "Dispatcher" object.
void StartFramework();

} // namespace bm
