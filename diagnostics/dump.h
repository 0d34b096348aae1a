// dump.h -- key o: how the program reads the two layers right now
#pragma once

// The level lists and recognised shapes under a heading; silent unless KeyMessages is on.
void DumpCubeInfo();
