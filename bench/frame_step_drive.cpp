// frame_step_drive.cpp -- a fixed run of frame steps, for counting instructions
//
// Time on a shared machine wanders; the number of instructions a frame step executes does
// not. scripts/bench runs this under callgrind, collecting inside DisplayFrame only, and
// divides by the frames run. GL calls go to the recorder, switched off.
//
// Usage: korvex_frame_step_drive revolving|rest   (both run 50 x 91 = 4550 frame steps)
#include <cstdio>
#include <cstring>

#include "app/frame.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "moves/revolve.h"
#include "tests/support/gl_recorder.h"

int main(int argc, char** argv) {
    const bool revolving = argc == 2 && std::strcmp(argv[1], "revolving") == 0;
    if (argc != 2 || (!revolving && std::strcmp(argv[1], "rest") != 0)) {
        std::fprintf(stderr, "usage: korvex_frame_step_drive revolving|rest\n");
        return 2;
    }
    gl_recorder::SetRecording(false);
    ResetCube();
    CommandOn = false;
    for (int n = 0; n < 50; ++n) {
        if (revolving) {
            DoActionCubeRevolve();
            if (!IsCubeMoving()) {
                std::fprintf(stderr, "korvex_frame_step_drive: the revolve was refused\n");
                return 1;
            }
        }
        for (int i = 0; i < 91; ++i) {
            DisplayFrame();
        }
        if (IsCubeMoving()) {
            std::fprintf(stderr, "korvex_frame_step_drive: still moving after 91 steps\n");
            return 1;
        }
    }
    std::printf("frames=%d\n", 50 * 91);
    return 0;
}
