#include "content/services/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "content/services/AssetCache.h"
#include "engine/core/Log.h"

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = ClipSynth::SampleRate;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A clip being made: effects are cut at their end, loops fold what runs past the end back to the
// start so the seam is not heard.
struct Buffer {
    std::vector<float> s;
    bool wrap = false;
    Buffer(double seconds, bool loop) : s(static_cast<size_t>(seconds * kRate), 0.f), wrap(loop) {}
    // With 1000 samples, index 1005 lands on 5 in a loop and is dropped in an effect. The empty
    // check keeps the modulo from dividing by zero.
    void Mix(size_t i, float v) {
        if (i < s.size()) {
            s[i] += v;
        } else if (wrap && !s.empty()) {
            s[i % s.size()] += v;
        }
    }
};

// Deterministic noise of our own, so making clips never touches the game's seeded generator.
struct Noise {
    uint32_t state;
    // The state steps by unsigned arithmetic that wraps at 32 bits. Its top 24 bits, divided by
    // 2^23, give 0 up to just under 2, so the result lies in [-1, 1); 24 bits also fit a float
    // exactly.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
};

// The makers fill this by position, so the order of the fields is part of every note list below: a
// new field belongs at the end. f0 must be above zero, because Add divides by it.
struct Note {
    double start = 0, length = 0.1;
    Wave wave = Wave::Sine;
    double f0 = 440, f1 = 0;  // f1 0: no sweep; for noise, the low-pass cutoff
    float amp = 0.5f;
    double attack = 0.004;
    double decay = 0;  // time constant of the exponential fade; 0 holds the level
    uint32_t seed = 1;
};

// While set, makers only lay out their buffers: a clip's length is known without making it.
thread_local bool measuring = false;

