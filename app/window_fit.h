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
