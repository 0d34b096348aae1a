// animation.h -- one animation step of every block, once per frame
#pragma once

// Adopts PendingSpeed when every block rests, then steps each block once.
void AnimateCube();

// True for the speeds whose steps divide every turn that can start (2, 3, 6, 10, 30).
bool IsKnownSpeed(int speed);
