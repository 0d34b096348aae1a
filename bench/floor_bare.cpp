// floor_bare.cpp -- what the window system alone costs per frame
//
// The same window as vantrel's (800 x 600, RGBA, double-buffered, depth buffer) and the
// same callback structure (one function as display and idle callback), but a frame only
// clears and swaps. No program that opens this window can be faster.
#include "ground/gl_headers.h"

#include "app/window.h"

namespace {

void ClearAndSwap() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

} // namespace

int main(int argc, char** argv) {
    OpenWindow(&argc, argv, "bare floor"); // vantrel's own window code
    glutDisplayFunc(ClearAndSwap);
    glutIdleFunc(ClearAndSwap);
    glutMainLoop();
    return 0;
}