void Add(Buffer& b, const Note& n) {
    if (measuring) return;
    size_t first = static_cast<size_t>(n.start * kRate);
    size_t count = static_cast<size_t>(n.length * kRate);
    double f1 = n.f1 > 0 ? n.f1 : n.f0;
    double phase = 0;
    float low = 0;
    Noise noise{n.seed * 2654435761u + 1};
    const double release = std::min(0.01, n.length * 0.25);
    for (size_t k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / kRate;
        double f = n.f0 * std::pow(f1 / n.f0, t / n.length);
        double env = std::min(1.0, t / n.attack);
        if (n.decay > 0) env *= std::exp(-t / n.decay);
        double left = n.length - t;
        if (left < release) env *= left / release;
        double v = 0;
        switch (n.wave) {
            case Wave::Sine:
                v = std::sin(2 * kPi * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 0.8 : -0.8;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Triangle:
                v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                break;
            case Wave::Noise: {
                // One-pole low-pass: the cutoff follows the sweep.
                float a = static_cast<float>(1 - std::exp(-2 * kPi * f / kRate));
                low += a * (noise.Next() - low);
                v = low * 1.5;
                break;
            }
        }
        phase += f / kRate;
        phase -= std::floor(phase);
        b.Mix(first + k, static_cast<float>(v * env * n.amp));
    }
}

// Note 69 is 440 Hz and 12 steps make an octave, so 57 gives 220 Hz and subtracting 24 goes two
// octaves down.
double Midi(int m) {
    return 440.0 * std::pow(2.0, (m - 69) / 12.0);
}

// Scales the loudest sample to 0.9, so mixed notes may add up past 1 without clipping: a peak of
// 1.8 halves everything. The `amp` values therefore set the balance within a clip, not its final
// loudness. The samples are moved out, so `b` is spent afterwards.
eng::AudioClipPtr Finish(const std::string& name, Buffer& b) {
    float peak = 0;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    // An all-silent buffer is left as it is, since scaling it would divide by zero.
    if (peak > 0)
        for (float& v : b.s) v *= 0.9f / peak;
    return eng::AudioClip::Create(name, ClipSynth::SampleRate, std::move(b.s));
}

// Music ---------------------------------------------------------------------------------------

// Main menu: a bright major arpeggio over C, Am, F, G, two seconds a chord.
Buffer MainMenuMusic() {
    Buffer b(8.0, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c) {
        double at = c * 2.0;
        Add(b, {at, 2.0, Wave::Sine, Midi(chords[c][0] - 24), 0, 0.35f, 0.02, 1.2});
        for (int i = 0; i < 8; ++i) {
            // Walks the chord, repeats it an octave up, then starts over: the first chord gives
            // 60, 64, 67, 72, 76, 79, 60, 64.
            int note = chords[c][i % 3] + (i >= 3 && i < 6 ? 12 : 0);
            // Notes last 0.3 s but start 0.25 s apart, so they overlap slightly. The last one ends
            // at 8.05 s, and its final 0.05 s folds back to the start of the loop.
            Add(b, {at + i * 0.25, 0.3, Wave::Triangle, Midi(note), 0, 0.25f, 0.005, 0.15});
        }
    }
    return b;
}

// Selection screens: a plucked minor line over Am, Dm, Em, Am, quicker and sparser.
Buffer SelectionMusic() {
    const double beat = 0.375;
    Buffer b(16 * beat, true);
    const int roots[4] = {57, 62, 64, 57};
    const int line[8] = {0, 3, 7, 12, 7, 3, 10, 7};
    for (int bar = 0; bar < 4; ++bar) {
        double at = bar * 4 * beat;
        Add(b, {at, 4 * beat, Wave::Triangle, Midi(roots[bar] - 24), 0, 0.3f, 0.01, 0.8});
        // Eight half-beat slots a bar, with rests at 2 and 5. Notes last a whole beat, so the one
        // in the final slot runs half a beat past the end and wraps.
        for (int i = 0; i < 8; ++i)
            if (i % 3 != 2)
                Add(b, {at + i * beat / 2, beat, Wave::Square, Midi(roots[bar] + line[i]), 0, 0.12f, 0.003,
                        0.09});
    }
    return b;
}

// Gameplay: driving eighth-note bass on E with a kick on every beat and hats between.
Buffer GameplayMusic() {
    // 140 beats a minute, about 0.43 s each, so the 16 beats last close to 6.9 s.
    const double beat = 60.0 / 140.0;
    Buffer b(16 * beat, true);
    const int bass[4] = {40, 40, 43, 38};
    for (int i = 0; i < 16; ++i) {
        double at = i * beat;
        Add(b, {at, 0.25, Wave::Sine, 110, 40, 0.7f, 0.002, 0.08});                        // kick
        Add(b, {at + beat / 2, 0.06, Wave::Noise, 7000, 0, 0.2f, 0.001, 0.015, 10u + i});  // hat
        // Each root holds for four beats. Two bass notes follow per beat, and the very last of the
        // four beats goes up 7 semitones, a fifth, to lead into the next root.
        int root = bass[i / 4];
        for (int e = 0; e < 2; ++e)
            Add(b, {at + e * beat / 2, beat / 2, Wave::Saw, Midi(root + (e == 1 && i % 4 == 3 ? 7 : 0)), 0,
                    0.22f, 0.003, 0.12});
    }
    for (int i = 0; i < 4; ++i)  // a stab every bar
        Add(b, {i * 4 * beat + 1.5 * beat, 0.2, Wave::Square, Midi(bass[i] + 24), 0, 0.1f, 0.003, 0.08});
    return b;
}

// Two saws a few cents apart with a slow swell: a pad that breathes instead of buzzing.
void Pad(Buffer& b, double at, double length, int midi, float amp) {
    for (double detune : {-0.06, 0.06})
        Add(b, {at, length, Wave::Saw, Midi(midi) * std::pow(2.0, detune / 12.0), 0, amp, length * 0.35, 0});
}

// A snare: a noise crack over a short tonal body.
void Snare(Buffer& b, double at, float amp, uint32_t seed) {
    Add(b, {at, 0.18, Wave::Noise, 5200, 2500, amp, 0.001, 0.05, seed});
    Add(b, {at, 0.12, Wave::Triangle, 190, 150, amp * 0.6f, 0.001, 0.04});
}

void Kick(Buffer& b, double at, float amp) {
    Add(b, {at, 0.3, Wave::Sine, 120, 38, amp, 0.002, 0.09});
}

// Robot battles: hard and quick in E minor. Eighth-note bass, power-chord stabs on the off-beats, a
// kick-snare drive with a double kick before each bar, and a lead riff over the second half.
Buffer BattleMusic() {
    const double beat = 60.0 / 152.0;
    const int bars = 8;
    Buffer b(bars * 4 * beat, true);
    const int roots[bars] = {40, 40, 36, 38, 40, 40, 43, 38};  // E E C D E E G D
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        const int root = roots[bar];
        for (int q = 0; q < 4; ++q) {
            Kick(b, at + q * beat, q % 2 == 0 ? 0.75f : 0.5f);
            if (q % 2 == 1) Snare(b, at + q * beat, 0.45f, 100u + static_cast<uint32_t>(bar * 4 + q));
            Add(b, {at + q * beat + beat / 2, 0.05, Wave::Noise, 8000, 0, 0.12f, 0.001, 0.012,
                    200u + static_cast<uint32_t>(bar * 4 + q)});
        }
        Kick(b, at + 3.5 * beat, 0.45f);
        for (int e = 0; e < 8; ++e) {
            int note = root + (e == 6 ? 12 : 0);
            Add(b, {at + e * beat / 2, beat / 2, Wave::Saw, Midi(note - 12), 0, 0.3f, 0.002, 0.1});
        }
        for (double off : {1.5, 3.0})  // the stabs: root and fifth
            for (int n : {root + 12, root + 19})
                Add(b, {at + off * beat, beat * 0.45, Wave::Square, Midi(n), 0, 0.08f, 0.002, 0.1});
        if (bar >= 4) {
            const int riff[8] = {7, 10, 12, 10, 7, 5, 7, 3};
            for (int e = 0; e < 8; ++e)
                Add(b, {at + e * beat / 2, beat / 2 * 0.9, Wave::Square, Midi(root + 24 + riff[e]), 0, 0.07f,
                        0.003, 0.12});
        }
    }
    return b;
}

