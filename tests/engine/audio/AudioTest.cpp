/*
 * Checks the low-pass filter on bare sample buffers, then clips, sources and the mixer through the
 * engine's resource loading. Sounds are generated in memory and written as assets, except where
 * the shipped ones are the subject. SDL picks its driver from SDL_AUDIODRIVER when audio starts,
 * so the tests shut audio down and call Init again for their setting to count. The variable and
 * the log counts belong to the whole process and outlive a single test.
 */
#include "support/SceneFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Lowpass.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace bm;

namespace {
// Interleaved stereo with the same value left and right, so the result holds twice as many samples
// as frames: 4410 frames give 8820 samples, a tenth of a second at 44100. The peak of 12000 stays
// well inside the 16-bit range.
std::vector<int16_t> Sine(float hertz, int frames, int rate = 44100) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; i++) {
        auto v = static_cast<int16_t>(12000 *
                                      std::sin(6.2831853f * hertz * static_cast<float>(i) / static_cast<float>(rate)));
        out[static_cast<size_t>(i) * 2] = out[static_cast<size_t>(i) * 2 + 1] = v;
    }
    return out;
}
// Root mean square from sample index from to the end. The index counts samples, not frames: 400
// skips 200 stereo frames, about 4.5 ms, in which the filter settles. It must be below the size,
// or the division is by zero.
double Rms(const std::vector<int16_t>& s, size_t from) {
    double sum = 0;
    for (size_t i = from; i < s.size(); i++) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(s.size() - from));
}

// A short mono 16-bit WAV file.
std::string Wav(float seconds, int rate = 22050) {
    int frames = static_cast<int>(seconds * static_cast<float>(rate));
    std::string out;
    // Copies the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian host.
    auto put32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Half a second at 22050 is 11025 frames, so 22050 data bytes and
    // a size of 22086.
    put32(36 + static_cast<uint32_t>(frames) * 2);
    out += "WAVEfmt ";
    // Format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame,
    // bits per sample. With mono 16-bit sound a frame is 2 bytes, hence rate * 2.
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(static_cast<uint32_t>(frames) * 2);
    // The cast goes through int16_t first because turning a negative double straight into an
    // unsigned type is undefined; from int16_t the bit pattern is kept.
    for (int i = 0; i < frames; i++) put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    return out;
}

class AudioTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Audio::Install();
        WriteAsset("Sounds/beep.wav", Wav(0.5f));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Audio::Shutdown();
    }
};
} // namespace

TEST(Lowpass, MuffledCutoffDampsHighsAndKeepsLows) {
    Lowpass f;
    f.SetCutoff(1000, 44100);
    auto high = Sine(5000, 4410), low = Sine(200, 4410);
    double highIn = Rms(high, 400), lowIn = Rms(low, 400);
    f.Process(high.data(), 4410, 2);
    // Clears what the high tone left in the filter, so the low tone is measured on its own.
    f.Reset();
    f.Process(low.data(), 4410, 2);
    // At five times the cutoff less than a tenth of the level may remain; at a fifth of it more
    // than nine tenths must.
    EXPECT_LT(Rms(high, 400) / highIn, 0.1);
    EXPECT_GT(Rms(low, 400) / lowIn, 0.9);

    f.SetCutoff(22000, 44100); // the normal setting lets the sound through untouched
    auto same = Sine(5000, 100), copy = same;
    f.Process(same.data(), 100, 2);
    EXPECT_EQ(same, copy);
}

