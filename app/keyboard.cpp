// keyboard.cpp -- single keys, case-sensitive, acting at once
//
// Keyboard only: no special keys, no mouse, no modifiers. A move key pressed while the
// cube moves is dropped by the move itself. Codes outside the key table do nothing at all.
#include <array>
#include <cstdio>
#include <ctime>

#include "app/key_table.h"
#include "app/keyboard.h"
#include "automation/demo.h"
#include "automation/random_numbers.h"
#include "diagnostics/dump.h"
#include "ground/camera.h"
#include "ground/globals.h"
#include "ground/platform.h"
#include "model/marking.h"
#include "model/reset.h"
#include "moves/move_table.h"
#include "moves/start_move.h"

namespace {

void ChooseSpeed(int index) {
    SpeedIndex = index;
    PendingSpeed = SpeedTable[SpeedIndex];
}

void PrintSeedMessage() {
    if (KeyMessages) {
        std::printf("Seed Changed: Seed = %d\n", Seed);
    }
}

// What the keys of the table call, in the table's order.
void ToggleDemo() {
    DemoOn = !DemoOn;
    if (DemoOn) {
        DemoStart();
    } else {
        DemoStop();
    }
}
void ToggleAutoMode() { AutoOn = !AutoOn; }
void ChooseMaxSpeed() { ChooseSpeed(kMaxSpeedIndex); }
void ChooseMidSpeed() { ChooseSpeed(kMidSpeedIndex); }
void ChooseSlowSpeed() { ChooseSpeed(kSlowSpeedIndex); }
void ChooseFasterSpeed() {
    ChooseSpeed(SpeedIndex < kMaxSpeedIndex ? SpeedIndex + 1 : kMaxSpeedIndex);
}
// Down from index 0 lands on 1, the slowest speed's usual index.
void ChooseSlowerSpeed() { ChooseSpeed(SpeedIndex - 1 < 0 ? kSlowSpeedIndex : SpeedIndex - 1); }
// Moves under way finish; camera angles, speeds and the demo frame stay.
void StopAll() {
    AutoOn = false;
    DemoOn = false;
    CommandOn = false;
    StopCameraSpins();
}
void ClearSeed() {
    Seed = 0;
    SeedRandomNumbers(0);
    PrintSeedMessage();
}
void ChangeSeed() {
    SeedRandomNumbers(static_cast<uint32_t>(std::time(nullptr)));
    Seed = DrawRandomNumber();
    SeedRandomNumbers(static_cast<uint32_t>(Seed));
    PrintSeedMessage();
}
// The move keys' functions come from the move table's key column, each starting its
// row's move.
#define KORVEX_MOVE_KEY_FUNCTION(code, name, key, layer, degrees, inverse, u, d, action) \
    void key() { StartMove(code); }
KORVEX_MOVES(KORVEX_MOVE_KEY_FUNCTION)
#undef KORVEX_MOVE_KEY_FUNCTION
// The camera keeps its angles and the script its switch; the script starts over.
void ResetPuzzle() {
    ResetCube();
    StopCameraSpins();
    CommandIndex = 0;
}
void ToggleSpinX() { CamSpinX = !CamSpinX; }
void ToggleSpinY() { CamSpinY = !CamSpinY; }
void ToggleSpinZ() { CamSpinZ = !CamSpinZ; }
void ToggleSpinXYZ() { CamSpinXYZ = !CamSpinXYZ; }
void ResetCameraAndSpeed() {
    ResetCamera();
    ChooseSpeed(kSlowSpeedIndex);
}
void ToggleDebugPrint() { DebugPrint = !DebugPrint; }
// The echo has been printed before this runs: switching off is echoed, switching on not.
void ToggleKeyMessages() { KeyMessages = !KeyMessages; }
void ReverseSpinXYZ() { CamStepXYZ = -CamStepXYZ; }
void ReverseSpinX() { CamStepX = -CamStepX; }
void ReverseSpinY() { CamStepY = -CamStepY; }
void ReverseSpinZ() { CamStepZ = -CamStepZ; }
void ToggleScript() { CommandOn = !CommandOn; }
void QuitAtOnce() { EndProgram(0); }

struct KeyCommand {
    bool listed = false; // false: the code does nothing
    bool echo = false;
    void (*act)() = nullptr;
};

constexpr std::array<KeyCommand, 256> MakeKeyCommands() {
    std::array<KeyCommand, 256> commands{};
#define KORVEX_NO_ROW(...)
#define KORVEX_KEY_COMMAND(code, echo, action, help, note) \
    commands[static_cast<unsigned char>(code)] = {true, echo, action};
    KORVEX_KEYS(KORVEX_NO_ROW, KORVEX_KEY_COMMAND, KORVEX_KEY_COMMAND, KORVEX_NO_ROW)
    return commands;
}
constexpr std::array<KeyCommand, 256> kKeyCommands = MakeKeyCommands();

constexpr int CountKeyRows() {
    int rows = 0;
#define KORVEX_COUNT_KEY(...) ++rows;
    KORVEX_KEYS(KORVEX_NO_ROW, KORVEX_COUNT_KEY, KORVEX_COUNT_KEY, KORVEX_NO_ROW)
#undef KORVEX_COUNT_KEY
    return rows;
}
constexpr int CountKeyCommands() {
    int commands = 0;
    for (const KeyCommand& command : kKeyCommands) {
        commands += command.listed ? 1 : 0;
    }
    return commands;
}
// A code listed twice would silently lose its first row.
static_assert(CountKeyCommands() == CountKeyRows(), "a key code appears twice in the table");
static_assert(CountKeyRows() == 32, "the program has 32 one-key commands");

// The key table's MOVE rows and the move table name the same functions, each once: a key
// moves the puzzle exactly when the move table says which move it makes.
using KeyAction = void (*)();
struct MoveKeyRows {
    KeyAction actions[kMoveCount + 1] = {};
    int count = 0;
};
constexpr MoveKeyRows ReadMoveKeyRows() {
    MoveKeyRows rows;
#define KORVEX_MOVE_KEY_ROW(code, echo, action, help, note)          \
    if (rows.count <= kMoveCount) rows.actions[rows.count] = action; \
    ++rows.count;
    KORVEX_KEYS(KORVEX_NO_ROW, KORVEX_NO_ROW, KORVEX_MOVE_KEY_ROW, KORVEX_NO_ROW)
#undef KORVEX_MOVE_KEY_ROW
    return rows;
}
constexpr bool MoveTableNamesEveryMoveKeyOnce() {
    constexpr MoveKeyRows rows = ReadMoveKeyRows();
    if (rows.count != kMoveCount) {
        return false;
    }
    constexpr KeyAction moveKeys[] = {
#define KORVEX_MOVE_KEY_ACTION(code, name, key, layer, degrees, inverse, u, d, action) key,
        KORVEX_MOVES(KORVEX_MOVE_KEY_ACTION)
#undef KORVEX_MOVE_KEY_ACTION
    };
    for (KeyAction moveKey : moveKeys) {
        int found = 0;
        for (int i = 0; i < rows.count; ++i) {
            found += rows.actions[i] == moveKey ? 1 : 0;
        }
        if (found != 1) {
            return false;
        }
    }
    return true;
}
static_assert(MoveTableNamesEveryMoveKeyOnce(),
              "every MOVE row of the key table is the key of one row of the move table");

// The help's body: headings, key lines and blank lines, as the table lists them.
void PrintHelpRows() {
#define KORVEX_PRINT_GROUP(heading) std::printf("  > %s: \n", heading);
#define KORVEX_PRINT_KEY(code, echo, action, help, note) \
    if (help[0] != '\0') {                               \
        std::printf("  %c: %s\n", code, help);           \
    }
#define KORVEX_PRINT_GAP() std::printf("  \n");
    KORVEX_KEYS(KORVEX_PRINT_GROUP, KORVEX_PRINT_KEY, KORVEX_PRINT_KEY, KORVEX_PRINT_GAP)
#undef KORVEX_PRINT_GROUP
#undef KORVEX_PRINT_KEY
#undef KORVEX_PRINT_GAP
}

#undef KORVEX_KEY_COMMAND
#undef KORVEX_NO_ROW

} // namespace

void KeyboardInput(unsigned char key, int /*x*/, int /*y*/) {
    const KeyCommand& command = kKeyCommands[key];
    if (command.listed) {
        if (KeyMessages && command.echo) {
            std::printf("Keyboard: '%c'\n", key);
        }
        command.act();
    }
    std::fflush(stdout);
}

void PrintTitle() {
    std::printf("\n");
    std::printf("Title: Korvex\n");
    std::printf("\n");
    std::printf("Keyboard: \n");
    std::printf("  \n");
    PrintHelpRows();
    std::printf("  \n");
    std::printf("  Korvex: a two-layer shape-shifting puzzle, turned and revolved.\n");
    std::printf("  Written by the Korvex developers, 2026.\n");
    std::printf("  Esc quits; keys T, X, Y and Z reverse the spins.\n");
    std::printf("\n");
    std::printf("\n");
}