// Flying: an open, soaring loop in D with a raised fourth. Pads under a rippling arpeggio, a bass on
// the bar and a soft pulse, slower than the battles.
Buffer AirMusic() {
    const double beat = 60.0 / 118.0;
    const int bars = 4;
    Buffer b(bars * 4 * beat, true);
    const int chords[bars][3] = {{62, 66, 69}, {64, 68, 71}, {59, 62, 66}, {67, 71, 74}};  // D E Bm G
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        for (int n : chords[bar]) Pad(b, at, 4 * beat, n - 12, 0.045f);
        Add(b, {at, 4 * beat, Wave::Sine, Midi(chords[bar][0] - 24), 0, 0.35f, 0.03, 1.6});
        for (int s = 0; s < 16; ++s) {
            int n = chords[bar][s % 3] + (s % 6 >= 3 ? 12 : 0);
            Add(b, {at + s * beat / 4, beat / 2, Wave::Triangle, Midi(n + 12), 0, 0.1f, 0.003, 0.1});
        }
        for (int q = 0; q < 4; ++q) {
            Kick(b, at + q * beat, q == 0 ? 0.45f : 0.25f);
            Add(b, {at + q * beat + beat / 2, 0.08, Wave::Noise, 6500, 0, 0.08f, 0.004, 0.03,
                    300u + static_cast<uint32_t>(bar * 4 + q)});
        }
    }
    return b;
}

