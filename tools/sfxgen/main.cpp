// brindlemoor-sfxgen: synthesises the game's music loop and sound effects into
// assets/Sounds. Everything comes from fixed seeds, so a run gives the same
// files every time. Sounds are encoded to OGG with oggenc when it is there
// (fixed stream serial), else written as WAV.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Each sound is built as a buffer of doubles at Rate samples a second: Add mixes in short
// functions of time shaped by Pluck or Pad, Smooth dulls the result where wanted, and Normalise
// brings it to its final peak. Levels inside a mix are therefore only relative to each other. The
// entry point walks a table of these builders, writes each buffer as a WAV and, when encoding,
// hands that file to oggenc and deletes it afterwards. Random draws and running phases are made
// inside the functions given to Add, so the order in which samples are computed is part of the
// sound.
constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;
namespace fs = std::filesystem;

using Buffer = std::vector<double>;

/// A small seeded generator, the same on every machine.
struct Rng {
    // Must never be zero: shifts and xors of zero give zero again, and all noise would turn to
    // silence. Seeds therefore have to be nonzero.
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed) {}
    double Next() { // [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967296.0;
    }
    double Signed() { return Next() * 2 - 1; }
};

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 and 57 gives 220.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

/// Attack, then exponential decay to silence by `length` seconds.
double Pluck(double t, double length, double attack = 0.005) {
    // Nothing sounds outside the note, and the check also keeps the fade below from going
    // negative.
    if (t < 0 || t >= length) return 0;
    double a = t < attack ? t / attack : 1;
    double fade = std::min(1.0, (length - t) / 0.01); // ends at exactly zero
    // The decay is scaled to the note's length: halfway it is at about 0.105, at the end about
    // 0.011, whatever the length. The fade takes away that remainder over the last 10 ms.
    return a * std::exp(-4.5 * t / length) * fade;
}

/// A soft-edged sustain: fades in and out over `edge` seconds.
double Pad(double t, double length, double edge) {
    if (t < 0 || t >= length) return 0;
    // Full level is reached only if length is at least twice the edge; a shorter note peaks where
    // the two ramps meet.
    return std::min({1.0, t / edge, (length - t) / edge});
}

/// Writes `fn(t)` into out from `start` seconds for `length` seconds; a loop
/// wraps its tails round to the beginning so the seam has no edge.
void Add(Buffer& out, double start, double length, const std::function<double(double)>& fn, bool wrap = false) {
    // Start must not be negative, as the index is not checked from below. Each call of fn gets the
    // time since the sound's own start, in rising order and once per sample, which callers that
    // keep a phase or draw noise rely on.
    auto first = static_cast<long>(start * Rate);
    auto count = static_cast<long>(length * Rate);
    auto size = static_cast<long>(out.size());
    for (long i = 0; i < count; i++) {
        long at = first + i;
        if (wrap)
            at %= size;
        else if (at >= size)
            break;
        out[static_cast<size_t>(at)] += fn(static_cast<double>(i) / Rate);
    }
}

/// A one-pole low-pass over a buffer, for noise and bright tones.
void Smooth(Buffer& b, double cutoff) {
    // k is the share of the gap to the input closed at each sample: a cutoff of 3500 gives about
    // 0.39, a higher one comes closer to 1 and dulls less. The filter starts from silence.
    double k = 1 - std::exp(-2 * Pi * cutoff / Rate), y = 0;
    for (double& x : b) x = y += k * (x - y);
}

// Takes out the constant offset first, then scales so that the largest swing equals peak. The tiny
// starting value of top keeps a silent buffer from dividing by zero, and the size is raised to 1
// for an empty one.
void Normalise(Buffer& b, double peak) {
    double mean = 0;
    for (double x : b) mean += x;
    mean /= static_cast<double>(std::max<size_t>(1, b.size()));
    double top = 1e-9;
    for (double& x : b) top = std::max(top, std::abs(x -= mean));
    for (double& x : b) x *= peak / top;
}

