// The scripted platform: nothing here touches a real device or waits in real time.
#include "platform/headless/headless.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

namespace headless {

namespace {

using platform::VoiceId;

// One playable voice. A created voice has its own id as `original`; a duplicate keeps the id of
// the created voice it descends from, even after that one is released.
struct Voice {
    VoiceId original = 0;
    uint32_t lengthMs = 0;
    // Virtual clock time of the last start; it means something only while `playing` is set.
    uint32_t startedAt = 0;
    bool playing = false;
    bool looping = false;
    int32_t pan = 0;
    platform::VoiceFormat format{};
    uint32_t size = 0;
};

// All that the scripted platform remembers, held in one object so that Reset can put everything
// back by a single assignment.
struct State {
    bool fails[OpCount] = {};
    std::vector<std::string> log;
    bool logging = true;
    bool verbose = false;

    uint32_t now = 0;
    uint32_t advancePerRead = 0;
    std::function<void()> clockHook;

    bool keys[256] = {};

    platform::WindowProc proc = nullptr;
    bool windowExists = false;
    bool activateOnShow = true;
    // Whether the game was last told that it is active; DestroyMainWindow sends the deactivation
    // only if this is set.
    bool active = false;
    std::deque<platform::Message> queue;
    std::function<void()> idleHook;
    std::function<void()> waitHook;
    std::vector<MessageBoxShown> boxes;

    bool displayCreated = false;
    bool displayMode = false;
    bool surfaces = false;
    bool surfaceLost = false;
    bool paletteExists = false;
    bool paletteAttached = false;
    std::array<platform::PaletteEntry, 256> palette{};
    // The palette as it was at the last flip with a palette attached, while `palette` holds what
    // the game set most recently.
    std::array<platform::PaletteEntry, 256> shownPalette{};
    // Rows here are kBackBufferPitch bytes apart; in `presented` they are packed at kScreenWidth.
    std::vector<uint8_t> backBuffer;
    std::vector<uint8_t> presented;
    uint64_t flips = 0;
    uint64_t paletteSets = 0;
    std::function<void()> flipHook;

    bool soundCreated = false;
    std::map<VoiceId, Voice> voices;
    std::map<VoiceId, int> sampleRefs;  // per original: how many voices share its block
    // Ids start at 1 because 0 is what a failed create or duplicate returns.
    VoiceId nextVoice = 1;
    std::vector<EffectStart> starts;

    std::map<platform::SongId, SongState> songs;
    platform::SongId nextSong = 1;
    std::vector<std::string> sequencerCommands;
    // A second switch beside OpSequencerOpen; either one makes SequencerOpen return 0.
    bool songOpenFails = false;
};

State& S() {
    static State* state = new State;  // never destroyed: used by the game's static destructors
    return *state;
}

// Lies outside State, so a Reset leaves the streaming on; -1 means no stream.
int streamFd = -1;

void Log(const std::string& line) {
    if (!S().logging) return;
    S().log.push_back(line);
    if (streamFd >= 0) {
        std::string out = line + "\n";
        // Written straight to the descriptor without buffering, so the line is out even if the
        // process ends abruptly right after. A failed or short write is ignored.
        ssize_t ignored = write(streamFd, out.data(), out.size());
        (void)ignored;
    }
}

void LogVerbose(const std::string& line) {
    if (S().verbose) Log(line);
}

bool Fails(Operation op) { return S().fails[op]; }

// Voices end lazily: a one-shot whose time is up keeps `playing` set until this runs, and a
// looping voice never times out. The unsigned difference stays right when the clock wraps: started
// at 0xFFFFFFF0 and read at 0x10, it gives 32 ms.
void UpdateVoices() {
    for (auto& [id, v] : S().voices) {
        if (v.playing && !v.looping && S().now - v.startedAt >= v.lengthMs) v.playing = false;
    }
}

}  // namespace

// Assigns into the same object, so references such as CallLog's stay valid and see the emptied
// state. Pointers into the maps, from Song or VoiceFormatOf, do not survive it.
void Reset() {
    State& s = S();
    s = State();
}

void SetFailure(Operation op, bool fails) { S().fails[op] = fails; }
const std::vector<std::string>& CallLog() { return S().log; }
void ClearCallLog() { S().log.clear(); }
void SetLogging(bool enabled) { S().logging = enabled; }
void SetVerbose(bool enabled) { S().verbose = enabled; }

void StreamCallLog(int fd) { streamFd = fd; }

void SetTime(uint32_t ms) { S().now = ms; }
void AdvanceTime(uint32_t ms) { S().now += ms; }
uint32_t Time() { return S().now; }
void SetAdvancePerRead(uint32_t ms) { S().advancePerRead = ms; }
void SetClockHook(std::function<void()> hook) { S().clockHook = std::move(hook); }

void SetKey(int virtualKey, bool held) {
    if (virtualKey >= 0 && virtualKey < 256) S().keys[virtualKey] = held;
}
void ReleaseAllKeys() {
    for (bool& k : S().keys) k = false;
}

void QueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    S().queue.push_back({message, wParam, lParam});
}
// Counts a queued kMsgQuit too.
size_t PendingMessages() { return S().queue.size(); }
void SetActivateOnShow(bool activate) { S().activateOnShow = activate; }
void SetIdleHook(std::function<void()> hook) { S().idleHook = std::move(hook); }
void SetWaitHook(std::function<void()> hook) { S().waitHook = std::move(hook); }
const std::vector<MessageBoxShown>& MessageBoxes() { return S().boxes; }

