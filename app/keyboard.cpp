// keyboard.cpp -- single keys, case-sensitive, acting at once
//
// Keyboard only: no special keys, no mouse, no modifiers. A move key pressed while the
// cube moves is dropped by the move itself. Codes outside the table do nothing at all.
#include <cstdio>
#include <ctime>

#include "app/keyboard.h"
#include "automation/demo.h"
#include "automation/random_numbers.h"
#include "diagnostics/dump.h"
#include "ground/globals.h"
#include "ground/platform.h"
#include "model/marking.h"
#include "model/reset.h"
#include "moves/revolve.h"
#include "moves/rotation.h"

namespace {

constexpr unsigned char kEscape = 27;

void ChooseSpeed(int index) {
    SpeedIndex = index;
    PendingSpeed = SpeedTable[SpeedIndex];
}

void StopCameraSpins() {
    CamSpinXYZ = false;
    CamSpinX = false;
    CamSpinY = false;
    CamSpinZ = false;
}

void PrintSeedMessage() {
    if (KeyMessages) {
        std::printf("Seed Changed: Seed = %d\n", Seed);
    }
}

// Keys that echo themselves before acting (all but Esc and u; j tests before toggling).
bool IsEchoedKey(unsigned char key) {
    switch (key) {
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case 'T':
    case 'X':
    case 'Y':
    case 'Z':
    case 'a':
    case 'b':
    case 'c':
    case 'd':
    case 'h':
    case 'i':
    case 'j':
    case 'k':
    case 'l':
    case 'm':
    case 'n':
    case 'o':
    case 'p':
    case 'q':
    case 's':
    case 't':
    case 'v':
    case 'w':
    case 'x':
    case 'y':
    case 'z': return true;
    default: return false;
    }
}

void ActOnKey(unsigned char key) {
    switch (key) {
    case kEscape: EndProgram(0);
    case '1': DoActionCubeRotateUp(30); break;
    case '2': DoActionCubeRotateUp(-30); break;
    case '3': DoActionCubeRevolve(); break;
    case '4': DoActionCubeRotateBottom(30); break;
    case '5': DoActionCubeRotateBottom(-30); break;
    case 'T': CamStepXYZ = -CamStepXYZ; break;
    case 'X': CamStepX = -CamStepX; break;
    case 'Y': CamStepY = -CamStepY; break;
    case 'Z': CamStepZ = -CamStepZ; break;
    case 'a': AutoOn = !AutoOn; break;
    case 'b': ChooseSpeed(kSlowSpeedIndex); break;
    case 'c':
        // Not a return to the start-up view: the Y spin stays off too.
        StopCameraSpins();
        CamAngleXYZ = 0.0f;
        CamAngleX = 0.0f;
        CamAngleY = 0.0f;
        CamAngleZ = 0.0f;
        ChooseSpeed(kSlowSpeedIndex);
        break;
    case 'd':
        DemoOn = !DemoOn;
        if (DemoOn) {
            DemoStart();
        } else {
            DemoStop();
        }
        break;
    case 'h': PrintTitle(); break;
    case 'i':
        ResetCube();
        StopCameraSpins();
        CommandIndex = 0;
        break;
    case 'j': KeyMessages = !KeyMessages; break;
    case 'k':
        SeedRandomNumbers(static_cast<uint32_t>(std::time(nullptr)));
        Seed = DrawRandomNumber();
        SeedRandomNumbers(static_cast<uint32_t>(Seed));
        PrintSeedMessage();
        break;
    case 'l':
        Seed = 0;
        SeedRandomNumbers(0);
        PrintSeedMessage();
        break;
    case 'm': ChooseSpeed(kMaxSpeedIndex); break;
    case 'n': ChooseSpeed(kMidSpeedIndex); break;
    case 'o': DumpCubeInfo(); break;
    case 'p': DebugPrint = !DebugPrint; break;
    case 'q': ChooseSpeed(SpeedIndex < kMaxSpeedIndex ? SpeedIndex + 1 : kMaxSpeedIndex); break;
    case 's':
        // Moves under way finish; camera angles, speeds and the demo frame stay.
        AutoOn = false;
        DemoOn = false;
        CommandOn = false;
        StopCameraSpins();
        break;
    case 't': CamSpinXYZ = !CamSpinXYZ; break;
    case 'u': MarkCubeBlock(); break;
    case 'v': CommandOn = !CommandOn; break;
    // Down from index 0 lands on 1, the slowest speed's usual index.
    case 'w': ChooseSpeed(SpeedIndex - 1 < 0 ? kSlowSpeedIndex : SpeedIndex - 1); break;
    case 'x': CamSpinX = !CamSpinX; break;
    case 'y': CamSpinY = !CamSpinY; break;
    case 'z': CamSpinZ = !CamSpinZ; break;
    default: break;
    }
}

} // namespace

void KeyboardInput(unsigned char key, int /*x*/, int /*y*/) {
    if (KeyMessages && IsEchoedKey(key)) {
        std::printf("Keyboard: '%c'\n", key);
    }
    ActOnKey(key);
    std::fflush(stdout);
}

void PrintTitle() {
    static const char* const kHelpLines[] = {
        "\n",
        "Title: Korvex\n",
        "\n",
        "Keyboard: \n",
        "  \n",
        "  > Demo Operation: \n",
        "  d: Toggle: Demo Start / Stop\n",
        "  \n",
        "  > Auto Cube Operation: \n",
        "  a: Toggle: Auto Start / Stop\n",
        "  m: Speed: Max\n",
        "  n: Speed: Mid\n",
        "  b: Speed: Min\n",
        "  q: Speed: Up\n",
        "  w: Speed: Down\n",
        "  s: Stop All Toggle\n",
        "  l: Randome Seed Clear (Seed = Zero)\n",
        "  k: Randome Seed Changed (Seed = Other)\n",
        "  \n",
        "  > Manual Operations: \n",
        "  1: Rotate Upper (30 degree)\n",
        "  2: Rotate Upper (-30 degree)\n",
        "  3: [ Revolve ] \n",
        "  4: Rotate Bottom (30 degree)\n",
        "  5: Rotate Bottom (-30 degree)\n",
        "  \n",
        "  i: Reset Cube\n",
        "  \n",
        "  > View: \n",
        "  x: Toggle: Camera Rotation (x-YZ)\n",
        "  y: Toggle: Camera Rotation (y-XZ)\n",
        "  z: Toggle: Camera Rotation (z-XY)\n",
        "  t: Toggle: Camera Rotation (XYZ) \n",
        "  c: Toggle: Camera Reset ( First Position ) \n",
        "  \n",
        "  > Help: \n",
        "  h: Title and Help Message \n",
        "  p: Dump Debug Print Messages \n",
        "  o: Dump Debug Print Cube Infomation \n",
        "  j: Print Key Messages \n",
        "  \n",
        "  \n",
        "  Korvex: a two-layer shape-shifting puzzle, turned and revolved.\n",
        "  Written by the Korvex developers, 2026.\n",
        "  Esc quits; keys T, X, Y and Z reverse the spins.\n",
        "\n",
        "\n",
    };
    for (const char* line : kHelpLines) {
        std::printf("%s", line);
    }
}
