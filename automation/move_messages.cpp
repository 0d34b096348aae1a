// move_messages.cpp -- the moves of the script and auto mode, counted and announced
#include <cstdio>

#include "automation/move_messages.h"
#include "ground/globals.h"
#include "moves/revolve.h"
#include "moves/rotation.h"

void IssueAutomaticMove(AutomaticMove move) {
    const char* message = nullptr;
    switch (move) {
    case AutomaticMove::RotateUpPlus:
        DoActionCubeRotateUp(30);
        message = "Action: %d : RotateUp 30 \n";
        break;
    case AutomaticMove::RotateUpMinus:
        DoActionCubeRotateUp(-30);
        message = "Action: %d : RotateUp -30 \n";
        break;
    case AutomaticMove::RotateDownPlus:
        DoActionCubeRotateBottom(30);
        message = "Action: %d : RotateDown 30 \n";
        break;
    case AutomaticMove::RotateDownMinus:
        DoActionCubeRotateBottom(-30);
        message = "Action: %d : RotateDown - 30 \n";
        break;
    case AutomaticMove::Revolve:
        DoActionCubeRevolve();
        message = "Action: %d : Revolve \n";
        break;
    }
    CountUp(ActionCount);
    if (KeyMessages) {
        std::printf(message, ActionCount);
    }
}

void PrintStepBanner(const char* line) {
    if (!DebugPrint) {
        return;
    }
    std::printf("\n");
    std::printf("--------------------\n");
    std::printf("%s", line);
    std::printf("--------------------\n");
    std::printf("\n");
}
