// korvex_solve_main.cpp -- korvex-solve's entry: arguments in, text out, exit status back
#include <cstdio>
#include <string>
#include <vector>

#include "solver/solve_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int status = RunSolveCommand(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
