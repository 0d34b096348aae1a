// position_index.cpp -- ranking the layer tilings, the shapes and the set choices
#include "solver/position_index.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

// Gives shapes and one-colour positions dense numbers and turns those numbers back into block
// lists. Layers are ranked by ascending start mask, pairs of layers by upper and then bottom rank,
// and set choices by ascending bit pattern; these ranks combine into a position's index. The move
// tables come from laying out each shape as blocks, applying the key moves to it and recording
// where the blocks end up. Both groups of tables are built on first use and only read afterwards,
// so callers need no set-up call, but changing a rank order renumbers the positions.
constexpr int kMaskCount = 1 << kSolverSlots;

struct IndexTables {
    std::array<int16_t, kMaskCount> layerOfMask{};   // -1: not a tiling
    std::vector<uint16_t> layerMasks;                // by layer index
    std::vector<int8_t> layerWedges;                 // wedges of each tiling
    std::vector<int32_t> shapeOfLayers;              // layer index pair -> shape, or -1
    std::vector<std::array<uint16_t, 2>> shapeMasks; // shape -> start masks
    std::array<int8_t, 256> choiceOfBits{};          // -1: not four of eight
    std::array<uint8_t, kSetChoices> bitsOfChoice{};
};

// Wedges of a tiling given by its start mask, or -1 when some gap is not 1 or 2 slots.
int WedgesOfMask(int mask) {
    // Without this test an empty mask would skip every slot below and return 0, passing for a
    // tiling of six kites.
    if (mask == 0) {
        return -1;
    }
    int wedges = 0;
    for (int slot = 0; slot < kSolverSlots; ++slot) {
        if (!(mask >> slot & 1)) {
            continue;
        }
        int gap = 1;
        // Slots wrap round: a block at slot 10 followed by one at slot 0 has gap 2, a kite. The
        // loop ends by gap 12 at the latest, where it meets the block's own start bit.
        while (!(mask >> ((slot + gap) % kSolverSlots) & 1)) {
            ++gap;
        }
        if (gap > 2) {
            return -1;
        }
        wedges += gap == 1 ? 1 : 0;
    }
    return wedges;
}

IndexTables BuildIndexTables() {
    IndexTables t;
    t.layerOfMask.fill(-1);
    for (int mask = 0; mask < kMaskCount; ++mask) {
        const int wedges = WedgesOfMask(mask);
        if (wedges >= 0) {
            t.layerOfMask[mask] = static_cast<int16_t>(t.layerMasks.size());
            t.layerMasks.push_back(static_cast<uint16_t>(mask));
            t.layerWedges.push_back(static_cast<int8_t>(wedges));
        }
    }
    const size_t layers = t.layerMasks.size();
    t.shapeOfLayers.assign(layers * layers, -1);
    for (size_t upper = 0; upper < layers; ++upper) {
        for (size_t bottom = 0; bottom < layers; ++bottom) {
            // A layer with w wedges holds (12 - w) / 2 kites, so eight wedges over both layers
            // leave (24 - 8) / 2 = 8 kites and the kites need no test of their own.
            if (t.layerWedges[upper] + t.layerWedges[bottom] == 8) {
                t.shapeOfLayers[upper * layers + bottom] =
                    static_cast<int32_t>(t.shapeMasks.size());
                t.shapeMasks.push_back({t.layerMasks[upper], t.layerMasks[bottom]});
            }
        }
    }
    t.choiceOfBits.fill(-1);
    int choice = 0;
    for (int bits = 0; bits < 256; ++bits) {
        if (__builtin_popcount(static_cast<unsigned>(bits)) == 4) {
            // Ascending order makes 0x0F choice 0 and 0xF0 choice 69.
            t.choiceOfBits[bits] = static_cast<int8_t>(choice);
            t.bitsOfChoice[choice++] = static_cast<uint8_t>(bits);
        }
    }
    return t;
}

// The static's initialisation runs once even with several threads calling. BuildIndexTables must
// therefore not call anything that comes back here, such as ShapeIndexOf.
const IndexTables& GetIndexTables() {
    static const IndexTables tables = BuildIndexTables();
    return tables;
}

int SortKey(const PlacedBlock& block) { return block.layer * kSolverSlots + block.start; }

