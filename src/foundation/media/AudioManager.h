#pragma once
// The game's two sound sources: music, changed through a fade that steps per
// frame (not per second) and waits its turn in a queue, and one-shot effects.
// Muting never touches volumes, the queue or a running change. The shell's
// sound settings reach it through the audio controls it fills in.
#include "engine/audio/Audio.h"
#include "foundation/core/Singleton.h"

#include <vector>

namespace bm {

class AudioManager : public Singleton<AudioManager> {
public:
    Ref<AudioSource> audioSource;
    Ref<AudioSource> sfxAudioSource;

    void PlayMusic(AudioClip& clip);
    void StopMusic();
    void Play(AudioClip& clip, float volumeScale = 1);
    void MuteMusic() { Set(audioSource, true); }
    void UnmuteMusic() { Set(audioSource, false); }
    bool IsMusicMuted() const { return audioSource && audioSource->mute; }
    void MuteSFX() { Set(sfxAudioSource, true); }
    void UnmuteSFX() { Set(sfxAudioSource, false); }
    bool IsSFXMuted() const { return sfxAudioSource && sfxAudioSource->mute; }
    bool IsMusicTransitioning() const { return isMusicTransitioning; }
    AudioClip* CurrentMusic() const { return currentMusic.Get(); }

    /// Points the shell's audio controls at this manager.
    void ConnectControls();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(Fields<AudioManager>& f) {
        f("audioSource", &AudioManager::audioSource)("sfxAudioSource", &AudioManager::sfxAudioSource);
    }

private:
    static void Set(const Ref<AudioSource>& s, bool mute) {
        if (AudioSource* a = s.Get()) a->mute = mute;
    }
    Routine Transition(Ref<AudioClip> clip);
    bool isMusicTransitioning = false;
    std::vector<Ref<AudioClip>> musicQueue;
    Ref<AudioClip> currentMusic;
};

} // namespace bm
