// The four songs, composed here as text and written as Standard MIDI Files.
// General MIDI program numbers below are 0-based, as they go on the wire.
#include <cctype>
#include <string>
#include <vector>

#include "common/files.h"
#include "modules.h"
#include "sound/compose.h"
#include "sound/midi.h"

namespace data {
namespace {

using compose::Chord;
using compose::Grid;
using compose::kBar;
using compose::kStep;
using compose::Line;
using compose::Progression;
using compose::RootIn;
using compose::Vary;
using compose::Voicing;
using midi::Part;
using midi::Song;

// The uint8_t base lets an enumerator go straight into MakePart's program argument. General MIDI
// lists that count from 1 show each sound one higher: finger bass is 34 there and 33 here.
enum Program : uint8_t {
    ProgramPiano = 0,
    ProgramFingerBass = 33,
    ProgramDistortionGuitar = 30,
    ProgramSynthBass = 38,
    ProgramContrabass = 43,
    ProgramTimpani = 47,
    ProgramStrings = 48,
    ProgramSynthBrass = 62,
    ProgramOboe = 68,
    ProgramFlute = 73,
    ProgramSquareLead = 80,
    ProgramWarmPad = 89,
};

// Fills in the channel-wide settings and leaves the part without notes. Program, volume and pan
// belong to a MIDI channel, not to a note, so two parts of one song must not share a channel. A
// pan of 64 is the centre, lower values lie to the left and higher ones to the right.
Part MakePart(const char* name, uint8_t channel, uint8_t program, uint8_t volume, uint8_t pan) {
    Part p;
    p.name = name;
    p.channel = channel;
    p.program = program;
    p.volume = volume;
    p.pan = pan;
    return p;
}

// Sustained triads, one per bar of the progression.
void HeldChords(Part& p, int32_t tick, const std::vector<Chord>& chords, int low, int velocity) {
    for (const Chord& c : chords) {
        // Each chord stops 20 ticks before the bar line, so a key shared with the next chord is
        // released before it is struck again. The key is passed to Vary as well, so the notes of
        // one chord need not all get the same velocity.
        for (int key : Voicing(c, low))
            p.Add(tick, kBar - 20, key, Vary(velocity, tick, uint32_t(key)));
        tick += kBar;
    }
}

// Driving eighth-note bass: the root, jumping to its octave on the off-beats
// marked in `shape` ('r' root, 'o' octave, 'f' fifth, '.' rest), 8 per bar.
void EighthBass(Part& p, int32_t tick, const std::vector<Chord>& chords, int low, const char* shape,
                int velocity) {
    for (const Chord& c : chords) {
        int root = RootIn(c, low);
        // A shape shorter than eight characters ends the bar early and leaves the rest of it
        // silent; characters past the eighth are ignored. The shape starts afresh for every chord.
        for (int i = 0; i < 8 && shape[i]; ++i) {
            // Any character other than 'o', 'f' and '.' plays the root. With a root of 40, 'o'
            // gives 52 and 'f' gives 47.
            int key = shape[i] == 'o' ? root + 12 : shape[i] == 'f' ? root + 7 : root;
            if (shape[i] != '.')
                p.Add(tick + i * 2 * kStep, 2 * kStep - 30, key,
                      Vary(velocity, tick + i * 2 * kStep, 71));
        }
        tick += kBar;
    }
}

// Palm-muted power chords (root, fifth, octave) on the 16th positions of `grid`.
void PowerChords(Part& p, int32_t tick, const std::vector<Chord>& chords, int low, const char* grid,
                 int velocity) {
    for (const Chord& c : chords) {
        int root = RootIn(c, low);
        // All 16 characters are read without a check for the end of the text, so a grid must be at
        // least that long.
        for (int i = 0; i < 16; ++i) {
            if (grid[i] != 'x' && grid[i] != 'X') continue;
            int32_t t = tick + i * kStep;
            // A capital X is an accent, 10 above the base velocity before variation: 92 against 82
            // in the stage's first section. Vary is called once per strike, so root, fifth and
            // octave share one velocity.
            int v = Vary(velocity + (grid[i] == 'X' ? 10 : 0), t, 313);
            // A strike lasts one and a half steps. Marks on neighbouring steps would therefore
            // restrike keys that are still sounding; the grids used here leave at least one empty
            // step between marks.
            for (int k : {root, root + 7, root + 12}) p.Add(t, kStep + kStep / 2, k, v);
        }
        tick += kBar;
    }
}

// Piano arpeggio in eighths over each bar's chord: up through two octaves and back.
void Arpeggio(Part& p, int32_t tick, const std::vector<Chord>& chords, int low, int velocity) {
    for (const Chord& c : chords) {
        std::vector<int> v = Voicing(c, low);
        // The voicing must hold at least three keys, as v[0] to v[2] are read unchecked. With 62,
        // 66 and 69 the bar plays a root from the octave below, then 62, 66, 69, 74, 69, 66, 62.
        int keys[8] = {RootIn(c, low - 12), v[0], v[1], v[2], v[0] + 12, v[2], v[1], v[0]};
        for (int i = 0; i < 8; ++i) {
            int32_t t = tick + i * 2 * kStep;
            // The odd eighths, those between the beats, are 6 softer, which gives the even run a
            // pulse.
            p.Add(t, 2 * kStep, keys[i], Vary(velocity - (i % 2) * 6, t, 509));
        }
        tick += kBar;
    }
}

// The same line an octave lower: every octave digit (the one after a note
// letter or its sharp/flat) lowered by one.
std::string OctaveDown(const char* line) {
    std::string t = line;
    // Starts at 1 because each character is judged by the one before it.
    for (size_t i = 1; i < t.size(); ++i) {
        // A flat is written with the letter b, so the letter test covers it and just the sharp
        // needs its own. The cast is needed because isalpha is undefined for negative char values.
        bool afterName = std::isalpha(static_cast<unsigned char>(t[i - 1])) || t[i - 1] == '#';
        // Lengths stay untouched because they follow a colon or another digit: "f#5:2" becomes
        // "f#4:2" and "b5:12" becomes "b4:12". An octave of 0 is left alone, since one less would
        // no longer be a digit.
        if (afterName && t[i] >= '1' && t[i] <= '9') t[i] = char(t[i] - 1);
    }
    return t;
}

// Nothing is written when encoding fails, because the && stops before WriteFile. False therefore
// means that either the encoding or the writing failed.
bool Save(const std::string& dir, const char* file, const Song& song) {
    std::vector<uint8_t> bytes;
    return midi::EncodeSong(song, bytes) && WriteFile(dir + "/" + file, bytes);
}

// ---------------------------------------------------------------------------
// Stage: E minor, 152 BPM, sections A B A C, 56 bars (about 88 s). Everything
// ends on the last bar line so the repeat joins without a gap or hanging note.
Song StageSong() {
    Song s;
    s.name = "Krolan Vistre - Stage 1";
    s.tempos = {{0, 152.0}};
    const int bars = 56;
    // The length is set by hand and must agree with the sections below: 16 + 16 + 16 + 8 bars.
    s.endTick = bars * kBar;

    Part lead = MakePart("Lead", 0, ProgramSquareLead, 127, 72);
    Part guitar = MakePart("Guitar", 1, ProgramDistortionGuitar, 110, 44);
    Part pad = MakePart("Pad", 2, ProgramWarmPad, 87, 64);
    Part bass = MakePart("Bass", 3, ProgramSynthBass, 127, 64);
    Part twin = MakePart("Lead Twin", 4, ProgramDistortionGuitar, 99, 84);
    Part drums = MakePart("Drums", midi::kDrumChannel, 0, 127, 64);

    // One chord per bar, so the first two progressions hold 16 chords and the third holds 8. The
    // spacing just groups them by four.
    const char* chordsA = "Em C D Em  Em C D B  Em C D Em  Am D B B";
    const char* chordsB = "Am Am Em Em  C C D D  Am Am Em Em  C D B B";
    const char* chordsC = "C D Em Em  C D B B";

    // The number after each colon is a length in sixteenth steps, and every bar must add up to 16:
    // the first is 2+2+2+4+2+2+2. A text longer than its section would sound over the start of the
    // next one.
    const char* melodyA =
        "e5:2 e5:2 g5:2 b5:4 a5:2 g5:2 f#5:2  g5:6 e5:2 c5:4 e5:4 "
        "f#5:2 f#5:2 a5:2 d6:4 c6:2 b5:2 a5:2  b5:8 r:4 e5:2 f#5:2 "
        "e5:2 e5:2 g5:2 b5:4 a5:2 g5:2 f#5:2  g5:4 a5:4 b5:4 c6:4 "
        "d6:6 c6:2 b5:4 a5:4  b5:4 d#5:4 f#5:4 b5:4 "
        "e6:2 e6:2 d6:2 b5:4 a5:2 g5:2 a5:2  g5:6 e5:2 g5:4 c6:4 "
        "a5:2 a5:2 b5:2 d6:4 e6:2 d6:2 c6:2  b5:12 r:4 "
        "c6:4 b5:2 a5:2 e5:4 a5:4  f#5:4 a5:4 d6:4 c6:4 "
        "b5:6 a5:2 g5:4 f#5:4  d#5:4 f#5:4 b5:8";
    const char* melodyB =
        "a4:6 c5:2 e5:8  d5:4 c5:4 b4:4 c5:4  b4:6 g4:2 e4:8  e4:2 f#4:2 g4:4 b4:8 "
        "c5:6 e5:2 g5:8  g5:4 e5:4 c5:4 e5:4  f#5:6 a5:2 d6:8  c6:4 b5:4 a5:4 f#5:4 "
        "a4:6 c5:2 e5:8  d5:4 c5:4 b4:4 c5:4  b4:6 g4:2 e4:8  e4:2 f#4:2 g4:4 b4:8 "
        "c5:4 e5:4 g5:4 c6:4  d6:4 c6:4 b5:4 a5:4  b5:16  f#5:4 a5:4 b5:4 d#6:4";
    // The closing r:16 keeps the lead silent through the last bar, so just the backing and the
    // drum roll lead into the repeat.
    const char* melodyC =
        "e5:8 g5:8  f#5:8 a5:8  b5:16  b5:4 a5:4 g5:4 f#5:4 "
        "e5:8 g5:8  a5:8 d6:8  b5:16  r:16";

    // Section starts in ticks. The drum loop below repeats these boundaries as plain bar numbers
    // (15, 31, 47, 48, 52, 55), so moving a section means changing both.
    int32_t a1 = 0, b = 16 * kBar, a2 = 32 * kBar, c = 48 * kBar;
    Line(lead, a1, melodyA, 96, 24, 11);
    Line(lead, b, melodyB, 90, 24, 12);
    Line(lead, a2, melodyA, 100, 24, 13);
    Line(lead, c, melodyC, 92, 24, 14);
    // The second A doubles the tune an octave down on guitar.
    std::string low = OctaveDown(melodyA);
    Line(twin, a2, low.c_str(), 84, 24, 15);

    std::vector<Chord> pa = Progression(chordsA), pb = Progression(chordsB),
                       pc = Progression(chordsC);
    const char* chug = "X.x.x.X.x.x.X.x.";
    PowerChords(guitar, a1, pa, 40, chug, 82);
    HeldChords(pad, b, pb, 55, 64);
    PowerChords(guitar, b, pb, 40, "X.......X...x.x.", 76);
    PowerChords(guitar, a2, pa, 40, chug, 86);
    HeldChords(pad, a1, pa, 55, 52);
    HeldChords(pad, a2, pa, 55, 58);
    HeldChords(pad, c, pc, 55, 70);
    // The guitar rests for the first four bars of the last section and enters with its fifth
    // chord. The chord list and the start tick must skip the same four bars, or the guitar would
    // play against the wrong harmony.
    PowerChords(guitar, c + 4 * kBar, std::vector<Chord>(pc.begin() + 4, pc.end()), 40, chug, 84);

    // The octave falls on the third and seventh eighths, which are steps 4 and 12, together with
    // the snare of the ordinary drum bar.
    EighthBass(bass, a1, pa, 35, "rrorrror", 96);
    EighthBass(bass, b, pb, 35, "rrfrrofr", 92);
    EighthBass(bass, a2, pa, 35, "rrorrror", 100);
    // Two notes a bar in the four thin bars, at steps 0 and 8. The steady eighths start in the
    // fifth bar, together with the guitar.
    EighthBass(bass, c, std::vector<Chord>(pc.begin(), pc.begin() + 4), 35, "r...r...", 90);
    EighthBass(bass, c + 4 * kBar, std::vector<Chord>(pc.begin() + 4, pc.end()), 35, "rrrrrrrr",
               96);

    // Drums: a rock beat, a crash at each section, fills into the next.
    for (int bar = 0; bar < bars; ++bar) {
        int32_t t = bar * kBar;
        // True at bars 0, 16, 32 and 48. The crash takes step 0 there, so the ride and hat
        // patterns chosen by this flag start later in the bar.
        bool sectionStart = bar % 16 == 0 || bar == 48;
        bool fill = bar == 15 || bar == 31 || bar == 47;
        // Bars 48 to 51, the same four in which the guitar is silent and the bass thins out.
        bool breakdown = bar >= 48 && bar < 52;
        if (sectionStart) Grid(drums, t, compose::DrumCrash, "x...............", 104);
        if (breakdown) {
            Grid(drums, t, compose::DrumKick, "x.........x.....", 96);
            Grid(drums, t, compose::DrumSnare, "........x.......", 92);
            Grid(drums, t, compose::DrumRide,
                 sectionStart ? "....x...x...x..." : "x...x...x...x...", 70);
            // The sparse pattern replaces the ordinary beat. Without this the kick, snare and
            // cymbals below would be added on top of it, doubling the hits on shared steps.
            continue;
        }
        if (bar == 55) {  // the roll that leads back round to the top
            Grid(drums, t, compose::DrumKick, "x...x...x...x...", 96);
            Grid(drums, t, compose::DrumSnare, "..x.x.xxxxxxxxxx", 74);
            Grid(drums, t, compose::DrumHighTom, "x...............", 90);
            continue;
        }
        // A fill bar drops the kick on step 10, where the toms are running.
        Grid(drums, t, compose::DrumKick, fill ? "x.....x.x......." : "x.....x.x.x.....", 100);
        if (fill) {
            // The fill walks down the kit one step at a time: high tom on 8, mid on 9, low on 10,
            // floor tom on 11, then four snare strokes on 12 to 15 up to the next bar line.
            Grid(drums, t, compose::DrumSnare, "....x.......xxxx", 92);
            Grid(drums, t, compose::DrumHighTom, "........x.......", 88);
            Grid(drums, t, compose::DrumMidTom, ".........x......", 88);
            Grid(drums, t, compose::DrumLowTom, "..........x.....", 88);
            Grid(drums, t, compose::DrumLowFloorTom, "...........x....", 92);
        } else {
            Grid(drums, t, compose::DrumSnare, "....x.......x...", 96);
        }
        bool inB = bar >= 16 && bar < 32;
        const char* hats = sectionStart ? "..x.x.x.x.x.x.x." : "x.x.x.x.x.x.x.x.";
        // The middle section is tested first, so its last bar, 31, keeps the ride going through
        // the fill. In the fill bars 15 and 47 the hat pattern has eight characters and leaves the
        // second half of the bar to the toms.
        if (inB)
            Grid(drums, t, compose::DrumRide, hats, 74);
        else if (fill)
            Grid(drums, t, compose::DrumClosedHat, sectionStart ? "..x.x.x." : "x.x.x.x.", 72);
        else if (bar % 2 == 1) {
            Grid(drums, t, compose::DrumClosedHat,
                 bar % 16 == 0 ? "..x.x.x.x.x.x..." : "x.x.x.x.x.x.x...", 72);
            // The closed-hat pattern of these odd bars ends on step 12, which leaves step 14 free
            // for the open hat.
            Grid(drums, t, compose::DrumOpenHat, "..............x.", 78);
        } else {
            Grid(drums, t, compose::DrumClosedHat, hats, 72);
        }
    }
    // The parts are copied into the song here, so notes added to the local variables after this
    // line would be lost.
    s.parts = {lead, guitar, pad, bass, twin, drums};
    return s;
}

// ---------------------------------------------------------------------------
// Opening: D minor. Four slow bars that swell (70 BPM), ten fast ones (140 BPM),
// then one held chord on a slow last bar: about 35 s in all.
Song OpeningSong() {
    Song s;
    s.name = "Krolan Vistre - Opening";
    const int32_t fast = 4 * kBar, last = 14 * kBar;
    // Each tempo holds from its tick until the next entry. At four beats a bar the three stretches
    // take about 13.7, 17.1 and 4.3 seconds.
    s.tempos = {{0, 70.0}, {fast, 140.0}, {last, 56.0}};
    s.endTick = 15 * kBar;

    Part strings = MakePart("Strings", 0, ProgramStrings, 96, 54);
    Part brass = MakePart("Brass", 1, ProgramSynthBrass, 90, 74);
    Part lead = MakePart("Lead", 2, ProgramSquareLead, 88, 64);
    Part guitar = MakePart("Guitar", 3, ProgramDistortionGuitar, 76, 40);
    Part bass = MakePart("Bass", 4, ProgramContrabass, 104, 64);
    // Changes the sound on the same channel at the first fast bar. The last slow bass note ends 20
    // ticks earlier, so it is already released when the change arrives.
    bass.programChanges.push_back({fast, ProgramSynthBass});
    Part timpani = MakePart("Timpani", 5, ProgramTimpani, 100, 64);
    Part drums = MakePart("Drums", midi::kDrumChannel, 0, 108, 64);

    // The swell: sustained chords growing louder bar by bar.
    std::vector<Chord> slow = Progression("Dm Bb Gm A");
    for (int i = 0; i < 4; ++i) {
        // Passes one chord at a time so that each bar can have its own velocity: 48, 62, 76, 90.
        // The bass climbs alongside from 70 to 100 in tens.
        HeldChords(strings, i * kBar, {slow[i]}, 50, 48 + i * 14);
        bass.Add(i * kBar, kBar - 20, RootIn(slow[i], 38), Vary(70 + i * 10, i * kBar, 3));
    }
    Line(brass, 0, "r:8 a4:8  d5:12 e5:4  f5:8 d5:4 g5:4  e5:8 c#5:4 a4:4", 72, 20, 21);
    // Timpani strikes on the beat, then a roll into the fast section.
    Line(timpani, 0, "d2:8 d2:8  d2:8 d2:8  g2:8 d2:8  a2:4 a2:4 a2:2 a2:2 a2:1 a2:1 a2:1 a2:1", 84,
         10, 22);
    Grid(drums, 0, compose::DrumCrash, "x...............", 70);
    Grid(drums, 3 * kBar, compose::DrumSnare, "........x.x.xxxx", 70);
    Grid(drums, 3 * kBar, compose::DrumLowFloorTom, "x...x...........", 88);

    // The fast section.
    std::vector<Chord> run = Progression("Dm Bb C A  Dm Bb Gm A  Bb C");
    Line(lead, fast,
         "d5:2 f5:2 a5:4 g5:2 f5:2 e5:2 f5:2  bb5:6 a5:2 g5:4 f5:4 "
         "e5:2 g5:2 c6:4 bb5:2 a5:2 g5:2 e5:2  a5:8 c#6:4 e6:4 "
         "d6:2 c6:2 a5:4 f5:2 g5:2 a5:4  bb5:4 d6:4 f6:4 d6:4 "
         "g5:2 a5:2 bb5:4 d6:4 bb5:4  c#6:4 e6:4 a6:4 g6:2 e6:2 "
         "f6:6 d6:2 bb5:4 f5:4  e6:6 c6:2 g5:4 e6:4",
         98, 20, 23);
    HeldChords(strings, fast, run, 57, 74);
    PowerChords(guitar, fast, run, 38, "X.x.x.x.X.x.x.x.", 78);
    EighthBass(bass, fast, run, 33, "rrorrror", 100);
    // The plus signs stack notes into one chord. These two bars are the last of the fast section
    // and spell its closing B flat and C chords.
    Line(brass, fast + 8 * kBar, "f4+bb4+d5:16 g4+c5+e5:16", 70, 30, 24);
    // Bars count from the start of the song, so 4 to 13 are the ten fast bars, matching the ten
    // chords of the progression.
    for (int bar = 4; bar < 14; ++bar) {
        int32_t t = bar * kBar;
        if (bar == 4 || bar == 8 || bar == 12)
            Grid(drums, t, compose::DrumCrash, "x...............", 106);
        // The last fast bar changes to a kick on every beat while the snare thickens into a roll,
        // driving into the held chord.
        Grid(drums, t, compose::DrumKick, bar == 13 ? "x...x...x...x..." : "x.....x.x.....x.", 102);
        Grid(drums, t, compose::DrumSnare, bar == 13 ? "....x...x.xxxxxx" : "....x.......x...", 96);
        const char* hats =
            (bar == 4 || bar == 8 || bar == 12) ? "..xxxxxxxxxxxxxx" : "xxxxxxxxxxxxxxxx";
        Grid(drums, t, compose::DrumClosedHat, hats, 62);
    }
    // The held final chord on D minor, everything together, released at the end.
    Chord home = Progression("Dm")[0];
    HeldChords(strings, last, {home}, 50, 80);
    Line(brass, last, "d4+f4+a4:16", 76, 0, 25);
    // Keys 74, 38 and 26 are all D, and 45 is the A a fifth above 38. These notes fill the whole
    // bar up to the end tick, with no gap kept at the end because nothing follows them.
    lead.Add(last, kBar, 74, 88);
    for (int k : {38, 45}) guitar.Add(last, kBar, k, 72);
    bass.Add(last, kBar, 26, 92);
    timpani.Add(last, kBar / 2, 38, 92);
    Grid(drums, last, compose::DrumCrash, "x...............", 92);
    Grid(drums, last, compose::DrumKick, "x...............", 92);

    s.parts = {strings, brass, lead, guitar, bass, timpani, drums};
    return s;
}

// ---------------------------------------------------------------------------
// Ending: D major, 100 BPM, I - V - vi - IV; 34 bars (about 82 s) so the song
// outlasts the credits' climb.
Song EndingSong() {
    Song s;
    s.name = "Krolan Vistre - Ending";
    // The slower tempo covers just the two closing bars: 32 bars at 100 take 76.8 seconds and the
    // last two at 84 about 5.7.
    s.tempos = {{0, 100.0}, {32 * kBar, 84.0}};
    s.endTick = 34 * kBar;

    Part flute = MakePart("Flute", 0, ProgramFlute, 120, 70);
    Part strings = MakePart("Strings", 1, ProgramStrings, 104, 50);
    Part piano = MakePart("Piano", 2, ProgramPiano, 108, 60);
    Part pad = MakePart("Pad", 3, ProgramWarmPad, 90, 64);
    Part bass = MakePart("Bass", 4, ProgramFingerBass, 124, 64);
    Part drums = MakePart("Drums", midi::kDrumChannel, 0, 112, 64);

    const char* intro = "D G";
    const char* verse = "D A Bm G  D A G A";
    const char* bridge = "G A F#m Bm  Em A D D";
    const char* outro = "G A Bm G  A A  D D";
    std::vector<Chord> chords;
    // Joins 2 + 8 + 8 + 8 + 8 chords into 34, one per bar, so a chord's index is also its bar
    // number. The sections start at bars 2, 10, 18 and 26, which the calls below use as fixed
    // numbers.
    for (const char* part : {intro, verse, bridge, verse, outro}) {
        std::vector<Chord> p = Progression(part);
        chords.insert(chords.end(), p.begin(), p.end());
    }

    // Eight bars, played by the flute in both verses. The strings of the second verse carry their
    // own octave-lower text of the same notes, so a change here has to be repeated there.
    const char* tune =
        "a4:4 d5:4 e5:4 f#5:4  e5:8 c#5:4 a4:4  d5:4 f#5:4 b5:4 a5:4  g5:8 f#5:4 e5:4 "
        "f#5:4 a5:4 d6:4 c#6:2 b5:2  a5:8 e5:4 c#5:4  d5:4 e5:4 f#5:4 g5:4  e5:12 r:4";
    const char* bridgeTune =
        "b5:6 a5:2 g5:8  a5:6 g5:2 e5:8  f#5:4 a5:4 c#6:4 a5:4  b5:12 f#5:4 "
        "g5:4 f#5:4 e5:4 g5:4  a5:4 g5:4 f#5:4 e5:4  f#5:8 d5:8  a5:8 r:8";
    // The last note, d6:32, spans two bars and so reaches exactly from bar 32 to the end of the
    // song.
    const char* outroTune =
        "b5:8 a5:8  c#6:8 e6:8  d6:6 c#6:2 b5:8  g5:4 b5:4 d6:4 b5:4  a5:16  e5:4 a5:4 c#6:4 e6:4 "
        "d6:32";
    Line(flute, 2 * kBar, tune, 100, 20, 31);
    Line(strings, 10 * kBar, bridgeTune, 96, 20, 32);
    Line(flute, 18 * kBar, tune, 106, 20, 33);
    // The second verse has the strings singing it an octave down.
    Line(strings, 18 * kBar,
         "a3:4 d4:4 e4:4 f#4:4  e4:8 c#4:4 a3:4  d4:4 f#4:4 b4:4 a4:4  g4:8 f#4:4 e4:4 "
         "f#4:4 a4:4 d5:4 c#5:2 b4:2  a4:8 e4:4 c#4:4  d4:4 e4:4 f#4:4 g4:4  e4:12 r:4",
         76, 20, 34);
    Line(flute, 26 * kBar, outroTune, 108, 20, 35);
    // Repeats the first six outro chords, bars 26 to 31. The strings then take the final D chord
    // at its own register and velocity for bar 32.
    HeldChords(strings, 26 * kBar, Progression("G A Bm G A A"), 55, 66);
    HeldChords(strings, 32 * kBar, {chords[32]}, 50, 74);
    strings.Add(33 * kBar, kBar, 38, 70);  // the low D rings on to the end

    // Stops before the two closing bars, where a moving figure would work against the held ending;
    // the piano holds one chord and a low D there instead.
    Arpeggio(piano, 0, std::vector<Chord>(chords.begin(), chords.begin() + 32), 62, 80);
    for (int key : Voicing(chords[32], 50)) piano.Add(32 * kBar, 2 * kBar, key, 72);
    piano.Add(32 * kBar, 2 * kBar, 38, 76);
    HeldChords(pad, 0, chords, 57, 56);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        int32_t t = int32_t(bar) * kBar;
        int root = RootIn(chords[bar], 38);
        if (bar >= 32) {
            // A single note covers both closing bars. Bar 33 adds none, since a second strike
            // would cut into the one still ringing.
            if (bar == 32) bass.Add(t, 2 * kBar, root, 90);
            continue;
        }
        // The four bass notes start on steps 0, 6, 8 and 12 and fill the bar as 6 + 2 + 4 + 4
        // steps: root, root, fifth, octave. Each ends 20 ticks early so that the repeated root is
        // heard as a new note.
        bass.Add(t, 6 * kStep - 20, root, Vary(92, t, 41));
        bass.Add(t + 6 * kStep, 2 * kStep - 20, root, Vary(80, t + 6 * kStep, 41));
        bass.Add(t + 8 * kStep, 4 * kStep - 20, root + 7, Vary(86, t + 8 * kStep, 41));
        bass.Add(t + 12 * kStep, 4 * kStep - 20, root + 12, Vary(82, t + 12 * kStep, 41));
    }
    // The two intro bars have no drums, and the two closing bars get a single crash and kick after
    // the loop.
    for (int bar = 2; bar < 32; ++bar) {
        int32_t t = bar * kBar;
        bool sectionStart = bar == 2 || bar == 10 || bar == 18 || bar == 26;
        if (sectionStart) Grid(drums, t, compose::DrumCrash, "x...............", 78);
        Grid(drums, t, compose::DrumKick, "x.......x.x.....", 80);
        // Bars 2 to 17 use the light side stick; the full snare enters at bar 18 with the second
        // verse and stays through the outro.
        Grid(drums, t, bar < 18 ? compose::DrumSideStick : compose::DrumSnare, "....x.......x...",
             bar < 18 ? 70 : 74);
        Grid(drums, t, compose::DrumClosedHat,
             sectionStart ? "..x.x.x.x.x.x.x." : "x.x.x.x.x.x.x.x.", 56);
    }
    Grid(drums, 32 * kBar, compose::DrumCrash, "x...............", 80);
    Grid(drums, 32 * kBar, compose::DrumKick, "x...............", 84);

