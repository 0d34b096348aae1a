// window.cpp -- the window and the fixed GL state, shared with the benchmark floors
//
// A file of its own so that a floor program links these few calls and nothing else.
#include "app/window.h"

#include "ground/gl_headers.h"

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr float kClearGrey = 0.1f; // the background, red, green and blue alike

} // namespace

void OpenWindow(int* argc, char** argv, const char* caption) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kWindowWidth, kWindowHeight);
    glutCreateWindow(caption);
}

void SetFixedGlState() {
    glEnable(GL_DEPTH_TEST);
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 0.0f);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
