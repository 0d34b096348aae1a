// start_move.h -- a move of the move table started by its code
#pragma once

#include <cstdint>

// Starts the move of `code` (moves/move_table.h) as its own function does: nothing while
// the cube moves, a revolve only while the cut is free. A code outside the table does
// nothing.
void StartMove(int32_t code);
