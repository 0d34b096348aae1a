// window_fit_x11.cpp -- a pending X resize beyond what the GL can present, seen before the swap
//
// freeglut's X window is the current GLX drawable. The GL asks the X server for the
// drawable's size when a frame begins to draw; the ConfigureNotify of a resize that the
// server made before that answer is already in the connection's queue by the time the
// frame swaps, since the server sends events and replies in order.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "app/window_fit.h"

namespace {

struct Scan {
    Window window;
    WindowSize limit;
    bool found;
};

// Never picks an event (returns False), so the queue is left as it was for freeglut.
Bool NoteOversizeConfigure(Display*, XEvent* event, XPointer argument) {
    Scan* scan = reinterpret_cast<Scan*>(argument);
    if (event->type == ConfigureNotify && event->xconfigure.window == scan->window &&
        (event->xconfigure.width > scan->limit.width ||
         event->xconfigure.height > scan->limit.height)) {
        scan->found = true;
    }
    return False;
}

} // namespace

bool WindowOutgrowsGl() {
    // The limits do not change while the program runs; asked once.
    static const WindowSize limit = PresentableWindowSize();
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return false;
    }
    Scan scan{window, limit, false};
    XEvent unused;
    XCheckIfEvent(display, &unused, NoteOversizeConfigure, reinterpret_cast<XPointer>(&scan));
    return scan.found;
}