// Phase counts cycles, not radians: 0 gives -1, 0.25 gives 0 and 0.5 gives 1, then it falls back.
double Triangle(double phase) { return 2 * std::abs(2 * (phase - std::floor(phase + 0.5))) - 1; }
// The tanh flattens the tops of a sine, reaching about 0.995, so the edges stay rounded and less
// harsh than a true square.
double SoftSquare(double phase) { return std::tanh(3 * std::sin(2 * Pi * phase)); }

// ---- Music ------------------------------------------------------------------

Buffer Music() {
    const double bpm = 120, beat = 60 / bpm, bar = 4 * beat;
    const int bars = 16; // 32 seconds
    Buffer out(static_cast<size_t>(bars * bar * Rate), 0.0);
    // C, G, Am, F: the cheerful four-chord turn, one chord a bar.
    const int roots[4] = {48, 43, 45, 41};
    // The chords are voiced so that all tones stay between 59 and 69, which keeps the steps from
    // one to the next small.
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
    const int scale[] = {72, 74, 76, 79, 81, 84}; // pentatonic, above the chords
    // One generator feeds the melody, claps and hats in turn. Adding or dropping a single draw
    // anywhere changes every random note and noise after it.
    Rng rng(20261229);

    for (int b = 0; b < bars; b++) {
        int c = b % 4;
        double t0 = b * bar;
        // Bass: root and fifth in bouncing eighths.
        for (int e = 0; e < 8; e++) {
            // The fourth and eighth notes of the bar go up 7 semitones to the fifth, such as 48 to
            // 55.
            double note = roots[c] + ((e % 4 == 3) ? 7 : 0);
            double f = Midi(note);
            Add(
                out, t0 + e * beat / 2, beat / 2,
                [&](double t) { return 0.32 * Triangle(f * t) * Pluck(t, beat / 2, 0.004); }, true);
        }
        // Chords: off-beat stabs, bright but soft.
        for (int k = 0; k < 4; k++)
            for (int n : chords[c]) {
                double f = Midi(n);
                Add(
                    out, t0 + k * beat + beat / 2, beat * 0.45,
                    [&](double t) {
                        return 0.07 * (std::sin(2 * Pi * f * t) + 0.3 * SoftSquare(f * t)) * Pad(t, beat * 0.45, 0.015);
                    },
                    true);
            }
        // A held pad under everything, fading in and out within the bar.
        for (int n : chords[c]) {
            double f = Midi(n - 12);
            Add(
                out, t0, bar, [&](double t) { return 0.035 * std::sin(2 * Pi * f * t) * Pad(t, bar, 0.25); }, true);
        }
        // Melody: a two-bar phrase, answered; the last bar of each four rests on the root.
        int steps = (b % 4 == 3) ? 2 : 6;
        double at = 0;
        // Six steps need not fill the bar: six short notes of 0.25 s end at 1.5 s of 2, leaving a
        // rest. The small margin stops rounding from starting a note of almost no length at the
        // bar line.
        for (int s = 0; s < steps && at < bar - 1e-9; s++) {
            double length = (b % 4 == 3) ? bar / 2 : (rng.Next() < 0.5 ? beat / 2 : beat);
            length = std::min(length, bar - at);
            // Next stays below 1, so the index runs from 0 to 5 and fits the six notes of the
            // scale. The resting bar makes no draws here and plays 76, then 72, for a second each.
            int note = (b % 4 == 3) ? (s == 0 ? 76 : 72) : scale[static_cast<int>(rng.Next() * 6)];
            double f = Midi(note);
            Add(
                out, t0 + at, length,
                [&](double t) {
                    double vib = 1 + 0.003 * std::sin(2 * Pi * 5.5 * t);
                    return 0.16 * (std::sin(2 * Pi * f * vib * t) + 0.25 * std::sin(4 * Pi * f * t)) *
                           Pluck(t, length, 0.01);
                },
                true);
            at += length;
        }
        // Light drums: kick on 1 and 3, clap on 2 and 4, closed hats on eighths.
        for (int k = 0; k < 4; k++) {
            double tb = t0 + k * beat;
            if (k % 2 == 0)
                Add(
                    out, tb, 0.25,
                    [](double t) {
                        // Falls from 140 towards 50, which gives the drum its thump.
                        double f = 50 + 90 * std::exp(-30 * t);
                        return 0.55 * std::sin(2 * Pi * f * t) * std::exp(-12 * t) * std::min(1.0, (0.25 - t) / 0.01);
                    },
                    true);
            else {
                // The noise is made in a buffer of its own because Smooth works on whole buffers;
                // filtering the mix instead would dull everything already in it.
                Buffer clap(static_cast<size_t>(0.18 * Rate));
                for (double& x : clap) x = rng.Signed();
                Smooth(clap, 3500);
                Add(
                    out, tb, 0.18,
                    [&](double t) {
                        size_t i = std::min(clap.size() - 1, static_cast<size_t>(t * Rate));
                        return 0.3 * clap[i] * std::exp(-22 * t) * Pad(t, 0.18, 0.001);
                    },
                    true);
            }
            for (int h = 0; h < 2; h++) {
                // Noise is drawn afresh per sample, about 2205 draws for each hat, so the hat's
                // length also decides which melody notes come later.
                Add(
                    out, tb + h * beat / 2, 0.05,
                    [&](double t) { return 0.06 * rng.Signed() * std::exp(-90 * t) * Pad(t, 0.05, 0.001); }, true);
            }
        }
    }
    // The voices are summed without a limit, so the scaling must come after the last Add.
    Normalise(out, 0.8);
    return out;
}

