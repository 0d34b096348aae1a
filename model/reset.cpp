// reset.cpp -- the starting position: every block rebuilt, placed, recoloured, at rest
//
// Each layer runs wedge, kite, wedge, kite ... clockwise from bearing 0, wedges at
// slots 0, 3, 6 and 9. The bottom layer is the mirror image of the upper one.
#include <cstdio>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "model/vertex_turn.h"

namespace {

float RoundToFloat(double value) { return static_cast<float>(value); }

// Kites stand 0.1 higher than wedges (added in double, before any mirroring).
constexpr double kKiteRaise = 0.1;

void ClearBlock(CubeBlock& block, int row, int column) {
    block.NoAll = row + 2 * column;
    block.Frame = 0;
    CubeBlock::AnimationState& state = block.State;
    state.bMove = false;
    state.DoRotate = false;
    state.DoRevolve = false;
    state.bAnim = false;
    state.CurrentRotateAngle = 0.0f;
    state.TargetRotateAngle = 0.0f;
    state.CurrentRevolveAngle = 0.0f;
    state.TargetRevolveAngle = 0.0f;
    // ChangeRotateAngle is left: every rotation sets it when it starts.
    block.Level = 0;
    block.Angle = 0;
    block.AnglePosition = 0;
    block.AngleNumber = 0;
}

// Upper wedges of columns first..first+3 (or bottom wedges, before their flip).
void PlaceWedges(int first) {
    Blocks[0][first + 0].PlaceAt0();
    Blocks[0][first + 1].PlaceAt90();
    Blocks[0][first + 2].PlaceAt180();
    Blocks[0][first + 3].PlaceAt270();
    Blocks[0][first + 0].SwapColor(3, 2);
    Blocks[0][first + 2].SwapColor(3, 4);
    Blocks[0][first + 3].SwapColor(3, 5);
}

// The placements mirror some kites, so the colour moves count on which way each side faces.
void PlaceKites(int first) {
    Blocks[1][first + 0].PlaceAt90();
    Blocks[1][first + 1].PlaceAt180();
    Blocks[1][first + 2].PlaceAt0();
    Blocks[1][first + 3].PlaceAt270();
    Blocks[1][first + 1].SwapColor(3, 2);
    Blocks[1][first + 1].SwapColor(3, 4);
    Blocks[1][first + 2].CopyColor(3, 4);
    Blocks[1][first + 2].CopyColor(2, 5);
    Blocks[1][first + 3].CopyColor(3, 5);
}

void MoveToBottom(int row) {
    for (int column = 4; column < kColumns; ++column) {
        Blocks[row][column].FlipLevel();
    }
    for (int column = 4; column < kColumns; ++column) {
        Blocks[row][column].SwapCaps();
    }
}

} // namespace

void ResetCube() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            ClearBlock(Blocks[row][column], row, column);
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        Blocks[0][column].InitType0();
        Blocks[1][column].InitType1();
    }
    PlaceWedges(0);
    PlaceWedges(4);
    MoveToBottom(0);
    PlaceKites(0);
    PlaceKites(4);
    MoveToBottom(1);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Blocks[row][column].AllRotateAngleZ();
        }
    }
}

namespace {

// The placement turns. `Angle` is where the block's sector begins before the final
// -15 degree turn of the whole puzzle; the new x and y are rounded to float.
enum class CornerMap {
    QuarterCounterClockwise, // (x, y) -> (-y, x)
    ReflectMinusDiagonal,    // (x, y) -> (-y, -x)
    Unchanged,
    QuarterClockwise, // (x, y) -> (y, -x)
    ReflectCut,       // (x, y) -> (-x, y)
};

void Place(CubeBlock& block, int wedgeAngle, int kiteAngle, CornerMap wedgeMap, CornerMap kiteMap) {
    const bool kite = block.Type == 1;
    block.Angle = kite ? kiteAngle : wedgeAngle;
    block.AnglePosition = block.Angle / kDegreesPerSlot;
    const CornerMap map = kite ? kiteMap : wedgeMap;
    const int count = block.VertexCount();
    for (int i = 0; i < count; ++i) {
        Vec3& corner = block.Vertex[i];
        const double x = corner.x;
        const double y = corner.y;
        switch (map) {
        case CornerMap::QuarterCounterClockwise:
            corner.x = RoundToFloat(-y);
            corner.y = RoundToFloat(x);
            break;
        case CornerMap::ReflectMinusDiagonal:
            corner.x = RoundToFloat(-y);
            corner.y = RoundToFloat(-x);
            break;
        case CornerMap::Unchanged: break;
        case CornerMap::QuarterClockwise:
            corner.x = RoundToFloat(y);
            corner.y = RoundToFloat(-x);
            break;
        case CornerMap::ReflectCut:
            corner.x = RoundToFloat(-x);
            corner.y = RoundToFloat(y);
            break;
        }
        if (kite) {
            corner.z += kKiteRaise;
        }
    }
}

} // namespace

void CubeBlock::PlaceAt0() {
    Place(*this, 0, 210, CornerMap::QuarterCounterClockwise, CornerMap::ReflectMinusDiagonal);
}

void CubeBlock::PlaceAt90() { Place(*this, 90, 30, CornerMap::Unchanged, CornerMap::Unchanged); }

void CubeBlock::PlaceAt180() {
    Place(*this, 180, 120, CornerMap::QuarterClockwise, CornerMap::QuarterClockwise);
}

void CubeBlock::PlaceAt270() {
    Place(*this, 270, 300, CornerMap::ReflectCut, CornerMap::ReflectCut);
}

void CubeBlock::SwapColor(int i, int j) {
    const Color kept = FaceColor[i];
    FaceColor[i] = FaceColor[j];
    FaceColor[j] = kept;
}

void CubeBlock::CopyColor(int dst, int src) { FaceColor[dst] = FaceColor[src]; }

void CubeBlock::FlipLevel() {
    Level = (Level == 0) ? 1 : 0;
    const int count = VertexCount();
    for (int i = 0; i < count; ++i) {
        Vertex[i].z *= -1.0;
    }
}

void CubeBlock::SwapCaps() { SwapColor(kOuterCap, kInnerCap); }

// Turns the whole block clockwise by 15 degrees seen from +z, so that slot lines fall
// on multiples of 30 degrees and the cut plane x = 0 runs between slots.
void CubeBlock::AllRotateAngleZ() {
    if (DebugPrint) {
        std::printf("AllRotateAngleZ-XY-15\n");
    }
    const int count = VertexCount();
    for (int i = 0; i < count; ++i) {
        RotateVertexZ(-15, Vertex[i]);
    }
}

void CubeBlock::RotateVertexZ(int degrees, Vec3& corner) {
    RotateVertexZ(TurnFactorsFor(degrees), corner);
}

void CubeBlock::RotateVertexZ(const TurnFactors& turn, Vec3& corner) {
    TurnPair(turn, corner.x, corner.y);
}
