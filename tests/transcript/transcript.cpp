// transcript.cpp -- a fixed run of the whole logic, printed, to compare builds by
//
// Start-up as the program makes it (against the GL recorder), then the built-in script
// with every message and trace on, then auto-mode runs from fixed seeds at two speeds.
// After each run it prints the bits of every corner, and at the end the bits of the turn
// factors of every whole degree -360..360: two builds that print the same transcript
// played the same moves and computed the same numbers. Date stamps vary with the clock;
// the comparison ignores them.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/frame.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/vertex_turn.h"
#include "tests/support/gl_recorder.h"

namespace {

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void PrintCorners(const char* after) {
    std::printf("== corners after %s\n", after);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& block = Blocks[row][column];
            for (int i = 0; i < block.VertexCount(); ++i) {
                const Vec3& v = block.Vertex[i];
                std::printf("[%d][%d].%d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", row,
                            column, i, BitsOf(v.x), BitsOf(v.y), BitsOf(v.z));
            }
        }
    }
}

void RunUntilRest() {
    for (int frames = 0; IsCubeMoving() && frames < 10000; ++frames) DisplayFrame();
}

void RunScript() {
    std::printf("== the built-in script\n");
    for (int frames = 0; CommandOn && frames < 100000; ++frames) DisplayFrame();
    RunUntilRest();
    PrintCorners("the script");
}

void RunAutoMode(int32_t seed, unsigned char speedKey, int frames) {
    std::printf("== auto mode, seed %d, speed key %c, %d frames\n", seed, speedKey, frames);
    KeyboardInput('i', 0, 0); // the starting position
    KeyboardInput(speedKey, 0, 0);
    Seed = seed;
    SeedRandomNumbers(static_cast<uint32_t>(seed));
    KeyboardInput('a', 0, 0);
    for (int i = 0; i < frames; ++i) DisplayFrame();
    KeyboardInput('a', 0, 0);
    RunUntilRest();
    char label[64];
    std::snprintf(label, sizeof label, "seed %d", seed);
    PrintCorners(label);
}

void PrintTurnFactors() {
    std::printf("== turn factors: float cos, sin; the double cos, sin of a turn's end\n");
    for (int degrees = -360; degrees <= 360; ++degrees) {
        const TurnFactors f = TurnFactorsFor(degrees);
        const RestTurnFactors rest = RestTurnFactorsFor(static_cast<float>(degrees));
        std::printf("%d %08" PRIx32 " %08" PRIx32 " %016" PRIx64 " %016" PRIx64 "\n", degrees,
                    BitsOf(f.c), BitsOf(f.s), BitsOf(rest.c), BitsOf(rest.s));
    }
}

} // namespace

int main(int argc, char** argv) {
    gl_recorder::SetRecording(false);
    InitApplication(argc, argv); // the recorder's main loop returns at once
    KeyboardInput('j', 0, 0);    // messages on
    KeyboardInput('p', 0, 0);    // traces on
    RunScript();
    const int32_t seeds[] = {0, 1, 7, 12345, 2147483647};
    for (int32_t seed : seeds) RunAutoMode(seed, 'n', 1500);
    RunAutoMode(3, 'm', 3000);
    RunAutoMode(5, 'b', 1500);
    PrintTurnFactors();
    std::fflush(stdout);
    return 0;
}
