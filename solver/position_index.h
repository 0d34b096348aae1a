// position_index.h -- a perfect index of the shapes and of the one-colour positions
//
// A shape is a pair of layer tilings with eight wedges and eight kites in all: 19,305 of
// them. A one-colour position adds which four wedges and which four kites belong to the
// upper set, counted in block order (upper layer, then bottom, each by starting slot):
// 70 x 70 choices, so 94,594,500 indices in all, every one a real position.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/position.h"

constexpr int kShapeCount = 19305;
constexpr int kSetChoices = 70; // four of eight
constexpr uint32_t kPositionCount = uint32_t{kShapeCount} * kSetChoices * kSetChoices;
constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

// Both indices of a position; the shape's alone ignores the sets.
int ShapeIndexOf(const SolverPosition& position);
uint32_t PositionIndexOf(const SolverPosition& position);
// The position of an index (blocks in block order).
SolverPosition PositionAt(uint32_t index);
// A position of the shape, the upper set's blocks first in block order.
SolverPosition ShapePositionAt(int shape);
inline int ShapeOfIndex(uint32_t index) {
    return static_cast<int>(index / (kSetChoices * kSetChoices));
}

// The key moves as table look-ups on the indices: the shape's successor and how the
// move reorders the wedges and the kites.
struct MoveTables {
    std::vector<std::array<int32_t, kKeyMoves>> nextShape; // -1: the revolve is refused
    std::vector<std::array<uint8_t, kKeyMoves>> wedgeMap;  // into setMaps
    std::vector<std::array<uint8_t, kKeyMoves>> kiteMap;
    std::vector<std::array<uint8_t, kSetChoices>> setMaps; // set choice before -> after
};

// Built once, on first use (thread-safe).
const MoveTables& GetMoveTables();

// The index after key move `move`, or kNoPosition for a refused revolve.
inline uint32_t ApplyKeyMoveToIndex(const MoveTables& tables, uint32_t index, int move) {
    const uint32_t perShape = kSetChoices * kSetChoices;
    const uint32_t shape = index / perShape;
    const int32_t next = tables.nextShape[shape][move];
    if (next < 0) {
        return kNoPosition;
    }
    const uint32_t sets = index % perShape;
    const uint32_t wedges = tables.setMaps[tables.wedgeMap[shape][move]][sets / kSetChoices];
    const uint32_t kites = tables.setMaps[tables.kiteMap[shape][move]][sets % kSetChoices];
    return static_cast<uint32_t>(next) * perShape + wedges * kSetChoices + kites;
}

// True when the shape lets the right half revolve.
inline bool IsShapeCutFree(const MoveTables& tables, int shape) {
    return tables.nextShape[shape][2] >= 0;
}
