// drawing.h -- sends the whole puzzle as flat-coloured quadrilaterals
#pragma once

// Emits colours and vertices only; call between glBegin(GL_QUADS) and glEnd.
// Counts one drawing (Frame) per block.
void DrawCube();
