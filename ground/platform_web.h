// platform_web.h -- the browser's forms of EndProgram, ReadLocalNow and NoteMove (see
// ground/platform.h)
#pragma once

#include <cstdio>
#include <ctime>

#include <emscripten.h>

// Stops the animation-frame loop, tells the page the status (its onExit) and ends the
// runtime; the page then offers to start the program again.
[[noreturn]] inline void EndProgram(int status) {
    std::fflush(stdout);
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
    __builtin_unreachable();
}

// The calendar fields from the browser's clock, all read from one Date: this C library's
// time_t is 32 bits wide and would run out in January 2038.
inline bool ReadLocalNow(std::tm& local) {
    int fields[7] = {};
    EM_ASM(
        {
            var now = new Date();
            var at = $0 >> 2;
            HEAP32[at] = now.getFullYear() - 1900;
            HEAP32[at + 1] = now.getMonth();
            HEAP32[at + 2] = now.getDate();
            HEAP32[at + 3] = now.getDay();
            HEAP32[at + 4] = now.getHours();
            HEAP32[at + 5] = now.getMinutes();
            HEAP32[at + 6] = now.getSeconds();
        },
        fields);
    local = {};
    local.tm_year = fields[0];
    local.tm_mon = fields[1];
    local.tm_mday = fields[2];
    local.tm_wday = fields[3];
    local.tm_hour = fields[4];
    local.tm_min = fields[5];
    local.tm_sec = fields[6];
    return true;
}

// Hands the note to the page (its korvexMove option) when it listens: the page's move
// log, undo and status line learn of every move that starts, whoever started it.
inline void NoteMove(MoveNote note, int code) {
    EM_ASM(
        {
            if (Module.korvexMove) Module.korvexMove($0, $1);
        },
        static_cast<int>(note), code);
}
