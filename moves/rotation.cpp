// rotation.cpp -- layer turns: bookkeeping at once, corners turned by the animation
#include <cstdio>

#include "ground/globals.h"
#include "ground/platform.h"
#include "model/cube_block.h"
#include "moves/move_table.h"
#include "moves/rotation.h"

namespace {

// A turn by whole slots within one turn keeps Angle on slot lines and always ends:
// with every speed in force its per-frame step divides it.
bool IsWholeSlotTurn(int degrees) { return degrees % 30 == 0 && degrees >= -360 && degrees <= 360; }

// A turn that no row of the move table makes (only tests ask for one) is noted as code 0.
template <typename InLayer>
void RotateLayer(const char* name, MoveLayer layer, int degrees, InLayer inLayer) {
    if (IsCubeMoving() || !IsWholeSlotTurn(degrees)) {
        return;
    }
    NoteMove(MoveNote::Started, MoveCodeOfTurn(layer, degrees));
    if (DebugPrint) {
        std::printf("%s %d\n", name, degrees);
    }
    if (DebugPrint) {
        std::printf("\n");
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            CubeBlock& block = Blocks[row][column];
            if (inLayer(block)) {
                block.BeginRotate(static_cast<float>(degrees));
            }
        }
    }
}

void PrintBlockName(const CubeBlock& block, const char* question) {
    if (DebugPrint) {
        std::printf("%s", question);
        std::printf("No.%d Type.%d \n", block.No, block.Type);
    }
}

} // namespace

void DoActionCubeRotateUp(int degrees) {
    RotateLayer("DoActionCubeRotateUp", MoveLayer::Upper, degrees,
                [](const CubeBlock& block) { return block.IsUpperLevel(); });
}

void DoActionCubeRotateBottom(int degrees) {
    RotateLayer("DoActionCubeRotateBottom", MoveLayer::Bottom, degrees,
                [](const CubeBlock& block) { return block.IsBottomLevel(); });
}

bool CubeBlock::IsUpperLevel() const {
    PrintBlockName(*this, "IsUpperLevel: ");
    return Level == 0;
}

bool CubeBlock::IsBottomLevel() const {
    PrintBlockName(*this, "IsBottomLevel: ");
    return Level == 1;
}

// Turning the corners by +d about z lowers every bearing by d.
void CubeBlock::BeginRotate(float degrees) {
    if (DebugPrint) {
        std::printf("BeginRotate Angle:%d \n", static_cast<int>(degrees));
    }
    Angle = static_cast<int32_t>(static_cast<float>(Angle) - degrees);
    if (Angle < 0) {
        Angle += 360;
    }
    if (Angle >= 360) {
        Angle -= 360;
    }
    AnglePosition = Angle / kDegreesPerSlot;
    State.DoRotate = true;
    State.bMove = true;
    State.bAnim = true;
    State.CurrentRotateAngle = 0.0f;
    State.ChangeRotateAngle =
        static_cast<float>(static_cast<double>(degrees) / 15.0 * (RotateSpeed / 2));
    State.TargetRotateAngle = degrees;
    SaveRestVertices();
}
