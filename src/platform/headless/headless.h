// Knobs and logs of the headless backend: a virtual clock, scripted keys and
// window messages, failure injection per operation, and records of what the
// game asked of the platform. Used by tests, the replay tool and benchmarks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "portable/sound.h"
#include "seam/clock_keys.h"
#include "seam/display.h"
#include "seam/sequencer.h"
#include "seam/sound.h"
#include "seam/window.h"

namespace headless {

// Operations that can be made to fail.
enum Operation {
    OpCreateWindow,
    OpDisplayCreate,
    OpDisplaySetExclusive,
    OpDisplaySetMode,
    OpDisplayCreateSurfaces,
    OpDisplayCreatePalette,
    OpDisplayLock,
    OpSoundCreate,
    OpSoundSetCooperative,
    OpSoundCreateVoice,
    OpSoundDuplicateVoice,
    OpSoundVoiceStatus,
    OpSoundSetPan,
    OpSoundPlayVoice,
    OpSequencerOpen,
    OpSequencerPlay,
    OpSequencerStop,
    OpSequencerClose,
    OpCount
};

// Back to the start state: no window, empty logs, clock at 0, no keys held,
// no failures, no hooks.
void Reset();

void SetFailure(Operation op, bool fails);

// The call log: one line per platform call that matters for ordering, e.g.
// "CreateMainWindow", "DisplayRelease", "SequencerClose 2". Off by default for
// high-volume calls (flips, voice plays): see SetVerbose.
const std::vector<std::string>& CallLog();
void ClearCallLog();
void SetLogging(bool enabled);  // the whole call log on or off (on after Reset)
void SetVerbose(bool enabled);  // also log flips, palette sets and voice calls
// Also writes every logged line, as it is logged, to this file descriptor (-1:
// off). Lets a test watch the tear-down that runs at process exit.
void StreamCallLog(int fd);

// Virtual clock.
void SetTime(uint32_t ms);
void AdvanceTime(uint32_t ms);
uint32_t Time();
// Every reading of the clock advances it by this much after reading (0: frozen).
void SetAdvancePerRead(uint32_t ms);
// Called at every reading of the clock, before it is read.
void SetClockHook(std::function<void()> hook);
// Called by platform::Sleep with the milliseconds asked for. Without a hook a
// sleep is free and moves nothing, so the number of clock readings (and every
// replay) is the same as with a wait that only spins.
void SetSleepHook(std::function<void(uint32_t ms)> hook);
// Called by platform::SleepUntil with the deadline in microseconds (the
// virtual clock's milliseconds times 1000); without a hook it is free and
// moves nothing, as a sleep.
void SetSleepUntilHook(std::function<void(uint64_t deadline)> hook);

// Keys.
void SetKey(int virtualKey, bool held);
void ReleaseAllKeys();

// Window messages.
void QueueMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
size_t PendingMessages();
// Whether showing the window sends the first activation (true after Reset).
void SetActivateOnShow(bool activate);
// Called by PeekMessage when the queue is empty, before it answers: the
// replay tool delivers the next pass's keys and events from here.
void SetIdleHook(std::function<void()> hook);
// Called by WaitMessage; it must queue a message or the wait cannot end
// (without one, WaitMessage posts a quit with exit code 0 so tests never hang).
void SetWaitHook(std::function<void()> hook);

// Message boxes shown: text and caption.
struct MessageBoxShown {
    std::string text;
    std::string caption;
};
const std::vector<MessageBoxShown>& MessageBoxes();

// Display device.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
// The back buffer's pitch differs from its width so that callers must honour it.
constexpr int kBackBufferPitch = 336;
bool DisplayReady();  // device, mode and surfaces exist
// The last flipped picture, 320 x 200 indices, and the palette shown with it.
const std::vector<uint8_t>& PresentedFrame();
const std::array<platform::PaletteEntry, 256>& ShownPalette();
// The palette entries as last set (shown from the next flip).
const std::array<platform::PaletteEntry, 256>& CurrentPalette();
uint64_t FlipCount();
uint64_t PaletteSetCount();
bool PaletteExists();
void SetSurfaceLost(bool lost);
// Called after every flip.
void SetFlipHook(std::function<void()> hook);

// Sound device.
bool SoundReady();
// The output SoundCreate opens: none by default, so a voice sounds for its
// sample's length on the virtual clock and each start is recorded
// (EffectStarts). At a rate, the voices are mixed as on the desktop: a test
// pulls the mix (platform::portable::MixVoices), and a start is heard only
// when `startsHeard` (as in a page before the player's first key).
void SetSoundOutput(int32_t rate, bool startsHeard = true);
using EffectStart = platform::portable::EffectStart;  // voice, original, pan
const std::vector<EffectStart>& EffectStarts();
void ClearEffectStarts();
platform::VoiceId VoiceOriginal(platform::VoiceId voice);
size_t LiveVoices();
// The format and sample size a voice was made with (duplicates: their original's).
const platform::VoiceFormat* VoiceFormatOf(platform::VoiceId voice);
uint32_t VoiceSampleSize(platform::VoiceId voice);
// A voice sounds for its sample's length at its rate on the virtual clock;
// this makes every voice idle at once.
void StopAllVoices();

// Sequencer.
struct SongState {
    std::string fileName;
    bool open = false;
    bool playing = false;
    bool paused = false;
    uint32_t position = 0;  // commands only: 0 at the start, 1 after a play
};
const std::vector<std::string>& SequencerCommands();  // "play 2", "stop 2", "seek 2", ...
void ClearSequencerCommands();
const SongState* Song(platform::SongId song);
// The song plays to its end: posts the notice if it is playing.
void FinishSong(platform::SongId song);
// Song files that fail to open regardless of the file system.
void SetSongOpenFails(bool fails);

}  // namespace headless