// The tutorial: calm and friendly in C, a plucked tune over a walking bass, with room to read.
Buffer TutorialMusic() {
    const double beat = 60.0 / 100.0;
    const int bars = 4;
    Buffer b(bars * 4 * beat, true);
    const int roots[bars] = {48, 45, 41, 43};  // C Am F G
    const int tune[bars][4] = {{64, 67, 72, 67}, {64, 69, 72, 69}, {65, 69, 72, 74}, {71, 67, 62, 67}};
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        for (int q = 0; q < 4; ++q) {
            Add(b, {at + q * beat, beat, Wave::Triangle, Midi(roots[bar] - 12 + (q == 2 ? 7 : 0)), 0, 0.3f,
                    0.01, 0.35});
            Add(b, {at + q * beat, beat * 0.9, Wave::Sine, Midi(tune[bar][q]), 0, 0.22f, 0.004, 0.3});
            Add(b, {at + q * beat + beat / 2, beat / 2, Wave::Sine, Midi(tune[bar][q] + 12), 0, 0.06f, 0.004,
                    0.15});
            Add(b, {at + q * beat + beat / 2, 0.05, Wave::Noise, 9000, 0, 0.05f, 0.002, 0.02,
                    400u + static_cast<uint32_t>(bar * 4 + q)});
        }
    }
    return b;
}

// The stings at the end of a level: a rising fanfare that lands on a bright chord, and a falling
// minor line that sinks into a low chord.
Buffer WinSting() {
    Buffer b(1.9, false);
    const int run[3] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) Add(b, {i * 0.11, 0.16, Wave::Square, Midi(run[i]), 0, 0.22f, 0.003, 0.1});
    for (int n : {72, 76, 79, 84}) {
        Add(b, {0.33, 1.55, Wave::Triangle, Midi(n), 0, 0.28f, 0.005, 0.7});
        Add(b, {0.33, 1.2, Wave::Square, Midi(n), 0, 0.05f, 0.005, 0.35});
    }
    Add(b, {0.33, 1.5, Wave::Sine, Midi(48), 0, 0.4f, 0.004, 0.6});
    Add(b, {0.33, 0.5, Wave::Noise, 7000, 2000, 0.2f, 0.001, 0.18, 500});  // a cymbal on the chord
    return b;
}

Buffer FailSting() {
    Buffer b(2.0, false);
    const int run[3] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) Add(b, {i * 0.22, 0.26, Wave::Saw, Midi(run[i]), 0, 0.2f, 0.004, 0.16});
    for (int n : {48, 51, 55})  // C minor, sagging a little as it fades
        Add(b, {0.66, 1.34, Wave::Saw, Midi(n), Midi(n) * 0.97, 0.14f, 0.01, 0.7});
    Add(b, {0.66, 1.3, Wave::Sine, Midi(36), Midi(36) * 0.97, 0.45f, 0.005, 0.6});
    return b;
}

// Effects --------------------------------------------------------------------------------------

Buffer Effect(double seconds, std::initializer_list<Note> notes, bool loop = false) {
    Buffer b(seconds, loop);
    for (const Note& n : notes) Add(b, n);
    return b;
}

Buffer MinigunLoop() {
    Buffer b(0.5, true);
    // Ten shots 0.05 s apart fill the half second, so the spacing also holds across the seam. Each
    // shot has its own seed, which keeps the bursts from sounding identical.
    for (int i = 0; i < 10; ++i) {
        Add(b, {i * 0.05, 0.035, Wave::Noise, 4500, 1200, 0.8f, 0.001, 0.012, 20u + i});
        Add(b, {i * 0.05, 0.02, Wave::Square, 160, 90, 0.3f, 0.001, 0.008});
    }
    return b;
}

Buffer IgnitionFailureLoop() {
    Buffer b(1.2, true);
    // The last of the three turns starts at 0.7 s and is over by 0.88 s, which leaves about 0.3 s
    // of quiet before the loop repeats.
    for (int i = 0; i < 3; ++i) {
        Add(b, {i * 0.35, 0.18, Wave::Square, 45, 30, 0.5f, 0.005, 0.06});
        Add(b, {i * 0.35, 0.12, Wave::Noise, 900, 300, 0.4f, 0.002, 0.05, 30u + i});
    }
    return b;
}

