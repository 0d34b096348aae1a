// program_state.h -- putting the whole program back to how it stands when loaded
#pragma once

#include "ground/globals.h"

// A copy of every global's value.
struct GlobalValues {
#define KORVEX_GLOBAL_FIELD(type, name, start) type name;
    KORVEX_GLOBALS(KORVEX_GLOBAL_FIELD)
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
