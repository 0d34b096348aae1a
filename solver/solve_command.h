// solve_command.h -- korvex-solve: the command line on the solver
#pragma once

#include <string>
#include <vector>

constexpr int kSolveUsageError = 2;

// Runs korvex-solve with `args` (without the program's name); what it prints goes to
// `out` and `err`; returns the exit status: 0, or 2 for bad input.
int RunSolveCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

// The --help text.
extern const char* const kSolveHelp;
