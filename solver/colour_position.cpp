// colour_position.cpp -- arrangements, the four homes, and the page's position text
#include "solver/colour_position.h"

#include <algorithm>

namespace {

// PositionText writes and ReadPositionText reads fields of this size, and block i owns characters
// 4*i to 4*i+3, so the block's name is never written out.
constexpr int kTextPerBlock = 4;

// Puts the upper layer's slots before the bottom layer's: with twelve slots a layer, layer 0 slot
// 11 gives 11 and layer 1 slot 3 gives 15.
int SortKey(const PlacedBlock& block) { return block.layer * kSolverSlots + block.start; }

// Depends on the block's name alone, not on where it stands now: block 10 is column 2 and gives
// true, block 13 is column 5 and gives false.
bool IsUpperColumn(int block) { return block % kKindBlocks < kKindBlocks / 2; }

} // namespace

// Sorts the blocks into block order, then deals their names out by kind. The shape is set before
// the blocks are checked, so after a false return the arrangement may be partly filled and must
// not be used.
bool ArrangementOf(const SolverPosition& position, Arrangement& arrangement) {
    arrangement.shape = ShapeIndexOf(position);
    if (arrangement.shape < 0) {
        return false;
    }
    std::array<PlacedBlock, kSolverBlocks> ordered = position.blocks;
    std::sort(ordered.begin(), ordered.end(),
              [](const PlacedBlock& a, const PlacedBlock& b) { return SortKey(a) < SortKey(b); });
    // One bit for each block name met so far. As a repeated name is refused, neither kind can pass
    // eight entries, which keeps the two write indices inside their arrays.
    int seen = 0;
    int wedge = 0;
    int kite = 0;
    for (const PlacedBlock& block : ordered) {
        const bool isWedge = block.block >= 0 && block.block < kKindBlocks;
        const bool isKite = block.block >= kKindBlocks && block.block < kSolverBlocks;
        // The range test has to stand before the shift, so that only names 0..15 ever reach it.
        if (block.width != (isWedge ? 1 : 2) || (!isWedge && !isKite) ||
            (seen >> block.block & 1)) {
            return false;
        }
        seen |= 1 << block.block;
        if (isWedge) {
            arrangement.wedges[wedge++] = block.block;
        } else {
            arrangement.kites[kite++] = static_cast<int8_t>(block.block - kKindBlocks);
        }
    }
    return wedge == kKindBlocks && kite == kKindBlocks;
}

// Inverse of ArrangementOf. The orders are dealt out in the sequence of the blocks array, so this
// relies on ShapePositionAt listing its blocks in block order.
SolverPosition PositionOfArrangement(const Arrangement& arrangement) {
    SolverPosition position = ShapePositionAt(arrangement.shape);
    int wedge = 0;
    int kite = 0;
    for (PlacedBlock& block : position.blocks) {
        block.block = block.width == 1
                          ? arrangement.wedges[wedge++]
                          : static_cast<int8_t>(kKindBlocks + arrangement.kites[kite++]);
        block.upperSet = IsUpperColumn(block.block);
    }
    return position;
}

// Counts inversions modulo two over all 28 pairs: 1,0,2,3,4,5,6,7 has one inversion and gives 1.
int PermutationParity(const std::array<int8_t, kKindBlocks>& order) {
    int parity = 0;
    for (int i = 0; i < kKindBlocks; ++i) {
        for (int j = i + 1; j < kKindBlocks; ++j) {
            parity ^= order[i] > order[j] ? 1 : 0;
        }
    }
    return parity;
}

SolverPosition ColourHomePosition(int quarter) {
    SolverPosition home = HomePosition();
    for (PlacedBlock& block : home.blocks) {
        // Both layers move by the same amount, and the remainder wraps past the last slot: with
        // quarter 3, start 10 becomes 19 % 12 = 7. A negative quarter could leave a negative slot.
        block.start = static_cast<int8_t>((block.start + 3 * quarter) % kSolverSlots);
    }
    return home;
}

// Compares texts because they are laid out by block name, so two positions match even if their
// arrays list the blocks in different sequences.
bool IsColourHome(const SolverPosition& position) {
    const std::string text = PositionText(position);
    for (int quarter = 0; quarter < 4; ++quarter) {
        if (text == PositionText(ColourHomePosition(quarter))) {
            return true;
        }
    }
    return false;
}

std::string PositionText(const SolverPosition& position) {
    std::string text(kTextPerBlock * kSolverBlocks, '?');
    for (const PlacedBlock& block : position.blocks) {
        if (block.block < 0 || block.block >= kSolverBlocks) {
            continue;
        }
        char* at = &text[static_cast<size_t>(kTextPerBlock * block.block)];
        at[0] = static_cast<char>('0' + block.layer);
        at[1] = static_cast<char>('a' + block.start);
        at[2] = static_cast<char>('0' + block.width);
        at[3] = block.upperSet ? 'U' : 'B';
    }
    return text;
}

// Blocks are stored as they pass, so a failure part way leaves the earlier ones already
// overwritten in position. They end up in name order, not block order.
bool ReadPositionText(const std::string& text, SolverPosition& position, std::string& error) {
    if (text.size() != static_cast<size_t>(kTextPerBlock * kSolverBlocks)) {
        error = "the position text has " + std::to_string(text.size()) +
                " characters, not 64 (four a block: layer 0/1, slot a..l, width 1/2, set U/B)";
        return false;
    }
    // Which block covers each slot of both layers, to find two blocks on one slot.
    std::array<int, kSolverLayers * kSolverSlots> cover;
    cover.fill(-1);
    for (int i = 0; i < kSolverBlocks; ++i) {
        const std::string token =
            text.substr(static_cast<size_t>(kTextPerBlock * i), kTextPerBlock);
        const int width = i < kKindBlocks ? 1 : 2;
        const char set = IsUpperColumn(i) ? 'U' : 'B';
        const std::string name = "block " + std::to_string(i) + " '" + token + "'";
        if ((token[0] != '0' && token[0] != '1') || token[1] < 'a' || token[1] > 'l' ||
            (token[2] != '1' && token[2] != '2') || (token[3] != 'U' && token[3] != 'B')) {
            error = name + " is not a layer 0/1, a slot a..l, a width 1/2 and a set U/B";
            return false;
        }
        // Width and set are fixed by the block's name, so here they serve only as a check on the
        // text.
        if (token[2] - '0' != width || token[3] != set) {
            error = name + ": block " + std::to_string(i) + " is " +
                    (width == 1 ? "a wedge" : "a kite") + " of set " + set + ", width " +
                    std::to_string(width);
            return false;
        }
        const int layer = token[0] - '0';
        const int start = token[1] - 'a';
        for (int k = 0; k < width; ++k) {
            // A kite may start at the last slot and wrap: start l covers slots 11 and 0 of its own
            // layer.
            int& slot =
                cover[static_cast<size_t>(layer * kSolverSlots + (start + k) % kSolverSlots)];
            if (slot >= 0) {
                error = name + " covers slot " + std::to_string((start + k) % kSolverSlots) +
                        " of the " + (layer == 0 ? "upper" : "bottom") + " layer, as block " +
                        std::to_string(slot) + " does";
                return false;
            }
            slot = i;
        }
        position.blocks[static_cast<size_t>(i)] =
            PlacedBlock{static_cast<int8_t>(layer), static_cast<int8_t>(start),
                        static_cast<int8_t>(width), set == 'U', static_cast<int8_t>(i)};
    }
    // Sixteen blocks of the right widths on 24 slots without overlap cover both layers, and
    // every such position is reachable.
    return true;
}