// ---- Effects ----------------------------------------------------------------

Buffer Make(double seconds) { return Buffer(static_cast<size_t>(seconds * Rate), 0.0); }

Buffer Click() {
    Buffer b = Make(0.06);
    Add(b, 0, 0.06, [](double t) { return std::sin(2 * Pi * 1300 * t) * Pluck(t, 0.06, 0.001); });
    Normalise(b, 0.6);
    return b;
}

// Two rising notes; the second starts 30 ms before the first ends and finishes exactly with the
// buffer.
Buffer Capture() {
    Buffer b = Make(0.22);
    Add(b, 0, 0.1, [](double t) { return std::sin(2 * Pi * Midi(84) * t) * Pluck(t, 0.1, 0.002); });
    Add(b, 0.07, 0.15, [](double t) { return std::sin(2 * Pi * Midi(91) * t) * Pluck(t, 0.15, 0.002); });
    Normalise(b, 0.7);
    return b;
}

Buffer Kill() {
    Buffer b = Make(0.4);
    Rng rng(7);
    double phase = 0;
    Add(b, 0, 0.4, [&](double t) {
        // Phase is summed sample by sample so that the pitch can glide without jumps, from 690 Hz
        // down to about 144 Hz at the end.
        phase += (600 * std::exp(-6 * t) + 90) / Rate;
        return (0.7 * SoftSquare(phase) + 0.3 * rng.Signed() * std::exp(-20 * t)) * Pluck(t, 0.4, 0.002);
    });
    Smooth(b, 5000);
    Normalise(b, 0.8);
    return b;
}

Buffer Win() {
    Buffer b = Make(1.6);
    const int notes[] = {72, 76, 79, 84};
    // Notes start 0.12 s apart and overlap. The last one is held until 1.46 s, and the soft chord
    // below ends at 1.58 s, just inside the buffer. Add cuts off whatever runs past it.
    for (int i = 0; i < 4; i++) {
        double f = Midi(notes[i]), len = i == 3 ? 1.1 : 0.3;
        Add(b, i * 0.12, len, [f, len](double t) {
            return (std::sin(2 * Pi * f * t) + 0.3 * std::sin(4 * Pi * f * t)) * Pluck(t, len, 0.005);
        });
    }
    for (int n : {72, 76, 79})
        Add(b, 0.48, 1.1, [n](double t) { return 0.4 * std::sin(2 * Pi * Midi(n) * t) * Pad(t, 1.1, 0.3); });
    Normalise(b, 0.8);
    return b;
}

