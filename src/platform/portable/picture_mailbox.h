// The hand-over between the game thread, which finishes a picture at every
// drawn pass, and a present thread, which shows the newest one at each refresh
// of the display. Three pictures: the one the game fills, the newest finished
// one waiting to be shown, and the one the present thread is showing. Handing
// a picture over never waits for the present thread: it only swaps the filled
// picture with the waiting one, so a finished picture that no refresh took
// before a newer one came is dropped without ever being converted.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::portable {

struct MailboxPicture {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    uint8_t pixels[kWidth * kHeight];
    uint32_t lookup[256];   // the palette of the picture, as the 32-bit pixels
    uint64_t sequence = 0;  // the number of its hand-over, from 1; 0: never handed over
};

class PictureMailbox {
  public:
    // Game thread: the picture to fill next; the same one until Post.
    MailboxPicture& Back() { return slots_[back_]; }
    // Game thread: the filled picture becomes the newest; returns its number.
    uint64_t Post();

    // Present thread: the newest finished picture when one came since the
    // last Take, else null. What it returns stays the present thread's, and
    // unchanged, until its next Take.
    const MailboxPicture* Take();
    // Present thread: waits until a picture the present thread has not taken
    // is there or the mailbox is closed, at most `timeoutMs`; true when there
    // is one.
    bool WaitForPicture(uint32_t timeoutMs);

    // Either thread: wakes the present thread's wait for good.
    void Close();
    bool Closed();

    // Handed over, and dropped unshown (replaced before any Take).
    uint64_t Posted();
    uint64_t Dropped();

  private:
    MailboxPicture slots_[3];
    int back_ = 0, ready_ = 1, front_ = 2;
    bool fresh_ = false;  // ready_ holds a picture no Take has returned
    bool closed_ = false;
    uint64_t posted_ = 0, dropped_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
};

}  // namespace platform::portable
