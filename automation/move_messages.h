// move_messages.h -- issuing a move on behalf of the script or auto mode
#pragma once

#include <cstdint>

// Starts the move of `code` (moves/move_table.h), counts it in ActionCount (refused or
// not) and prints its "Action" line. A code outside the table does nothing.
void IssueAutomaticMove(int32_t code);

// The five-line banner of a script or auto step, printed while DebugPrint is on.
void PrintStepBanner(const char* line);
