// The seam's message calls that are the same for every backend, over the one
// message queue (message_queue.h): taking the next message, waiting through
// the backend's WaitMessage, and what the system does with a message the game
// leaves alone.
#include "portable/message_queue.h"
#include "seam/window.h"

namespace platform {

namespace portable {
MessageQueue& Messages() {
    static MessageQueue* queue = new MessageQueue;
    return *queue;
}
}  // namespace portable

bool GetMessage(Message* out) {
    return portable::Messages().Get(out);
}

// kMsgClose destroys the window.
intptr_t DefaultWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message == kMsgClose) DestroyMainWindow();
    return 0;
}

}  // namespace platform
