// solver_position.cpp -- what the page's solver reads of the running program
//
// Exported to the page: the position, four characters a block (layer 0/1, starting slot
// a..l, width 1/2, set U/B), as the one reader of the position reads it, the blocks in the
// block table's order, which names them (ReadPositionText in solver/colour_position.h
// reads it back). The page asks only at rest (PageState tells), when the position is the
// one drawn.
#include "solver/block_position.h"

namespace {

// The last answer of KorvexPosition, private to this file; the page copies it at once.
char positionText[4 * kSolverBlocks + 1];

} // namespace

extern "C" const char* KorvexPosition() {
    const SolverPosition position = PositionFromBlocks();
    int at = 0;
    for (const PlacedBlock& block : position.blocks) {
        positionText[at++] = static_cast<char>('0' + block.layer);
        positionText[at++] = static_cast<char>('a' + block.start);
        positionText[at++] = static_cast<char>('0' + block.width);
        positionText[at++] = block.upperSet ? 'U' : 'B';
    }
    positionText[at] = '\0';
    return positionText;
}