Buffer SparkLoop() {
    Buffer b(1.0, true);
    Noise when{77};
    for (int i = 0; i < 12; ++i) {
        // Maps the noise to a start time below 0.97 s, so a spark of 0.025 s ends before the 1 s
        // seam. The fixed seed gives the same uneven rhythm on each run.
        double at = (when.Next() * 0.5 + 0.5) * 0.97;
        Add(b, {at, 0.025, Wave::Noise, 7000, 3000, 0.7f, 0.001, 0.006, 40u + i});
    }
    return b;
}

Buffer ScrollTicks() {
    Buffer b(0.45, false);
    for (int i = 0; i < 10; ++i) Add(b, {i * 0.04, 0.015, Wave::Noise, 5000, 0, 0.6f, 0.001, 0.004, 50u + i});
    return b;
}

// The last note rings for `tail` beyond its step and the others for one and a half steps, into the
// next. Four notes at 0.15 with a tail of 0.5 make 1.1 s, and the last runs from 0.45 to exactly
// that end.
Buffer Arpeggio(std::initializer_list<int> notes, double step, double tail, Wave wave) {
    double length = step * static_cast<double>(notes.size()) + tail;
    Buffer b(length, false);
    int i = 0;
    for (int m : notes) {
        bool last = i == static_cast<int>(notes.size()) - 1;
        Add(b, {i * step, last ? step + tail : step * 1.5, wave, Midi(m), 0, 0.5f, 0.004, last ? 0.4 : 0.12});
        ++i;
    }
    return b;
}

// The player's own world sounds ------------------------------------------------------------------

// One heavy footfall: the thud of the foot, the clank of its plates, a scrape of grit.
Buffer RobotStep() {
    Buffer b(0.3, false);
    Add(b, {0, 0.22, Wave::Sine, 95, 42, 0.9f, 0.002, 0.06});
    Add(b, {0.004, 0.16, Wave::Sine, 820, 0, 0.14f, 0.001, 0.03});
    Add(b, {0.004, 0.12, Wave::Sine, 1930, 0, 0.08f, 0.001, 0.02});
    Add(b, {0, 0.1, Wave::Noise, 2200, 600, 0.35f, 0.001, 0.03, 600});
    return b;
}

// The flying car's turbines: a steady whine over a rumble, looped; its pitch follows the speed.
Buffer JetEngineLoop() {
    Buffer b(1.0, true);
    Add(b, {0, 1.0, Wave::Saw, 70, 0, 0.35f, 0.0001, 0});
    Add(b, {0, 1.0, Wave::Sine, 560, 0, 0.18f, 0.0001, 0});
    Add(b, {0, 1.0, Wave::Sine, 1120, 0, 0.06f, 0.0001, 0});
    Add(b, {0, 1.0, Wave::Noise, 1800, 0, 0.3f, 0.0001, 0, 601});
    return b;
}

// Air rushing past, in slow gusts; its level follows the speed in flight.
Buffer WindLoop() {
    Buffer b(3.0, true);
    Add(b, {0, 3.0, Wave::Noise, 500, 0, 0.6f, 0.0001, 0, 602});
    for (int g = 0; g < 3; ++g)  // gusts folded over the seam
        Add(b, {g * 1.0 + 0.2, 1.6, Wave::Noise, 900, 1500, 0.35f, 0.7, 0, 603u + static_cast<uint32_t>(g)});
    return b;
}

