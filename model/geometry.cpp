// geometry.cpp -- building a block as a wedge or a kite, apex on the axis
//
// Both shapes are built in the upper layer, the wedge centred on +x, the kite between
// +x and +y; the reset then places, mirrors and recolours them. Corners are computed
// from the float shape parameters, so they hold float values widened to double.
#include "model/cube_block.h"
#include "model/palette.h"

namespace {

void SetShapeParameters(CubeBlock& block, int type) {
    block.Apex = 0.0f;
    block.Unit = 1.0f;
    block.EdgeOffset = 0.258819043636322f; // sin 15 degrees
    block.InnerZ = 0.3f;
    block.Type = type;
}

void SetCorner(Vec3& corner, float x, float y, float z) {
    corner = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
}

void WritePalette(CubeBlock& block) {
    for (int slot = 0; slot < kColorSlots; ++slot) {
        block.FaceColor[slot] = Palette[slot];
    }
}

} // namespace

void CubeBlock::InitType0() {
    SetShapeParameters(*this, 0);
    SetCorner(Vertex[0], Apex, Apex, Unit);
    SetCorner(Vertex[1], Apex, Apex, InnerZ);
    SetCorner(Vertex[2], Unit, EdgeOffset, Unit);
    SetCorner(Vertex[3], Unit, EdgeOffset, InnerZ);
    SetCorner(Vertex[4], Unit, -EdgeOffset, Unit);
    SetCorner(Vertex[5], Unit, -EdgeOffset, InnerZ);
    WritePalette(*this);
}

void CubeBlock::InitType1() {
    SetShapeParameters(*this, 1);
    SetCorner(Vertex[0], Apex, Apex, Unit);
    SetCorner(Vertex[1], Apex, Apex, InnerZ);
    SetCorner(Vertex[2], Unit, EdgeOffset, Unit);
    SetCorner(Vertex[3], Unit, EdgeOffset, InnerZ);
    SetCorner(Vertex[4], Unit, Unit, Unit);
    SetCorner(Vertex[5], Unit, Unit, InnerZ);
    SetCorner(Vertex[6], EdgeOffset, Unit, Unit);
    SetCorner(Vertex[7], EdgeOffset, Unit, InnerZ);
    WritePalette(*this);
}
