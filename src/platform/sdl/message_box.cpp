// The message box of a game that cannot start. SDL shows it from a process
// of its own, which would outlive a game ended by a signal; so the box is
// shown from a child of the game in a process group of its own, and that
// whole group ends with the game: at a stop signal the game ends it, and if
// the game is killed outright the child hears of it and ends it itself.
#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "portable/stop_signals.h"
#include "seam/window.h"

namespace platform {

namespace {

// In the box's child: the end of the game (or a signal) ends the group.
void EndBoxGroup(int) {
    kill(0, SIGKILL);
}

[[noreturn]] void RunBoxChild(pid_t game, const char* text, const char* caption) {
    setpgid(0, 0);
    struct sigaction action {};
    action.sa_handler = EndBoxGroup;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != game) EndBoxGroup(0);  // the game ended before the line above
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    _exit(0);
}

}  // namespace

void ShowMessageBox(const char* text, const char* caption) {
    // A stop signal now asks for the end (as in the game) rather than
    // killing the game and leaving the box.
    stop_signals::Install();
    const pid_t game = getpid();
    const pid_t child = fork();
    if (child < 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
        return;
    }
    if (child == 0) RunBoxChild(game, text, caption);
    setpgid(child, child);  // as the child does, whichever runs first
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) return;
        if (stop_signals::caught) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace platform