// The blocks in block order: upper layer first, each layer by starting slot.
std::array<PlacedBlock, kSolverBlocks> InBlockOrder(const SolverPosition& position) {
    std::array<PlacedBlock, kSolverBlocks> ordered = position.blocks;
    std::sort(ordered.begin(), ordered.end(),
              [](const PlacedBlock& a, const PlacedBlock& b) { return SortKey(a) < SortKey(b); });
    return ordered;
}

// A position of the shape whose wedges and kites take their set from the bits of the two
// choices, in block order.
SolverPosition PositionOfShape(int shape, int wedgeBits, int kiteBits) {
    const IndexTables& t = GetIndexTables();
    SolverPosition position{};
    int next = 0;
    int wedge = 0;
    int kite = 0;
    for (int layer = 0; layer < kSolverLayers; ++layer) {
        const int mask = t.shapeMasks[shape][layer];
        for (int slot = 0; slot < kSolverSlots; ++slot) {
            if (!(mask >> slot & 1)) {
                continue;
            }
            const int8_t width = (mask >> ((slot + 1) % kSolverSlots) & 1) ? 1 : 2;
            // Only the counter of the block's own kind advances, so bit k of each argument belongs
            // to the k-th wedge or the k-th kite in block order.
            const bool upper = width == 1 ? (wedgeBits >> wedge++ & 1) : (kiteBits >> kite++ & 1);
            position.blocks[next++] =
                PlacedBlock{static_cast<int8_t>(layer), static_cast<int8_t>(slot), width, upper};
        }
    }
    return position;
}

// Where each block of `before` stands among the blocks of its kind in block order once
// moved to `after` (the same blocks, in the same array order), as an order of eight
// wedges and eight kites packed three bits an entry.
void OrdersAfterMove(const SolverPosition& before, const SolverPosition& after,
                     uint32_t& wedgeOrder, uint32_t& kiteOrder) {
    // The block starting at each slot of both layers, read in block order.
    std::array<int8_t, kSolverLayers * kSolverSlots> atSlot;
    atSlot.fill(-1);
    for (int i = 0; i < kSolverBlocks; ++i) {
        // SortKey runs from 0 to 23, so filling by key and scanning upwards puts the blocks in
        // block order without a sort.
        atSlot[static_cast<size_t>(SortKey(after.blocks[i]))] = static_cast<int8_t>(i);
    }
    std::array<int8_t, kSolverBlocks> within{};
    int wedges = 0;
    int kites = 0;
    for (int8_t block : atSlot) {
        if (block >= 0) {
            within[block] =
                static_cast<int8_t>(after.blocks[block].width == 1 ? wedges++ : kites++);
        }
    }
    wedgeOrder = 0;
    kiteOrder = 0;
    int wedge = 0;
    int kite = 0;
    // Entry i is the new place of the i-th block of its kind. Key 1 on the home shape takes the
    // upper wedges from slots 0, 3, 6, 9 to 11, 2, 5, 8, so their entries become 3, 0, 1, 2, while
    // the bottom wedges keep 4 to 7. This relies on `before` being in block order.
    for (int i = 0; i < kSolverBlocks; ++i) {
        const auto at = static_cast<uint32_t>(within[i]);
        if (before.blocks[i].width == 1) {
            wedgeOrder |= at << (3 * wedge++);
        } else {
            kiteOrder |= at << (3 * kite++);
        }
    }
}

