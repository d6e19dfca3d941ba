// The window's message queue as every backend keeps it, on the game thread
// only (a backend that hears of messages on other threads brings them over in
// its own pump). GetMessage and PostQuitMessage are the same everywhere: what
// differs is how a backend waits (its WaitMessage) and what it polls.
#pragma once
#include <deque>

#include "seam/window.h"

namespace platform::portable {

class MessageQueue {
  public:
    void Post(const Message& message) { queue_.push_back(message); }
    // PostQuitMessage: the quit message, which ends GetMessage's loop.
    void PostQuit(int exitCode) { Post({kMsgQuit, uintptr_t(exitCode), 0}); }
    bool Empty() const { return queue_.empty(); }
    size_t Size() const { return queue_.size(); }
    // GetMessage: the next message, waiting for one through the backend's
    // WaitMessage; false for the quit message.
    bool Get(Message* out) {
        while (queue_.empty()) WaitMessage();
        *out = queue_.front();
        queue_.pop_front();
        return out->message != kMsgQuit;
    }

  private:
    std::deque<Message> queue_;
};

}  // namespace platform::portable
