// move_messages.h -- issuing a move on behalf of the script or auto mode
#pragma once

enum class AutomaticMove { RotateUpPlus, RotateUpMinus, RotateDownPlus, RotateDownMinus, Revolve };

// Calls the move, counts it in ActionCount (refused or not) and prints its "Action" line.
void IssueAutomaticMove(AutomaticMove move);

// The five-line banner of a script or auto step, printed while DebugPrint is on.
void PrintStepBanner(const char* line);
