// State the web backend's files share. Only this backend includes it.
#pragma once
#include <cstdint>

namespace platform::page {

// A message for the game's queue, from a page event or the sound output; it
// wakes a WaitMessage that is blocked.
void Post(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Whether the page has the input focus and is visible, as last seen.
bool PageFocused();

// Called by every platform call that is not a clock reading: the loop is
// doing something, so consecutive readings are not a busy wait.
void NoteActivity();
// Real milliseconds since the page started.
uint32_t RealTime();

// Starts listening to the page's keys and controllers.
void StartInput();

// The keys let go when the page loses the focus (it gets no key-up then).
void ReleasePageKeys();
// The controllers' state read into portable::Pads() (gamepads.cpp), once per pass.
void SampleGamepads();

// Counters the page reads for its figures.
struct Stats {
    uint32_t passes;   // key polls: one per pass of the main loop
    uint32_t flips;    // frames presented
    uint32_t yields;   // times the loop gave the page its turn
    uint32_t yieldMs;  // time spent given away, in milliseconds
    // Time from one pass's start to the next, for how evenly the step holds.
    double lastPassAt;
    uint32_t intervals;
    double intervalSum, intervalSumSquares, intervalMax;
};
Stats& Counters();
// A pass began (the keyboard's poll of the first code): counted, and the time
// since the last one noted.
void CountPass();

}  // namespace platform::page
