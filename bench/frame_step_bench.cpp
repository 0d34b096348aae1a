// frame_step_bench.cpp -- the cost of the frame step's logic, without any GL behind it
//
// Linked with the GL recorder, switched off, so every GL call the frame step makes is a
// call that returns at once: what remains is the program's own work per frame, plus the
// bare cost of making the 450 or so calls. The picture floor's frame, run against the
// same stand-ins, shows what making those calls costs by itself. Every figure is in
// nanoseconds per frame step: the ns_per_frame column where one iteration runs many steps.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "app/frame.h"
#include "app/keyboard.h"
#include "bench/picture_frame.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/drawing.h"
#include "model/reset.h"
#include "moves/animation.h"
#include "moves/revolve.h"
#include "tests/support/gl_recorder.h"

namespace {

// A revolve at speed 2: 90 turning steps and the step that ends it.
constexpr int kRevolveSteps = 91;

// The puzzle as it stands after start-up, with the script that plays from start-up off,
// so that nothing moves unless the benchmark moves it.
void StartQuiet() {
    gl_recorder::SetRecording(false);
    ResetCube();
    CommandOn = false;
    AutoOn = false;
    DemoOn = false;
    DebugPrint = false;
    KeyMessages = false;
    RotateSpeed = 2;
    PendingSpeed = 2;
}

int RevolvingBlocks() {
    int n = 0;
    for (auto& row : Blocks) {
        for (const CubeBlock& block : row) {
            n += block.State.DoRevolve ? 1 : 0;
        }
    }
    return n;
}

void ReportPerFrame(benchmark::State& state, int stepsPerIteration) {
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(stepsPerIteration) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One iteration is a whole revolve: the move that starts it, then its 91 steps, each a
// frame step (or an animation step alone). The heaviest frame turns eight blocks, 56
// corners, about x; the start's bookkeeping, once per 91 steps, is counted in too.
template <typename Step>
void RunRevolves(benchmark::State& state, Step step) {
    StartQuiet();
    int revolving = 0;
    for (auto _ : state) {
        DoActionCubeRevolve();
        revolving = RevolvingBlocks();
        for (int i = 0; i < kRevolveSteps; ++i) {
            step();
        }
        if (revolving != 8 || IsCubeMoving()) {
            state.SkipWithError("the revolve did not turn 8 blocks in 91 steps");
            break;
        }
    }
    state.SetLabel(std::to_string(revolving) + " blocks revolving");
    ReportPerFrame(state, kRevolveSteps);
}

void BM_FrameStepRevolving(benchmark::State& state) { RunRevolves(state, DisplayFrame); }
BENCHMARK(BM_FrameStepRevolving);

void BM_AnimateRevolving(benchmark::State& state) { RunRevolves(state, AnimateCube); }
BENCHMARK(BM_AnimateRevolving);

// Nothing moves: the camera spins, the puzzle is drawn, the automation is off.
void BM_FrameStepAtRest(benchmark::State& state) {
    StartQuiet();
    for (auto _ : state) {
        DisplayFrame();
    }
    if (IsCubeMoving()) {
        state.SkipWithError("a block moved at rest");
    }
    ReportPerFrame(state, 1);
}
BENCHMARK(BM_FrameStepAtRest);

// The demo with its auto mode, after its first move: an average over many frames of
// random play at the demo's speeds, each move preceded by reading both layers.
void BM_FrameStepDemo(benchmark::State& state) {
    StartQuiet();
    KeyboardInput('d', 0, 0);
    for (int i = 0; i < 200; ++i) {
        DisplayFrame();
    }
    const int movesBefore = ActionCount;
    for (auto _ : state) {
        DisplayFrame();
    }
    if (!DemoOn || !AutoOn) {
        state.SkipWithError("the demo is not playing");
    }
    state.SetLabel(std::to_string(ActionCount - movesBefore) + " moves");
    ReportPerFrame(state, 1);
}
BENCHMARK(BM_FrameStepDemo);

// The drawing alone: 88 colours and 352 corners handed to GL calls that return at once.
void BM_DrawCube(benchmark::State& state) {
    StartQuiet();
    for (auto _ : state) {
        DrawCube();
    }
    ReportPerFrame(state, 1);
}
BENCHMARK(BM_DrawCube);

// The picture floor's frame against the same stand-ins: the same GL calls from a table of
// ready floats, and nothing else.
void BM_PictureFloorFrame(benchmark::State& state) {
    StartQuiet();
    gl_recorder::SetRecording(true);
    gl_recorder::Clear();
    DrawCube();
    gl_recorder::SetRecording(false);
    static PictureFace faces[kPictureFaces];
    int colors = 0;
    int vertices = 0;
    for (std::size_t k = 0; k < gl_recorder::Size(); ++k) {
        const GlEvent& e = gl_recorder::At(k);
        if (e.call == GlCall::Color && colors < kPictureFaces) {
            for (int c = 0; c < 3; ++c) faces[colors].color[c] = static_cast<GLfloat>(e.f[c]);
            ++colors;
        } else if (e.call == GlCall::Vertex && vertices < 4 * kPictureFaces) {
            GLfloat* corner = faces[vertices / 4].corners[vertices % 4];
            for (int c = 0; c < 3; ++c) corner[c] = static_cast<GLfloat>(e.f[c]);
            ++vertices;
        }
    }
    if (colors != kPictureFaces || vertices != 4 * kPictureFaces) {
        state.SkipWithError("the drawing did not send 88 faces");
        return;
    }
    for (auto _ : state) {
        SendPicture(faces);
        benchmark::DoNotOptimize(CamAngleY);
    }
    ReportPerFrame(state, 1);
}
BENCHMARK(BM_PictureFloorFrame);

} // namespace

BENCHMARK_MAIN();
