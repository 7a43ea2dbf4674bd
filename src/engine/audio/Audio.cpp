/*
 * Decodes sound files into mixer chunks and plays them on SDL_mixer channels for AudioSource
 * components. Init opens the device and records its rate, format and channel count in a shared
 * state that loading and filtering rely on. StartChunk finds a free channel, notes the source as
 * its owner and attaches a low-pass filter. Sources check that ownership before they touch a
 * channel again, because it may have passed to another source. Audio::Update carries changed
 * volumes, mutes and cutoffs to the channels still owned.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/Lowpass.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <vorbis/vorbisfile.h>

namespace bm {
namespace {
constexpr int Channels = 32;

// Per channel: the filter the mixing thread runs, and the cutoff the main
// thread asks for.
struct ChannelFilter {
    Lowpass filter;
    // Atomic because the main thread stores it while the mixing thread reads it.
    std::atomic<float> cutoff{22000};
};

struct AudioState {
    // Remembers a failed attempt too, so that a missing device is not tried again on each call.
    bool tried = false;
    bool open = false;
    bool installed = false;
    int rate = 44100;
    int outChannels = 2;
    Uint16 format = AUDIO_S16SYS;
    std::array<ChannelFilter, Channels> filters;
    std::array<handles::Id, Channels> owners{}; // the source a channel plays for
};
AudioState& S() {
    static AudioState s;
    return s;
}

void FilterEffect(int channel, void* stream, int bytes, void* arg) {
    auto* f = static_cast<ChannelFilter*>(arg);
    // The coefficients are worked out here, on the mixing thread, so they never change while
    // Process is using them.
    f->filter.SetCutoff(f->cutoff.load(std::memory_order_relaxed), S().rate);
    int channels = S().outChannels;
    // Two bytes a sample: 4096 bytes of stereo make 1024 frames.
    f->filter.Process(static_cast<int16_t*>(stream), bytes / (2 * channels), channels);
    (void)channel;
}

float CutoffOf(const AudioSource& s) {
    float cutoff = 22000;
    // GetFloat leaves the value alone when the mixer has no such parameter, so 22000 stands.
    if (AudioMixer* m = s.output.Get()) m->GetFloat("Lowpass", cutoff);
    return cutoff;
}

// Rounds to the nearest of the mixer's steps from 0 to 128: 0.7 gives 90, and 1.5 is held at 128.
int Volume(float v) { return std::clamp(static_cast<int>(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

// Starts a chunk on a free channel for a source, with its filter.
int StartChunk(void* chunk, bool looping, const AudioSource& owner, float volume) {
    auto& s = S();
    // The first -1 asks for any free channel; the loop count is -1 for endless and 0 for a single
    // pass.
    int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), looping ? -1 : 0);
    if (ch < 0 || ch >= Channels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        return -1; // every channel busy: the sound is dropped
    }
    Mix_Volume(ch, Volume(volume));
    auto& f = s.filters[static_cast<size_t>(ch)];
    f.filter.Reset();
    f.cutoff = CutoffOf(owner);
    // The mixer drops a channel's effects when its sound ends, so the filter has to be registered
    // at each start.
    Mix_RegisterEffect(ch, FilterEffect, nullptr, &f);
    s.owners[static_cast<size_t>(ch)] = owner.HandleId();
    return ch;
}

bool Owns(const AudioSource& src, int ch) {
    // The owner entry outlives a sound that ends by itself, hence the check that the channel still
    // plays.
    return ch >= 0 && ch < Channels && S().owners[static_cast<size_t>(ch)] == src.HandleId() && Mix_Playing(ch);
}

void Halt(const AudioSource& src, int ch) {
    if (!S().open || ch < 0 || ch >= Channels) return;
    // A channel since handed to another source is left to play on.
    if (S().owners[static_cast<size_t>(ch)] == src.HandleId()) {
        Mix_HaltChannel(ch);
        S().owners[static_cast<size_t>(ch)] = {};
    }
}

const char* VorbisError(long code) {
    switch (code) {
    case OV_EREAD:
        return "the file could not be read";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EVERSION:
        return "an Ogg Vorbis version this game does not know";
    case OV_EBADHEADER:
        return "a damaged Ogg Vorbis header";
    case OV_EBADLINK:
        return "a damaged Ogg Vorbis stream";
    default:
        return "the Ogg Vorbis stream could not be decoded";
    }
}

// A chunk the mixer owns and frees as it would one of its own loading.
Mix_Chunk* NewChunk(const std::vector<Uint8>& samples) {
    // At least one byte, so that an empty sample list still gets a buffer. Both blocks come from
    // SDL_malloc because Mix_FreeChunk releases them with SDL's own free.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(std::max<size_t>(samples.size(), 1)));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!buffer || !chunk) {
        SDL_free(buffer);
        SDL_free(chunk);
        return nullptr;
    }
    std::copy(samples.begin(), samples.end(), buffer);
    // Marks the sample buffer as the chunk's own, which makes Mix_FreeChunk release it as well.
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(samples.size());
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// Samples decoded at the device's own rate as 16-bit need no converter, at most a mono line played on both sides;
// the game's own sounds are all made that way. Null when they need more.
Mix_Chunk* AlreadyInDeviceForm(const std::vector<Uint8>& pcm, int channels, long rate) {
    const auto& s = S();
    if (rate != s.rate || s.format != AUDIO_S16SYS) return nullptr;
    if (channels == s.outChannels) return NewChunk(pcm);
    if (channels != 1 || s.outChannels != 2) return nullptr;
    std::vector<Uint8> both(pcm.size() * 2);
    // Writes each two-byte sample twice: the one at bytes 2 and 3 lands at 4 and 5 for the left
    // side and at 6 and 7 for the right.
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        std::copy_n(&pcm[i], 2, &both[i * 2]);
        std::copy_n(&pcm[i], 2, &both[i * 2 + 2]);
    }
    return NewChunk(both);
}

// Decodes a whole Ogg Vorbis file and converts it to the device's rate,
// format and channels. Null with the reason in `error` when it cannot.
Mix_Chunk* LoadVorbis(const std::filesystem::path& file, std::string& error) {
    OggVorbis_File vf;
    if (int rc = ov_fopen(file.string().c_str(), &vf); rc != 0) {
        error = VorbisError(rc);
        return nullptr;
    }
    std::vector<Uint8> pcm;
    int channels = 0;
    long rate = 0;
    char buffer[16384];
    for (;;) {
        int section = 0;
        // Asks for signed 16-bit samples in the machine's byte order. A call may return less than
        // the buffer holds, so the loop runs until it returns 0.
        long got = ov_read(&vf, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue; // a gap in the data: the samples either side still play
        if (got < 0) {
            error = VorbisError(got);
            ov_clear(&vf);
            return nullptr;
        }
        const vorbis_info* info = ov_info(&vf, section);
        // A chained file may switch format between sections, but the samples are gathered into one
        // run that is converted with a single rate and channel count.
        if (!info || (channels != 0 && (info->channels != channels || info->rate != rate))) {
            error = "the stream changes its rate or channels part way";
            ov_clear(&vf);
            return nullptr;
        }
        channels = info->channels;
        rate = info->rate;
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&vf);
    if (channels == 0) {
        error = "the stream holds no samples";
        return nullptr;
    }
    const auto& s = S();
    if (Mix_Chunk* direct = AlreadyInDeviceForm(pcm, channels, rate)) return direct;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                                 s.format, static_cast<Uint8>(s.outChannels), s.rate);
    // The flush pushes out samples the converter holds back while waiting for more input; without
    // it the end of the sound would be missing.
    if (!stream || SDL_AudioStreamPut(stream, pcm.data(), static_cast<int>(pcm.size())) != 0 ||
        SDL_AudioStreamFlush(stream) != 0) {
        error = std::string("its samples could not be converted: ") + SDL_GetError();
        // Also reached with a null stream, which SDL accepts here.
        SDL_FreeAudioStream(stream);
        return nullptr;
    }
    std::vector<Uint8> out(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    int converted = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    SDL_FreeAudioStream(stream);
    if (converted < 0) {
        error = std::string("its samples could not be converted: ") + SDL_GetError();
        return nullptr;
    }
    out.resize(static_cast<size_t>(converted));
    Mix_Chunk* chunk = NewChunk(out);
    if (!chunk) error = "out of memory";
    return chunk;
}

} // namespace

// ---- Clips and mixers ---------------------------------------------------------

AudioClip::~AudioClip() {
    if (chunk && S().open) {
        // A channel still playing it would read freed samples.
        for (int ch = 0; ch < Channels; ch++)
            if (Mix_GetChunk(ch) == chunk && Mix_Playing(ch)) Mix_HaltChannel(ch);
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    }
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    value = it->second;
    return true;
}

// ---- Sources ------------------------------------------------------------------

void AudioSource::Play() {
    // Ends the source's one-shots as well as its clip, and must come before the flag is set, since
    // Stop clears it.
    Stop();
    playing = true;
    AudioClip* c = clip.Get();
    if (c) Audio::ClipStarted().Raise(*c);
    // The source stays marked as playing without a channel, which is how a silent loop still
    // reports itself as playing.
    if (!c || !c->chunk || !Audio::Available()) return;
    channel = StartChunk(c->chunk, loop, *this, mute ? 0.f : volume);
}

void AudioSource::Stop() {
    playing = false;
    Halt(*this, channel);
    channel = -1;
    for (auto& s : shots) Halt(*this, s.channel);
    shots.clear();
}

bool AudioSource::IsPlaying() const {
    if (!playing) return false;
    // A clip that does not loop counts as finished at once.
    if (!Audio::Available() || !clip || !clip->chunk) return loop; // silent: a loop plays until stopped
    return Owns(*this, channel);
}

void AudioSource::PlayOneShot(AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    Audio::ClipStarted().Raise(oneShot);
    if (!oneShot.chunk || !Audio::Available()) return;
    // Finished shots are dropped before the new one starts. The new sound may get a channel an old
    // entry still names, and with the same owner that entry would look live again, leaving two
    // scales for one channel.
    std::erase_if(shots, [this](const Shot& s) { return !Owns(*this, s.channel); });
    int ch = StartChunk(oneShot.chunk, false, *this, mute ? 0.f : volume * volumeScale);
    if (ch >= 0) shots.push_back({ch, volumeScale});
}

void AudioSource::OnEnable() {
    Audio::Install();
    if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
AudioSource::~AudioSource() { Stop(); }

// ---- The system ---------------------------------------------------------------

Event<const AudioClip&>& Audio::ClipStarted() {
    static Event<const AudioClip&> started;
    return started;
}

std::unique_ptr<Asset> Audio::LoadClip(const std::filesystem::path& file, const std::string&) {
    auto clip = std::make_unique<AudioClip>();
    // The device must be open first, because samples are converted to its form. Without one the
    // clip is returned with no samples and length 0.
    if (Audio::Init()) {
        // Ogg Vorbis is decoded here, the way every clip is kept: whole, in
        // the device's format. Wave files go through the mixer's own reader.
        std::string error;
        Mix_Chunk* chunk = nullptr;
        if (file.extension() == ".ogg") {
            chunk = LoadVorbis(file, error);
        } else {
            chunk = Mix_LoadWAV(file.string().c_str());
            if (!chunk) error = Mix_GetError();
        }
        if (!chunk) {
            Log::Errorf("{}: not a sound this game can play ({})", file.string(), error);
            return clip;
        }
        // Bytes over bytes per frame: 176400 bytes of 16-bit stereo are 44100 frames, one second
        // at 44100.
        int frames = static_cast<int>(chunk->alen) / (SDL_AUDIO_BITSIZE(S().format) / 8 * S().outChannels);
        clip->length = static_cast<float>(frames) / static_cast<float>(S().rate);
        clip->chunk = chunk;
    }
    return clip;
}

bool Audio::Init() {
    auto& s = S();
    if (s.tried) return s.open;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Infof("no audio device ({}): the game runs silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Infof("no audio device ({}): the game runs silent", Mix_GetError());
        // Undoes the subsystem start above, so a failed opening leaves nothing running.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have been opened with other values than those asked for; decoding, clip
    // lengths and the filter go by these.
    Mix_QuerySpec(&rate, &format, &channels);
    s.rate = rate > 0 ? rate : 44100;
    s.outChannels = std::clamp(channels, 1, 2);
    s.format = format != 0 ? format : AUDIO_S16SYS;
    // Matches the size of the filter and owner arrays, which are indexed by channel.
    Mix_AllocateChannels(Channels);
    s.open = true;
    return true;
}

void Audio::Shutdown() {
    auto& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    // Lets a later Init open the device again.
    s.tried = false;
    s.owners.fill({});
}

// Opens the device on the first call, so asking is enough to start the sound system.
bool Audio::Available() { return Init(); }
int Audio::SampleRate() { return S().rate; }

void Audio::Update() {
    if (!S().open) return;
    World::Each<AudioSource>([](AudioSource& src) {
        float cutoff = CutoffOf(src);
        if (Owns(src, src.channel)) {
            Mix_Volume(src.channel, Volume(src.mute ? 0.f : src.volume));
            // Only stores the wish; the mixing thread picks it up with its next buffer.
            S().filters[static_cast<size_t>(src.channel)].cutoff = cutoff;
        }
        for (auto& shot : src.shots)
            if (Owns(src, shot.channel)) {
                // The shot's scale is applied to the source's present volume: 0.5 with a scale of
                // 0.5 gives 0.25, a mixer volume of 32.
                Mix_Volume(shot.channel, Volume(src.mute ? 0.f : src.volume * shot.scale));
                S().filters[static_cast<size_t>(shot.channel)].cutoff = cutoff;
            }
    });
}

void Audio::Install() {
    auto& s = S();
    // Type registration and each source being enabled both call this, yet the loaders and the hook
    // must be added once.
    if (s.installed) return;
    s.installed = true;
    Resources::RegisterLoader(".ogg", LoadClip);
    Resources::RegisterLoader(".wav", LoadClip);
    Engine::AddHook(Phase::LateUpdate, "audio", &Audio::Update, 100);
}

} // namespace bm
