// key_table.h -- every key of the program: its code, its echo, what it does, its help line
//
// The one list of the keys. The keyboard dispatches through it and prints the help from
// it; the build reads it too (cmake/key_table.cmake), for the manual page's key section and
// the page's key buttons. So that plain CMake can read it, every row stays on one line,
// with strings free of quotes and backslashes; the build stops at a row it cannot read.
//
// The rows come in the order of the help text:
//   GROUP(heading)                       a heading of the help: "  > heading: "
//   KEY(code, echo, action, help, note)  a key: its code ('x', or 27 for Esc); whether the
//                                        key is echoed ("Keyboard: 'x'") while messages are
//                                        on; the function it calls; its help line after
//                                        "  x: ", trailing blanks included, or "" for a key
//                                        the help leaves out; and in plain words what it
//                                        does, where the help line does not say it ("" where
//                                        it does), for the manual and the page
//   MOVE(code, echo, action, help, note) a key that moves the puzzle, in the form of KEY; its
//                                        action is the key column of its row of the move
//                                        table (moves/move_table.h), which says what the
//                                        move is; the page lays these out as the puzzle is
//   GAP()                                a blank line of the help: "  "
// The keys that the help leaves out come last, after the help's last blank line.
#pragma once

// clang-format off
#define KORVEX_KEYS(GROUP, KEY, MOVE, GAP) \
    GROUP("Demo Operation") \
    KEY('d', true, ToggleDemo, "Toggle: Demo Start / Stop", "") \
    GAP() \
    GROUP("Auto Cube Operation") \
    KEY('a', true, ToggleAutoMode, "Toggle: Auto Start / Stop", "") \
    KEY('m', true, ChooseMaxSpeed, "Speed: Max", "") \
    KEY('n', true, ChooseMidSpeed, "Speed: Mid", "") \
    KEY('b', true, ChooseSlowSpeed, "Speed: Min", "") \
    KEY('q', true, ChooseFasterSpeed, "Speed: Up", "") \
    KEY('w', true, ChooseSlowerSpeed, "Speed: Down", "") \
    KEY('s', true, StopAll, "Stop All Toggle", "stops the auto mode, the demo, the script and the camera spins") \
    KEY('l', true, ClearSeed, "Randome Seed Clear (Seed = Zero)", "sets the seed of the random play to zero") \
    KEY('k', true, ChangeSeed, "Randome Seed Changed (Seed = Other)", "sets the seed of the random play to a value from the clock") \
    GAP() \
    GROUP("Manual Operations") \
    MOVE('1', true, RotateUpperForward, "Rotate Upper (30 degree)", "") \
    MOVE('2', true, RotateUpperBack, "Rotate Upper (-30 degree)", "") \
    MOVE('3', true, RevolveRightHalf, "[ Revolve ] ", "") \
    MOVE('4', true, RotateBottomForward, "Rotate Bottom (30 degree)", "") \
    MOVE('5', true, RotateBottomBack, "Rotate Bottom (-30 degree)", "") \
    GAP() \
    KEY('i', true, ResetPuzzle, "Reset Cube", "") \
    GAP() \
    GROUP("View") \
    KEY('x', true, ToggleSpinX, "Toggle: Camera Rotation (x-YZ)", "") \
    KEY('y', true, ToggleSpinY, "Toggle: Camera Rotation (y-XZ)", "") \
    KEY('z', true, ToggleSpinZ, "Toggle: Camera Rotation (z-XY)", "") \
    KEY('t', true, ToggleSpinXYZ, "Toggle: Camera Rotation (XYZ) ", "") \
    KEY('c', true, ResetCameraAndSpeed, "Toggle: Camera Reset ( First Position ) ", "stops the camera spins and turns the camera back to its first angles") \
    GAP() \
    GROUP("Help") \
    KEY('h', true, PrintTitle, "Title and Help Message ", "") \
    KEY('p', true, ToggleDebugPrint, "Dump Debug Print Messages ", "switches the traces of the move machinery on and off") \
    KEY('o', true, DumpCubeInfo, "Dump Debug Print Cube Infomation ", "prints the layer lists and the blocks' places (while messages are on)") \
    KEY('j', true, ToggleKeyMessages, "Print Key Messages ", "switches the messages about what you and the automation do on and off") \
    GAP() \
    KEY('T', true, ReverseSpinXYZ, "", "reverse the direction of the camera spin about the diagonal") \
    KEY('X', true, ReverseSpinX, "", "reverse the direction of the camera spin about the x axis") \
    KEY('Y', true, ReverseSpinY, "", "reverse the direction of the camera spin about the y axis") \
    KEY('Z', true, ReverseSpinZ, "", "reverse the direction of the camera spin about the z axis") \
    KEY('u', false, MarkCubeBlock, "", "walk a black mark through the blocks in the order of their numbers") \
    KEY('v', true, ToggleScript, "", "pause or resume the built-in script; after it has ended, play it again from the start") \
    KEY(27, false, QuitAtOnce, "", "quit at once")
// clang-format on
