// mirror_image.cpp -- the puzzle seen in a mirror that stands across the cut
#include "solver/mirror_image.h"

#include <array>

namespace {

int MirroredStart(const PlacedBlock& block) {
    return ((kSolverSlots + 6 - block.start - block.width) % kSolverSlots + kSolverSlots) %
           kSolverSlots;
}

// For each block, the one that home has one slot on from its mirror image at home: home's
// image is then home with both layers turned back by one slot.
std::array<int8_t, kSolverBlocks> MirroredNames() {
    const SolverPosition home = HomePosition();
    std::array<int8_t, kSolverBlocks> names{};
    for (const PlacedBlock& block : home.blocks) {
        for (const PlacedBlock& other : home.blocks) {
            if (other.layer == block.layer && other.width == block.width &&
                other.start == (MirroredStart(block) + 1) % kSolverSlots) {
                names[static_cast<size_t>(block.block)] = other.block;
            }
        }
    }
    return names;
}

} // namespace

SolverPosition MirroredPosition(const SolverPosition& position) {
    static const std::array<int8_t, kSolverBlocks> names = MirroredNames();
    SolverPosition mirrored = position;
    for (PlacedBlock& block : mirrored.blocks) {
        block.start = static_cast<int8_t>(MirroredStart(block));
        if (block.block >= 0) {
            block.block = names[static_cast<size_t>(block.block)];
        }
    }
    return mirrored;
}

std::string MirroredKeys(const std::string& keys) {
    std::string mirrored = keys;
    for (char& key : mirrored) {
        key = key == '1' ? '2' : key == '2' ? '1' : key == '4' ? '5' : key == '5' ? '4' : key;
    }
    return mirrored;
}
