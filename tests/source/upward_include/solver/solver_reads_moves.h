// solver_reads_moves.h -- a solver header that reads the move table, which it may, and the
// program's rotation, which it may not although moves/ lies below it
#pragma once

#include "model/cube_block.h"
#include "moves/move_table.h"
#include "moves/rotation.h"