// All three steps must have succeeded; releasing the surfaces alone is enough to make this false
// again.
bool DisplayReady() { return S().displayCreated && S().displayMode && S().surfaces; }
const std::vector<uint8_t>& PresentedFrame() { return S().presented; }
const std::array<platform::PaletteEntry, 256>& ShownPalette() { return S().shownPalette; }
const std::array<platform::PaletteEntry, 256>& CurrentPalette() { return S().palette; }
uint64_t FlipCount() { return S().flips; }
uint64_t PaletteSetCount() { return S().paletteSets; }
bool PaletteExists() { return S().paletteExists; }
void SetSurfaceLost(bool lost) { S().surfaceLost = lost; }
void SetFlipHook(std::function<void()> hook) { S().flipHook = std::move(hook); }

bool SoundReady() { return S().soundCreated; }
const std::vector<EffectStart>& EffectStarts() { return S().starts; }
void ClearEffectStarts() { S().starts.clear(); }
// For a duplicate this may name a voice already released; 0 means that `voice` itself is unknown.
VoiceId VoiceOriginal(VoiceId voice) {
    auto it = S().voices.find(voice);
    return it == S().voices.end() ? 0 : it->second.original;
}
size_t LiveVoices() { return S().voices.size(); }
const platform::VoiceFormat* VoiceFormatOf(VoiceId voice) {
    auto it = S().voices.find(voice);
    return it == S().voices.end() ? nullptr : &it->second.format;
}
uint32_t VoiceSampleSize(VoiceId voice) {
    auto it = S().voices.find(voice);
    return it == S().voices.end() ? 0 : it->second.size;
}
// Clears `playing` directly, which also ends looping voices; no time passes and the voices stay
// allocated.
void StopAllVoices() {
    for (auto& [id, v] : S().voices) v.playing = false;
}

const std::vector<std::string>& SequencerCommands() { return S().sequencerCommands; }
void ClearSequencerCommands() { S().sequencerCommands.clear(); }
const SongState* Song(platform::SongId song) {
    auto it = S().songs.find(song);
    return it == S().songs.end() ? nullptr : &it->second;
}
// Ends a song as if it had played out. A paused or stopped song has `playing` false, so it gets no
// notice. The notice is queued, so the game meets it when it next takes messages, not inside this
// call.
void FinishSong(platform::SongId song) {
    auto it = S().songs.find(song);
    if (it == S().songs.end() || !it->second.playing) return;
    it->second.playing = false;
    platform::PostMessage(platform::kMsgSongNotify, platform::kNotifySuccessful, song);
}
void SetSongOpenFails(bool fails) { S().songOpenFails = fails; }

}  // namespace headless

