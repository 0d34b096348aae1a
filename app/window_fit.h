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

// Told of every size the window system reports to the reshape callback, so that the frame
// step knows the window is beyond the limit from that report until one within it comes.
void NoteReportedWindowSize(int width, int height);

// Whether the window is beyond what the GL can present, by the last size reported to the
// reshape or by a report already received that freeglut has not yet handed on. Either
// can come after the GL took the new size for its buffers, and swapping those buffers
// would abort inside the X library; the frame step leaves such frames unshown until a
// size within the limit is reported. Looks only at what has already arrived: no round
// trip to the window system.
bool WindowOutgrowsGl();
