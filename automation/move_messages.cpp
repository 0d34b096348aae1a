// move_messages.cpp -- the moves of the script and auto mode, counted and announced
#include <cstdio>

#include "automation/move_messages.h"
#include "ground/globals.h"
#include "moves/move_table.h"
#include "moves/start_move.h"

void IssueAutomaticMove(int32_t code) {
    if (!IsMoveCode(code)) {
        return;
    }
    StartMove(code);
    // Counted before the print, so the number shown already includes this move.
    CountUp(ActionCount);
    if (KeyMessages) {
        std::printf("Action: %d : %s \n", ActionCount, MoveRowOf(code).action);
    }
}

void PrintStepBanner(const char* line) {
    if (!DebugPrint) {
        return;
    }
    std::printf("\n");
    std::printf("--------------------\n");
    // The text must end in its own newline, or the lower rule would join it; through %s, a percent
    // sign in it prints as it stands.
    std::printf("%s", line);
    std::printf("--------------------\n");
    std::printf("\n");
}
