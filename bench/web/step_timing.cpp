// step_timing.cpp -- wall-clock cost of one frame step, the same run natively and as wasm
//
// The logic of a frame step without its GL calls (the recorder, switched off): 50 revolves
// of 91 steps each, eight blocks turning in every step. Built with g++ and with emcc (run
// by node), so that the two figures compare the compiled code alone. Prints the best of
// five rounds, in nanoseconds per step.
#include <chrono>
#include <cstdio>

#include "app/frame.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "moves/revolve.h"
#include "tests/support/gl_recorder.h"

namespace {

constexpr int kRevolves = 50;
constexpr int kStepsPerRevolve = 91;

bool RunRevolves() {
    for (int n = 0; n < kRevolves; ++n) {
        DoActionCubeRevolve();
        if (!IsCubeMoving()) {
            return false;
        }
        for (int i = 0; i < kStepsPerRevolve; ++i) {
            DisplayFrame();
        }
    }
    return true;
}

} // namespace

int main() {
    gl_recorder::SetRecording(false);
    ResetCube();
    CommandOn = false;
    CamSpinY = false;
    double best = 1e30;
    for (int round = 0; round < 6; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!RunRevolves()) {
            std::fprintf(stderr, "step_timing: a revolve was refused\n");
            return 1;
        }
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        const double perStep = took.count() / (kRevolves * kStepsPerRevolve);
        if (round > 0 && perStep < best) { // round 0 warms up
            best = perStep;
        }
    }
    std::printf("ns_per_step=%.0f\n", best);
    return 0;
}
