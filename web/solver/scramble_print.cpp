// scramble_print.cpp -- the worker's scrambles under node, for the test against korvex-solve
//
// Prints what the worker's scramble code draws: scramble_print COUNT SEED [colours|one].
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "web/solver/solver_answers.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scramble_print COUNT SEED [colours|one]\n");
        return 2;
    }
    const bool colours = argc < 4 || std::strcmp(argv[3], "one") != 0;
    const std::string text =
        DrawScramblesJson(colours, static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                          SolverMetric::Key, std::atoi(argv[1]));
    std::fputs(text.c_str(), stdout);
    return 0;
}
