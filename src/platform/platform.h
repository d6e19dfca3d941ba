// The operating-system services the game needs, and no more. Two backends
// implement this header: sdl/ (the real game) and headless/ (tests, replay,
// benchmarks). The backend is chosen at link time.
#pragma once
#include <cstdint>

namespace platform {

// ---------------------------------------------------------------------------
// Window and messages. One window; messages are numbered as the game's window
// procedure expects them.
enum : uint32_t {
    kMsgDestroy = 0x0002,      // the window is being destroyed
    kMsgClose = 0x0010,        // the window manager asks the window to close
    kMsgQuit = 0x0012,         // ends the message loop; wParam is the exit code
    kMsgActivateApp = 0x001C,  // wParam 1 when the program gains the input focus, 0 when it loses it
    kMsgSetCursor = 0x0020,    // the pointer is over the window
    kMsgSongNotify = 0x03B9,   // the sequencer's notice; wParam 1 = a song played to its end
};

enum : uintptr_t { kNotifySuccessful = 1 };

struct Message {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Creates the one full-screen window with the pointer hidden over it, shows it
// and gives it the focus. Showing it sends the first activation through `proc`.
bool CreateMainWindow(const char* title, WindowProc proc);
// Destroys the window; sends kMsgDestroy (and a deactivation first when the
// window had the focus) through the window procedure before returning.
void DestroyMainWindow();
bool MainWindowExists();

bool PeekMessage();              // is a message waiting? (does not remove it)
bool GetMessage(Message* out);   // takes the next message; false for the quit message
void DispatchMessage(const Message& message);
void WaitMessage();              // blocks until a message arrives
void PostQuitMessage(int exitCode);
// Thread-safe: the sound thread posts the song notice with it.
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// What the system does with a message the game does not handle (kMsgClose
// destroys the window).
intptr_t DefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void HideCursor();

// The start-up failure report: a box with one OK button.
void ShowMessageBox(const char* text, const char* caption);

// ---------------------------------------------------------------------------
// Clock and keys.
uint32_t Milliseconds();  // monotonic, wraps at 2^32
// Held state of a virtual key, sampled now: bit 15 set while held. Codes used:
// 13 Enter, 16 Shift, 17 Control, 27 Escape, 37..40 left, up, right, down.
int16_t AsyncKeyState(int virtualKey);

// ---------------------------------------------------------------------------
// The 8-bit display device: an exclusive 320 x 200 mode, a front and a back
// buffer that are flipped, a 256-entry palette.
struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

bool DisplayCreate();
bool DisplaySetExclusive();
bool DisplaySetMode(int width, int height, int bitsPerPixel);
bool DisplayCreateSurfaces();  // the primary surface with one attached back buffer
void DisplayReleaseSurfaces();
void DisplayRelease();
bool DisplayIsLost();
void DisplayRestore();
bool DisplayLock(uint8_t** pixels, int32_t* pitch);  // the whole back buffer, for writing
void DisplayUnlock();
int32_t DisplayFlip();  // 0 on success
bool DisplayCreatePalette(const PaletteEntry entries[256]);
void DisplayReleasePalette();
bool DisplayAttachPalette();
bool DisplaySetPaletteEntries(const PaletteEntry entries[256]);  // shown from the next flip

// ---------------------------------------------------------------------------
// The sound device: voices that play one sample block each; duplicates share
// the block of their original but keep their own play state.
using VoiceId = int32_t;  // 0 = no voice

struct VoiceFormat {
    int32_t channels;
    int32_t samplesPerSecond;
    int32_t bitsPerSample;  // 8: unsigned, silence at 128
};

enum : uint32_t { kVoicePlaying = 1, kVoiceLooping = 4 };

bool SoundCreate();
bool SoundSetCooperative();
void SoundRelease();
VoiceId SoundCreateVoice(const VoiceFormat& format, const uint8_t* samples, uint32_t size);
VoiceId SoundDuplicateVoice(VoiceId original);
bool SoundVoiceStatus(VoiceId voice, uint32_t* status);  // 0 = idle
bool SoundSetPan(VoiceId voice, int32_t pan);  // -10000..10000, hundredths of a dB off the other side
bool SoundPlayVoice(VoiceId voice, bool loop);  // from the start of the sample
int32_t SoundReleaseVoice(VoiceId voice);  // references left behind; 0 when fully released

// ---------------------------------------------------------------------------
// The song sequencer: one device per opened MIDI file.
using SongId = int32_t;  // 0 = none

SongId SequencerOpen(const char* fileName);
// Plays from the current position. When the song reaches its end by itself the
// sequencer posts kMsgSongNotify with wParam kNotifySuccessful and lParam the id;
// stopping or pausing never posts it.
bool SequencerPlay(SongId song);
bool SequencerStop(SongId song);         // silences every note, keeps the position
bool SequencerSeekToStart(SongId song);
bool SequencerPause(SongId song);
bool SequencerClose(SongId song);

}  // namespace platform