// ---------------------------------------------------------------------------
namespace platform {

using headless::Fails;
using headless::Log;
using headless::LogVerbose;
using headless::S;

// The first activation goes straight to `proc`, not through the queue, so the game handles it
// before this call returns. A scripted failure leaves the state untouched.
bool CreateMainWindow(const char* title, WindowProc proc) {
    Log(std::string("CreateMainWindow ") + title);
    if (Fails(headless::OpCreateWindow)) return false;
    S().proc = proc;
    S().windowExists = true;
    if (S().activateOnShow) {
        S().active = true;
        proc(kMsgActivateApp, 1, 0);
    }
    return true;
}

// The order is deactivation, window gone, then kMsgDestroy. Since windowExists is already false by
// then, a second call made while the procedure handles kMsgDestroy returns at once.
void DestroyMainWindow() {
    if (!S().windowExists) return;
    Log("DestroyMainWindow");
    if (S().active) {
        S().active = false;
        S().proc(kMsgActivateApp, 0, 0);
    }
    S().windowExists = false;
    S().proc(kMsgDestroy, 0, 0);
}

bool MainWindowExists() { return S().windowExists; }

// The idle hook runs only when nothing is queued and may queue something itself, hence the second
// look at the queue. The message stays queued for GetMessage.
bool PeekMessage() {
    if (S().queue.empty() && S().idleHook) S().idleHook();
    return !S().queue.empty();
}

// The loop ends because WaitMessage queues a quit when its hook brings nothing. The quit is
// removed and handed out like any other message, but the result is false.
bool GetMessage(Message* out) {
    while (S().queue.empty()) WaitMessage();
    *out = S().queue.front();
    S().queue.pop_front();
    return out->message != kMsgQuit;
}

// The active flag follows the message before the procedure sees it. Once the window is gone, only
// kMsgDestroy is still delivered.
void DispatchMessage(const Message& m) {
    if (m.message == kMsgActivateApp) S().active = m.wParam != 0;
    if (S().proc && (S().windowExists || m.message == kMsgDestroy)) {
        S().proc(m.message, m.wParam, m.lParam);
    }
}

// Never blocks: the hook has one chance to queue something, and otherwise a quit with code 0 is
// posted, so a script that has run out ends the game instead of hanging it.
void WaitMessage() {
    Log("WaitMessage");
    if (S().queue.empty() && S().waitHook) S().waitHook();
    if (S().queue.empty()) PostQuitMessage(0);
}

void PostQuitMessage(int exitCode) {
    Log("PostQuitMessage " + std::to_string(exitCode));
    S().queue.push_back({kMsgQuit, uintptr_t(exitCode), 0});
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    S().queue.push_back({message, wParam, lParam});
}

// An unhandled close request destroys the window, which in turn sends the deactivation and
// kMsgDestroy.
intptr_t DefaultWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message == kMsgClose) DestroyMainWindow();
    return 0;
}

void HideCursor() {}

// Records the box and returns at once, as nobody is there to dismiss it.
void ShowMessageBox(const char* text, const char* caption) {
    Log(std::string("MessageBox ") + text + " | " + caption);
    S().boxes.push_back({text, caption});
}

// The hook runs before the reading, so a time it sets is the one returned; the advance comes after
// and shows in the next reading. With the clock at 100 and an advance of 5, two calls give 100 and
// 105, which lets a loop that waits for time to pass come to an end.
uint32_t Milliseconds() {
    if (S().clockHook) S().clockHook();
    uint32_t t = S().now;
    S().now += S().advancePerRead;
    return t;
}

int16_t AsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    // As a signed 16-bit value 0x8000 is negative, so a held key passes both a sign test and a
    // nonzero test.
    return S().keys[virtualKey] ? int16_t(0x8000) : 0;
}

// Display -------------------------------------------------------------------

bool DisplayCreate() {
    Log("DisplayCreate");
    if (Fails(headless::OpDisplayCreate)) return false;
    S().displayCreated = true;
    return true;
}

bool DisplaySetExclusive() {
    Log("DisplaySetExclusive");
    return !Fails(headless::OpDisplaySetExclusive);
}

bool DisplaySetMode(int width, int height, int bitsPerPixel) {
    Log("DisplaySetMode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
        std::to_string(bitsPerPixel));
    if (Fails(headless::OpDisplaySetMode)) return false;
    S().displayMode = true;
    return true;
}

// Both buffers are sized and cleared here, and DisplayFlip relies on those sizes. Releasing the
// surfaces only drops the flag, so the last frame can still be read afterwards.
bool DisplayCreateSurfaces() {
    Log("DisplayCreateSurfaces");
    if (Fails(headless::OpDisplayCreateSurfaces)) return false;
    S().surfaces = true;
    S().backBuffer.assign(size_t(headless::kBackBufferPitch) * headless::kScreenHeight, 0);
    S().presented.assign(size_t(headless::kScreenWidth) * headless::kScreenHeight, 0);
    return true;
}

void DisplayReleaseSurfaces() {
    Log("DisplayReleaseSurfaces");
    S().surfaces = false;
}

void DisplayRelease() {
    Log("DisplayRelease");
    S().displayCreated = false;
    S().displayMode = false;
    S().surfaces = false;
    S().paletteExists = false;
    S().paletteAttached = false;
}

bool DisplayIsLost() { return S().surfaceLost; }

