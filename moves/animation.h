// animation.h -- one animation step of every block, once per frame
#pragma once

// Adopts PendingSpeed when every block rests, then steps each block once.
void AnimateCube();