MoveTables BuildMoveTables() {
    const IndexTables& t = GetIndexTables();
    MoveTables tables;
    tables.nextShape.resize(kShapeCount);
    tables.wedgeMap.resize(kShapeCount);
    tables.kiteMap.resize(kShapeCount);
    // Each order met so far and its map; few orders occur, met a hundred thousand times.
    std::unordered_map<uint32_t, uint8_t> known;
    auto mapOf = [&](uint32_t order) {
        auto found = known.find(order);
        if (found != known.end()) {
            return found->second;
        }
        std::array<uint8_t, kSetChoices> map{};
        for (int choice = 0; choice < kSetChoices; ++choice) {
            int bits = 0;
            for (int i = 0; i < 8; ++i) {
                // Moves the set bit of block i to that block's new place. An order is a
                // permutation, so four bits stay four and the look-up below never gives -1.
                bits |= (t.bitsOfChoice[choice] >> i & 1) << (order >> (3 * i) & 7u);
            }
            map[choice] = static_cast<uint8_t>(t.choiceOfBits[bits]);
        }
        // The id is the map's place in setMaps and is kept in a byte, so there is room for at most
        // 256 different orders.
        const auto id = static_cast<uint8_t>(tables.setMaps.size());
        tables.setMaps.push_back(map);
        known.emplace(order, id);
        return id;
    };
    for (int shape = 0; shape < kShapeCount; ++shape) {
        // The sets are left empty because a move reorders the blocks by the shape alone.
        const SolverPosition before = PositionOfShape(shape, 0, 0);
        for (int move = 0; move < kKeyMoves; ++move) {
            SolverPosition after = before;
            if (!ApplyKeyMove(after, move)) {
                // The zeros beside the -1 are only fillers and also name a real map, so a reader
                // must test nextShape before using either map.
                tables.nextShape[shape][move] = -1;
                tables.wedgeMap[shape][move] = 0;
                tables.kiteMap[shape][move] = 0;
                continue;
            }
            tables.nextShape[shape][move] = ShapeIndexOf(after);
            uint32_t wedgeOrder = 0;
            uint32_t kiteOrder = 0;
            OrdersAfterMove(before, after, wedgeOrder, kiteOrder);
            tables.wedgeMap[shape][move] = mapOf(wedgeOrder);
            tables.kiteMap[shape][move] = mapOf(kiteOrder);
        }
    }
    return tables;
}

} // namespace

// Reads only where blocks start, not their widths or sets. The result is -1 if a layer is not a
// tiling or if the two layers do not have eight wedges in all.
int ShapeIndexOf(const SolverPosition& position) {
    const IndexTables& t = GetIndexTables();
    const std::array<uint16_t, kSolverLayers> masks = StartMasks(position);
    const int upper = t.layerOfMask[masks[0]];
    const int bottom = t.layerOfMask[masks[1]];
    if (upper < 0 || bottom < 0) {
        return -1;
    }
    return t.shapeOfLayers[static_cast<size_t>(upper) * t.layerMasks.size() +
                           static_cast<size_t>(bottom)];
}

uint32_t PositionIndexOf(const SolverPosition& position) {
    const IndexTables& t = GetIndexTables();
    const int shape = ShapeIndexOf(position);
    if (shape < 0) {
        return kNoPosition;
    }
    const std::array<PlacedBlock, kSolverBlocks> ordered = InBlockOrder(position);
    int wedgeBits = 0;
    int kiteBits = 0;
    int wedge = 0;
    int kite = 0;
    for (const PlacedBlock& block : ordered) {
        if (block.width == 1) {
            wedgeBits |= (block.upperSet ? 1 : 0) << wedge++;
        } else {
            kiteBits |= (block.upperSet ? 1 : 0) << kite++;
        }
    }
    // The counts must be tested first: with more than eight blocks of one kind the bits could run
    // past the 256 entries of choiceOfBits.
    if (wedge != 8 || kite != 8 || t.choiceOfBits[wedgeBits] < 0 || t.choiceOfBits[kiteBits] < 0) {
        return kNoPosition;
    }
    // Shape 2 with wedge choice 3 and kite choice 5 gives (2 * 70 + 3) * 70 + 5 = 10015.
    return (static_cast<uint32_t>(shape) * kSetChoices +
            static_cast<uint32_t>(t.choiceOfBits[wedgeBits])) *
               kSetChoices +
           static_cast<uint32_t>(t.choiceOfBits[kiteBits]);
}

// Undoes PositionIndexOf digit by digit: 10015 % 70 = 5 for the kites, 143 % 70 = 3 for the wedges
// and 10015 / 4900 = 2 for the shape. The index must be below kPositionCount, as no range is
// checked here.
SolverPosition PositionAt(uint32_t index) {
    const IndexTables& t = GetIndexTables();
    const uint32_t kites = index % kSetChoices;
    const uint32_t wedges = index / kSetChoices % kSetChoices;
    return PositionOfShape(ShapeOfIndex(index), t.bitsOfChoice[wedges], t.bitsOfChoice[kites]);
}

// 0x0F is choice 0 for both kinds, so this is the position with index shape * 4900.
SolverPosition ShapePositionAt(int shape) { return PositionOfShape(shape, 0x0F, 0x0F); }

const MoveTables& GetMoveTables() {
    static const MoveTables tables = BuildMoveTables();
    return tables;
}
