// LeakSanitizer's check (at exit, or asked for) stops every thread and reads
// its stack and thread-local data. The runtime of this toolchain hooks
// __tls_get_addr and, whenever a thread's block of a run-time-loaded library's
// thread-local data starts 16 bytes into a page, takes the 16 bytes before it
// for the start and size of the block, as an old C library laid them out. With
// today's C library the block comes from malloc and those bytes are the
// allocator's header of that chunk: the check then reads from an address made
// of a thread number and an allocation-stack number and its tracer dies
// ("Tracer caught signal 11: addr=0x...", exit 1). The game's presenter thread
// has such a block (the software GL driver's compiler library), and the
// placement comes about once in 256 runs.
//
// make test-sanitize turns that hook off (intercept_tls_get_addr=0): the block
// is still scanned, as an allocation the dynamic linker made, through the
// pointer the thread's own data keeps to it. These tests place such a block
// on purpose and run the check under the options they are given.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A chunk given back is handed out again at once, so the test can choose
// where a thread's block lands. (Options from the environment still win.)
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kMisread = 16;  // where the old layout's header ended
constexpr uintptr_t kHide = 0x5a5a5a5a5a5a5a5a;

// The library, loaded once the test runs (never linked in: its data would
// then be part of every thread's fixed thread-local block).
struct Module {
    void* handle = dlopen(KROLAN_DYNAMIC_TLS_MODULE, RTLD_NOW | RTLD_LOCAL);
    template <typename Function>
    Function* Find(const char* name) const {
        return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
    }
    void** (*slots)() = Find<void**()>("KrolanThreadSlots");
    size_t (*bytes)() = Find<size_t()>("KrolanThreadSlotsBytes");
};

// A thread whose block of the module's slots starts 16 bytes into a page,
// kept alive (waiting) until the object goes.
class PlacedThread {
  public:
    explicit PlacedThread(const Module& module) {
        thread_ = std::thread([this, &module] { Run(module); });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return placed_; });
    }
    ~PlacedThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    uintptr_t BlockOffset() const { return reinterpret_cast<uintptr_t>(slots_) % kPage; }
    // Runs `job` on the thread, with its slots, and waits for it.
    template <typename Job>
    void OnThread(Job job) {
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = job;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !job_; });
    }

  private:
    void Run(const Module& module) {
        // Chunks of the block's size until one starts 16 bytes into a page;
        // that one goes back and the C library's malloc for the block takes
        // it again.
        const size_t bytes = module.bytes();
        std::vector<void*> kept;
        kept.reserve(kPage);
        for (size_t i = 0; i < kPage; ++i) {
            void* chunk = std::malloc(bytes);
            if (reinterpret_cast<uintptr_t>(chunk) % kPage == kMisread) {
                std::free(chunk);
                break;
            }
            kept.push_back(chunk);
        }
        void** slots = module.slots();
        for (void* chunk : kept) std::free(chunk);
        std::unique_lock<std::mutex> lock(mutex_);
        slots_ = slots;
        placed_ = true;
        changed_.notify_all();
        while (!done_) {
            if (job_) {
                job_(slots_);
                job_ = nullptr;
                changed_.notify_all();
            }
            changed_.wait(lock);
        }
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool placed_ = false;
    bool done_ = false;
    void** slots_ = nullptr;
    std::function<void(void**)> job_;
};

// Keeps a fresh allocation in slot 0, hidden (so only a scan that can see
// through the mask would find it) or plain.
__attribute__((noinline)) void KeepAllocation(void** slots, bool hidden) {
    void* block = std::malloc(100);
    slots[0] = hidden ? reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(block) ^ kHide) : block;
}
__attribute__((noinline)) void FreeAllocation(void** slots, bool hidden) {
    void* block =
        hidden ? reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(slots[0]) ^ kHide) : slots[0];
    slots[0] = nullptr;
    std::free(block);
}

TEST(LeakCheck, ABlockSixteenBytesIntoAPageNeitherCrashesTheCheckNorLeaks) {
    Module module;
    ASSERT_NE(module.slots, nullptr) << dlerror();
    PlacedThread thread(module);
    ASSERT_EQ(thread.BlockOffset(), kMisread) << "the thread's block did not land where it was put";
    thread.OnThread([](void** slots) { KeepAllocation(slots, false); });
    // A tracer that dies ends this process here with exit 1.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
        << "what only the thread-local block holds was taken for a leak";
    thread.OnThread([](void** slots) { FreeAllocation(slots, false); });
}

TEST(LeakCheck, WithTheBlockInPlaceALostAllocationIsStillFound) {
    Module module;
    ASSERT_NE(module.slots, nullptr) << dlerror();
    PlacedThread thread(module);
    ASSERT_EQ(thread.BlockOffset(), kMisread) << "the thread's block did not land where it was put";
    thread.OnThread([](void** slots) { KeepAllocation(slots, true); });
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0)
        << "an allocation nothing points to was missed";
    thread.OnThread([](void** slots) { FreeAllocation(slots, true); });
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
