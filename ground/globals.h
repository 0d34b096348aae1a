// globals.h -- the program's global state: camera, speeds, modes, counters, trace switches
//
// Every global of the program is listed here once, with its type and start value; the
// declarations below, the definitions in globals.cpp and the test harness's save and
// restore all follow from this one list. Everything runs on the one GLUT thread, so
// nothing here is locked or atomic.
#pragma once

#include <cstdint>

#include "ground/speeds.h"

// X(type, name, start value) for every global, grouped by what it is for.
#define KORVEX_GLOBALS(X)                                                                         \
    /* camera: written by the frame step (spins), the keys and the demo */                        \
    X(bool, CamSpinXYZ, false)  /* spin about the diagonal (1, 1, 1) */                           \
    X(bool, CamSpinX, false)    /* spin about X */                                                \
    X(bool, CamSpinY, true)     /* spin about Y, the vertical of the screen */                    \
    X(bool, CamSpinZ, false)    /* spin about Z */                                                \
    X(float, CamAngleXYZ, 0.0f) /* degrees; kept within one turn either way, */                   \
    X(float, CamAngleX, 0.0f)   /* 0 after key c or the demo's start */                           \
    X(float, CamAngleY, 0.0f)                                                                     \
    X(float, CamAngleZ, 0.0f)                                                                     \
    X(float, CamStepXYZ, 2.0f) /* degrees per frame while the spin is on; */                      \
    X(float, CamStepX, 2.0f)   /* keys T X Y Z negate */                                          \
    X(float, CamStepY, 2.0f)                                                                      \
    X(float, CamStepZ, 2.0f)                                                                      \
    /* vertical offset of the model, updated by the frame step */                                 \
    X(float, BobValue, 0.1f)                                                                      \
    X(float, BobStep, 0.001f)                                                                     \
    /* speeds: keys and demo write PendingSpeed, only the animation step RotateSpeed */           \
    X(int32_t, RotateSpeed, 2)              /* speed in force */                                  \
    X(int32_t, PendingSpeed, 2)             /* speed asked for; adopted when every block rests */ \
    X(int32_t, SpeedIndex, kSlowSpeedIndex) /* SpeedTable position last chosen by key */          \
    /* modes */                                                                                   \
    X(bool, CommandOn, true)    /* the built-in script runs; on from the start */                 \
    X(int32_t, CommandIndex, 0) /* next script entry */                                           \
    X(bool, AutoOn, false)      /* random play */                                                 \
    X(bool, DemoOn, false)      /* demo sequencer */                                              \
    X(int32_t, DemoFrame, 0)    /* position in the demo schedule */                               \
    X(int32_t, DemoCycle, 0)    /* demo cycles completed since start-up; never reset */           \
    /* counters and seed (counters wrap rather than overflow) */                                  \
    X(int32_t, FrameCount, 0)  /* frame steps since start-up */                                   \
    X(int32_t, ActionCount, 0) /* moves issued by the script and auto mode */                     \
    X(int32_t, AutoCount, 0)   /* random numbers drawn by auto mode */                            \
    X(int32_t, Seed, 0)        /* seed last given by key k or l; 0 until then */                  \
    X(int32_t, MarkCursor, 0)  /* block-marking walk, 0..16 */                                    \
    /* trace switches, both off at start */                                                       \
    X(bool, DebugPrint, false)  /* key p: traces of the move machinery and the reset */           \
    X(bool, KeyMessages, false) /* key j: messages about what the user and automation do */

#define KORVEX_DECLARE_GLOBAL(type, name, start) extern type name;
KORVEX_GLOBALS(KORVEX_DECLARE_GLOBAL)
#undef KORVEX_DECLARE_GLOBAL

// Adds one to a counter, wrapping at the int32 limit instead of overflowing.
inline void CountUp(int32_t& counter) {
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}
