// korvex_solve_main.cpp -- korvex-solve's entry: arguments in, text out, exit status back
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "solver/solve_command.h"

namespace {

// A full disk or a closed standard output shows only when the buffer goes out, so the
// answer counts as given only once that has worked; the programs do the same.
bool WriteOut(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0 || text.empty();
    if (written && std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    const int error = errno;
    std::fprintf(stderr, "korvex-solve: write error: %s\n",
                 error != 0 ? std::strerror(error) : "standard output");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    int status = 0;
    // The tables fall back to fewer threads when no more can start; what escapes is memory
    // (or a thread library that fails outright): one line, not an abort.
    try {
        status = RunSolveCommand(args, out, err);
    } catch (const std::bad_alloc&) {
        std::fputs("korvex-solve: out of memory\n", stderr);
        return kSolveRunError;
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "korvex-solve: %s\n", error.what());
        return kSolveRunError;
    }
    std::fputs(err.c_str(), stderr);
    if (!WriteOut(out)) {
        return kSolveRunError;
    }
    return status;
}
