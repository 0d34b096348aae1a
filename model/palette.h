// palette.h -- the face colours of this build
//
// The two programs differ only here: model/palette.cpp is compiled once per program,
// with VANTREL_PALETTE set to 1 (vantrel: amber sides) or 2 (vantrel-b: four side colours).
#pragma once

#include "model/cube_block.h"

// Colour slots 0..6 of a freshly built block (see ColorSlot).
extern const Color Palette[kColorSlots];
