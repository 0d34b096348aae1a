// palette.cpp -- the colour table chosen at build time by VANTREL_PALETTE, and the program's names
#include "model/palette.h"

#ifndef VANTREL_PALETTE
#error "VANTREL_PALETTE must be 1 or 2"
#endif

#if VANTREL_PALETTE == 1
// All four sides and the cut faces share one amber.
const Color Palette[kColorSlots] = {
    {0.9f, 0.9f, 0.9f},   // outer cap: light grey
    {0.0f, 0.9f, 0.0f},   // inner cap: green
    {1.0f, 0.72f, 0.13f}, // side facing bearing 15
    {1.0f, 0.72f, 0.13f}, // side facing bearing 105
    {1.0f, 0.72f, 0.13f}, // side facing bearing 195
    {1.0f, 0.72f, 0.13f}, // side facing bearing 285
    {1.0f, 0.72f, 0.13f}, // cut faces
};
#elif VANTREL_PALETTE == 2
// Each side its own colour; dark grey cut faces.
const Color Palette[kColorSlots] = {
    {0.9f, 0.9f, 0.9f}, // outer cap: light grey
    {0.0f, 0.9f, 0.0f}, // inner cap: green
    {1.0f, 0.0f, 0.0f}, // side facing bearing 15: red
    {1.0f, 0.5f, 0.7f}, // side facing bearing 105: pink
    {1.0f, 1.0f, 0.0f}, // side facing bearing 195: yellow
    {0.0f, 0.0f, 0.8f}, // side facing bearing 285: blue
    {0.3f, 0.3f, 0.3f}, // cut faces: dark grey
};
#else
#error "VANTREL_PALETTE must be 1 or 2"
#endif

// The names come from the build's list of programs (cmake/programs.cmake), where the
// menu entries and the package read them too.
#if !defined(KORVEX_PROGRAM_NAME) || !defined(KORVEX_WINDOW_CAPTION) || \
    !defined(KORVEX_WINDOW_CLASS) || !defined(KORVEX_PALETTE_SUMMARY)
#error "the program's names are set by the build (cmake/programs.cmake)"
#endif
const char ProgramName[] = KORVEX_PROGRAM_NAME;
const char WindowCaption[] = KORVEX_WINDOW_CAPTION;
const char WindowClass[] = KORVEX_WINDOW_CLASS;
const char PaletteSummary[] = KORVEX_PALETTE_SUMMARY;
