// SIGTERM, SIGINT and SIGHUP ask the game to end as closing its window does.
// The handler only sets a flag; the backend's message pump turns it into a
// close message on the game thread, so the tear-down runs in its usual order.
#pragma once
#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace platform::stop_signals {

inline volatile std::sig_atomic_t caught = 0;

inline void OnSignal(int) {
    caught = 1;
}

// No SA_RESTART: a blocking wait is interrupted and the pump looks at once.
inline void Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// True once per caught signal (or burst of them).
inline bool Take() {
    if (caught == 0) return false;
    caught = 0;
    return true;
}

}  // namespace platform::stop_signals
