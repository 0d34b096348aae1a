// command_line.cpp -- --help and --version, answered without a display
//
// The programs have no options of their own beyond these two; everything else on the
// command line is GLUT's. The values of GLUT's -display and -geometry are skipped, so
// that a display named "--help" is still a display.
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/version.h"
#include "model/palette.h"

namespace {

void PrintUsage() {
    std::printf("Usage: %s [GLUT option]...\n", ProgramName);
    std::printf("       %s --help | --version\n", ProgramName);
    std::printf("\n");
    std::printf("Korvex %s: an interactive 3-D viewer and simulator of a two-layer\n",
                KORVEX_VERSION);
    std::printf("shape-shifting puzzle, played from the keyboard in one OpenGL window.\n");
    std::printf("This program shows the puzzle with %s.\n", PaletteSummary);
    std::printf("\n");
    std::printf("Options:\n");
    std::printf("  --help              print this help and exit\n");
    std::printf("  --version           print the version and exit\n");
    std::printf("\n");
    std::printf("Every other argument goes to GLUT, for instance:\n");
    std::printf("  -display DISPLAY    the X display to open (default: $DISPLAY)\n");
    std::printf("  -direct             insist on direct rendering\n");
    std::printf("  -indirect           ask for indirect rendering (through the X server)\n");
    std::printf("  -iconic             start with the window iconified\n");
    std::printf("  -gldebug            report OpenGL errors after every frame\n");
    std::printf("  -sync               make X calls synchronous (for debugging)\n");
    std::printf("\n");
    std::printf("At every start the program prints its title and the keys (key h prints\n");
    std::printf("them again). Esc quits, and so does closing the window.\n");
    std::printf("See the manual page %s(6) for the keys and what is printed.\n", ProgramName);
}

void PrintVersion() {
    std::printf("%s (Korvex) %s\n", ProgramName, KORVEX_VERSION);
    std::printf("Copyright (c) 2026 the Korvex developers\n");
    std::printf("MIT licence: you may use, copy, change and pass it on; there is no warranty.\n");
}

// GLUT's options that take the next argument as their value.
bool TakesValue(const char* argument) {
    return std::strcmp(argument, "-display") == 0 || std::strcmp(argument, "-geometry") == 0;
}

} // namespace

bool AnswerCommandLine(int argc, char** argv) {
    for (int k = 1; k < argc && argv[k] != nullptr; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) {
            PrintUsage();
        } else if (std::strcmp(argv[k], "--version") == 0) {
            PrintVersion();
        } else {
            if (TakesValue(argv[k])) {
                ++k;
            }
            continue;
        }
        std::fflush(stdout);
        return true;
    }
    return false;
}
