// camera.h -- the camera's first position, shared by key c and the demo's start
#pragma once

#include "ground/globals.h"

// Every spin off: the frame step then leaves the angles alone.
inline void StopCameraSpins() {
    CamSpinXYZ = false;
    CamSpinX = false;
    CamSpinY = false;
    CamSpinZ = false;
}

// Back to the first position, looking down the puzzle's axis, and held there. Not the
// start-up view, which spins about Y; the spin steps keep their signs.
inline void ResetCamera() {
    StopCameraSpins();
    CamAngleXYZ = 0.0f;
    CamAngleX = 0.0f;
    CamAngleY = 0.0f;
    CamAngleZ = 0.0f;
}
