// frame.h -- one frame: camera, drawing, automation, animation, swap
#pragma once

// The GLUT display and idle callback.
void DisplayFrame();
