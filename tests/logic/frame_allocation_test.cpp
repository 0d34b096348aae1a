// frame_allocation_test.cpp -- a running program allocates nothing from frame to frame
//
// Every heap allocation of the process is counted while a flag is set. In a plain build
// this file replaces malloc and the global operators new and delete with forwarding
// versions; under AddressSanitizer, which owns the allocator, the sanitizer's allocation
// hook counts instead (it sees operator new too).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/frame.h"
#include "app/globals.h"
#include "automation/date_time.h"
#include "automation/demo.h"
#include "model/cube_block.h"
#include "moves/revolve.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEX_COUNT_WITH_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVEX_COUNT_WITH_HOOKS 1
#endif

namespace {

bool g_counting = false;
long g_allocations = 0;

inline void CountOne() {
    if (g_counting) ++g_allocations;
}

} // namespace

#ifdef KORVEX_COUNT_WITH_HOOKS

#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the runtime but not this header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t), void (*free_hook)(const volatile void*));
#endif

namespace {

void CountingMallocHook(const volatile void*, std::size_t) { CountOne(); }
void IgnoringFreeHook(const volatile void*) {}

const bool g_hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(CountingMallocHook, IgnoringFreeHook) != 0;

} // namespace

#else // a plain build: replace the allocator entry points

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    CountOne();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) noexcept { __libc_free(pointer); }
} // extern "C"

namespace {

const bool g_hooksInstalled = true;

void* CountedNew(std::size_t size) {
    CountOne();
    return __libc_malloc(size == 0 ? 1 : size);
}

void* CountedAlignedNew(std::size_t size, std::align_val_t alignment) {
    CountOne();
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedNew(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedNew(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedNew(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedNew(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAlignedNew(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAlignedNew(size, alignment);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }

#endif

namespace {

using FrameAllocationTest = KorvexTest;

// Sends standard output to /dev/null for its lifetime.
class DiscardStdout {
public:
    DiscardStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~DiscardStdout() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// Everything at once: the demo cycling speeds and spins, the auto mode playing, a
// revolve under way at the start.
void StartBusyProgram() {
    DemoOn = true;
    DemoStart();
    AutoOn = true;
    DoActionCubeRevolve();
    ASSERT_TRUE(Blocks[0][0].State.DoRevolve);
}

long AllocationsOver(int frames) {
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < frames; ++i) DisplayFrame();
    g_counting = false;
    return g_allocations;
}

} // namespace

TEST_F(FrameAllocationTest, CounterSeesAnAllocation) {
    ASSERT_TRUE(g_hooksInstalled);
    g_allocations = 0;
    g_counting = true;
    void* volatile p = std::malloc(24);
    int* volatile q = new int(3);
    g_counting = false;
    std::free(p);
    delete q;
    EXPECT_EQ(g_allocations, 2);
}

TEST_F(FrameAllocationTest, NoAllocationInTenThousandBusyFramesWithTracesOff) {
    gl_recorder::SetRecording(false);
    StartBusyProgram();
    for (int i = 0; i < 5; ++i) DisplayFrame();
    ASSERT_TRUE(IsCubeMoving());
    EXPECT_EQ(AllocationsOver(10000), 0);
    EXPECT_GT(ActionCount, 100) << "the auto mode played";
    gl_recorder::SetRecording(true);
}

TEST_F(FrameAllocationTest, NoAllocationInTenThousandBusyFramesWithEveryMessageOn) {
    gl_recorder::SetRecording(false);
    long allocations = -1;
    {
        DiscardStdout discard;
        KeyMessages = true;
        DebugPrint = true;
        // The calendar stamp reads the time zone once per process; that is set-up, not
        // a per-frame cost, so it happens before the count.
        PrintDateTime();
        StartBusyProgram();
        for (int i = 0; i < 5; ++i) DisplayFrame();
        allocations = AllocationsOver(10000);
        KeyMessages = false;
        DebugPrint = false;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(ActionCount, 100) << "the auto mode played";
    gl_recorder::SetRecording(true);
}
