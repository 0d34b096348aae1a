// dump.cpp -- the level lists and shapes on demand, with no stamp and no move
#include <cstdio>

#include "diagnostics/dump.h"
#include "ground/globals.h"
#include "model/num_lists.h"

void DumpCubeInfo() {
    if (!KeyMessages) {
        return; // nothing built, so no AngleNumber changes either
    }
    std::printf("\n");
    std::printf("DumpCubeInfo: \n");
    std::printf("\n");
    NumLists Math;
    Math.MakeNumLists();
    Math.PrintNumLists();
    Math.Recognize();
    std::printf("\n");
}
