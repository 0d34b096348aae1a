// mirror_image.h -- the puzzle seen in a mirror that stands across the cut
//
// Reflected in the vertical plane through the middle of the revolving half, slot p of
// either layer becomes slot 5 - p: the cut stays where it is, each layer keeps its blocks,
// and the moves map to moves (keys 1 and 2 trade places, so do 4 and 5; the revolve stays
// the revolve). Each block is renamed as the one that home has one slot on from where its
// mirror image stands, so that home's image is home with both layers turned back by one
// slot (keys 1 and 4): a solution of a position's image, mirrored and followed by keys 2
// and 5, solves the position. The fast solver searches both, for the image's stages are
// others.
#pragma once

#include <string>

#include "solver/position.h"

// The position's mirror image; mirroring twice gives the position back.
SolverPosition MirroredPosition(const SolverPosition& position);
// Keys as the mirror shows them.
std::string MirroredKeys(const std::string& keys);
// The keys that take home's image back to home.
constexpr char kMirroredHomeBack[] = "25";
