/*
 * Hands pictures between two threads by swapping slot indices under one mutex, so no pixels are
 * copied and the three indices always stay distinct. Starting at back 0, ready 1, front 2, a Post
 * gives 1, 0, 2 and a Take after it 1, 2, 0.
 */
#include "portable/picture_mailbox.h"

#include <chrono>
#include <utility>

namespace platform::portable {

uint64_t PictureMailbox::Post() {
    uint64_t number;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        number = ++posted_;
        slots_[back_].sequence = number;
        // Still fresh means no Take came since the last Post; the swap below hands that slot back
        // for filling.
        if (fresh_) ++dropped_;
        std::swap(back_, ready_);
        fresh_ = true;
    }
    arrived_.notify_one();
    return number;
}

const MailboxPicture* PictureMailbox::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fresh_) return nullptr;
    std::swap(front_, ready_);
    fresh_ = false;
    return &slots_[front_];
}

bool PictureMailbox::WaitForPicture(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [this] { return fresh_ || closed_; });
    // A picture still waiting counts even after Close.
    return fresh_;
}

void PictureMailbox::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_all();
}

bool PictureMailbox::Closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

uint64_t PictureMailbox::Posted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
}

uint64_t PictureMailbox::Dropped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

}  // namespace platform::portable
