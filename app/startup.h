// startup.h -- the program's entry: window, fixed GL state, callbacks, main loop
#pragma once

// Runs the whole program; the GLUT main loop it enters never returns.
void InitApplication(int argc, char** argv);

// GLUT reshape callback: a 40-degree perspective matched to the window.
void ReshapeWindow(int width, int height);
