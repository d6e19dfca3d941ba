// The window's message queue, one for every backend (Messages()), on the game
// thread only (a backend that hears of messages on other threads brings them
// over in its own pump). The message calls are written once over it
// (messages.cpp): what differs is how a backend polls and waits for its
// events (driver/events.h).
#pragma once
#include <cstddef>
#include <deque>

#include "seam/window.h"

namespace platform::portable {

class MessageQueue {
  public:
    void Post(const Message& message) { queue_.push_back(message); }
    // PostQuitMessage: the quit message, which ends GetMessage's loop.
    void PostQuit(int exitCode) { Post({kMsgQuit, uintptr_t(exitCode), 0}); }
    bool Empty() const { return queue_.empty(); }
    void Clear() { queue_.clear(); }
    size_t Size() const { return queue_.size(); }
    // GetMessage: the next message, waiting for one through WaitMessage;
    // false for the quit message.
    bool Get(Message* out) {
        while (queue_.empty()) WaitMessage();
        *out = queue_.front();
        queue_.pop_front();
        return out->message != kMsgQuit;
    }

  private:
    std::deque<Message> queue_;
};

// The queue. Never destroyed: the game's static destructors may still post.
MessageQueue& Messages();

}  // namespace platform::portable
