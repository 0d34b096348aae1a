// globals.cpp -- start values of the global state
#include "app/globals.h"

bool CamSpinXYZ = false;
bool CamSpinX = false;
bool CamSpinY = true;
bool CamSpinZ = false;
float CamAngleXYZ = 0.0f;
float CamAngleX = 0.0f;
float CamAngleY = 0.0f;
float CamAngleZ = 0.0f;
// At 2 degrees per frame a spin needs 180 frames for a full turn.
float CamStepXYZ = 2.0f;
float CamStepX = 2.0f;
float CamStepY = 2.0f;
float CamStepZ = 2.0f;

// Starts below the 0.8 bound, so UpdateBob flips the step every frame: 0.1, 0.099, 0.1.
float BobValue = 0.1f;
float BobStep = 0.001f;

int32_t RotateSpeed = 2;
int32_t PendingSpeed = 2;
// Matches both speeds above: SpeedTable[1] is 2. Entry 0 is 2 as well, so stepping between them
// changes no speed.
int32_t SpeedIndex = 1;
const int32_t SpeedTable[kSpeedTableSize] = {2, 2, 3, 6, 10, 30};

bool CommandOn = true;
int32_t CommandIndex = 0;
bool AutoOn = false;
bool DemoOn = false;
int32_t DemoFrame = 0;
int32_t DemoCycle = 0;

int32_t FrameCount = 0;
int32_t ActionCount = 0;
int32_t AutoCount = 0;
int32_t Seed = 0;
int32_t MarkCursor = 0;

bool DebugPrint = false;
bool KeyMessages = false;