TEST_F(AudioTest, WithoutADeviceEverythingRunsSilentlyAndLogsNoErrors) {
    Audio::Shutdown();
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    // The counts run on from earlier tests, so only the differences from here are checked.
    int errors = Log::Count(LogLevel::Error), infos = Log::Count(LogLevel::Info);
    EXPECT_FALSE(Audio::Init());
    auto* clip = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_NE(clip, nullptr);
    // Loading without a device still gives a clip, only without samples, so game code needs no
    // special case.
    EXPECT_FALSE(clip->HasSamples());
    Object& o = Object::Create("music");
    auto* music = o.Add<AudioSource>();
    music->clip = clip;
    music->loop = true;
    auto* effects = o.Add<AudioSource>();
    // A hundred play calls over fifty frames would show a message that repeats per call or per
    // frame.
    for (int i = 0; i < 50; i++) {
        music->Play();
        effects->PlayOneShot(*clip, 0.5f);
        Frames(1);
    }
    EXPECT_TRUE(music->IsPlaying()); // a loop "plays" until stopped, sound or not
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Log::Count(LogLevel::Error), errors);
    EXPECT_LE(Log::Count(LogLevel::Info) - infos, 1); // said once
    // The environment outlives the test, so later ones must not inherit the driver that does not
    // exist.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(AudioTest, SourcesPlayLoopOverlapAndStop) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Shutdown();
    if (!Audio::Init()) GTEST_SKIP() << "no audio driver to test with";
    // Makes the load below read the file again with the device open, since a clip cached without
    // one would have no samples.
    Resources::ClearCache();
    auto* clip = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_TRUE(clip && clip->HasSamples());
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);

    AudioMixer mixer;
    float cutoff = 0;
    EXPECT_TRUE(mixer.GetFloat("Lowpass", cutoff));
    EXPECT_EQ(cutoff, 22000);
    EXPECT_TRUE(mixer.SetFloat("Lowpass", 1000));
    EXPECT_FALSE(mixer.SetFloat("Nothing", 1));

    Object& o = Object::Create("speaker");
    auto* music = o.Add<AudioSource>();
    music->clip = clip;
    music->loop = true;
    music->output = &mixer;
    music->Play();
    // Three one-shots on the source that is already looping: they overlap the loop and must not
    // end it.
    for (int i = 0; i < 3; i++) music->PlayOneShot(*clip, 0.3f);
    Frames(2);
    EXPECT_TRUE(music->IsPlaying());
    music->mute = true;
    Frames(1);
    EXPECT_TRUE(music->IsPlaying()); // muted is still playing
    // Deactivating the object stops its sources, unlike mute.
    o.SetActive(false);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioTest, ShippedSoundsLoad) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Shutdown();
    if (!Audio::Init()) GTEST_SKIP() << "no audio driver to test with";
    std::filesystem::path assets = Resources::FindRoot(nullptr);
    ASSERT_FALSE(assets.empty()) << "the game's assets were not found: set BRINDLE_ASSETS to the assets folder";
    // Loads now come from the game's own assets and not from the folder the fixture writes to.
    Resources::SetRoot(assets);
    auto* music = Resources::Load<AudioClip>("Sounds/music_loop");
    ASSERT_TRUE(music && music->HasSamples());
    EXPECT_GE(music->Length(), 30);
    for (const char* name :
         {"click", "capture", "kill", "win", "lose", "coin", "gift_box", "snowman", "confetti", "wheel_tick"}) {
        auto* clip = Resources::Load<AudioClip>(std::string("Sounds/") + name);
        ASSERT_TRUE(clip && clip->HasSamples()) << name;
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LT(clip->Length(), 2.f) << name;
    }
}

TEST_F(AudioTest, DamagedOggFilesLoadSilentWithTheReason) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Shutdown();
    if (!Audio::Init()) GTEST_SKIP() << "no audio driver to test with";
    std::ifstream in(Resources::FindRoot(nullptr) / "Sounds/click.ogg", std::ios::binary);
    const std::string click((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Proves that the file was found and is long enough for the 60-byte cut below to be a real
    // truncation.
    ASSERT_GT(click.size(), 200u);
    // The first two cases lack the OggS mark and must be named as no such stream. The last two
    // begin with it and fail further in, so only the format's name is required of their message.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not an Ogg Vorbis stream"},
        {"text", "this is not a sound at all", "not an Ogg Vorbis stream"},
        {"header_only", click.substr(0, 60), "Ogg Vorbis"},
        {"bit_flipped_header", "OggS" + std::string(300, '\x5a'), "Ogg Vorbis"},
    };
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    for (const auto& c : cases) {
        // Cleared for each case, so the count below is the errors of one load. Each case also has
        // its own file name, which keeps a cached clip from answering.
        errors.clear();
        WriteAsset(std::string("Sounds/") + c.name + ".ogg", c.bytes);
        auto* clip = Resources::Load<AudioClip>(std::string("Sounds/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_FALSE(clip->HasSamples()) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("not a sound this game can play"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
    Log::RemoveSink(sink);
    // The whole file still plays, at the device's rate and channels.
    WriteAsset("Sounds/whole.ogg", click);
    auto* whole = Resources::Load<AudioClip>("Sounds/whole");
    ASSERT_TRUE(whole && whole->HasSamples());
    EXPECT_GT(whole->Length(), 0.02f);
}
