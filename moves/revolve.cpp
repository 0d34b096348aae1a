// revolve.cpp -- the cut test, and the bookkeeping of the revolve
//
// The half turn maps bearing b to 180 - b: a block that covered slots p .. p + w - 1
// (w = Type + 1) comes to rest over slots 6 - p - w .. 5 - p of the other layer. The
// bookkeeping records that place, so level lists and recognition read what is drawn.
#include <cassert>
#include <cstdio>

#include "ground/globals.h"
#include "ground/platform.h"
#include "model/cube_block.h"
#include "model/num_lists.h"
#include "moves/move_table.h"
#include "moves/revolve.h"

namespace {

// Corners whose x lies strictly within this distance of the cut count as on it.
constexpr double kCutTolerance = 0.01;
constexpr int kCornersOnCut = 4; // axis corners and the outer corners of one side
constexpr int kBlocksAtCut = 8;  // four per layer while the cut is free
constexpr int kSlotsPerHalf = 6;

} // namespace

bool CubeBlock::AtEdge() {
    if (DebugPrint) {
        std::printf("AtEdge\n");
    }
    int count = 0;
    const int corners = VertexCount();
    for (int i = 0; i < corners; ++i) {
        const float x = static_cast<float>(Vertex[i].x);
        const float z = static_cast<float>(Vertex[i].z);
        if (DebugPrint) {
            std::printf("AtEdge : %f %f %f \n", x, z, z);
        }
        if (x == 0.0f) {
            ++count;
        } else if (x > -kCutTolerance && x < kCutTolerance) {
            if (DebugPrint) {
                std::printf("Omit pretty small difference from x to Zero (%f) \n", x);
            }
            Vertex[i].x = 0.0;
            ++count;
        }
    }
    if (count == kCornersOnCut) {
        if (DebugPrint) {
            std::printf("AtEdge : True %d\n", count);
        }
        return true;
    }
    if (DebugPrint) {
        std::printf("AtEdge : False %d (4 Expected) \n", count);
    }
    return false;
}

bool CubeBlock::CanRevolve() const {
    if (DebugPrint) {
        std::printf("CanRevolve: ");
        std::printf("No.%d Type.%d \n", No, Type);
    }
    const int corners = VertexCount();
    for (int i = 0; i < corners; ++i) {
        const float x = static_cast<float>(Vertex[i].x);
        const float z = static_cast<float>(Vertex[i].z);
        if (DebugPrint) {
            std::printf("CanRevolve : %f %f %f \n", x, z, z);
        }
        if (x < 0.0f) {
            if (DebugPrint) {
                std::printf("CanRevolve : False \n");
            }
            return false;
        }
    }
    if (DebugPrint) {
        std::printf("CanRevolve : True\n");
    }
    return true;
}

void CubeBlock::BeginRevolve() {
    if (DebugPrint) {
        std::printf("BeginRevolve\n");
    }
    State.DoRevolve = true;
    State.bMove = true;
    State.bAnim = true;
    State.CurrentRevolveAngle = 0.0f;
    State.TargetRevolveAngle = 180.0f;
    SaveRestVertices();
}

bool CanRevolveCube() {
    if (DebugPrint) {
        std::printf("CanRevolveCube\n");
    }
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (Blocks[row][column].AtEdge()) {
                ++count;
            }
        }
    }
    if (DebugPrint) {
        std::printf("CanRevolveCube : Number of Cube = %d ( 8 Expected )\n", count);
    }
    return count == kBlocksAtCut;
}

namespace {

// Start: every block wholly in the right half begins its half turn.
void StartRevolvingBlocks() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (Blocks[row][column].CanRevolve()) {
                Blocks[row][column].BeginRevolve();
            }
        }
    }
}

// Count: how many revolving blocks each layer holds (asked of CanRevolve again).
void CountRevolvingBlocks(int32_t nCount[kLevels]) {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& block = Blocks[row][column];
            if (block.CanRevolve()) {
                if (DebugPrint) {
                    std::printf("DoActionCubeRevolve: CanRevolve : %d %d - %d %d %d \n", block.Type,
                                block.No, block.Level, block.NoAll, block.AnglePosition);
                }
                ++nCount[block.Level];
            }
        }
    }
}

// Renumbering: the revolving blocks of a layer are the first entries of its list, filling
// the half from slot 0 without a gap; lay them out again and mirror each into the half it
// is carried to.
void RenumberRevolvingBlocks(const NumLists& Math, const int32_t nCount[kLevels]) {
    for (int level = 0; level < kLevels; ++level) {
        int32_t previousKind = -1;
        int32_t previousSlot = 0;
        for (int k = 0; k < nCount[level]; ++k) {
            assert(Math.Type[level][k] >= 0);
            CubeBlock& block = Blocks[Math.Type[level][k]][Math.No[level][k]];
            const int32_t slot = previousSlot + previousKind + 1;
            previousSlot = slot;
            previousKind = block.Type;
            block.SetSlot(kSlotsPerHalf - slot - (block.Type + 1));
            if (DebugPrint) {
                std::printf("DoActionCubeRevolve: Recalc Angle and AnglePosition : %d %d [%2d] - "
                            "%d %d \n",
                            level, k, block.NoAll, block.AnglePosition, block.Angle);
            }
        }
    }
}

// Level switch: each revolving block (asked a third time) moves to the other layer.
void SwitchLevelOfRevolvingBlocks() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            CubeBlock& block = Blocks[row][column];
            if (block.CanRevolve()) {
                const int32_t newLevel = (block.Level == 0) ? 1 : 0;
                if (DebugPrint) {
                    std::printf(
                        "DoActionCubeRevolve: CanRevolve : %d %d - %d [%2d] %d : %d -> %d\n",
                        block.Type, block.No, block.Level, block.NoAll, block.AnglePosition,
                        block.Level, newLevel);
                }
                block.Level = newLevel;
            }
        }
    }
}

} // namespace

void DoActionCubeRevolve() {
    if (IsCubeMoving()) {
        return;
    }
    if (DebugPrint) {
        std::printf("DoActionCubeRevolve\n");
    }
    if (DebugPrint) {
        std::printf("\n");
    }
    if (!CanRevolveCube()) {
        NoteMove(MoveNote::Refused, MoveCode::Revolve);
        return; // the snapping stays
    }
    NoteMove(MoveNote::Started, MoveCode::Revolve);
    StartRevolvingBlocks();
    // The lists of the position before the revolve: no Level or slot has changed yet.
    NumLists Math;
    Math.MakeNumLists();
    int32_t nCount[kLevels] = {0, 0};
    CountRevolvingBlocks(nCount);
    RenumberRevolvingBlocks(Math, nCount);
    SwitchLevelOfRevolvingBlocks();
}
