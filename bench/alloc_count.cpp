// alloc_count.cpp -- heap allocations per frame step in steady state
//
// Counts with the allocation test's counter (tests/support/allocation_counter.h). The
// frame step runs with the GL recorder switched off, from start-up: the script plays,
// then the demo runs with its auto mode. After a warm-up, the allocations of a long run
// of frame steps are counted and divided by the number of steps.
//
// Usage: korvex_alloc_count [warm-up frames] [counted frames] [keys]
// The keys are typed once after start-up; the default "d" starts the demo, "jd" also
// switches the console messages on (then standard output should go to /dev/null).
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/frame.h"
#include "app/keyboard.h"
#include "ground/globals.h"
#include "model/reset.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/gl_recorder.h"

namespace {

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

int main(int argc, char** argv) {
    const long warmup = Argument(argc, argv, 1, 20000);
    const long frames = Argument(argc, argv, 2, 100000);
    const char* keys = argc > 3 ? argv[3] : "d";

    // The check of the counter itself: an allocation made while counting must be seen.
    allocation_counter::Start();
    void* volatile probe = std::malloc(16);
    const long long seen = allocation_counter::Stop();
    std::free(probe);
    if (!allocation_counter::Installed() || seen != 1) {
        std::fprintf(stderr, "korvex_alloc_count: the counter missed an allocation\n");
        return 2;
    }

    gl_recorder::SetRecording(false);
    ResetCube(); // as start-up does; the script is on from the start
    for (const char* key = keys; *key != '\0'; ++key) {
        KeyboardInput(static_cast<unsigned char>(*key), 0, 0);
    }
    for (long i = 0; i < warmup; ++i) {
        DisplayFrame();
    }
    const int movesBefore = ActionCount;
    allocation_counter::Start();
    for (long i = 0; i < frames; ++i) {
        DisplayFrame();
    }
    const long long allocations = allocation_counter::Stop();
    const int moves = ActionCount - movesBefore;

    std::fprintf(stderr, "keys=%s frames=%ld moves=%d allocations=%lld per_frame=%.6f\n", keys,
                 frames, moves, allocations,
                 static_cast<double>(allocations) / static_cast<double>(frames));
    if (moves == 0) {
        std::fprintf(stderr, "korvex_alloc_count: no move was made while counting\n");
        return 1;
    }
    return allocations == 0 ? 0 : 1;
}
