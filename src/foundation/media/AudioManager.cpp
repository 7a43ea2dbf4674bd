/*
 * Plays queued music one clip at a time and effects at once as one-shots. `Update` takes a clip
 * from the queue only while no change runs, and `Transition` holds it off through
 * `isMusicTransitioning` while it fades over several frames.
 */
#include "foundation/media/AudioManager.h"

#include "foundation/shell/MobileController.h"

namespace bm {

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    musicQueue.clear();
    Log::Info("Awake AudioManager");
    // A duplicate manager must not take the controls over from the real instance.
    if (IsTheInstance()) ConnectControls();
}

void AudioManager::ConnectControls() {
    // The callbacks test this reference on each call, so one made after the manager is gone does
    // nothing.
    Ref<AudioManager> self(this);
    auto& c = AudioControls::Get();
    c.muteMusic = [self] {
        if (self) self->MuteMusic();
    };
    c.unmuteMusic = [self] {
        if (self) self->UnmuteMusic();
    };
    c.muteSfx = [self] {
        if (self) self->MuteSFX();
    };
    c.unmuteSfx = [self] {
        if (self) self->UnmuteSFX();
    };
    c.play = [self](const std::string& path) {
        if (AudioClip* clip = Resources::Load<AudioClip>(path); clip && self) self->Play(*clip);
    };
}

void AudioManager::OnDestroy() { Log::Info("AudioManager destroy"); }

// Only queues the clip; `Update` starts it, after those queued earlier.
void AudioManager::PlayMusic(AudioClip& clip) { musicQueue.emplace_back(&clip); }

void AudioManager::StopMusic() {
    if (AudioSource* a = audioSource.Get()) a->Stop();
}

void AudioManager::Play(AudioClip& clip, float volumeScale) {
    if (AudioSource* s = sfxAudioSource.Get()) s->PlayOneShot(clip, volumeScale);
}

void AudioManager::Update() {
    if (musicQueue.empty() || isMusicTransitioning) return;
    Ref<AudioClip> next = musicQueue.front();
    musicQueue.erase(musicQueue.begin());
    StartRoutine(Transition(next));
}

Routine AudioManager::Transition(Ref<AudioClip> clip) {
    isMusicTransitioning = true;
    AudioSource* music = audioSource.Get();
    if (!music) {
        isMusicTransitioning = false;
        co_return;
    }
    // With no earlier track there is nothing to fade out, so the clip starts at the source's
    // present volume.
    if (!currentMusic) {
        music->clip = clip;
        music->Play();
    } else {
        // Steps per frame, whatever the frame's length.
        while (audioSource && audioSource->volume > 0.1f) {
            // Keeps three quarters of the volume each frame: from 1 it takes nine steps to fall to
            // about 0.075.
            audioSource->volume -= 0.25f * audioSource->volume;
            co_await Wait::NextFrame();
        }
        if (!audioSource) co_return;
        audioSource->volume = 0;
        audioSource->clip = clip;
        audioSource->Play();
    }
    while (audioSource && audioSource->volume < 0.9f) {
        audioSource->volume += 0.25f * (1 - audioSource->volume);
        co_await Wait::NextFrame();
    }
    if (audioSource) audioSource->volume = 1;
    isMusicTransitioning = false;
    // Set last, so `CurrentMusic` answers the previous clip until the fade-in has ended.
    currentMusic = clip;
}

} // namespace bm