    s.parts = {flute, strings, piano, pad, bass, drums};
    return s;
}

// ---------------------------------------------------------------------------
// Game over: A minor at 68 BPM, two bars (about 7 s): a falling phrase that
// comes to rest on a low held A.
Song GameOverSong() {
    Song s;
    s.name = "Krolan Vistre - Game Over";
    s.tempos = {{0, 68.0}};
    s.endTick = 2 * kBar;

    Part oboe = MakePart("Oboe", 0, ProgramOboe, 96, 66);
    Part strings = MakePart("Strings", 1, ProgramStrings, 86, 56);
    Part bass = MakePart("Bass", 2, ProgramFingerBass, 104, 64);
    Part drums = MakePart("Drums", midi::kDrumChannel, 0, 94, 64);

    Line(oboe, 0, "e5:4 d5:4 c5:3 b4:1 a4:4  f4:2 e4:2 d4:2 b3:2 a3:8", 104, 16, 51);
    // One chord per group: A minor, F, D minor, E, then A minor with a fourth note below. The bass
    // line plays the root of each with the same lengths, so a change to one needs the same change
    // in the other.
    Line(strings, 0, "a3+c4+e4:8 f3+a3+c4:8  d3+f3+a3:4 e3+g#3+b3:4 a2+e3+a3+c4:8", 84, 16, 52);
    Line(bass, 0, "a2:8 f2:8  d2:4 e2:4 a1:8", 104, 16, 53);
    Grid(drums, 0, compose::DrumCrash, "x...............", 48);
    Grid(drums, 0, compose::DrumLowFloorTom, "x.......x.......", 80);
    // The last stroke falls on step 8 of the second bar, together with the final note of the oboe,
    // strings and bass; the rest of the bar is left to ring.
    Grid(drums, kBar, compose::DrumLowFloorTom, "x...x...x.......", 76);
    Grid(drums, kBar, compose::DrumKick, "x...x...x.......", 70);

    s.parts = {oboe, strings, bass, drums};
    return s;
}

}  // namespace

// Writes the four files into `dir` and returns true when all of them succeeded.
bool WriteSongs(const std::string& dir) {
    bool ok = Save(dir, "opening.mid", OpeningSong());
    // Save stands to the left of && so that it runs even after an earlier failure. With `ok`
    // first, one failed song would keep the remaining ones from being written.
    ok = Save(dir, "stage1.mid", StageSong()) && ok;
    ok = Save(dir, "ending.mid", EndingSong()) && ok;
    ok = Save(dir, "gameover.mid", GameOverSong()) && ok;
    return ok;
}

}  // namespace data
