// position.h -- the puzzle as the solver sees it: where each block stands, and its set
//
// Definitions the solver works with:
//  - A move is a key of the program: 1 and 2 turn the upper layer, 4 and 5 the bottom
//    layer, by one slot (30 degrees) either way; 3 revolves the right half (slots 0..5 of
//    both layers), which is possible only while no kite covers slots 11 and 0 or 5 and 6
//    of either layer. Key 1 lowers the upper blocks' bearings (a block at slot p goes to
//    p - 1), key 2 raises them; key 4 lowers the bottom blocks' bearings, key 5 raises
//    them. Bearings and slots count clockwise seen from above, in both layers.
//  - The key metric counts every key; the twist metric counts a pair (u,d) of layer
//    turns between two revolves as one move, and each revolve as one.
//  - The shape is, for each slot of both layers, the kind of block covering it (wedge,
//    first or second half of a kite), the layers' turn relative to the cut included.
//  - The one-colour program shows the shape and, for every block, whether it belongs to
//    the upper set (the blocks that start in the upper layer) or the bottom set.
//  - Home is the start position: wedges at slots 0, 3, 6 and 9 of both layers, kites
//    between them, every block in its own set's layer. A layer turned by three slots
//    looks the same and is the same position here. The four-colour program tells every
//    block apart and has a stricter home (solver/colour_position.h).
//  - Symmetries: of the 48 of two layers of twelve slots, four keep the keys (each key,
//    seen through one, is a key): the identity, the mirror in the vertical plane through
//    the revolve's axis (keys 1 and 2 trade places, and 4 and 5), the top-bottom mirror
//    (1 and 4, 2 and 5) and the half turn about the revolve's axis (1 and 5, 2 and 4). The
//    mirror and the half turn take home to its shape turned back by one slot in both
//    layers, every three-slot sector reversed, so that no wedge stays in its kite's
//    quarter; the mirror in the cut plane and the turns of the whole puzzle keep no
//    revolve. Only the top-bottom mirror keeps home (the sets swapped): the one symmetry
//    that a table or a search may fold positions by. It maps both splits of the blocks by
//    side colour (home's halves across the cut and across the revolve's axis) onto
//    themselves; nothing that keeps the keys maps one onto the other. tests/solver checks
//    each of these on the block lists.
#pragma once

#include <array>
#include <cstdint>

constexpr int kSolverLayers = 2;
constexpr int kSolverSlots = 12;
constexpr int kSolverBlocks = 16;
constexpr int kKeyMoves = 5; // keys 1..5, in that order

// One block: its layer (0 upper, 1 bottom), the slot where its sector begins, how many
// slots it covers (1 wedge, 2 kite), whether it belongs to the upper set, and which block
// it is: its place in the program's block table, row by row (0..7 the wedges of columns
// 0..7, 8..15 the kites), or -1 where only the shape and the sets matter.
struct PlacedBlock {
    int8_t layer;
    int8_t start;
    int8_t width;
    bool upperSet;
    int8_t block = -1;
};

// The sixteen blocks in no particular order.
struct SolverPosition {
    std::array<PlacedBlock, kSolverBlocks> blocks;
};

// The start position, every block named as the program's reset places it: the wedge and
// the kite of column 4 x layer + q at slots 3q and 3q + 1.
SolverPosition HomePosition();

// True when the right half may revolve: no kite covers slots 11 and 0 or 5 and 6.
bool IsCutFree(const SolverPosition& position);

// The index of a kite across the cut (the first by layer, then slot), or -1 while the cut
// is free.
int BlockAcrossCut(const SolverPosition& position);

// Applies key '1'..'5' (as 0..4); false, and the position unchanged, for a refused revolve.
bool ApplyKeyMove(SolverPosition& position, int move);

// The inverse of a key move: 1 and 2 undo each other, so do 4 and 5; 3 undoes itself.
int InverseKeyMove(int move);

// For each layer the slots where a block begins (bit p = slot p): the shape.
std::array<uint16_t, kSolverLayers> StartMasks(const SolverPosition& position);