const std::map<std::string, std::function<Buffer()>>& Makers() {
    static const std::map<std::string, std::function<Buffer()>> makers = {
        {"mm", MainMenuMusic},
        {"ss", SelectionMusic},
        {"gp", GameplayMusic},
        {"gpBattle", BattleMusic},
        {"gpAir", AirMusic},
        {"gpTutorial", TutorialMusic},
        {"robotStep", RobotStep},
        {"jetEngine", JetEngineLoop},
        {"wind", WindLoop},
        {"buttonClickSound",
         [] {
             return Effect(0.06, {{0, 0.05, Wave::Sine, 1400, 900, 0.6f, 0.001, 0.015}});
         }},
        {"blastSound",
         [] {
             return Effect(1.2, {{0, 1.2, Wave::Noise, 2500, 150, 0.9f, 0.002, 0.35, 2},
                                 {0, 0.8, Wave::Sine, 70, 30, 0.7f, 0.002, 0.3}});
         }},
        {"enemyDieSound",
         [] {
             return Effect(0.6, {{0, 0.6, Wave::Saw, 420, 80, 0.5f, 0.005, 0.25}});
         }},
        {"enemyFireSound",
         [] {
             return Effect(0.14, {{0, 0.14, Wave::Noise, 6000, 1500, 0.8f, 0.001, 0.03, 3},
                                  {0, 0.08, Wave::Square, 200, 90, 0.3f, 0.001, 0.02}});
         }},
        {"rocketFireSound",
         [] {
             return Effect(1.0, {{0, 1.0, Wave::Noise, 700, 4500, 0.8f, 0.06, 0.5, 4},
                                 {0, 0.5, Wave::Saw, 90, 160, 0.2f, 0.02, 0.3}});
         }},
        {"miniGunFireSound", MinigunLoop},
        {"robotDeath",
         [] {
             return Effect(1.5, {{0, 1.5, Wave::Saw, 300, 40, 0.6f, 0.01, 0.7},
                                 {0, 1.5, Wave::Noise, 600, 200, 0.3f, 0.01, 0.5, 5}});
         }},
        {"ignitionFailure", IgnitionFailureLoop},
        {"carEngine",
         [] {
             return Effect(1.0,
                           {{0, 1.0, Wave::Saw, 55, 0, 0.5f, 0.0001, 0},
                            {0, 1.0, Wave::Square, 110, 0, 0.12f, 0.0001, 0}},
                           true);
         }},
        {"carCrash",
         [] {
             return Effect(0.9, {{0, 0.9, Wave::Noise, 3500, 300, 0.9f, 0.001, 0.25, 6},
                                 {0, 0.7, Wave::Sine, 610, 0, 0.3f, 0.001, 0.2},
                                 {0, 0.7, Wave::Sine, 1570, 0, 0.2f, 0.001, 0.15}});
         }},
        {"dialogueBox",
         [] {
             return Effect(0.32, {{0, 0.12, Wave::Sine, 660, 0, 0.5f, 0.003, 0.08},
                                  {0.1, 0.22, Wave::Sine, 880, 0, 0.5f, 0.003, 0.1}});
         }},
        {"levelComplete", WinSting},
        {"levelFail", FailSting},
        {"ouch",
         [] {
             return Effect(0.28, {{0, 0.28, Wave::Saw, 520, 220, 0.5f, 0.005, 0.12},
                                  {0, 0.2, Wave::Sine, 950, 500, 0.25f, 0.005, 0.08}});
         }},
        {"flyTakeOff",
         [] {
             return Effect(1.2, {{0, 1.2, Wave::Noise, 300, 3500, 0.8f, 0.3, 0.8, 7},
                                 {0, 1.2, Wave::Sine, 80, 220, 0.3f, 0.2, 0.8}});
         }},
        {"flying",
         [] {
             return Effect(1.0,
                           {{0, 1.0, Wave::Noise, 800, 0, 0.4f, 0.0001, 0, 8},
                            {0, 1.0, Wave::Sine, 120, 0, 0.25f, 0.0001, 0}},
                           true);
         }},
        {"coinSound",
         [] {
             return Effect(0.3, {{0, 0.07, Wave::Square, 988, 0, 0.4f, 0.002, 0.05},
                                 {0.06, 0.24, Wave::Square, 1319, 0, 0.4f, 0.002, 0.1}});
         }},
        {"stampSound",
         [] {
             return Effect(0.3, {{0, 0.3, Wave::Sine, 130, 45, 0.9f, 0.001, 0.07},
                                 {0, 0.06, Wave::Noise, 1500, 0, 0.5f, 0.001, 0.02, 9}});
         }},
        {"warningBeep",
         [] {
             return Effect(0.8, {{0, 0.2, Wave::Sine, 880, 0, 0.6f, 0.005, 0}}, true);
         }},
        {"robotOff",
         [] {
             return Effect(2.0, {{0, 2.0, Wave::Saw, 220, 50, 0.5f, 0.01, 1.2}}, true);
         }},
        {"spark", SparkLoop},
        {"claimReward",
         [] {
             return Arpeggio({79, 83, 86, 91, 95}, 0.07, 0.4, Wave::Sine);
         }},
        {"scrollSound", ScrollTicks},
        {"metalSound",
         [] {
             return Effect(1.0, {{0, 1.0, Wave::Sine, 520, 0, 0.5f, 0.001, 0.5},
                                 {0, 1.0, Wave::Sine, 1380, 0, 0.35f, 0.001, 0.35},
                                 {0, 1.0, Wave::Sine, 2240, 0, 0.25f, 0.001, 0.25},
                                 {0, 1.0, Wave::Sine, 3150, 0, 0.2f, 0.001, 0.15}});
         }},
    };
    return makers;
}

}  // namespace

