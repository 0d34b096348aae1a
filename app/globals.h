// globals.h -- the program's global state: camera, speeds, modes, counters, trace switches
//
// Every global of the program is declared here once. Start values live in globals.cpp.
// Everything runs on the one GLUT thread, so nothing here is locked or atomic.
#pragma once

#include <cstdint>

// --- camera: written by the frame step (spins), the keys and the demo -----------------
extern bool CamSpinXYZ;   // spin about the diagonal (1, 1, 1); start off
extern bool CamSpinX;     // spin about X; start off
extern bool CamSpinY;     // spin about Y, the vertical of the screen; start on
extern bool CamSpinZ;     // spin about Z; start off
extern float CamAngleXYZ; // degrees; kept within one turn either way, 0 after key c or demo start
extern float CamAngleX;
extern float CamAngleY;
extern float CamAngleZ;
extern float CamStepXYZ;  // degrees per frame while the spin is on; keys T X Y Z negate
extern float CamStepX;
extern float CamStepY;
extern float CamStepZ;

// --- vertical offset of the model, updated by the frame step --------------------------
extern float BobValue;
extern float BobStep;

// --- speeds: keys and demo write PendingSpeed, only the animation step writes RotateSpeed
extern int32_t RotateSpeed;   // speed in force
extern int32_t PendingSpeed;  // speed asked for; adopted when every block rests
extern int32_t SpeedIndex;    // SpeedTable position last chosen by key, 0..5
constexpr int kSpeedTableSize = 6;
extern const int32_t SpeedTable[kSpeedTableSize]; // 2, 2, 3, 6, 10, 30

// --- modes ------------------------------------------------------------------------------
extern bool CommandOn;        // the built-in script runs; on from the start
extern int32_t CommandIndex;  // next script entry
extern bool AutoOn;           // random play
extern bool DemoOn;           // demo sequencer
extern int32_t DemoFrame;     // position in the demo schedule
extern int32_t DemoCycle;     // demo cycles completed since start-up; never reset

// --- counters and seed (counters wrap rather than overflow) -----------------------------
extern int32_t FrameCount;    // frame steps since start-up
extern int32_t ActionCount;   // moves issued by the script and auto mode
extern int32_t AutoCount;     // random numbers drawn by auto mode
extern int32_t Seed;          // seed last given by key k or l; 0 until then
extern int32_t MarkCursor;    // block-marking walk, 0..16

// --- trace switches, both off at start ---------------------------------------------------
extern bool DebugPrint;   // key p: traces of the move machinery and the reset
extern bool KeyMessages;  // key j: messages about what the user and automation do

// Adds one to a counter, wrapping at the int32 limit instead of overflowing.
inline void CountUp(int32_t& counter) {
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}
