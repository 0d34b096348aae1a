// frame.h -- one frame: camera, drawing, automation, animation, swap
#pragma once

// The GLUT display and idle callback.
void DisplayFrame();

// The camera's spins advance by one frame (each spin that is on, by its step).
void AdvanceCameraSpins();

// The model-view transform of a frame: the camera at its distance, the four spins, then
// the model's small vertical offset, which moves by one step.
void PlaceCamera();