Buffer Lose() {
    Buffer b = Make(1.8);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; i++) {
        double f = Midi(notes[i]), len = i == 3 ? 0.8 : 0.38;
        double phase = 0;
        // The phase is captured by value, so each note begins its own cycle at 0, and mutable lets
        // it advance between samples.
        Add(b, i * 0.32, len, [f, len, phase](double t) mutable {
            phase += f * (1 + 0.01 * std::sin(2 * Pi * 6 * t)) / Rate;
            return (Triangle(phase) * 0.7 + 0.3 * SoftSquare(phase)) * Pad(t, len, 0.04);
        });
    }
    Smooth(b, 2500);
    Normalise(b, 0.75);
    return b;
}

Buffer Coin() {
    Buffer b = Make(0.4);
    Add(b, 0, 0.08, [](double t) { return SoftSquare(Midi(83) * t) * Pad(t, 0.08, 0.004); });
    Add(b, 0.08, 0.32, [](double t) { return SoftSquare(Midi(88) * t) * Pluck(t, 0.32, 0.003); });
    Smooth(b, 7000);
    Normalise(b, 0.6);
    return b;
}

Buffer GiftBox() {
    Buffer b = Make(0.9);
    const int notes[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; i++) {
        double f = Midi(notes[i]);
        Add(b, i * 0.08, 0.5, [f](double t) {
            // Shifting the phase at 3.5 times the note's pitch adds overtones that are no whole
            // multiples of it; as the depth dies away, the bright strike settles into a plain
            // sine.
            double mod = 2.0 * std::sin(2 * Pi * f * 3.5 * t) * std::exp(-6 * t); // bell-like
            return std::sin(2 * Pi * f * t + mod) * Pluck(t, 0.5, 0.002);
        });
    }
    Normalise(b, 0.7);
    return b;
}

Buffer Snowman() {
    Buffer b = Make(0.8);
    Rng rng(11);
    Buffer poof = Make(0.35);
    for (double& x : poof) x = rng.Signed();
    Smooth(poof, 900);
    // The 900 Hz filter takes away much of the noise's level, which the factor 2.5 makes up for
    // against the chimes.
    Add(b, 0, 0.35,
        [&](double t) { return 2.5 * poof[std::min(poof.size() - 1, size_t(t * Rate))] * Pluck(t, 0.35, 0.02); });
    for (int i = 0; i < 6; i++) {
        double f = Midi(i % 2 ? 93 : 98);
        Add(b, 0.1 + i * 0.07, 0.3, [f](double t) {
            return 0.35 * std::sin(2 * Pi * f * t + 1.5 * std::sin(2 * Pi * f * 2.76 * t)) * Pluck(t, 0.3, 0.001);
        });
    }
    Normalise(b, 0.7);
    return b;
}

Buffer Confetti() {
    Buffer b = Make(1.0);
    Rng rng(5);
    for (int i = 0; i < 28; i++) {
        // The latest burst starts before 0.85 s and lasts under 0.05 s, so none reaches the end of
        // the buffer. The three draws and the burst's noise share one generator, so their order
        // matters.
        double at = 0.05 + rng.Next() * 0.8, len = 0.02 + rng.Next() * 0.03, gain = 0.3 + 0.5 * rng.Next();
        Add(b, at, len, [&rng, len, gain](double t) { return gain * rng.Signed() * Pluck(t, len, 0.0005); });
    }
    double phase = 0;
    Add(b, 0, 0.5, [&phase](double t) {
        // A whistle rising from 900 to 1800 Hz over its half second.
        phase += (900 + 1800 * t) / Rate;
        return 0.35 * std::sin(2 * Pi * phase) * Pad(t, 0.5, 0.06);
    });
    Smooth(b, 9000);
    Normalise(b, 0.65);
    return b;
}