namespace {

constexpr const char* kCacheFile = "clips.cache";

struct Store {
    std::map<std::string, eng::AudioClipPtr> clips;
    // Clips this run made (or will make when first played) rather than read: made on the first ask
    // for their samples, which a headless run never makes.
    std::set<std::string> waiting, madeHere;
    bool read = false;  // the asset cache has been looked at
    bool made = false;  // something was made since it was read or written
};

Store& TheStore() {
    static Store store;
    return store;
}

// Reads clip `i` of the file into its samples; a read failing after the file was checked leaves it
// silent.
void Fetch(const std::shared_ptr<const AssetCache::File>& file, size_t i, eng::AudioClip& clip) {
    std::vector<uint8_t> bytes;
    // A clip that reads well but has a different size is treated like one that failed to load.
    if (file->Load(i, bytes) && bytes.size() == clip.keptCount * sizeof(float)) {
        clip.samples.resize(clip.keptCount);
        std::memcpy(clip.samples.data(), bytes.data(), bytes.size());
        return;
    }
    // Damaged on disk: made again, and the file is written anew with it.
    Buffer b = Makers().at(clip.name)();
    clip.samples = Finish(clip.name, b)->samples;
    // Marks the store as changed, so the next StoreCache replaces the file.
    TheStore().made = true;
}

// Clips from the asset cache: the sample rate, then the samples as they were made, left on disk
// until a sound device uploads them. A clip of an unknown name or a wrong size makes the whole file
// suspect, so every clip is made again.
void ReadStored(Store& store) {
    // Set before the file is opened, so a missing or rejected file is not tried again on each Get.
    store.read = true;
    auto file = AssetCache::Open(kCacheFile);
    if (!file) return;
    // Clips are gathered apart from the store, so one bad item drops those accepted before it as
    // well.
    std::map<std::string, eng::AudioClipPtr> stored;
    for (size_t i = 0; i < file->items().size(); ++i) {
        const AssetCache::File::Item& item = file->items()[i];
        if (!Makers().count(item.key) || item.meta != std::to_string(ClipSynth::SampleRate) ||
            item.size % sizeof(float) != 0) {
            eng::Log::Warning(std::string("asset cache ") + kCacheFile + ": clip " + item.key +
                              " is not one this build makes; making the clips again");
            store.made = true;
            return;
        }
        auto clip = eng::AudioClip::Create(item.key, ClipSynth::SampleRate, {});
        clip->keptCount = static_cast<size_t>(item.size / sizeof(float));
        // The callback holds a share of the file, which keeps it open for as long as a clip may
        // still read from it.
        clip->fetch = [file, i](eng::AudioClip& c) { Fetch(file, i, c); };
        stored[item.key] = std::move(clip);
    }
    store.clips.merge(stored);
}

// After a write, the clips made in this run are read from the new file when needed, like the others.
void KeepOnDisk(Store& store) {
    auto file = AssetCache::Open(kCacheFile);
    if (!file) return;
    for (size_t i = 0; i < file->items().size(); ++i) {
        auto it = store.clips.find(file->items()[i].key);
        if (it == store.clips.end() || (it->second->fetch && !store.madeHere.count(it->first))) continue;
        eng::AudioClip& clip = *it->second;
        if (file->items()[i].size != clip.samples.size() * sizeof(float)) continue;
        clip.fetch = [file, i](eng::AudioClip& c) { Fetch(file, i, c); };
        clip.ReleaseSamples();
        store.madeHere.erase(it->first);
    }
}

// Makes clip `name` now, the first time its samples are asked for.
void MakeWhenAsked(const std::string& name, eng::AudioClip& clip) {
    Buffer b = Makers().at(name)();
    clip.samples = Finish(name, b)->samples;
    Store& store = TheStore();
    if (store.waiting.erase(name)) {
        store.made = true;
        store.madeHere.insert(name);
    }
}

}  // namespace

