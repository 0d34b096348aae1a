// frame.cpp -- the frame step, the program's heartbeat
//
// There is no clock: every spin, move and demo phase is counted in frames. The picture
// drawn in a call shows the blocks before this call's moves and animation step.
#include "app/frame.h"
#include "app/window_fit.h"
#include "automation/auto_mode.h"
#include "automation/command_script.h"
#include "automation/demo.h"
#include "ground/gl_headers.h"
#include "ground/globals.h"
#include "ground/platform.h"
#include "model/drawing.h"
#include "moves/animation.h"

namespace {

constexpr float kCameraDistance = 7.0f; // from the eye to the puzzle's centre

// Keeps a spinning angle within one turn either way: the same rotation, but a float that
// never grows out of the range where whole degrees stay exact.
float AdvanceAngle(float angle, float step) {
    float next = angle + step;
    if (next >= 360.0f) {
        next -= 360.0f;
    } else if (next <= -360.0f) {
        next += 360.0f;
    }
    return next;
}

} // namespace

void AdvanceCameraSpins() {
    if (CamSpinXYZ) CamAngleXYZ = AdvanceAngle(CamAngleXYZ, CamStepXYZ);
    if (CamSpinX) CamAngleX = AdvanceAngle(CamAngleX, CamStepX);
    if (CamSpinY) CamAngleY = AdvanceAngle(CamAngleY, CamStepY);
    if (CamSpinZ) CamAngleZ = AdvanceAngle(CamAngleZ, CamStepZ);
}

namespace {

// A small downward offset that turns back at the bounds; from its start value below the
// lower bound it only jitters by one step.
void UpdateBob() {
    BobValue -= BobStep;
    if (BobValue >= 1.5f || BobValue <= 0.8f) {
        BobStep = -BobStep;
    }
}

} // namespace

void PlaceCamera() {
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kCameraDistance);
    glRotatef(CamAngleXYZ, 1.0f, 1.0f, 1.0f);
    glRotatef(CamAngleX, 1.0f, 0.0f, 0.0f);
    glRotatef(CamAngleY, 0.0f, 1.0f, 0.0f);
    glRotatef(CamAngleZ, 0.0f, 0.0f, 1.0f);
    UpdateBob();
    glTranslatef(0.0f, -BobValue, 0.0f);
}

void DisplayFrame() {
    AdvanceCameraSpins();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PlaceCamera();

    glPushMatrix();
    glBegin(GL_QUADS);
    DrawCube();
    glEnd();
    glPopMatrix();
    glFlush();

    // Demo before script before auto mode: the demo can switch auto mode on for this
    // very frame, and a move the script starts leaves auto mode nothing to do.
    if (DemoOn) {
        DemoUpdate();
    }
    if (CommandOn && !CommandCube(CommandList)) {
        CommandOn = false;
        CommandIndex = 0;
    }
    if (AutoOn) {
        DoAutoCube();
    }
    CountUp(FrameCount);
    AnimateCube();

    // Whatever this frame printed reaches a pipe (or the page) now, not when a buffer
    // fills. On glibc a frame that printed nothing skips the call; other C libraries make
    // no system call for an empty buffer either (ground/platform.h).
    FlushPrintedOutput();
    // A window grown beyond what the GL can present, not yet brought down by the reshape,
    // would abort the swap inside the X library: that frame stays unshown.
    if (!WindowOutgrowsGl()) {
        glutSwapBuffers();
    }
}
