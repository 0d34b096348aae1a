// key_fuzzer.cpp -- arbitrary keys between arbitrary runs of frame steps, headless
//
// Each input starts from the state right after start-up (command script running) and is
// read as an option byte followed by (key, frames) pairs:
//   option byte   bit 0: keep the GL log recording (it fills up and then only counts)
//   key           any code but Esc, which would end the process; Esc presses nothing
//   frames        b < 128: b frame steps (a whole revolve at speed 2 fits);
//                 128..247: b % 8 steps; 248..255: (b - 247) x 1000 steps, long enough
//                 to reach every phase of the demo
// At most kMaxFramesPerInput frame steps run per input; keys after that still act.
// After every key and every frame step the invariants of puzzle_checks.h are checked,
// and a motion may not outlast the slowest one; a failure prints what broke on stderr
// and aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/frame.h"
#include "app/keyboard.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "tests/support/puzzle_checks.h"

namespace {

constexpr unsigned char kEscape = 27;
constexpr long kMaxFramesPerInput = 10000;
// A revolve at speed 2 turns 90 steps and ends in the step after: no block may stay
// busy for more frame steps than that.
constexpr int kMaxMotionFrames = 91;

// Key k seeds the generator from the calendar clock; inside an input the clock below is
// a counter that starts afresh with every input, so that every input replays alike.
bool g_inInput = false;
std::time_t g_fakeNow = 0;
constexpr std::time_t kFakeEpoch = 1767225600; // 2026-01-01 00:00:00 UTC

int g_movingFrames = 0;
const char* g_stage = "";
long g_pair = 0;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "key_fuzzer: invariant broken after %s of pair %ld: %s\n", g_stage, g_pair,
                 what);
    std::fflush(stderr);
    std::abort();
}

void CheckAll(bool afterFrame) {
    if (const char* what = CheckRecordedPlaces()) Broken(what);
    if (const char* what = CheckSettings()) Broken(what);
    if (gl_recorder::Size() > gl_recorder::kCapacity) Broken("GL log past its capacity");
    if (IsCubeMoving()) {
        if (afterFrame && ++g_movingFrames > kMaxMotionFrames) {
            Broken("a motion outlasts the slowest revolve");
        }
        return;
    }
    g_movingFrames = 0;
    if (const char* what = CheckDrawnPlaces()) Broken(what);
}

long FramesOf(uint8_t b) {
    if (b < 128) return b;
    if (b < 248) return b % 8;
    return (b - 247L) * 1000L;
}

} // namespace

extern "C" std::time_t time(std::time_t* out) noexcept {
    std::time_t now;
    if (g_inInput) {
        now = kFakeEpoch + g_fakeNow++;
    } else {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        now = ts.tv_sec;
    }
    if (out) *out = now;
    return now;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The traces of keys j and p still run; only their text goes nowhere.
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::perror("key_fuzzer: /dev/null");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_inInput = true;
    g_fakeNow = 0;
    RestoreStartUpState();
    gl_recorder::SetRecording(size > 0 && (data[0] & 1) != 0);
    g_movingFrames = 0;
    g_pair = -1;
    g_stage = "the start-up";
    CheckAll(false);

    long framesLeft = kMaxFramesPerInput;
    for (size_t k = 1; k < size; k += 2) {
        g_pair = static_cast<long>(k / 2);
        const uint8_t key = data[k];
        if (key != kEscape) {
            KeyboardInput(key, 0, 0);
            g_stage = "the key";
            CheckAll(false);
        }
        long frames = k + 1 < size ? FramesOf(data[k + 1]) : 0;
        if (frames > framesLeft) frames = framesLeft;
        framesLeft -= frames;
        g_stage = "a frame step";
        for (long f = 0; f < frames; ++f) {
            DisplayFrame();
            CheckAll(true);
        }
    }
    g_inInput = false;
    return 0;
}
