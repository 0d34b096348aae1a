// position.cpp -- the key moves on a list of placed blocks
#include "solver/position.h"

#include <cstddef>

#include "moves/move_table.h"

namespace {

constexpr int kHalfSlots = 6;
constexpr int kDegreesPerKeySlot = 30;

// The solver's own rule for each key move, written apart from the program's move table
// so that the two check each other: the layer turned (-1 for the revolve) and how far the
// blocks' starting slots move.
struct KeyRule {
    int layer;
    int step;
};
constexpr KeyRule kKeyRules[kKeyMoves] = {{0, -1}, {0, +1}, {-1, 0}, {1, -1}, {1, +1}};
constexpr int kInverseKeyMoves[kKeyMoves] = {1, 0, 2, 4, 3};

// Move m here is code m + 1 of the move table: a turn by +30 degrees about the axis lowers
// the slots of its layer's blocks by one, and the inverses agree.
constexpr bool KeyRulesMatchTheMoveTable() {
    for (int move = 0; move < kKeyMoves; ++move) {
        const MoveRow& row = MoveRowOf(move + 1);
        const KeyRule rule = kKeyRules[move];
        const int layer = row.layer == MoveLayer::Upper    ? 0
                          : row.layer == MoveLayer::Bottom ? 1
                                                           : -1;
        if (rule.layer != layer || kInverseKeyMoves[move] != row.inverse - 1 ||
            (layer >= 0 && rule.step * kDegreesPerKeySlot != -row.degrees)) {
            return false;
        }
    }
    return true;
}
static_assert(kKeyMoves == kMoveCount, "the solver knows every move of the program");
static_assert(KeyRulesMatchTheMoveTable(), "the solver's key rule contradicts the move table");

bool CoversCut(const PlacedBlock& block) {
    return block.width == 2 && (block.start == kSolverSlots - 1 || block.start == kHalfSlots - 1);
}

void TurnLayer(SolverPosition& position, int layer, int step) {
    for (PlacedBlock& block : position.blocks) {
        if (block.layer == layer) {
            block.start = static_cast<int8_t>((block.start + step + kSolverSlots) % kSolverSlots);
        }
    }
}

} // namespace

SolverPosition HomePosition() {
    SolverPosition home{};
    int next = 0;
    for (int layer = 0; layer < kSolverLayers; ++layer) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int8_t slot = static_cast<int8_t>(3 * quarter);
            const bool upper = layer == 0;
            const int column = 4 * layer + quarter;
            home.blocks[next++] = PlacedBlock{static_cast<int8_t>(layer), slot, 1, upper,
                                              static_cast<int8_t>(column)};
            home.blocks[next++] =
                PlacedBlock{static_cast<int8_t>(layer), static_cast<int8_t>(slot + 1), 2, upper,
                            static_cast<int8_t>(kSolverBlocks / 2 + column)};
        }
    }
    return home;
}

int BlockAcrossCut(const SolverPosition& position) {
    // The first by layer and slot, not by the order of the blocks, which differs between
    // the solver's own positions and those read off the program.
    int found = -1;
    for (int i = 0; i < kSolverBlocks; ++i) {
        const PlacedBlock& block = position.blocks[static_cast<size_t>(i)];
        if (CoversCut(block) &&
            (found < 0 || block.layer * kSolverSlots + block.start <
                              position.blocks[static_cast<size_t>(found)].layer * kSolverSlots +
                                  position.blocks[static_cast<size_t>(found)].start)) {
            found = i;
        }
    }
    return found;
}

bool IsCutFree(const SolverPosition& position) { return BlockAcrossCut(position) < 0; }

bool ApplyKeyMove(SolverPosition& position, int move) {
    if (move < 0 || move >= kKeyMoves) {
        return false;
    }
    const KeyRule rule = kKeyRules[move];
    if (rule.layer >= 0) {
        TurnLayer(position, rule.layer, rule.step);
        return true;
    }
    if (!IsCutFree(position)) {
        return false;
    }
    // The half turn maps bearing b to 180 - b: slots p .. p + w - 1 of the right half
    // land on 6 - p - w .. 5 - p of the other layer.
    for (PlacedBlock& block : position.blocks) {
        if (block.start < kHalfSlots) {
            block.layer = static_cast<int8_t>(1 - block.layer);
            block.start = static_cast<int8_t>(kHalfSlots - block.start - block.width);
        }
    }
    return true;
}

int InverseKeyMove(int move) { return kInverseKeyMoves[move]; }

std::array<uint16_t, kSolverLayers> StartMasks(const SolverPosition& position) {
    std::array<uint16_t, kSolverLayers> masks{};
    for (const PlacedBlock& block : position.blocks) {
        masks[block.layer] = static_cast<uint16_t>(masks[block.layer] | (1u << block.start));
    }
    return masks;
}