void DisplayRestore() {
    Log("DisplayRestore");
    S().surfaceLost = false;
}

// On failure the caller's pointer and pitch are left unset. The pointer leads into the back buffer
// itself, so what is written there appears at the next flip.
bool DisplayLock(uint8_t** pixels, int32_t* pitch) {
    if (!S().surfaces || Fails(headless::OpDisplayLock)) return false;
    *pixels = S().backBuffer.data();
    *pitch = headless::kBackBufferPitch;
    return true;
}

void DisplayUnlock() {}

int32_t DisplayFlip() {
    if (!S().surfaces) return -1;
    headless::State& s = S();
    if (s.verbose) LogVerbose("DisplayFlip");
    // Copied row by row because the two buffers have different row spacing; bytes past
    // kScreenWidth in a row are never presented.
    for (int y = 0; y < headless::kScreenHeight; ++y) {
        std::memcpy(&s.presented[size_t(y) * headless::kScreenWidth],
                    &s.backBuffer[size_t(y) * headless::kBackBufferPitch], headless::kScreenWidth);
    }
    // With no palette attached the frame is still recorded, but ShownPalette keeps its earlier
    // colours.
    if (s.paletteAttached) s.shownPalette = s.palette;
    ++S().flips;
    // Called after the frame, palette and count are updated, so the hook can examine this very
    // flip.
    if (S().flipHook) S().flipHook();
    return 0;
}

// Needs the display created first. A new palette starts unattached, even if the one before it was
// attached, so DisplayAttachPalette must follow before flips record its colours.
bool DisplayCreatePalette(const PaletteEntry entries[256]) {
    Log("DisplayCreatePalette");
    if (!S().displayCreated || Fails(headless::OpDisplayCreatePalette)) return false;
    for (int i = 0; i < 256; ++i) S().palette[i] = entries[i];
    S().paletteExists = true;
    S().paletteAttached = false;
    return true;
}

void DisplayReleasePalette() {
    Log("DisplayReleasePalette");
    S().paletteExists = false;
    S().paletteAttached = false;
}

bool DisplayAttachPalette() {
    Log("DisplayAttachPalette");
    if (!S().paletteExists || !S().surfaces) return false;
    S().paletteAttached = true;
    return true;
}

// Only successful sets are counted, and the colours given to DisplayCreatePalette are not. The
// change reaches ShownPalette at the next flip.
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]) {
    LogVerbose("DisplaySetPaletteEntries");
    if (!S().paletteExists) return false;
    for (int i = 0; i < 256; ++i) S().palette[i] = entries[i];
    ++S().paletteSets;
    return true;
}

// Sound ---------------------------------------------------------------------

bool SoundCreate() {
    Log("SoundCreate");
    if (Fails(headless::OpSoundCreate)) return false;
    S().soundCreated = true;
    return true;
}

bool SoundSetCooperative() {
    Log("SoundSetCooperative");
    return !Fails(headless::OpSoundSetCooperative);
}

void SoundRelease() {
    Log("SoundRelease");
    S().soundCreated = false;
}

// The sample bytes are not kept; just the size and format matter, as they give the playing time.
VoiceId SoundCreateVoice(const VoiceFormat& format, const uint8_t*, uint32_t size) {
    LogVerbose("SoundCreateVoice");
    if (!S().soundCreated || Fails(headless::OpSoundCreateVoice)) return 0;
    VoiceId id = S().nextVoice++;
    headless::Voice v;
    v.original = id;
    v.format = format;
    v.size = size;
    uint32_t bytesPerSecond = uint32_t(format.samplesPerSecond) * format.channels *
                              uint32_t(format.bitsPerSample / 8);
    // At 22050 samples a second, mono, 8 bits, 11025 bytes last 11025 * 1000 / 22050 = 500 ms. The
    // product is taken in 64 bits, since 32 would overflow above about 4.2 million bytes. A format
    // that gives no byte rate gets length 0, so a one-shot is over at the next status check.
    v.lengthMs = bytesPerSecond ? uint32_t(uint64_t(size) * 1000 / bytesPerSecond) : 0;
    S().voices[id] = v;
    S().sampleRefs[id] = 1;
    return id;
}

VoiceId SoundDuplicateVoice(VoiceId original) {
    auto it = S().voices.find(original);
    if (it == S().voices.end() || Fails(headless::OpSoundDuplicateVoice)) return 0;
    VoiceId id = S().nextVoice++;
    // The copy keeps `original`, so a duplicate of a duplicate still counts on the first voice's
    // block. Playing state and pan belong to each voice and start afresh.
    headless::Voice v = it->second;
    v.playing = false;
    v.pan = 0;
    S().voices[id] = v;
    S().sampleRefs[v.original] += 1;
    return id;
}

