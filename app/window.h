// window.h -- opening the program's window and setting its fixed GL state
#pragma once

// GLUT's start and an 800 x 600 window, RGBA, double-buffered, with a depth buffer.
void OpenWindow(int* argc, char** argv, const char* caption);

// Depth test, the dark grey clear colour, blending and filled polygons; set once.
void SetFixedGlState();
