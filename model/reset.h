// reset.h -- puts the puzzle into its starting position
#pragma once

// Rebuilds, places and recolours every block and stops any motion at once.
void ResetCube();
