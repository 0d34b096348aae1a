// program_state.h -- putting the whole program back to how it stands when loaded
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/globals.h"

// Every global of app/globals.h, for code that must visit them all (X is a macro taking
// one name). A global added there must be added here too.
#define KORVEX_FOR_EACH_GLOBAL(X)                                                       \
    X(CamSpinXYZ) X(CamSpinX) X(CamSpinY) X(CamSpinZ) X(CamAngleXYZ) X(CamAngleX)       \
    X(CamAngleY) X(CamAngleZ) X(CamStepXYZ) X(CamStepX) X(CamStepY) X(CamStepZ)         \
    X(BobValue) X(BobStep) X(RotateSpeed) X(PendingSpeed) X(SpeedIndex) X(CommandOn)   \
    X(CommandIndex) X(AutoOn) X(DemoOn) X(DemoFrame) X(DemoCycle) X(FrameCount)        \
    X(ActionCount) X(AutoCount) X(Seed) X(MarkCursor) X(DebugPrint) X(KeyMessages)

// A copy of every global's value.
struct GlobalValues {
#define KORVEX_GLOBAL_FIELD(name) decltype(::name) name;
    KORVEX_FOR_EACH_GLOBAL(KORVEX_GLOBAL_FIELD)
#undef KORVEX_GLOBAL_FIELD
};

GlobalValues ReadGlobals();

// Every global and the block table back to their load-time values, and the random
// generator back to its default sequence.
void RestoreLoadState();

// RestoreLoadState, then the reset that start-up makes before the first frame.
void RestoreStartUpState();

// Runs `frames` frame steps with the GL log switched off.
void RunFrames(int frames);

// Runs frame steps until no block moves (at most `limit`); returns how many were run.
int RunFramesUntilRest(int limit = 1000);

// Runs animation steps alone (no drawing, no automation) until no block moves.
int AnimateUntilRest(int limit = 1000);

// Each test starts from the state right after start-up, with an empty GL log,
// the command script switched off (it plays on its own from start-up otherwise)
// and both trace switches off.
class KorvexTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Captures what `action` prints on standard output.
template <typename Action>
std::string CaptureOutput(Action action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}
