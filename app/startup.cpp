// startup.cpp -- GLUT set-up and the projection
//
// GLUT backend: display, idle, reshape and keyboard callbacks only. No special keys,
// mouse, timers or menus, and nothing requests a redisplay: the idle callback alone
// keeps frames coming. GLUT reports a missing display and ends the program itself. In the
// browser the frame step runs once per animation frame and the page hands over the keys
// (ground/platform_gl.h).
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "app/window.h"
#include "app/window_class.h"
#include "app/window_fit.h"
#include "ground/platform_gl.h"
#include "model/palette.h"
#include "model/reset.h"

namespace {

// The projection: vertical field of view, near and far clipping planes.
constexpr double kFieldOfViewDegrees = 40.0;
constexpr double kNearPlane = 0.5;
constexpr double kFarPlane = 20.0;
constexpr double kPixelsPerPointUnit = 200.0; // point size = window width / this

} // namespace

void InitApplication(int argc, char** argv) {
    OpenWindow(&argc, argv, WindowCaption);
    NameWindowClass(ProgramName, WindowClass);
    SetFixedGlState();

    PrintTitle();
    ResetCube();

    glutDisplayFunc(DisplayFrame);
    glutReshapeFunc(ReshapeWindow);
    RegisterKeyboard(KeyboardInput);
    RegisterFrameStep(DisplayFrame);
    glutMainLoop();
}

void ReshapeWindow(int width, int height) {
    if (width == 0 || height == 0) {
        return; // minimised: the last projection stays in force
    }
    NoteReportedWindowSize(width, height);
    // Larger than the GL can present: ask for what it can, and project when that size
    // arrives. Until then the last projection stays in force.
    const WindowSize limit = PresentableWindowSize();
    if (width > limit.width || height > limit.height) {
        glutReshapeWindow(width < limit.width ? width : limit.width,
                          height < limit.height ? height : limit.height);
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, static_cast<double>(width) / static_cast<double>(height),
                   kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    glPointSize(static_cast<float>(width / kPixelsPerPointUnit));
}
