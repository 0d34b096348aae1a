// revolve.h -- the half turn of the right half (x >= 0) about the x axis
#pragma once

// Starts the revolve when the cube rests and the cut plane x = 0 is free; carries the
// right half of each layer into the other layer. No answer: a refused revolve is silent
// apart from its traces.
void DoActionCubeRevolve();

// True when exactly eight blocks lie with a side face on the cut. Snaps every corner
// x within 0.01 of the plane onto it, as a side effect.
bool CanRevolveCube();
