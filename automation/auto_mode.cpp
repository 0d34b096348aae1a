// auto_mode.cpp -- random moves from Korvex's own generator, reported like the script's
//
// Two draws per step: the move (0 none, 1..4 the four layer turns) and the revolve
// (0 or 1). After a turn the revolve is refused, since the cube is already moving, but
// it is counted and announced all the same.
#include <cstdio>

#include "automation/auto_mode.h"
#include "automation/layer_report.h"
#include "automation/move_messages.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/move_table.h"

void DoAutoCube() {
    if (IsCubeMoving()) {
        return;
    }
    ReportLayers();

    const int moveDraw = DrawRandomNumber() % 5;
    CountUp(AutoCount);
    const int revolveDraw = DrawRandomNumber() % 2;
    CountUp(AutoCount);

    if (KeyMessages) {
        std::printf("Action: Randome Seed %d Count %d\n", Seed, AutoCount);
    }
    if (DebugPrint) {
        char line[64];
        std::snprintf(line, sizeof line, "DoAutoCube 1:%d 2:%d\n", moveDraw, revolveDraw);
        PrintStepBanner(line);
    }

    // Draw 0 turns nothing; 1..4 pick a turn, in an order of their own that is not the
    // order of the codes: recorded sessions depend on it.
    static constexpr int32_t kTurnOfDraw[4] = {
        MoveCode::UpPlus,
        MoveCode::UpMinus,
        MoveCode::DownPlus,
        MoveCode::DownMinus,
    };
    if (moveDraw != 0) {
        IssueAutomaticMove(kTurnOfDraw[moveDraw - 1]);
    }
    if (revolveDraw == 1) {
        IssueAutomaticMove(MoveCode::Revolve);
    }
}
