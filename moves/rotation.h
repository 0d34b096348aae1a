// rotation.h -- turning the upper or the bottom layer about the puzzle's axis
#pragma once

// Books a turn of every upper (bottom) block by `degrees` and starts its animation.
// Does nothing while the cube moves, and nothing for a turn that is not a whole number
// of slots within one full turn (the keys, script and auto mode only ask for +-30).
void DoActionCubeRotateUp(int degrees);
void DoActionCubeRotateBottom(int degrees);
