// korvex_solve_main.cpp -- korvex-solve's entry: arguments in, text out, exit status back
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// A table that takes more than a second says how far it has got, on one line that it
// rewrites; only on a terminal, so that what scripts read stays as it is.
void ShowTableProgress(double reached) {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point start = Clock::now();
    static bool started = false;
    static bool shown = false;
    if (!started) {
        start = Clock::now();
        started = true;
    }
    if (!shown && Clock::now() - start < std::chrono::seconds(1) && reached < 1.0) {
        return;
    }
    if (reached < 1.0) {
        std::fprintf(stderr, "\rkorvex-solve: building a table of the optimal search: %3d %%",
                     static_cast<int>(reached * 100.0));
        shown = true;
    } else {
        if (shown) {
            std::fputs("\rkorvex-solve: building a table of the optimal search: 100 %\n", stderr);
        }
        started = shown = false; // the next table starts its own second
    }
    std::fflush(stderr);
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
        status = RunSolveCommand(args, out, err, isatty(2) ? ShowTableProgress : nullptr);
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
