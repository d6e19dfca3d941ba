// What the web backend offers its entry beyond the platform header: the
// page's address parameters, lines handed back to the page, and a scripted
// mode for replays (a virtual clock, keys held by the caller, window events
// queued by the caller, no sound output), which runs the game exactly as the
// headless platform does so the two can be compared pass by pass.
#pragma once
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

namespace web {

// The value of ?name=... in the page's address; false when it is absent.
bool PageParameter(const char* name, std::string* value);
// Hands one line of text to the page (collected in the page's krolanReport).
void ReportLine(const std::string& line);
// Tells the page the run is over: `exitCode` as the entry returned it.
void ReportEnd(int exitCode);

// Scripted mode. Set before the game starts; it cannot be left.
void SetScripted();
bool Scripted();
// Every reading of the virtual clock advances it by 1 ms, so every pass of the
// 14 ms step draws, as in the headless replay.
uint32_t VirtualTime();
void SetKey(int virtualKey, bool held);
void ReleaseAllKeys();
void QueueMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Called by PeekMessage when the queue is empty, before it answers.
void SetIdleHook(std::function<void()> hook);
// Called by WaitMessage; without a message queued after it, WaitMessage
// posts a quit with exit code 0.
void SetWaitHook(std::function<void()> hook);

// Shows the last presented picture in the page (a scripted run draws into
// memory only).
void ShowLastFrame();

// Every effect started (scripted mode only), as the headless platform logs them.
using EffectStart = platform::portable::EffectStart;
const std::vector<EffectStart>& EffectStarts();
void ClearEffectStarts();

}  // namespace web