Buffer WheelTick() {
    Buffer b = Make(0.035);
    Add(b, 0, 0.035, [](double t) {
        return (std::sin(2 * Pi * 2100 * t) + 0.5 * std::sin(2 * Pi * 3400 * t)) * Pluck(t, 0.035, 0.0005);
    });
    Normalise(b, 0.55);
    return b;
}

// ---- Files ------------------------------------------------------------------

bool WriteWav(const fs::path& file, const Buffer& b) {
    std::ofstream out(file, std::ios::binary);
    // Numbers are written as they lie in memory, which matches WAV on a little-endian machine.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 gives 36, plus the
    // samples.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(Rate);
    put32(Rate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    // Both ends are symmetric, 1 becoming 32767 and -1 becoming -32767. The cast to unsigned keeps
    // the bits as they are.
    for (double x : b)
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
}

/// Runs a program with arguments, no shell in between.
int Run(const std::vector<std::string>& args, bool quiet = false) {
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDOUT_FILENO);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when the program could not be started. _exit skips the parent's exit
        // handlers and does not flush its copied output buffers, which would print pending lines
        // twice.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal gives -1, like a failed fork or wait, so 0 always means a normal,
    // successful exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasOggenc() { return Run({"oggenc", "--version"}, true) == 0; }
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's music and sound effects"};
    std::string outDir = "assets/Sounds";
    bool wav = false;
    app.add_option("--out", outDir, "Folder to write into");
    app.add_flag("--wav", wav, "Write WAV files even when oggenc is there");
    CLI11_PARSE(app, argc, argv);

    fs::create_directories(outDir);
    // With --wav the probe is not run at all. A missing oggenc shows up as exit code 127 and
    // counts as not there.
    bool ogg = !wav && HasOggenc();
    if (!wav && !ogg) std::fprintf(stderr, "oggenc not found (package vorbis-tools): writing WAV files\n");

    struct Sound {
        const char* name;
        Buffer (*make)();
        int quality;
    };
    const Sound sounds[] = {
        {"music_loop", Music, 3}, {"click", Click, 5},       {"capture", Capture, 5},     {"kill", Kill, 5},
        {"win", Win, 5},          {"lose", Lose, 5},         {"coin", Coin, 5},           {"gift_box", GiftBox, 5},
        {"snowman", Snowman, 5},  {"confetti", Confetti, 5}, {"wheel_tick", WheelTick, 5}};
    int failures = 0;
    for (const Sound& s : sounds) {
        Buffer b = s.make();
        fs::path wavFile = fs::path(outDir) / (std::string(s.name) + ".wav");
        fs::path oggFile = fs::path(outDir) / (std::string(s.name) + ".ogg");
        // The WAV is needed in both modes, as oggenc reads it from disk. A failure skips just this
        // sound and is remembered for the exit code.
        if (!WriteWav(wavFile, b)) {
            std::fprintf(stderr, "%s: cannot write\n", wavFile.c_str());
            failures++;
            continue;
        }
        if (ogg) {
            int rc = Run({"oggenc", "--quiet", "--serial", "1", "--quality", std::to_string(s.quality),
                          "--discard-comments", "-o", oggFile.string(), wavFile.string()});
            if (rc != 0) {
                std::fprintf(stderr, "%s: oggenc failed (%d)\n", oggFile.c_str(), rc);
                failures++;
                // Leaves before the removal below, so the WAV stays in the folder when encoding
                // fails.
                continue;
            }
            fs::remove(wavFile);
        } else {
            // Clears the OGG of an earlier run so that the folder does not hold the same sound in
            // two formats; a file that is not there is no error.
            fs::remove(oggFile);
        }
        std::printf("%s  %.2f s\n", (ogg ? oggFile : wavFile).c_str(), static_cast<double>(b.size()) / Rate);
    }
    return failures == 0 ? 0 : 1;
}
