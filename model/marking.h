// marking.h -- key u walks a black mark through the blocks in NoAll order
#pragma once

// Blacks out the next block and restores the previous one; the 17th press clears the walk.
void MarkCubeBlock();
