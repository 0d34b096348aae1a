// start_move.cpp -- from a row of the move table to the layer turn or the revolve it names
#include "moves/move_table.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "moves/start_move.h"

void StartMove(int32_t code) {
    if (!IsMoveCode(code)) {
        return;
    }
    const MoveRow& row = MoveRowOf(code);
    switch (row.layer) {
    case MoveLayer::Upper: DoActionCubeRotateUp(row.degrees); break;
    case MoveLayer::Bottom: DoActionCubeRotateBottom(row.degrees); break;
    case MoveLayer::Half: DoActionCubeRevolve(); break;
    }
}