bool SoundVoiceStatus(VoiceId voice, uint32_t* status) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end() || Fails(headless::OpSoundVoiceStatus)) return false;
    // Brings the flags up to date before they are read. It erases nothing, so `it` remains valid.
    headless::UpdateVoices();
    *status = it->second.playing
                  ? (uint32_t(kVoicePlaying) | (it->second.looping ? uint32_t(kVoiceLooping) : 0u))
                  : 0u;
    return true;
}

bool SoundSetPan(VoiceId voice, int32_t pan) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end() || Fails(headless::OpSoundSetPan)) return false;
    it->second.pan = pan;
    return true;
}

bool SoundPlayVoice(VoiceId voice, bool loop) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end() || Fails(headless::OpSoundPlayVoice)) return false;
    it->second.playing = true;
    it->second.looping = loop;
    // Playing a voice that is already sounding restarts its time. The clock is read directly, so a
    // start neither runs the clock hook nor advances the time.
    it->second.startedAt = S().now;
    // The pan is recorded as it is at the start; a later SoundSetPan does not change the entry.
    S().starts.push_back({voice, it->second.original, it->second.pan});
    LogVerbose("SoundPlayVoice " + std::to_string(voice));
    return true;
}

// Releasing an original while duplicates live only lowers the count: with one duplicate it goes
// from 2 to 1, and the entry is erased when the duplicate goes too. An unknown voice returns 0,
// the same as success.
int32_t SoundReleaseVoice(VoiceId voice) {
    auto it = S().voices.find(voice);
    if (it == S().voices.end()) return 0;
    // Read before the erase, which makes `it` invalid.
    VoiceId original = it->second.original;
    S().voices.erase(it);
    int& refs = S().sampleRefs[original];
    refs -= 1;
    if (refs <= 0) S().sampleRefs.erase(original);
    LogVerbose("SoundReleaseVoice " + std::to_string(voice));
    return 0;
}

// Sequencer -----------------------------------------------------------------

SongId SequencerOpen(const char* fileName) {
    Log(std::string("SequencerOpen ") + fileName);
    if (Fails(headless::OpSequencerOpen) || S().songOpenFails) return 0;
    // The file is opened just to prove that it exists and can be read; its contents are not looked
    // at.
    FILE* f = std::fopen(fileName, "rb");
    if (!f) return 0;
    std::fclose(f);
    SongId id = S().nextSong++;
    headless::SongState song;
    song.fileName = fileName;
    song.open = true;
    S().songs[id] = song;
    return id;
}

namespace {
// Closed songs stay in the map so that Song can still report them; this lookup is what makes the
// commands refuse them.
headless::SongState* OpenSong(SongId song) {
    auto it = S().songs.find(song);
    return it == S().songs.end() || !it->second.open ? nullptr : &it->second;
}
// Called after the checks in each command, so refused or failed commands leave no entry here.
void Command(const char* what, SongId song) {
    S().sequencerCommands.push_back(std::string(what) + " " + std::to_string(song));
}
}  // namespace

bool SequencerPlay(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s || Fails(headless::OpSequencerPlay)) return false;
    Command("play", song);
    s->playing = true;
    s->paused = false;
    // A marker rather than a time: 1 once played, 0 after a seek to the start.
    s->position = 1;
    return true;
}

bool SequencerStop(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s || Fails(headless::OpSequencerStop)) return false;
    Command("stop", song);
    s->playing = false;
    s->paused = false;
    return true;
}

bool SequencerSeekToStart(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s) return false;
    Command("seek", song);
    s->position = 0;
    return true;
}

// Clears `playing` as well, so FinishSong has no effect on a paused song until SequencerPlay
// starts it again.
bool SequencerPause(SongId song) {
    headless::SongState* s = OpenSong(song);
    if (!s) return false;
    Command("pause", song);
    s->playing = false;
    s->paused = true;
    return true;
}

// The call log gets the attempt even when it fails, while the command list gets only a close that
// succeeds. Closing a song twice returns false the second time.
bool SequencerClose(SongId song) {
    Log("SequencerClose " + std::to_string(song));
    headless::SongState* s = OpenSong(song);
    if (!s || Fails(headless::OpSequencerClose)) return false;
    Command("close", song);
    s->open = false;
    s->playing = false;
    return true;
}

}  // namespace platform