eng::AudioClipPtr ClipSynth::Get(const std::string& name) {
    Store& store = TheStore();
    if (!store.read) ReadStored(store);
    if (auto it = store.clips.find(name); it != store.clips.end()) return it->second;
    auto maker = Makers().find(name);
    if (maker == Makers().end()) throw std::out_of_range("no synthesised clip named " + name);
    // Its length now (the maker laid out, nothing played into it); its samples when first asked for.
    measuring = true;
    const size_t count = maker->second().s.size();
    measuring = false;
    auto clip = eng::AudioClip::Create(name, SampleRate, {});
    clip->keptCount = count;
    clip->fetch = [name](eng::AudioClip& c) { MakeWhenAsked(name, c); };
    store.waiting.insert(name);
    return store.clips[name] = clip;
}

void ClipSynth::StoreCache() {
    Store& store = TheStore();
    if (!store.made || AssetCache::Directory().empty()) return;
    const std::string rate = std::to_string(SampleRate);
    std::vector<AssetCache::EntryView> views;
    for (const auto& [name, clip] : store.clips) {
        if (store.waiting.count(name)) continue;  // never played: making it now would cost what waiting saved
        clip->EnsureSamples();
        views.push_back({name, rate, clip->samples.data(), clip->samples.size() * sizeof(float)});
    }
    const bool written = AssetCache::Write(kCacheFile, views);
    for (const auto& [name, clip] : store.clips) clip->ReleaseSamples();
    if (!written) return;
    store.made = false;
    KeepOnDisk(store);
}

// Clears the `read` flag along with the clips, so the next Get looks at the cache file afresh.
void ClipSynth::ForgetCache() {
    TheStore() = Store{};
}

bool ClipSynth::Loops(const std::string& name) {
    static const char* loops[] = {"mm",
                                  "ss",
                                  "gp",
                                  "gpBattle",
                                  "gpAir",
                                  "gpTutorial",
                                  "miniGunFireSound",
                                  "ignitionFailure",
                                  "carEngine",
                                  "flying",
                                  "warningBeep",
                                  "robotOff",
                                  "spark",
                                  "jetEngine",
                                  "wind"};
    for (const char* l : loops)
        if (name == l) return true;
    return false;
}

const std::vector<std::string>& ClipSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {"mm", "ss", "gp", "gpBattle", "gpAir", "gpTutorial"};
        for (auto& [name, maker] : Makers())
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace content
