// window_fit_gl.cpp -- the presentable window size, as the GL and GLUT report it
#include <climits>

#include "app/window_fit.h"
#include "ground/platform_gl.h"

namespace {

// A report of 0 or less means "not known": no limit from that side.
int LimitOrNone(int reported) { return reported > 0 ? reported : INT_MAX; }

int Smaller(int a, int b) { return a < b ? a : b; }

} // namespace

WindowSize PresentableWindowSize() {
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    WindowSize limit{LimitOrNone(viewport[0]), LimitOrNone(viewport[1])};
    if (kWindowLimitedByScreen) {
        limit.width = Smaller(limit.width, LimitOrNone(glutGet(GLUT_SCREEN_WIDTH)));
        limit.height = Smaller(limit.height, LimitOrNone(glutGet(GLUT_SCREEN_HEIGHT)));
    }
    return limit;
}
