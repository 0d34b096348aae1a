// window_class_x11.cpp -- WM_CLASS on the window of the current GLX context
//
// freeglut keeps its X window to itself; the current GLX drawable is that window, since
// glutCreateWindow makes its context current. freeglut has already asked for the window
// to be mapped by then, so the class arrives just after the map request: desktops that
// match windows to menu entries read WM_CLASS again when it changes.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include "app/window_class.h"

void NameWindowClass(const char* instanceName, const char* className) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return;
    }
    XClassHint hint;
    hint.res_name = const_cast<char*>(instanceName);
    hint.res_class = const_cast<char*>(className);
    XSetClassHint(display, window, &hint);
    XFlush(display);
}
