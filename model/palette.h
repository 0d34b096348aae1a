// palette.h -- the face colours of this build
//
// The two programs differ only here: model/palette.cpp is compiled once per program,
// with VANTREL_PALETTE set to 1 (vantrel: amber sides) or 2 (vantrel-b: four side colours).
#pragma once

#include "model/cube_block.h"

// Colour slots 0..6 of a freshly built block (see ColorSlot).
extern const Color Palette[kColorSlots];

// Who this build is, so that the two programs tell themselves apart in --help and
// --version, in the window caption and in the window class a desktop matches against
// the menu entry (StartupWMClass). Built from the same switch as the colours.
extern const char ProgramName[];    // the installed command
extern const char WindowCaption[];  // the window title, the same as the menu entry's name
extern const char WindowClass[];    // the class part of WM_CLASS
extern const char PaletteSummary[]; // what the palette looks like, for --help
