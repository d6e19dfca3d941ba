// A library with thread-local data, loaded at run time by the leak check's
// test: a thread gets its block of these slots from the C library's heap the
// first time it asks for them.
#include <cstddef>

extern "C" {

__thread void* krolan_slots[5];

void** KrolanThreadSlots() {
    return krolan_slots;
}

size_t KrolanThreadSlotsBytes() {
    return sizeof krolan_slots;
}
}
