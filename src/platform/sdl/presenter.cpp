#include "sdl/presenter.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "portable/picture_mailbox.h"
#include "seam/clock_keys.h"

namespace platform::sdl {

namespace {

struct Presenter {
    portable::PictureMailbox mailbox;
    // An SDL thread, so that SDL frees what it keeps for the thread (its
    // error text) when the thread ends.
    SDL_Thread* thread = nullptr;
    SDL_Window* window = nullptr;
    // Held while the thread draws and presents. SDL's renderer answers the
    // window's events (a new size, shown, hidden) from its own event watch, on
    // whichever thread takes the event from the window system: the game's.
    // So that answer waits for a present to end, and the two never meet.
    std::mutex drawing;
    // The start-up handshake: the thread says whether it made the device.
    std::mutex mutex;
    std::condition_variable started;
    bool answered = false;
    bool made = false;
    bool finished = false;  // Run has returned
};

// Made at start and gone at stop, never destroyed at exit with a thread left.
Presenter* presenter = nullptr;
std::atomic<bool> presentAgain{false};

// Event watches run in the order they were added: the one added before the
// renderer is made runs before the renderer's own, the one added after it
// runs after. A window event holds the drawing lock from the one to the other,
// on the thread that sends it. (Not an event filter: setting one throws away
// every event already queued, a key or a controller plugged in at start-up.)
// The hold is armed only once its release is in place.
thread_local bool heldForWindowEvent = false;
std::atomic<bool> holdArmed{false};

int SDLCALL HoldForWindowEvent(void* data, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && holdArmed && !heldForWindowEvent) {
        static_cast<Presenter*>(data)->drawing.lock();
        heldForWindowEvent = true;
    }
    return 1;
}

int SDLCALL ReleaseAfterWindowEvent(void* data, SDL_Event*) {
    if (heldForWindowEvent) {
        heldForWindowEvent = false;
        static_cast<Presenter*>(data)->drawing.unlock();
    }
    return 0;
}

// ShowPicture with the drawing lock held.
void Draw(Presenter* p, const uint8_t* pixels, const uint32_t lookup[256]) {
    std::lock_guard<std::mutex> lock(p->drawing);
    ShowPicture(pixels, lookup);
}

// An unchanged picture is shown again this often all the same, in case the
// window was uncovered or changed meanwhile.
constexpr uint64_t kReshowUs = 250000;

uint64_t RefreshPeriodUs(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    return 1000000u / uint64_t(hz >= 24 && hz <= 1000 ? hz : 60);
}

// Whether a present waits for the display's refresh: a few black pictures
// presented back to back take about a refresh each when it does. (A virtual
// display, such as an X server in memory, does not wait at all.)
bool PresentWaitsForRefresh(Presenter* p, uint64_t periodUs) {
    static const uint8_t
        black[portable::MailboxPicture::kWidth * portable::MailboxPicture::kHeight] = {};
    static const uint32_t lookup[256] = {};
    constexpr int kProbes = 4;
    Draw(p, black, lookup);
    const uint64_t start = Microseconds();
    for (int i = 0; i < kProbes; ++i) Draw(p, black, lookup);
    return Microseconds() - start >= kProbes * periodUs / 2;
}

void Run(Presenter* p) {
    SDL_Window* const window = p->window;
    SDL_AddEventWatch(HoldForWindowEvent, p);
    const bool made = MakeDevice(window, true);
    if (made) {
        SDL_AddEventWatch(ReleaseAfterWindowEvent, p);
        holdArmed = true;
    } else {
        SDL_DelEventWatch(HoldForWindowEvent, p);
    }
    {
        std::lock_guard<std::mutex> lock(p->mutex);
        p->answered = true;
        p->made = made;
    }
    p->started.notify_one();
    if (!made) return;
    const uint64_t periodUs = RefreshPeriodUs(window);
    const bool waitsForRefresh = PresentWaitsForRefresh(p, periodUs);
    auto shown = std::make_unique<portable::MailboxPicture>();
    bool anyShown = false;
    uint64_t shownAt = 0, nextRefresh = 0;
    int shownWidth = 0, shownHeight = 0;
    while (!p->mailbox.Closed()) {
        // A refresh with no new picture keeps the last one on the screen.
        if (!p->mailbox.WaitForPicture(100)) continue;
        // A display that does not make the present wait for its refresh
        // could not show pictures faster than it refreshes anyway: there the
        // thread waits for the refresh by the clock instead.
        if (nextRefresh > Microseconds()) SleepUntil(nextRefresh);
        const portable::MailboxPicture* picture = p->mailbox.Take();
        if (!picture) continue;
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(RendererOfDevice(), &width, &height);
        const uint64_t now = Microseconds();
        if (!presentAgain.exchange(false) && anyShown && width == shownWidth &&
            height == shownHeight && now < shownAt + kReshowUs &&
            std::memcmp(picture->pixels, shown->pixels, sizeof shown->pixels) == 0 &&
            std::memcmp(picture->lookup, shown->lookup, sizeof shown->lookup) == 0) {
            TracePicture("present", picture->sequence);  // the screen shows it already
            continue;
        }
        std::memcpy(shown.get(), picture, sizeof *picture);
        Draw(p, picture->pixels, picture->lookup);  // waits for the vertical blank
        TracePicture("present", picture->sequence);
        if (!waitsForRefresh) nextRefresh = now + periodUs;
        anyShown = true;
        shownAt = now;
        shownWidth = width;
        shownHeight = height;
    }
    // Removing a watch waits for an event being sent: none is held after it.
    holdArmed = false;
    SDL_DelEventWatch(ReleaseAfterWindowEvent, p);
    SDL_DelEventWatch(HoldForWindowEvent, p);
    std::lock_guard<std::mutex> lock(p->drawing);
    DropDevice();
}

int SDLCALL RunThread(void* data) {
    Presenter* p = static_cast<Presenter*>(data);
    Run(p);
    {
        std::lock_guard<std::mutex> lock(p->mutex);
        p->finished = true;
    }
    p->started.notify_all();
    return 0;
}

}  // namespace

