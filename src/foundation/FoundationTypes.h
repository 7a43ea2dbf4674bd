#pragma once
// The foundation's registration of its types by name, and the reset of its
// class-wide state so that a test or a restart begins afresh.

namespace bm {

void RegisterFoundationTypes();
/// Forgets the store, the remote variables, the tracker's and the shell's
/// class-wide state. Scenes and objects are the engine's to reset.
void ResetFoundationState();

} // namespace bm
