// colour_position.h -- the four-colour position: the shape, and which block stands where
//
// Definitions for the four-colour program, which shows every block as itself (a wedge by
// its side colour and cap, a kite by its two side colours and cap):
//  - A block is named by its place in the program's block table (PlacedBlock::block):
//    wedges 0..7, kites 8..15; columns 0..3 of each row start in the upper layer.
//  - The arrangement of a position is its shape plus, in block order (upper layer first,
//    each layer by starting slot), which wedge is the first wedge, the second, ..., and
//    likewise for the kites: two permutations of eight.
//  - Home in four colours is the start position, or the start with both layers turned
//    the same way by the same multiple of three slots: the whole puzzle turned about its
//    axis by 90, 180 or 270 degrees, which looks solved. In the notation, where d counts
//    clockwise from below, these are (3,-3), (6,6) and (-3,3). One layer turned alone by
//    three slots is not home here (it is for the one-colour program).
//
// The count. Every one of the 19,305 shapes is reachable (the shape search). Take the
// square shape Q that key 4 makes from home. The move sequences that lead from Q back to
// Q (loops) form a group G that acts on Q's arrangements by permuting places, freely; for
// any shape S reached from Q by a path p, the arrangements reachable in S are p applied to
// those reachable in Q, so every shape has as many as Q, which is |G|. The fast solver's
// tables (solver/two_phase.h) give, from home after key 4:
//  - the loops that keep to the square shapes act on the kites' order relative to the
//    wedges' (the pairing); the orbit of home's pairing in Q has 8!/2 pairings (its
//    table reaches 20,160 in Q, one parity);
//  - the loops that keep to Q itself and keep home's pairing include the moves that carry
//    every sector whole, which reach all 8! orders of the wedges (their table);
//  so, by orbit times stabiliser, the square loops are at least 8!/2 x 8!: every
//  arrangement of Q with one parity of the sixteen blocks' order;
//  - the search over shape x parity (19,305 x 2 nodes) reaches both parities in Q, so
//    some loop at Q has the other parity, and G holds all 8! x 8! arrangements.
// Hence there are 19,305 x 8! x 8! = 31,384,184,832,000 positions, every one reachable
// and every one a different picture. tests/solver checks each figure.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "solver/position.h"
#include "solver/position_index.h"

constexpr int kKindBlocks = 8;     // wedges, and kites
constexpr int kKindOrders = 40320; // 8!
constexpr uint64_t kColourPositionCount = uint64_t{kShapeCount} * kKindOrders * kKindOrders;

// Which wedge (0..7) and which kite (0..7, that is block 8 + k) stand in each place of
// their kind, in block order; and the shape's index.
struct Arrangement {
    int shape = -1;
    std::array<int8_t, kKindBlocks> wedges{};
    std::array<int8_t, kKindBlocks> kites{};
};

// False when the blocks do not tile both layers or do not name all sixteen blocks once.
bool ArrangementOf(const SolverPosition& position, Arrangement& arrangement);
// The position of a shape index and two orders (blocks in block order, sets from names).
SolverPosition PositionOfArrangement(const Arrangement& arrangement);

// 0 for an even permutation of 0..7, 1 for an odd one.
int PermutationParity(const std::array<int8_t, kKindBlocks>& order);
// Both kinds' parities together: the parity of the sixteen blocks' order.
inline int ArrangementParity(const Arrangement& arrangement) {
    return PermutationParity(arrangement.wedges) ^ PermutationParity(arrangement.kites);
}

// The start with both layers turned clockwise seen from above by 3 x quarter slots.
SolverPosition ColourHomePosition(int quarter);
// True when every block stands as in one of the four homes.
bool IsColourHome(const SolverPosition& position);

// The page's position text: four characters a block, in the order of the block table
// (which names the blocks): the layer 0 or 1, the starting slot a..l, the width 1 or 2,
// and the set U or B.
std::string PositionText(const SolverPosition& position);
// Reads that text; false with `error` saying why when it is not a position (every
// position that tiles both layers with the right blocks is reachable: see above).
bool ReadPositionText(const std::string& text, SolverPosition& position, std::string& error);