bool StartPresenter(SDL_Window* window) {
    if (presenter) return false;
    Presenter* p = new Presenter;
    p->window = window;
    p->thread = SDL_CreateThread(RunThread, "KrolanPresent", p);
    if (!p->thread) {
        delete p;
        return false;
    }
    std::unique_lock<std::mutex> lock(p->mutex);
    p->started.wait(lock, [p] { return p->answered; });
    const bool made = p->made;
    lock.unlock();
    if (!made) {
        SDL_WaitThread(p->thread, nullptr);
        delete p;
        return false;
    }
    presenter = p;
    return true;
}

void StopPresenter() {
    if (!presenter) return;
    Presenter* p = presenter;
    presenter = nullptr;
    p->mailbox.Close();
    // A thread that cannot end (its X server gone while the program exits
    // from inside Xlib, which holds the connection's lock) is left behind:
    // the program ends all the same.
    bool finished;
    {
        std::unique_lock<std::mutex> lock(p->mutex);
        finished = p->started.wait_for(lock, std::chrono::seconds(3), [p] { return p->finished; });
    }
    if (!finished) {
        SDL_DetachThread(p->thread);
        return;  // it still uses `p`
    }
    SDL_WaitThread(p->thread, nullptr);
    delete p;
}

void PresentAgain() {
    presentAgain = true;
}

bool PresenterRunning() {
    return presenter != nullptr;
}

void HandOver(const uint8_t* pixels, const uint32_t lookup[256]) {
    if (!presenter) return;
    portable::MailboxPicture& back = presenter->mailbox.Back();
    std::memcpy(back.pixels, pixels, sizeof back.pixels);
    std::memcpy(back.lookup, lookup, sizeof back.lookup);
    TracePicture("post", presenter->mailbox.Post());
}

void TracePicture(const char* what, uint64_t number) {
    static const int fd = [] {
        const char* path = std::getenv("KROLAN_PRESENT_TRACE");
        if (!path || !*path) return -1;
        return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    }();
    if (fd < 0) return;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %llu %lld\n", what,
                                static_cast<unsigned long long>(number),
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // One write per line, appended: the two threads' lines never mix.
    if (n > 0) (void)!write(fd, line, size_t(n));
}

}  // namespace platform::sdl
