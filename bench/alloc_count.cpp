// alloc_count.cpp -- heap allocations per frame step in steady state
//
// Stands in for malloc and its relatives (operator new ends up in malloc too), counting
// every call while counting is on and handing it to the C library's own allocator. The
// frame step runs with the GL recorder switched off, from start-up: the script plays,
// then the demo runs with its auto mode. After a warm-up, the allocations of a long run
// of frame steps are counted and divided by the number of steps.
//
// Usage: korvex_alloc_count [warm-up frames] [counted frames] [keys]
// The keys are typed once after start-up; the default "d" starts the demo, "jd" also
// switches the console messages on (then standard output should go to /dev/null).
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/frame.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "model/reset.h"
#include "tests/support/gl_recorder.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

bool g_counting = false;
long long g_allocations = 0;

void Count() {
    if (g_counting) {
        ++g_allocations;
    }
}

long Argument(int argc, char** argv, int index, long fallback) {
    if (argc <= index) {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[index], &end, 10);
    if (*end != '\0' || value <= 0) {
        std::fprintf(stderr, "korvex_alloc_count: '%s' is not a frame count\n", argv[index]);
        std::exit(2);
    }
    return value;
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    Count();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) {
        return 12; // ENOMEM
    }
    *result = pointer;
    return 0;
}

void free(void* pointer) { __libc_free(pointer); }

} // extern "C"

int main(int argc, char** argv) {
    const long warmup = Argument(argc, argv, 1, 20000);
    const long frames = Argument(argc, argv, 2, 100000);
    const char* keys = argc > 3 ? argv[3] : "d";

    // The check of the counter itself: an allocation made while counting must be seen.
    g_counting = true;
    void* volatile probe = std::malloc(16);
    g_counting = false;
    std::free(probe);
    if (g_allocations != 1) {
        std::fprintf(stderr, "korvex_alloc_count: the counter missed an allocation\n");
        return 2;
    }
    g_allocations = 0;

    gl_recorder::SetRecording(false);
    ResetCube(); // as start-up does; the script is on from the start
    for (const char* key = keys; *key != '\0'; ++key) {
        KeyboardInput(static_cast<unsigned char>(*key), 0, 0);
    }
    for (long i = 0; i < warmup; ++i) {
        DisplayFrame();
    }
    const int movesBefore = ActionCount;
    g_counting = true;
    for (long i = 0; i < frames; ++i) {
        DisplayFrame();
    }
    g_counting = false;
    const int moves = ActionCount - movesBefore;

    std::fprintf(stderr, "keys=%s frames=%ld moves=%d allocations=%lld per_frame=%.6f\n", keys,
                 frames, moves, g_allocations,
                 static_cast<double>(g_allocations) / static_cast<double>(frames));
    if (moves == 0) {
        std::fprintf(stderr, "korvex_alloc_count: no move was made while counting\n");
        return 1;
    }
    return g_allocations == 0 ? 0 : 1;
}
