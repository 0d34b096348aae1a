// xwindow_helper.cpp -- what a window manager does to a window, for the display tests
//
//   xwindow_helper close WINDOW-ID          send WM_DELETE_WINDOW, as a close button does
//   xwindow_helper resize WINDOW-ID W H     ask for a size, reporting a refusal
//
// Exit status: 0 done, 3 the X server refused the request, 1 other failure, 2 usage.
// xdotool cannot do either: it has no verb for the close message, and it takes a size of
// 0 to mean "keep this dimension", so it never sends one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int lastError = 0;

int RecordError(Display*, XErrorEvent* event) {
    lastError = event->error_code;
    return 0;
}

int Close(Display* display, Window window) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    // A window that has not asked for the message would be killed by a window manager
    // instead; then there is nothing to test.
    Atom* listed = nullptr;
    int count = 0;
    bool wanted = false;
    if (XGetWMProtocols(display, window, &listed, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            wanted = wanted || listed[i] == deleteWindow;
        }
        XFree(listed);
    }
    if (!wanted) {
        std::fprintf(stderr, "xwindow_helper: window 0x%lx does not list WM_DELETE_WINDOW\n",
                     window);
        return 1;
    }

    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return lastError == 0 ? 0 : 1;
}

int Resize(Display* display, Window window, unsigned width, unsigned height) {
    XResizeWindow(display, window, width, height);
    XSync(display, False);
    if (lastError != 0) {
        char text[128];
        XGetErrorText(display, lastError, text, sizeof text);
        std::printf("refused: %s\n", text);
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool resize = argc == 5 && std::strcmp(argv[1], "resize") == 0;
    if (!close && !resize) {
        std::fprintf(stderr, "usage: xwindow_helper close WINDOW-ID\n"
                             "       xwindow_helper resize WINDOW-ID WIDTH HEIGHT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xwindow_helper: cannot open display %s\n", XDisplayName(nullptr));
        return 1;
    }
    XSetErrorHandler(RecordError);
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const int status = close ? Close(display, window)
                             : Resize(display, window, std::strtoul(argv[3], nullptr, 10),
                                      std::strtoul(argv[4], nullptr, 10));
    XCloseDisplay(display);
    return status;
}
