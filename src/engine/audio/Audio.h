#pragma once
// Sound: clips loaded from .ogg and .wav files, sources that play them (one
// looping clip, and any number of overlapping one-shots), and mixers whose
// "Lowpass" parameter muffles the sources routed to them. Without an audio
// device everything still works and stays silent; that is said once, at start.
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class AudioClip : public Asset {
public:
    ~AudioClip() override;
    /// Seconds of sound; 0 when it could not be decoded (or the game is silent).
    float Length() const { return length; }
    bool HasSamples() const { return chunk != nullptr; }
    static void Describe(Fields<AudioClip>&) {}

private:
    friend class Audio;
    friend class AudioSource;
    void* chunk = nullptr;
    float length = 0;
};

/// Named parameters of a group of sources. "Lowpass" is the cutoff in hertz:
/// 22000 lets everything through, 1000 sounds muffled.
class AudioMixer : public Asset {
public:
    std::map<std::string, float> parameters{{"Lowpass", 22000.f}};
    static void Describe(Fields<AudioMixer>& f) { f("parameters", &AudioMixer::parameters); }
    /// False for a parameter the mixer does not have.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
};

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    Ref<AudioMixer> output;

    static void Describe(Fields<AudioSource>& f) {
        f.Inherit<Component>();
        f("clip", &AudioSource::clip)("volume", &AudioSource::volume)("loop", &AudioSource::loop);
        f("mute", &AudioSource::mute)("playOnAwake", &AudioSource::playOnAwake)("output", &AudioSource::output);
        f.Op("Play", &AudioSource::Play).Op("Stop", &AudioSource::Stop);
    }

    /// Plays the clip from the start (restarting it if it plays).
    void Play();
    /// Stops the clip and this source's one-shots.
    void Stop();
    bool IsPlaying() const;
    /// Plays a clip over whatever plays, at volume * volumeScale.
    void PlayOneShot(AudioClip& oneShot, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class Audio;
    int channel = -1; // the clip's channel
    bool playing = false;
    struct Shot {
        int channel;
        float scale;
    };
    std::vector<Shot> shots;
};

class Audio {
public:
    /// Opens the device; false (said once) when there is none.
    static bool Init();
    static void Shutdown();
    static bool Available();
    static int SampleRate();
    /// Keeps volumes, mutes and filters in step with the sources; a
    /// late-update hook calls it.
    static void Update();
    /// Registers the clip loaders and the hook.
    static void Install();
    /// Raised as an active source starts a clip, looping or one-shot, muted
    /// or not, and whether or not a device is there to sound it: what the
    /// game asked to hear, for tools that follow a run.
    static Event<const AudioClip&>& ClipStarted();

private:
    static std::unique_ptr<Asset> LoadClip(const std::filesystem::path& file, const std::string& path);
};

} // namespace bm
