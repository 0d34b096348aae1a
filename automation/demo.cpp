// demo.cpp -- a cycle of 8400 frames: calm phases at speed 2, fast ones at 30
//
// The demo issues no moves itself: from frame 60 of every cycle the auto mode plays.
#include <cstdio>

#include "automation/demo.h"
#include "ground/camera.h"
#include "ground/globals.h"

namespace {

struct DemoRow {
    int32_t endFrame;
    int32_t speed;
    int32_t cameraRow;
};

constexpr int kDemoRows = 4;
constexpr DemoRow DemoTable[kDemoRows] = {
    {3600, 2, 0},
    {4200, 30, 1},
    {7800, 2, 2},
    {8400, 30, 3},
};

constexpr bool EveryDemoSpeedIsKnown() {
    for (const DemoRow& row : DemoTable) {
        if (!IsKnownSpeed(row.speed)) {
            return false;
        }
    }
    return true;
}
static_assert(EveryDemoSpeedIsKnown(), "the animation would never adopt a speed of the demo");

// Diagonal, X, Y, Z: one more axis spins in each phase.
constexpr bool CameraFlagRows[kDemoRows][4] = {
    {true, false, false, false},
    {true, true, false, false},
    {true, true, true, false},
    {true, true, true, true},
};

constexpr int32_t kAutoStartFrame = 60;
constexpr int32_t kProgressEvery = 60;

void ApplyDemoRow(int row) {
    PendingSpeed = DemoTable[row].speed;
    const bool* spins = CameraFlagRows[DemoTable[row].cameraRow];
    CamSpinXYZ = spins[0];
    CamSpinX = spins[1];
    CamSpinY = spins[2];
    CamSpinZ = spins[3];
}

void PrintCase(int32_t frame) {
    if (KeyMessages) {
        std::printf("DemoUpdate Case %d \n", frame);
    }
}

} // namespace

void DemoStart() {
    DemoFrame = 0;
    ResetCamera(); // row 0 then turns on the spins it wants
    AutoOn = false;
    ApplyDemoRow(0);
}

void DemoStop() {
    DemoFrame = 0;
    AutoOn = false;
    CamSpinXYZ = true;
    CamSpinX = false;
    CamSpinY = false;
    CamSpinZ = false;
}

void DemoUpdate() {
    if (DemoFrame % kProgressEvery == 0 && KeyMessages) {
        std::printf("DemoUpdate: Frame %05d ( %d - %04d ) Seed %d\n", FrameCount, DemoCycle,
                    DemoFrame, Seed);
    }
    if (DemoFrame == kAutoStartFrame) {
        PrintCase(DemoFrame);
        AutoOn = true;
    }
    // Reaching the end frame of row r applies row r + 1; the end of the last row wraps.
    for (int row = 0; row < kDemoRows; ++row) {
        if (DemoFrame != DemoTable[row].endFrame) {
            continue;
        }
        PrintCase(DemoFrame);
        if (row == kDemoRows - 1) {
            DemoFrame = 0;
            CountUp(DemoCycle);
            ApplyDemoRow(0);
        } else {
            ApplyDemoRow(row + 1);
        }
        break;
    }
    ++DemoFrame;
}
