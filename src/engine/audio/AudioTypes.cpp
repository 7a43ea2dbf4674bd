/*
 * Names the sound types in the type registry, then installs the clip loaders and update hook.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/Audio.h"

namespace bm {
void RegisterAudioTypes() {
    TypeRegistry::Get()
        .Add<AudioSource>("Engine.AudioSource")
        .Add<AudioClip>("Engine.AudioClip")
        .Add<AudioMixer>("Engine.AudioMixer");
    Audio::Install();
}
} // namespace bm
