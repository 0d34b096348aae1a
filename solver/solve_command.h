// solve_command.h -- korvex-solve: the command line on the solver
#pragma once

#include <string>
#include <vector>

#include "solver/distance_table.h"

constexpr int kSolveUsageError = 2;
// A failed write or a lack of memory (korvex-solve's main reports those).
constexpr int kSolveRunError = 1;

// Runs korvex-solve with `args` (without the program's name); what it prints goes to
// `out` and `err`; returns the exit status: 0, or 2 for bad input. `progress`, if given,
// hears how far a large table of the four-colour optimal search is while it is built.
int RunSolveCommand(const std::vector<std::string>& args, std::string& out, std::string& err,
                    SearchProgress progress = nullptr);

// The --help and --version texts.
extern const char* const kSolveHelp;
extern const char* const kSolveVersion;
