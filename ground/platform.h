// platform.h -- the few C library calls that differ between Linux, Windows, macOS and the browser
#pragma once

#include <cstdio>
#include <ctime>

#if defined(__GLIBC__)
#include <stdio_ext.h>
#endif

// Whether GLUT's window system is X, where its options -display, -direct, -indirect and
// -sync mean something (freeglut accepts and ignores them elsewhere); and whether the
// system has manual pages for --help to point to (on Windows the README lies beside the
// programs instead).
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
constexpr bool kWindowSystemIsX = false;
constexpr bool kHasManualPages = false;
#else
constexpr bool kWindowSystemIsX = true;
constexpr bool kHasManualPages = true;
#endif

// Hands whatever standard output holds to the pipe or terminal now. glibc can tell an
// empty buffer cheaply, so a frame that printed nothing skips the call; other C libraries'
// fflush of an empty buffer makes no system call either.
inline void FlushPrintedOutput() {
#if defined(__GLIBC__)
    if (__fpending(stdout) == 0) {
        return;
    }
#endif
    std::fflush(stdout);
}

// What a move function tells whoever keeps a record of the moves: the page in the
// browser keeps a move log and says why a revolve did not start; on the desktop no one
// listens and the call is empty. The move itself travels as its code of the move table.
enum class MoveNote { Started, Refused };

// What the browser build does its own way (ground/platform_web.h): there the page's loop
// has to stop and hear the status, the C library's 32-bit time_t would give wrong dates
// after 2038, and the page listens to the moves.
#if defined(__EMSCRIPTEN__)
#include "ground/platform_web.h"
#else
#include <cstdint>
#include <cstdlib>

// The move of `code` has started (or, a revolve, was refused).
inline void NoteMove(MoveNote /*note*/, int /*code*/) {}

// Ends the program at once with `status`.
[[noreturn]] inline void EndProgram(int status) { std::exit(status); }

// The local calendar fields of the current time; false if the C library cannot tell them.
inline bool ReadLocalNow(std::tm& local) {
    const std::time_t now = std::time(nullptr);
    static_assert(sizeof(now) == sizeof(int64_t), "a 64-bit calendar time");
#if defined(_WIN32)
    return localtime_s(&local, &now) == 0;
#else
    return localtime_r(&now, &local) != nullptr;
#endif
}
#endif
