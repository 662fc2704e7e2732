/*
 * Synthesises the game's clips from small recipes and queues them as output files.
 * CatalogueClipPaths gives the ordered, duplicate-free list of paths, and Recipes maps those same
 * paths to a function, an index and a description. AddSoundFiles joins the two by exact path and
 * stores a callback per clip; the sound is made when that callback runs, not when the list is
 * built. The path string is the link between both sides, so a new clip needs an entry in each.
 * Each clip has a generator seeded from its own file name, so editing one recipe leaves the random
 * draws of the others unchanged.
 */
#include "tools/quorvane-art/SoundSet.h"

#include "tools/quorvane-art/Audio.h"
#include "tools/quorvane-art/Synth.h"

#include <algorithm>
#include <map>

namespace QuorvaneArt
{

namespace
{

// The members of the game's sound-key enumerations, in declaration order, their last member (Count) included.
const std::vector<std::string> c_ObjectiveSounds = {"Other",   "Man",     "Woman", "GabianMan",
                                                    "BirdMan", "Dolphin", "Group"};
// MapMoveTo is a family name here: CatalogueClipPaths expands it into MapMoveTo_0 to MapMoveTo_4,
// and no clip bears the bare name.
const std::vector<std::string> c_FeedbackSounds = {"ActionInProgress", "EcoCitizenComplete", "ClueRequest",
                                                   "ClueGranted",      "ClueFailed",         "MapMoveTo",
                                                   "LockedMap",        "MapSelected"};
const std::vector<std::string> c_Gestures = {
    "Bike", "Car",       "Bus", "Subway",      "ElectricCar", "Water",    "Solar",     "Bulb",    "Flower", "Harvest",
    "Bin",  "Recycling", "Poo", "Citizenship", "Fire",        "GreenBin", "YellowBin", "GrayBin", "Count"};
// Shares the gesture folder with c_Gestures, so its Count yields the same path as the Count there
// and is dropped as a duplicate.
const std::vector<std::string> c_BinSounds = {"Bin_0", "Bin_1", "Bin_2", "Bin_3", "Bin_4", "Count"};
// These counts size the path list and the recipe map, and Voice also spreads its pitches over
// them, so changing one alters the existing voices too. Keep them free of the factor 5: Voice
// steps through the pitch slots by 5, and with 15 voices it would reach slots 0, 5 and 10 and no
// others.
constexpr int c_ManSoundCount = 14;
constexpr int c_WomanSoundCount = 13;
constexpr int c_MapMoveToSoundCount = 5;

// Lists the numbered voices again, followed by Count. CatalogueClipPaths has already added the
// voices by the time it calls this, so Count is the one new path it brings.
std::vector<std::string> CharacterSounds()
{
    std::vector<std::string> names;
    for (int i = 0; i < c_ManSoundCount; ++i)
        names.push_back("Man_" + std::to_string(i));
    for (int i = 0; i < c_WomanSoundCount; ++i)
        names.push_back("Woman_" + std::to_string(i));
    names.push_back("Count");
    return names;
}

// ---- recipes ----

using Recipe = Sound (*)(Rng&, int index);

// Fixes the first two envelope values for struck and plucked tones, leaving the decay to the
// recipe: from 4 for the metro chime up to 40 for the tick of ActionInProgress.
Envelope Pluck(double decay)
{
    return Envelope{0.003, 0.04, decay};
}

// Vowels as their three formants (Hz).
const double c_Vowels[][3] = {
    {800, 1200, 2500}, // a
    {500, 1800, 2500}, // e
    {320, 2200, 3000}, // i
    {500, 900, 2400},  // o
    {340, 800, 2300},  // u
    {650, 1700, 2400}, // ae
};

// A character's voice: a few babbled syllables whose pitch, vowels, pace and melody are its own.
Sound Voice(Rng& rng, int index, bool woman)
{
    const int n = woman ? c_WomanSoundCount : c_ManSoundCount;
    // Pitches spread evenly over the range and shuffled by a fixed step, so neighbours in the list differ.
    const int slot = (index * 5) % n;
    // Men span 92 to 187 Hz and women 185 to 315 Hz. Man_1 takes slot 5 and gets about 128.5 Hz,
    // Man_2 slot 10 and about 165 Hz, Man_3 wraps to slot 1 and about 99 Hz. The product with a
    // double comes before the division, which keeps slot / (n - 1) from being cut to an integer.
    const double base = woman ? 185.0 + 130.0 * slot / (n - 1) : 92.0 + 95.0 * slot / (n - 1);
    // Scales all three formants together, which keeps the vowel recognisable while the speaker
    // seems larger or smaller: 0.96 to 1.02 for men, 1.16 to 1.20 for women.
    const double formantScale = woman ? 1.16 + 0.02 * (index % 3) : 0.96 + 0.03 * (index % 3);
    const int syllables = 2 + index % 3;
    const double pace = 0.085 + 0.02 * ((index * 3) % 4); // seconds per syllable
    const int contour = index % 4;                        // 0 question, 1 statement, 2 excited, 3 sing-song
    // The length must cover the slowest draw. Index 5 has four syllables at a pace of 0.145 s;
    // with each one stretched by 1.1 and the last by a further 1.5, the speech ends at about 0.82
    // s in a buffer of 0.94 s.
    Sound s(0.12 + syllables * (pace + 0.03) + 0.12);
    double t = 0.03;
    for (int k = 0; k < syllables; ++k)
    {
        // Since k * 3 is taken modulo 6, a voice alternates between two vowels three rows apart:
        // Man_0 says a, o and Woman_0 says e, u.
        const double* v = c_Vowels[(index * 7 + k * 3 + (woman ? 1 : 0)) % 6];
        const double f[3] = {v[0] * formantScale, v[1] * formantScale, v[2] * formantScale};
        double from = base, to = base;
        // Runs from 0 on the first syllable to 1 on the last. The max keeps the divisor from being
        // zero if a voice ever had a single syllable.
        const double u = static_cast<double>(k) / std::max(1, syllables - 1);
        switch (contour)
        {
        // The start creeps up by 12 percent over the phrase and the last syllable leaps. For
        // Man_0, at 92 Hz with two syllables: 92 to 95.7 Hz, then 103 to 139 Hz.
        case 0:
            from = base * (1.0 + 0.12 * u);
            to = from * (k == syllables - 1 ? 1.35 : 1.04);
            break;
        // Starts 20 percent above the base and steps down to it, each syllable sagging by a
        // further 10 percent.
        case 1:
            from = base * (1.2 - 0.2 * u);
            to = from * 0.9;
            break;
        // Stays high throughout, alternating between 1.25 and 1.40 times the base, with each
        // syllable pushing upwards.
        case 2:
            from = base * (1.25 + 0.15 * (k % 2));
            to = from * 1.1;
            break;
        // Swings between the base and a note about four semitones above it (factor 1.26), gliding
        // up from the low one and down from the high one.
        default:
            from = base * (k % 2 == 0 ? 1.0 : 1.26);
            to = from * (k % 2 == 0 ? 1.12 : 0.9);
            break;
        }
        // The last syllable is held half as long again, as at the end of a phrase. This draw comes
        // before Syllable uses the same generator, so swapping the two would change the voices.
        const double len = pace * (k == syllables - 1 ? 1.5 : 1.0) * rng.Range(0.9, 1.1);
        s.Syllable(t, len, from, to, 0.6, f, 0.04 + 0.03 * (index % 2), rng);
        t += len + 0.025;
    }
    return s;
}

// Fits Voice to the Recipe signature, which has no room for the woman flag.
Sound Man(Rng& rng, int i)
{
    return Voice(rng, i, false);
}
Sound Woman(Rng& rng, int i)
{
    return Voice(rng, i, true);
}

// Two square bleeps, the second higher and sliding down. NoteHz counts semitones from A4, here and
// in the other recipes, with negative values below it.
Sound Other(Rng&, int)
{
    Sound s(0.45);
    s.Add({0.02, 0.14, NoteHz(7), NoteHz(9), 0.5, Wave::Square, {0.005, 0.05, 4}});
    s.Add({0.18, 0.22, NoteHz(14), NoteHz(12), 0.5, Wave::Square, {0.005, 0.08, 3}});
    return s;
}

Sound GabianMan(Rng& rng, int)
{
    // Three gull cries: a nasal "kyaa" that rises, then falls away.
    Sound s(1.1);
    const double a[3] = {700, 1650, 2700};
    for (int k = 0; k < 3; ++k)
    {
        // Each cry is two syllables joined at the peak pitch; the second must start where the
        // first ends, 0.09 s later, or the cry breaks in two. The peaks sink from 980 to 920 to
        // 860 Hz.
        const double t = 0.03 + k * 0.3;
        const double peak = 980 - k * 60;
        s.Syllable(t, 0.09, 620, peak, 0.55, a, 0.25, rng);
        s.Syllable(t + 0.09, 0.16, peak, 520, 0.5, a, 0.25, rng);
    }
    return s;
}

Sound BirdMan(Rng& rng, int)
{
    Sound s(0.8);
    for (int k = 0; k < 4; ++k)
    {
        // The random delay of up to 0.02 s loosens the rhythm but cannot make these chirps
        // overlap: each lasts 0.09 s and they are spaced 0.16 s apart.
        const double t = 0.03 + k * 0.16 + rng.Range(0, 0.02);
        const double f = 2400 + 300 * (k % 2);
        s.Add({t, 0.09, f, f * 1.5, 0.5, Wave::Sine, {0.004, 0.03, 6}, 28, 0.6});
    }
    s.Add({0.7 - 0.1, 0.12, 3400, 2300, 0.45, Wave::Sine, {0.004, 0.05, 4}});
    return s;
}

// Seven clicks, over by about 0.24 s, lead into a whistle from 0.3 s. The whistle is made of two
// glides that meet at 2600 Hz at 0.62 s, so time and pitch must be changed in both.
Sound Dolphin(Rng& rng, int)
{
    Sound s(1.0);
    for (int k = 0; k < 7; ++k)
        s.Noise(0.02 + k * 0.035, 0.012, 0.5, 4200, 4200, 3, {0.001, 0.006, 0}, rng);
    s.Add({0.3, 0.32, 1300, 2600, 0.5, Wave::Sine, {0.02, 0.06, 0}, 9, 0.5});
    s.Add({0.62, 0.3, 2600, 1500, 0.45, Wave::Sine, {0.01, 0.12, 0}, 9, 0.5});
    return s;
}

Sound Group(Rng&, int)
{
    // A small fanfare: the triad climbs and lands on a held chord.
    Sound s(1.3);
    const double steps[] = {3, 7, 10};
    for (int k = 0; k < 3; ++k)
        s.Add({0.02 + k * 0.13, 0.16, NoteHz(steps[k]), 0, 0.45, Wave::Square, {0.005, 0.05, 2}});
    // The same C major triad with the upper C added. It enters at 0.42 s, just before the last
    // climbing note ends at 0.44 s, which leaves no gap.
    for (const double st : {15.0, 10.0, 7.0, 3.0})
        s.Add({0.42, 0.85, NoteHz(st), 0, 0.3, Wave::Triangle, {0.01, 0.4, 1.2}, 5.5, 0.12});
    return s;
}

Sound ObjectiveCount(Rng&, int)
{
    Sound s(0.22);
    s.Add({0.0, 0.2, 520, 560, 0.5, Wave::Sine, Pluck(10)});
    return s;
}

Sound ActionInProgress(Rng&, int)
{
    Sound s(0.3);
    s.Add({0.0, 0.08, 1250, 1150, 0.5, Wave::Bell, Pluck(40)});
    s.Add({0.1, 0.12, 840, 800, 0.45, Wave::Bell, Pluck(30)});
    return s;
}

// Five bells climb a G major arpeggio, the last starting at 0.46 s, and a G major chord answers at
// 0.6 s. The + 12 raises both by an octave.
Sound EcoCitizenComplete(Rng&, int)
{
    Sound s(1.3);
    const double melody[] = {-2, 2, 5, 10, 14};
    for (int k = 0; k < 5; ++k)
        s.Add({0.02 + k * 0.11, 0.5, NoteHz(melody[k] + 12), 0, 0.4, Wave::Bell, Pluck(5)});
    for (const double st : {10.0, 14.0, 17.0})
        s.Add({0.6, 0.65, NoteHz(st + 12), 0, 0.25, Wave::Triangle, {0.01, 0.35, 2}});
    s.Echo(0.12, 0.3, 2);
    return s;
}

// The second note slides up two semitones, which gives the rising end of a question.
Sound ClueRequest(Rng&, int)
{
    Sound s(0.5);
    s.Add({0.02, 0.16, NoteHz(7), 0, 0.5, Wave::Triangle, {0.005, 0.04, 3}});
    s.Add({0.2, 0.26, NoteHz(10), NoteHz(12), 0.5, Wave::Triangle, {0.005, 0.1, 2}});
    return s;
}

// A C major triad, one note at a time. Later notes are shorter, so all three end close together,
// between 0.71 and 0.77 s, inside the 0.8 s buffer.
Sound ClueGranted(Rng&, int)
{
    Sound s(0.8);
    s.Add({0.01, 0.7, NoteHz(27), 0, 0.45, Wave::Bell, Pluck(5)});
    s.Add({0.09, 0.65, NoteHz(31), 0, 0.4, Wave::Bell, Pluck(5)});
    s.Add({0.17, 0.6, NoteHz(34), 0, 0.35, Wave::Bell, Pluck(6)});
    return s;
}

// Two falling slides, the second lower, longer and wider: two semitones, then four.
Sound ClueFailed(Rng&, int)
{
    Sound s(0.8);
    s.Add({0.02, 0.3, NoteHz(-2), NoteHz(-4), 0.45, Wave::Square, {0.01, 0.08, 1}, 6, 0.2});
    s.Add({0.34, 0.42, NoteHz(-6), NoteHz(-10), 0.45, Wave::Square, {0.01, 0.2, 1}, 6, 0.3});
    return s;
}

Sound LockedMap(Rng& rng, int)
{
    Sound s(0.5);
    s.Add({0.0, 0.25, 130, 60, 0.7, Wave::Sine, {0.002, 0.08, 10}});
    s.Noise(0.0, 0.05, 0.5, 2800, 2400, 4, {0.001, 0.03, 0}, rng);
    s.Noise(0.12, 0.06, 0.4, 3400, 3000, 5, {0.001, 0.04, 0}, rng);
    s.Add({0.12, 0.2, 1900, 1850, 0.15, Wave::Bell, Pluck(25)});
    return s;
}

// The noise sweep lasts until 0.45 s and the chord enters at 0.42 s, so the whoosh runs into the
// chord without a pause.
Sound MapSelected(Rng& rng, int)
{
    Sound s(0.95);
    s.Noise(0.0, 0.45, 0.5, 400, 3500, 2.5, {0.2, 0.1, 0}, rng);
    for (const double st : {3.0, 7.0, 10.0, 15.0})
        s.Add({0.42, 0.5, NoteHz(st + 12), 0, 0.3, Wave::Bell, Pluck(5)});
    return s;
}

Sound MapMoveTo(Rng& rng, int i)
{
    // Whooshes of different heights and lengths, so a run of moves does not sound like one loop.
    const double len = 0.32 + 0.06 * i;
    Sound s(len + 0.05);
    const double lo = 300 + 120 * i, hi = 1800 + 500 * i;
    const bool rising = i % 2 == 0;
    s.Noise(0.0, len, 0.6, rising ? lo : hi, rising ? hi : lo, 1.8 + 0.3 * i, {len * 0.45, len * 0.4, 0}, rng);
    s.Add({len * 0.3, len * 0.6, NoteHz(3 + 2 * i + 12), 0, 0.08, Wave::Sine, {0.05, 0.15, 0}});
    return s;
}

Sound Bike(Rng&, int)
{
    Sound s(0.9);
    for (const double t : {0.0, 0.22})
    {
        s.Add({t, 0.65, 2150, 0, 0.45, Wave::Bell, Pluck(7), 14, 0.15});
        s.Add({t, 0.6, 3230, 0, 0.15, Wave::Sine, Pluck(9)});
    }
    return s;
}

// Two honks of two notes each; 415 and 523 Hz lie about four semitones apart, the same interval as
// the lower horn in Bus.
Sound Car(Rng&, int)
{
    Sound s(0.6);
    for (const double t : {0.02, 0.28})
    {
        s.Add({t, 0.2, 415, 0, 0.35, Wave::Square, {0.01, 0.03, 0}});
        s.Add({t, 0.2, 523, 0, 0.3, Wave::Square, {0.01, 0.03, 0}});
    }
    return s;
}

Sound Bus(Rng& rng, int)
{
    Sound s(1.1);
    s.Noise(0.0, 0.55, 0.6, 5200, 3800, 1.2, {0.01, 0.3, 0}, rng);
    s.Add({0.6, 0.4, 185, 0, 0.35, Wave::Saw, {0.02, 0.08, 0}});
    s.Add({0.6, 0.4, 233, 0, 0.25, Wave::Saw, {0.02, 0.08, 0}});
    return s;
}

Sound Subway(Rng&, int)
{
    // The door chime of a metro: three falling tones.
    Sound s(1.2);
    const double notes[] = {19, 15, 10};
    for (int k = 0; k < 3; ++k)
        s.Add({0.02 + k * 0.25, 0.6, NoteHz(notes[k]), 0, 0.45, Wave::Bell, Pluck(4)});
    return s;
}

// The second tone keeps exactly twice the pitch of the first during the whole glide, so the ear
// hears one motor and not two.
Sound ElectricCar(Rng&, int)
{
    Sound s(0.95);
    s.Add({0.0, 0.9, 260, 1250, 0.4, Wave::Sine, {0.08, 0.2, 0}});
    s.Add({0.0, 0.9, 520, 2500, 0.12, Wave::Triangle, {0.08, 0.2, 0}});
    return s;
}

// Each drop sweeps quickly up to 2.3 times its starting pitch, and the starts climb from 620 to
// 760 to 900 Hz.
Sound Water(Rng& rng, int)
{
    Sound s(0.85);
    for (int k = 0; k < 3; ++k)
    {
        const double t = 0.02 + k * 0.22 + rng.Range(0, 0.03);
        const double f = 620 + 140 * k;
        s.Add({t, 0.12, f, f * 2.3, 0.5, Wave::Sine, {0.002, 0.05, 18}});
    }
    return s;
}

// A C major seventh chord that swells slowly, with a faint high C entering 0.25 s later.
Sound Solar(Rng&, int)
{
    Sound s(1.3);
    for (const double st : {3.0, 7.0, 10.0, 14.0})
        s.Add({0.0, 1.25, NoteHz(st + 12), 0, 0.22, Wave::Triangle, {0.35, 0.5, 0}, 4.5, 0.1});
    s.Add({0.25, 0.9, NoteHz(27), 0, 0.08, Wave::Sine, {0.3, 0.4, 0}, 7, 0.2});
    return s;
}

Sound Bulb(Rng& rng, int)
{
    Sound s(0.55);
    s.Noise(0.0, 0.015, 0.7, 3000, 3000, 1.5, {0.001, 0.008, 0}, rng);
    s.Add({0.03, 0.5, 1760, 0, 0.4, Wave::Sine, Pluck(7)});
    s.Add({0.03, 0.5, 3520, 0, 0.1, Wave::Sine, Pluck(9)});
    return s;
}

Sound Flower(Rng&, int)
{
    Sound s(1.1);
    const double notes[] = {3, 5, 7, 10, 12, 15};
    for (int k = 0; k < 6; ++k)
        s.Add({0.02 + k * 0.08, 0.55, NoteHz(notes[k] + 12), 0, 0.35, Wave::Triangle, Pluck(6)});
    return s;
}

Sound Harvest(Rng& rng, int)
{
    Sound s(0.75);
    for (int k = 0; k < 3; ++k)
        s.Noise(0.02 + k * 0.06, 0.05, 0.5, 1800, 900, 1.0, {0.002, 0.03, 0}, rng);
    s.Add({0.25, 0.12, 330, 160, 0.6, Wave::Sine, {0.002, 0.05, 8}});
    s.Add({0.42, 0.3, NoteHz(10 + 12), 0, 0.35, Wave::Bell, Pluck(7)});
    s.Add({0.52, 0.2, NoteHz(14 + 12), 0, 0.3, Wave::Bell, Pluck(7)});
    return s;
}

// A lid or drum knock: a falling thud with a wooden overtone.
void Clunk(Sound& s, Rng& rng, double t, double thud, double knock, double level)
{
    // The three layers are mixed into the caller's sound at time t, so a recipe can stack several
    // knocks. They keep a fixed balance: at level 0.7 the overtone gets 0.315 and the noise 0.245.
    s.Add({t, 0.22, thud, thud * 0.55, level, Wave::Sine, {0.002, 0.06, 12}});
    s.Add({t, 0.14, knock, knock * 0.97, level * 0.45, Wave::Bell, Pluck(28)});
    s.Noise(t, 0.05, level * 0.35, knock * 1.6, knock * 1.2, 2.0, {0.001, 0.03, 0}, rng);
}

// The second clunk is lower and quieter, like a lid settling after it falls.
Sound Bin(Rng& rng, int)
{
    Sound s(0.45);
    Clunk(s, rng, 0.0, 150, 760, 0.7);
    Clunk(s, rng, 0.13, 120, 640, 0.4);
    return s;
}

// The index picks from five steps without a check, so it must stay between 0 and 4; Recipes passes
// exactly those values.
Sound BinStep(Rng& rng, int i)
{
    // Quick sorting finds climb Bin_0 to Bin_4: each clunk sits a step higher on a pentatonic scale.
    const double steps[] = {0, 2, 4, 7, 9};
    Sound s(0.38);
    // Thud and knock rise by the same ratio, which keeps the clunk's character. From step 0 to
    // step 4 the knock goes from about 785 to 1320 Hz and the thud from 110 to 185 Hz.
    const double knock = NoteHz(steps[i] + 3) * 1.5;
    Clunk(s, rng, 0.0, 110 * Exp2(steps[i] / 12.0), knock, 0.7);
    s.Add({0.05, 0.3, knock * 2, 0, 0.2, Wave::Bell, Pluck(10)});
    return s;
}

Sound Recycling(Rng&, int)
{
    Sound s(1.1);
    const double notes[] = {3, 7, 10, 15, 10, 7, 3, 15};
    for (int k = 0; k < 8; ++k)
        s.Add({0.02 + k * 0.1, 0.3, NoteHz(notes[k] + 12), 0, 0.35, Wave::Bell, Pluck(9)});
    return s;
}

Sound Poo(Rng&, int)
{
    Sound s(0.65);
    s.Add({0.02, 0.55, 420, 110, 0.5, Wave::Square, {0.01, 0.15, 0}, 11, 0.8});
    return s;
}

// An F major chord that swells slowly, with a bell on the C above it at 0.35 s.
Sound Citizenship(Rng&, int)
{
    Sound s(1.2);
    for (const double st : {-4.0, 0.0, 3.0, 8.0})
        s.Add({0.0, 1.15, NoteHz(st), 0, 0.25, Wave::Organ, {0.25, 0.5, 0}, 5, 0.06});
    s.Add({0.35, 0.7, NoteHz(15), 0, 0.25, Wave::Bell, Pluck(4)});
    return s;
}

Sound Fire(Rng& rng, int)
{
    Sound s(1.25);
    s.Noise(0.0, 1.2, 0.5, 500, 300, 0.8, {0.15, 0.4, 0}, rng, true);
    for (int k = 0; k < 22; ++k)
    {
        // Crackles fall at random times and may overlap. The upper limit of 1.05 s leaves the last
        // one room to finish within the 1.25 s sound.
        const double t = rng.Range(0.02, 1.05);
        s.Noise(t, 0.012, rng.Range(0.3, 0.8), rng.Range(1500, 4500), 2000, 2, {0.0005, 0.008, 0}, rng);
    }
    return s;
}

Sound GreenBin(Rng& rng, int)
{
    // Glass: bright clinks.
    Sound s(0.75);
    const double f[] = {2650, 3150, 3720};
    for (int k = 0; k < 3; ++k)
    {
        const double t = 0.02 + k * 0.13 + rng.Range(0, 0.02);
        s.Add({t, 0.4, f[k], 0, 0.4, Wave::Bell, Pluck(11)});
    }
    return s;
}

Sound YellowBin(Rng& rng, int)
{
    // Packaging: hollow plastic and can rattles.
    Sound s(0.65);
    for (int k = 0; k < 4; ++k)
        s.Noise(0.02 + k * 0.09, 0.06, 0.5, rng.Range(1400, 2500), 1500, 3, {0.002, 0.04, 0}, rng);
    s.Add({0.4, 0.22, 620, 560, 0.4, Wave::Triangle, {0.002, 0.08, 10}});
    return s;
}

Sound GrayBin(Rng& rng, int)
{
    Sound s(0.65);
    s.Add({0.0, 0.5, 92, 48, 0.8, Wave::Sine, {0.002, 0.15, 5}});
    s.Noise(0.0, 0.3, 0.5, 420, 300, 0.7, {0.002, 0.2, 0}, rng, true);
    Clunk(s, rng, 0.02, 80, 380, 0.35);
    return s;
}

Sound GestureCount(Rng&, int)
{
    Sound s(0.25);
    s.Add({0.0, 0.22, 660, 700, 0.5, Wave::Triangle, Pluck(10)});
    return s;
}

Sound Clic(Rng& rng, int)
{
    Sound s(0.2);
    s.Noise(0.0, 0.012, 0.6, 3200, 2600, 1.5, {0.0005, 0.006, 0}, rng);
    s.Add({0.0, 0.03, 1800, 1500, 0.4, Wave::Sine, {0.001, 0.015, 0}});
    return s;
}

Sound MenuCount(Rng&, int)
{
    Sound s(0.2);
    s.Add({0.0, 0.06, 1200, 1100, 0.4, Wave::Sine, {0.001, 0.03, 0}});
    return s;
}

Sound MusicCount(Rng&, int)
{
    Sound s(0.9);
    for (const double st : {3.0, 7.0, 10.0})
        s.Add({0.0, 0.85, NoteHz(st), 0, 0.3, Wave::Triangle, {0.05, 0.4, 1}});
    return s;
}

// "Automation": four bars at 120 beats a minute over I - vi - IV - V, written into a loop buffer so every tail
// that runs past the end sounds again at the start: the clip loops without a seam.
Sound Automation(Rng& rng, int)
{
    constexpr double beat = 0.5;
    // Sixteen beats of 0.5 s make 8 s.
    Sound s(16 * beat, true);
    // Chords as semitones from A4: C, Am, F, G.
    const double roots[4] = {-9, -12, -16, -14};
    // Each chord's notes are written out rather than derived from its root, so a change of harmony
    // has to be made in roots, chords and tune alike.
    const double chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    for (int bar = 0; bar < 4; ++bar)
    {
        const double t0 = bar * 4 * beat;
        // A chord lasts 2.3 s in a 2 s bar, so it overlaps the next one by 0.3 s. The last bar's
        // chord runs to 8.3 s and relies on the loop buffer to carry its tail to the start.
        for (const double st : chords[bar])
            s.Add({t0, 4 * beat + 0.3, NoteHz(st), 0, 0.1, Wave::Organ, {0.3, 0.4, 0}, 4.8, 0.05});
        for (int e = 0; e < 8; ++e)
        {
            // The bass plays eighths an octave below the listed root, with every fourth one seven
            // semitones, a fifth, higher.
            const double r = roots[bar] - 12 + ((e % 4 == 3) ? 7 : 0);
            s.Add({t0 + e * beat / 2, beat / 2 * 0.9, NoteHz(r), 0, 0.32, Wave::Triangle, {0.005, 0.05, 2}});
        }
        // Kick on beats 1 and 3, a soft snare on 2 and 4, closed hats on the off-beats.
        for (int b = 0; b < 4; ++b)
        {
            const double tb = t0 + b * beat;
            if (b % 2 == 0)
                s.Add({tb, 0.18, 130, 45, 0.55, Wave::Sine, {0.002, 0.05, 14}});
            else
            {
                s.Noise(tb, 0.14, 0.22, 1900, 1700, 0.9, {0.002, 0.08, 18}, rng);
                s.Add({tb, 0.08, 190, 160, 0.15, Wave::Sine, {0.002, 0.04, 20}});
            }
            s.Noise(tb + beat / 2, 0.05, 0.12, 8000, 8000, 1.5, {0.001, 0.03, 40}, rng);
        }
    }
    // The tune: a pentatonic line of eighths and quarters, one phrase per bar.
    const double tune[4][8] = {{15, 19, 22, 19, 15, 12, 10, 12},
                               {12, 15, 19, 15, 12, 10, 7, 10},
                               {8, 12, 15, 17, 15, 12, 10, 8},
                               {10, 14, 17, 19, 22, 19, 17, 14}};
    for (int bar = 0; bar < 4; ++bar)
        for (int e = 0; e < 8; ++e)
        {
            // The pattern shifts by one eighth per bar: the rests fall on e = 4, then 3, then 2
            // and 7, then 1 and 6, so six of the 32 notes are silent and those entries of tune go
            // unheard.
            if ((bar + e) % 5 == 4) continue; // a few rests let the line breathe
            s.Add({bar * 4 * beat + e * beat / 2, 0.45, NoteHz(tune[bar][e]), 0, 0.22, Wave::Bell, Pluck(5)});
        }
    // The delay of 0.375 s is three quarters of a beat, which keeps the repeats in rhythm. It is
    // not computed from beat, so a new tempo needs a new value here.
    s.Echo(0.375, 0.25, 2);
    return s;
}

// What it takes to make one clip: the function, the index handed to it (0 where the recipe has no
// variants) and a description for the output list.
struct Entry
{
    Recipe recipe;
    int index;
    // Points at string literals, which live as long as the program. Entries are copied into
    // callbacks that run later, so a pointer into a temporary string would dangle.
    const char* what;
};

// Keys are full clip paths without extension, and they must match CatalogueClipPaths letter for
// letter. A key that is not in that list is never looked up, so its recipe makes no file.
std::map<std::string, Entry> Recipes()
{
    std::map<std::string, Entry> r;
    const std::string o = "Sound/Objectives/", f = "Sound/Feedbacks/", g = "Sound/EcoCitizenGestures/";
    for (int i = 0; i < c_ManSoundCount; ++i)
        r[o + "Man_" + std::to_string(i)] = {&Man, i, "a man's voice"};
    for (int i = 0; i < c_WomanSoundCount; ++i)
        r[o + "Woman_" + std::to_string(i)] = {&Woman, i, "a woman's voice"};
    r[o + "Other"] = {&Other, 0, "voice of any other character: two bleeps"};
    r[o + "GabianMan"] = {&GabianMan, 0, "voice of a gull man: three gull cries"};
    r[o + "BirdMan"] = {&BirdMan, 0, "voice of a bird man: chirps"};
    r[o + "Dolphin"] = {&Dolphin, 0, "voice of a dolphin: clicks and a whistle"};
    r[o + "Group"] = {&Group, 0, "a group completed: fanfare"};
    r[o + "Count"] = {&ObjectiveCount, 0, "neutral blip"};
    r[f + "ActionInProgress"] = {&ActionInProgress, 0, "a tap on something that reacts: tick-tock"};
    r[f + "EcoCitizenComplete"] = {&EcoCitizenComplete, 0, "every gesture of a kind found: rising chimes"};
    r[f + "ClueRequest"] = {&ClueRequest, 0, "a clue asked for: two-note question"};
    r[f + "ClueGranted"] = {&ClueGranted, 0, "a clue page granted: chime"};
    r[f + "ClueFailed"] = {&ClueFailed, 0, "a clue refused: falling wah-wah"};
    r[f + "LockedMap"] = {&LockedMap, 0, "a locked map chosen: lock clunk"};
    r[f + "MapSelected"] = {&MapSelected, 0, "a map chosen: rising whoosh and chord"};
    for (int i = 0; i < c_MapMoveToSoundCount; ++i)
        r[f + "MapMoveTo_" + std::to_string(i)] = {&MapMoveTo, i, "the camera flies to a map icon: whoosh"};
    const std::pair<const char*, Entry> gestures[] = {
        {"Bike", {&Bike, 0, "bicycle bell"}},
        {"Car", {&Car, 0, "car horn"}},
        {"Bus", {&Bus, 0, "bus brakes and horn"}},
        {"Subway", {&Subway, 0, "metro door chime"}},
        {"ElectricCar", {&ElectricCar, 0, "electric motor whine"}},
        {"Water", {&Water, 0, "water drops"}},
        {"Solar", {&Solar, 0, "shimmering chord"}},
        {"Bulb", {&Bulb, 0, "switch click and ping"}},
        {"Flower", {&Flower, 0, "harp run"}},
        {"Harvest", {&Harvest, 0, "crunch and pop"}},
        {"Bin", {&Bin, 0, "bin lid clunk"}},
        {"Recycling", {&Recycling, 0, "circling chimes"}},
        {"Poo", {&Poo, 0, "comic bloop"}},
        {"Citizenship", {&Citizenship, 0, "warm chord"}},
        {"Fire", {&Fire, 0, "crackling fire"}},
        {"GreenBin", {&GreenBin, 0, "glass clinks"}},
        {"YellowBin", {&YellowBin, 0, "plastic and can rattle"}},
        {"GrayBin", {&GrayBin, 0, "heavy lid thud"}},
        {"Count", {&GestureCount, 0, "neutral blip"}},
    };
    for (const auto& [name, e] : gestures)
        r[g + name] = e;
    // The bound of 5 goes with the five numbered names in c_BinSounds and the five steps in
    // BinStep; change all three together.
    for (int i = 0; i < 5; ++i)
        r[g + "Bin_" + std::to_string(i)] = {&BinStep, i, "sorting find in a run: clunk, one step higher each"};
    r["Sound/Menu/Clic"] = {&Clic, 0, "button click"};
    r["Sound/Menu/Count"] = {&MenuCount, 0, "soft tick"};
    r["Sound/Music/Automation"] = {&Automation, 0, "music: an 8-second seamless loop"};
    r["Sound/Music/Count"] = {&MusicCount, 0, "soft chord"};
    return r;
}

} // namespace

// Returns 73 paths in the order of first mention. A sorted container would lose that order, which
// is why a vector is searched for duplicates instead.
std::vector<std::string> CatalogueClipPaths()
{
    std::vector<std::string> paths;
    const auto add = [&paths](const std::string& p)
    {
        // Repeats are expected, since the lists overlap in the character voices and in the
        // gestures' Count; the first occurrence keeps its place.
        if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    };
    // The order in which the catalogue registers its keys.
    const std::string o = "Sound/Objectives/", f = "Sound/Feedbacks/", g = "Sound/EcoCitizenGestures/";
    for (const std::string& m : c_ObjectiveSounds)
    {
        if (m == "Man" || m == "Woman")
        {
            // The bare names Man and Woman stand for numbered families and produce no path of
            // their own.
            const int n = m == "Man" ? c_ManSoundCount : c_WomanSoundCount;
            for (int i = 0; i < n; ++i)
                add(o + m + "_" + std::to_string(i));
        }
        else
            add(o + m);
    }
    for (const std::string& m : c_FeedbackSounds)
    {
        if (m == "MapMoveTo")
            for (int i = 0; i < c_MapMoveToSoundCount; ++i)
                add(f + m + "_" + std::to_string(i));
        else
            add(f + m);
    }
    for (const std::string& m : c_Gestures)
        add(g + m);
    for (const std::string& m : c_BinSounds)
        add(g + m);
    for (const std::string& m : CharacterSounds())
        add(o + m);
    add("Sound/Menu/Clic");
    add("Sound/Menu/Count");
    add("Sound/Music/Automation");
    add("Sound/Music/Count");
    return paths;
}

// Appends one entry per catalogue path and leaves what is already in files untouched.
void AddSoundFiles(std::vector<OutputFile>& files)
{
    const std::map<std::string, Entry> recipes = Recipes();
    for (const std::string& path : CatalogueClipPaths())
    {
        const auto it = recipes.find(path);
        if (it == recipes.end())
        {
            // A path without a recipe makes no bytes, which the generator reports as a failure.
            files.push_back({path + ".wav", "missing", 1.0, []() { return std::string(); }});
            continue;
        }
        // Copied because recipes is destroyed when this function returns, while the callback that
        // uses the entry runs later. The callback captures file and music by value for the same
        // reason.
        const Entry e = it->second;
        // One flag picks both the extension here and the encoder in the callback, so the two
        // agree. The match is on the full path, so Sound/Music/Count is still written as a WAV.
        const bool music = path == "Sound/Music/Automation";
        const std::string file = path + (music ? ".ogg" : ".wav");
        files.push_back({file, e.what, music ? 6.0 : 1.0,
                         [file, e, music]()
                         {
                             // Built inside the callback, so the result does not depend on the
                             // order in which clips are made or on how often one is made. The
                             // hashed name includes folder and extension; renaming a clip
                             // therefore changes its random details.
                             Rng rng(c_SetSeed ^ HashText(file.c_str()));
                             const Sound sound = e.recipe(rng, e.index);
                             const std::vector<int16_t> pcm = sound.Finish(music ? 0.8 : 0.85);
                             return music ? EncodeOggVorbis(pcm, 1, c_SampleRate, 0.4f)
                                          : EncodeWav(pcm, 1, c_SampleRate);
                         }});
    }
}

} // namespace QuorvaneArt
