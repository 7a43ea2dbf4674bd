#pragma once
// The audio layer's registration: sources, clips and mixers by name, the clip
// loaders for .ogg and .wav, and the hook.
namespace bm {
void RegisterAudioTypes();
}
