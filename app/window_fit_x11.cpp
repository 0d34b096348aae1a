// window_fit_x11.cpp -- an X window beyond what the GL can present, seen before the swap
//
// freeglut's X window is the current GLX drawable. The GL asks the X server for the
// drawable's size when a frame begins to draw after a swap, and a resize can reach the
// client in two ways before that frame swaps:
// - freeglut has already taken its ConfigureNotify off the queue and told the reshape,
//   which noted the size here;
// - its ConfigureNotify is still in the connection's queue: the server sends events and
//   replies in order, so a resize made before the GL's size query is queued by the time
//   the frame swaps.
// Both are looked at: the first alone misses a resize that arrives during a frame, the
// second alone one that freeglut handed on before the frame began.
//
// A frame left unshown can leave the GL holding buffers of the oversize: the software
// rasteriser asks for the size again only after a swap, and neither a new viewport nor
// binding the context again to the same window makes it ask. Once the window is back
// within the limit, the GL's record of the window is renewed (RenewWindowBuffers).
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "app/window_fit.h"

namespace {

// The limits do not change while the program runs; asked once, with the GL current.
WindowSize Limit() {
    static const WindowSize limit = PresentableWindowSize();
    return limit;
}

bool Beyond(int width, int height, WindowSize limit) {
    return width > limit.width || height > limit.height;
}

bool g_reportedBeyond = false; // the last size the reshape was told of
bool g_buffersStale = false;   // a frame was left unshown since the GL last asked the size

struct Scan {
    Window window;
    WindowSize limit;
    bool found;
};

// Never picks an event (returns False), so the queue is left as it was for freeglut.
Bool NoteOversizeConfigure(Display*, XEvent* event, XPointer argument) {
    Scan* scan = reinterpret_cast<Scan*>(argument);
    if (event->type == ConfigureNotify && event->xconfigure.window == scan->window &&
        Beyond(event->xconfigure.width, event->xconfigure.height, scan->limit)) {
        scan->found = true;
    }
    return False;
}

// Binding the context to another drawable makes the GL let go of its record of the window,
// buffers and all; binding it back makes a new record, whose first frame asks the server
// for the size. The other drawable is a 1x1 child, never mapped, of the window's own
// visual, so the context can be bound to it.
void RenewWindowBuffers(Display* display, Window window, GLXContext context) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return;
    }
    XSetWindowAttributes settings{};
    settings.colormap = attributes.colormap;
    const Window standIn = XCreateWindow(display, window, 0, 0, 1, 1, 0, attributes.depth,
                                         InputOutput, attributes.visual, CWColormap, &settings);
    glXMakeCurrent(display, standIn, context);
    glXMakeCurrent(display, window, context);
    XDestroyWindow(display, standIn);
}

} // namespace

void NoteReportedWindowSize(int width, int height) {
    g_reportedBeyond = Beyond(width, height, Limit());
}

bool WindowOutgrowsGl() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    const GLXContext context = glXGetCurrentContext();
    if (display == nullptr || window == 0 || context == nullptr) {
        return false;
    }
    Scan scan{window, Limit(), false};
    if (!g_reportedBeyond) {
        XEvent unused;
        XCheckIfEvent(display, &unused, NoteOversizeConfigure, reinterpret_cast<XPointer>(&scan));
    }
    if (g_reportedBeyond || scan.found) {
        g_buffersStale = true;
        return true;
    }
    if (g_buffersStale) {
        // This frame drew into the old buffers: it stays unshown too, and the next one
        // draws into buffers of the size the server has now.
        RenewWindowBuffers(display, window, context);
        g_buffersStale = false;
        return true;
    }
    return false;
}
