// window_fit.h -- the largest window the GL can present, and asking the window system for less
#pragma once

struct WindowSize {
    int width;
    int height;
};

// What the GL can present: its largest viewport (GL_MAX_VIEWPORT_DIMS) and, on the
// desktop, no more than the screen. Needs the window's GL context current, as it is in the
// reshape callback. A window beyond this aborts inside the X library on the buffer swap,
// or costs gigabytes for pixels nobody can see.
WindowSize PresentableWindowSize();

// Whether the window system has reported a size for the window beyond `limit` that the
// reshape has not yet brought down. Such a report can come while a frame is being drawn,
// after the GL took the new size for its buffers, and swapping those buffers would abort
// inside the X library; the frame step then leaves that one frame unshown. Looks only at
// what has already arrived: no round trip to the window system.
bool WindowOutgrowsGl();
