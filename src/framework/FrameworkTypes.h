#pragma once
// The framework's registrations and its start hook. The program calls
// RegisterFrameworkTypes() with the other layers' registrations, then
// StartFramework() once, before the first scene loads.
//
// Stored names: module interfaces are "Brindle.Framework.<Interface>"; a
// manifest link may name them so, or by the short name alone.
namespace bm {

void RegisterFrameworkTypes();
/// Fills the promise pool and creates the persistent "Dispatcher" object.
void StartFramework();

} // namespace bm
