// The events driver: how a backend brings what has happened into the one
// message queue (portable/message_queue.h). The seam's PeekMessage,
// WaitMessage and PostQuitMessage (seam/window.h) are written once over it in
// portable/messages.cpp: a peek brings in what has arrived when nothing is
// queued, a wait waits until something is, and a wait that nothing can end
// posts the quit with code 0. How a message from another thread reaches the
// queue (PostMessage) stays each backend's own. Every backend implements each
// entry below, in namespace platform::driver, on the game's thread.
#pragma once

namespace platform::driver {

// The seam's message calls, as each starts.
enum class MessageCall { Peek, Wait, PostQuit };

// Told of each as it starts, with the quit's code (a recording backend logs, takes stop signals).
void MessageStep(MessageCall call, int exitCode);
// Brings in what has arrived, without waiting, while nothing is queued (the desktop pumps).
void TakeArrived();
// Waits, while nothing is queued, for something to come; false when nothing can (a script ended).
bool AwaitArrival();

}  // namespace platform::driver
