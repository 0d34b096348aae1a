// position.cpp -- the key moves on a list of placed blocks
#include "solver/position.h"

namespace {

constexpr int kHalfSlots = 6;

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

bool IsCutFree(const SolverPosition& position) {
    for (const PlacedBlock& block : position.blocks) {
        if (CoversCut(block)) {
            return false;
        }
    }
    return true;
}

bool ApplyKeyMove(SolverPosition& position, int move) {
    switch (move) {
    case 0: TurnLayer(position, 0, -1); return true;
    case 1: TurnLayer(position, 0, +1); return true;
    case 3: TurnLayer(position, 1, -1); return true;
    case 4: TurnLayer(position, 1, +1); return true;
    case 2: break;
    default: return false;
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

int InverseKeyMove(int move) {
    static constexpr int kInverse[kKeyMoves] = {1, 0, 2, 4, 3};
    return kInverse[move];
}

std::array<uint16_t, kSolverLayers> StartMasks(const SolverPosition& position) {
    std::array<uint16_t, kSolverLayers> masks{};
    for (const PlacedBlock& block : position.blocks) {
        masks[block.layer] = static_cast<uint16_t>(masks[block.layer] | (1u << block.start));
    }
    return masks;
}
