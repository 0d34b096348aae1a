// program_state.cpp -- a copy of the global state taken before any test runs
#include "tests/support/program_state.h"

#include "app/frame.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "moves/animation.h"
#include "tests/support/gl_recorder.h"

namespace {

// Dynamic initialisation runs after the constant initialisation of every global and of
// the block table, and before main: these are the load-time values.
const GlobalValues g_loadGlobals = ReadGlobals();

// A plain array cannot be returned by value, so the struct wraps it for CaptureBlocks. The numbers
// given to the constructors do not last: each element is overwritten with the live block.
struct BlockTable {
    CubeBlock rows[kRows][kColumns] = {
        {CubeBlock(0), CubeBlock(1), CubeBlock(2), CubeBlock(3), CubeBlock(4), CubeBlock(5),
         CubeBlock(6), CubeBlock(7)},
        {CubeBlock(0), CubeBlock(1), CubeBlock(2), CubeBlock(3), CubeBlock(4), CubeBlock(5),
         CubeBlock(6), CubeBlock(7)},
    };
};

BlockTable CaptureBlocks() {
    BlockTable t;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) t.rows[r][c] = Blocks[r][c];
    return t;
}

const BlockTable g_loadBlocks = CaptureBlocks();

} // namespace

GlobalValues ReadGlobals() {
    GlobalValues values;
// Inside the macro the leading :: picks the global, while values.name is the field of the same
// name, so one list drives both sides.
#define KORVEX_READ(type, name, start) values.name = ::name;
    KORVEX_GLOBALS(KORVEX_READ)
#undef KORVEX_READ
    return values;
}

void RestoreLoadState() {
#define KORVEX_RESTORE(type, name, start) ::name = g_loadGlobals.name;
    KORVEX_GLOBALS(KORVEX_RESTORE)
#undef KORVEX_RESTORE
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) Blocks[r][c] = g_loadBlocks.rows[r][c];
    SeedRandomNumbers(1); // the generator's default sequence
    // gl_recorder::Clear leaves the recording switch and the observer as they are, so both are put
    // back separately here.
    gl_recorder::SetRecording(true);
    gl_recorder::SetObserver(nullptr);
    gl_recorder::Clear();
}

void RestoreStartUpState() {
    RestoreLoadState();
    ResetCube();
}

void RunFrames(int frames) {
    gl_recorder::SetRecording(false);
    for (int i = 0; i < frames; ++i) {
        DisplayFrame();
    }
    // Recording is on afterwards, whatever it was before the call. While it is off the observer is
    // not called either.
    gl_recorder::SetRecording(true);
}

// Rest is tested before each frame, so a cube already at rest runs none and gives 0. A result
// equal to `limit` does not tell whether the cube came to rest.
int RunFramesUntilRest(int limit) {
    gl_recorder::SetRecording(false);
    int frames = 0;
    while (IsCubeMoving() && frames < limit) {
        DisplayFrame();
        ++frames;
    }
    gl_recorder::SetRecording(true);
    return frames;
}

int AnimateUntilRest(int limit) {
    int steps = 0;
    while (IsCubeMoving() && steps < limit) {
        AnimateCube();
        ++steps;
    }
    return steps;
}
