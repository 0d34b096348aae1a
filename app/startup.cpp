// startup.cpp -- GLUT set-up and the projection
//
// GLUT backend: display, idle, reshape and keyboard callbacks only. No special keys,
// mouse, timers or menus, and nothing requests a redisplay: the idle callback alone
// keeps frames coming. GLUT reports a missing display and ends the program itself. In the
// browser the frame step runs once per animation frame and the page hands over the keys
// (app/platform_gl.h).
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/platform_gl.h"
#include "app/startup.h"
#include "app/window_class.h"
#include "model/palette.h"
#include "model/reset.h"

void InitApplication(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutCreateWindow(WindowCaption);
    NameWindowClass(ProgramName, WindowClass);

    glEnable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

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
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / static_cast<double>(height), 0.5, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    glPointSize(static_cast<float>(width / 200.0));
}
