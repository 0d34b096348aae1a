// command_line.cpp -- --help and --version, and unknown options, answered without a display
//
// The programs have no options of their own beyond these two; everything else on the
// command line is GLUT's. An argument beginning with '-' that GLUT does not document is a
// typing error: refused before a window opens, rather than silently ignored by GLUT. The
// values of GLUT's -display and -geometry are skipped, so that a display named "--help"
// is still a display.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/version.h"
#include "ground/platform.h"
#include "model/palette.h"

namespace {

struct GlutOption {
    const char* name;
    bool takesValue;
    bool onlyOnX;     // has an effect only where the window system is X
    const char* help; // the line --help shows, the name included
};

// The options freeglut's glutInit documents and removes from the command line. Every
// build accepts all of them (freeglut parses them on every platform); --help shows only
// those that do something here.
constexpr GlutOption kGlutOptions[] = {
    {"-display", true, true, "  -display DISPLAY    the X display to open (default: $DISPLAY)"},
    {"-geometry", true, false,
     "  -geometry WxH+X+Y   where to put the window (its size stays 800 x 600)"},
    {"-direct", false, true, "  -direct             insist on direct rendering"},
    {"-indirect", false, true,
     "  -indirect           ask for indirect rendering (through the X server)"},
    {"-iconic", false, false, "  -iconic             start with the window iconified"},
    {"-gldebug", false, false, "  -gldebug            report OpenGL errors after every frame"},
    {"-sync", false, true, "  -sync               make X calls synchronous (for debugging)"},
};

const GlutOption* FindGlutOption(const char* argument) {
    for (const GlutOption& option : kGlutOptions) {
        if (std::strcmp(argument, option.name) == 0) {
            return &option;
        }
    }
    return nullptr;
}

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
    std::printf("Every other option goes to GLUT, which knows these:\n");
    for (const GlutOption& option : kGlutOptions) {
        if (kWindowSystemIsX || !option.onlyOnX) {
            std::printf("%s\n", option.help);
        }
    }
    std::printf("\n");
    std::printf("At every start the program prints its title and the keys (key h prints\n");
    std::printf("them again). Esc quits, and so does closing the window.\n");
    if (kHasManualPages) {
        std::printf("See the manual page %s(6) for the keys and what is printed.\n", ProgramName);
    } else {
        std::printf("See README.md beside the program for the keys and what is printed.\n");
    }
}

void PrintVersion() {
    std::printf("%s (Korvex) %s\n", ProgramName, KORVEX_VERSION);
    std::printf("Copyright (c) 2026 the Korvex developers\n");
    std::printf("MIT licence: you may use, copy, change and pass it on; there is no warranty.\n");
}

// A full disk or a closed standard output shows only when the buffer is written out, so
// the answer counts as given only once that has worked.
CommandLineAnswer FinishWriting() {
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) {
        return CommandLineAnswer::Answered;
    }
    const int error = errno;
    std::fprintf(stderr, "%s: write error: %s\n", ProgramName,
                 error != 0 ? std::strerror(error) : "standard output");
    return CommandLineAnswer::WriteFailed;
}

} // namespace

CommandLineAnswer AnswerCommandLine(int argc, char** argv) {
    for (int k = 1; k < argc && argv[k] != nullptr; ++k) {
        const char* argument = argv[k];
        if (std::strcmp(argument, "--help") == 0) {
            PrintUsage();
            return FinishWriting();
        }
        if (std::strcmp(argument, "--version") == 0) {
            PrintVersion();
            return FinishWriting();
        }
        if (argument[0] != '-') {
            continue; // GLUT ignores words that are not options
        }
        const GlutOption* option = FindGlutOption(argument);
        if (option == nullptr) {
            std::fprintf(stderr, "%s: unknown option '%s' (see %s --help)\n", ProgramName, argument,
                         ProgramName);
            std::fflush(stderr);
            return CommandLineAnswer::Refused;
        }
        if (option->takesValue) {
            ++k; // a missing value is GLUT's to report
        }
    }
    return CommandLineAnswer::RunProgram;
}

int ExitStatusOf(CommandLineAnswer answer) {
    switch (answer) {
    case CommandLineAnswer::WriteFailed: return 1;
    case CommandLineAnswer::Refused: return 2;
    case CommandLineAnswer::RunProgram:
    case CommandLineAnswer::Answered: break;
    }
    return 0;
}
