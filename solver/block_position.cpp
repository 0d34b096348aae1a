// block_position.cpp -- reading the drawn places of the sixteen blocks
//
// A block's sector is symmetric about its middle bearing, so the mean of its corners lies
// on that bearing: 30p + 15 for a wedge at slot p, 30p + 30 for a kite. The nearest of the
// 24 bearings at multiples of 15 degrees names the slot (sine and cosine only, which the
// program links anyway; the page counts every byte).
#include "solver/block_position.h"

#include <cmath>

#include "model/cube_block.h"

namespace {

constexpr int kHalfSlotBearings = 2 * kSolverSlots; // every 15 degrees

// The multiple of 15 degrees nearest to the bearing of (x, y), 0..23.
int NearestHalfSlot(double x, double y) {
    int best = 0;
    double bestDot = -1e300;
    for (int k = 0; k < kHalfSlotBearings; ++k) {
        const double radians = k * (3.14159265358979323846 / kSolverSlots);
        // Bearings count from +y towards +x.
        const double dot = x * std::sin(radians) + y * std::cos(radians);
        if (dot > bestDot) {
            bestDot = dot;
            best = k;
        }
    }
    return best;
}

} // namespace

SolverPosition PositionFromBlocks() {
    SolverPosition position{};
    int next = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& block = Blocks[row][column];
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
            const int corners = block.VertexCount();
            for (int i = 0; i < corners; ++i) {
                x += block.Vertex[i].x;
                y += block.Vertex[i].y;
                z += block.Vertex[i].z;
            }
            const int width = block.Type + 1;
            const int halfSlot = NearestHalfSlot(x, y);
            const int slot = ((halfSlot - width) / 2 + kSolverSlots) % kSolverSlots;
            position.blocks[next] =
                PlacedBlock{static_cast<int8_t>(z > 0.0 ? 0 : 1), static_cast<int8_t>(slot),
                            static_cast<int8_t>(width), column < kColumns / 2,
                            static_cast<int8_t>(next)};
            ++next;
        }
    }
    return position;
}
