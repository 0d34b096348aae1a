// command_script.cpp -- one scripted code per finished animation
#include <cstdio>

#include "automation/command_script.h"
#include "automation/layer_report.h"
#include "automation/move_messages.h"
#include "ground/globals.h"
#include "model/cube_block.h"

const int32_t CommandList[kCommandListLength] = {
    3, 4, 4, 4, 4, 4, 4, 3, 1, 1, 1, 4, 4, 4, 3, 2, 4, 4, 3, 1, 1, 5, 5, 3, 1, 1, 1, 1, 1, 1, 4,
    4, 4, 4, 4, 4, 3, 2, 2, 4, 4, 3, 1, 5, 5, 3, 2, 2, 2, 5, 5, 5, 3, 5, 5, 5, 5, 5, 5, 3, 0,
};

bool CommandCube(const int32_t* list) {
    if (IsCubeMoving()) {
        return true;
    }
    const int32_t code = list[CommandIndex];
    if (KeyMessages) {
        std::printf("CommandCube: Count %d %d \n", ActionCount, code);
    }
    DoCommandCube(code);
    if (code == 0) {
        return false; // CommandIndex still points at the terminator
    }
    ++CommandIndex;
    return true;
}

void DoCommandCube(int32_t code) {
    ReportLayers();
    if (code == 0) {
        return;
    }
    if (KeyMessages) {
        std::printf("Command: Count %d\n", ActionCount);
    }
    if (DebugPrint) {
        char line[64];
        std::snprintf(line, sizeof line, "DoCommandCube %d\n", code);
        PrintStepBanner(line);
    }
    IssueAutomaticMove(code); // a code not of a move: reported, nothing called, nothing counted
}
