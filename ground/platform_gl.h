// platform_gl.h -- the GL and GLUT calls that differ between the desktop and the browser
//
// The browser build (Emscripten's GLUT and its emulation of immediate-mode GL) differs in
// three places, each decided here once; the desktop's calls are exactly GLUT's own.
#pragma once

#include "ground/gl_headers.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

// Whether the GL keeps the current colour from one vertex to the next. The browser's
// emulation of immediate mode does not (a face would come out in garbage colours), so
// there every vertex names its face colour again.
#if defined(__EMSCRIPTEN__)
constexpr bool kGlKeepsCurrentColour = false;
#else
constexpr bool kGlKeepsCurrentColour = true;
#endif

// Whether a window larger than the screen is refused. On the desktop such a window shows
// nothing more and its buffers can outgrow what the X library can send; in the browser the
// page sizes the canvas itself, in device pixels, which may exceed GLUT's idea of the screen.
#if defined(__EMSCRIPTEN__)
constexpr bool kWindowLimitedByScreen = false;
#else
constexpr bool kWindowLimitedByScreen = true;
#endif

// Makes `step` run continuously. On the desktop it is GLUT's idle callback. In the browser
// GLUT's idle callback is a 4 ms timer, two to seven steps per shown frame and unevenly;
// there the step runs once per animation frame, as on a desktop with vsync.
inline void RegisterFrameStep(void (*step)()) {
#if defined(__EMSCRIPTEN__)
    emscripten_set_main_loop(step, 0, 0);
#else
    glutIdleFunc(step);
#endif
}

// Makes `handler` receive the keys. The browser's GLUT maps key codes rather than the
// character typed (Shift+1 would arrive as '1'), so there GLUT gets no handler and the
// page hands over each typed character itself (web/key_entry.cpp).
inline void RegisterKeyboard(void (*handler)(unsigned char key, int x, int y)) {
#if defined(__EMSCRIPTEN__)
    (void)handler;
#else
    glutKeyboardFunc(handler);
#endif
}
