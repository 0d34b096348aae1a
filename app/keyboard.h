// keyboard.h -- the 32 one-key commands of app/key_table.h and the help text
#pragma once

// GLUT keyboard callback; the mouse position is ignored.
void KeyboardInput(unsigned char key, int x, int y);

// The title and key help; never gated by a trace switch.
void PrintTitle();
