// drawing.cpp -- the 88 faces of a frame: five per wedge, six per kite
//
// Only glColor3f and glVertex3f are called here, inside the batch the frame step opened
// (in the browser a colour before every vertex: ground/platform_gl.h). Nothing is cached
// between frames: the corners are where the blocks are.
#include <iterator>

#include "ground/globals.h"
#include "ground/platform_gl.h"
#include "model/cube_block.h"
#include "model/drawing.h"

namespace {

struct Face {
    int slot;
    int corners[4];
};

// A cap of a wedge is a triangle, sent as a quadrilateral with its last corner repeated.
constexpr Face kWedgeFaces[] = {
    {kOuterCap, {0, 4, 2, 2}}, {kInnerCap, {1, 3, 5, 5}}, {kSideX, {3, 5, 4, 2}},
    {kCutFace, {0, 1, 5, 4}},  {kCutFace, {0, 1, 3, 2}},
};

constexpr Face kKiteFaces[] = {
    {kOuterCap, {0, 2, 4, 6}}, {kInnerCap, {1, 3, 5, 7}}, {kSideX, {2, 3, 5, 4}},
    {kSideY, {4, 5, 7, 6}},    {kCutFace, {0, 1, 3, 2}},  {kCutFace, {0, 1, 7, 6}},
};

// A row of the table per kind: kColumns wedges and kColumns kites.
static_assert(kColumns * std::size(kWedgeFaces) + kColumns * std::size(kKiteFaces) == 88,
              "a frame sends 88 faces");

template <int N>
void EmitFaces(const CubeBlock& block, const Face (&faces)[N]) {
    // Unrolled so the corner numbers become constants: the same calls in the same order.
#pragma GCC unroll 8
    for (const Face& face : faces) {
        const Color& color = block.FaceColor[face.slot];
        glColor3f(color.r, color.g, color.b);
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            if (!kGlKeepsCurrentColour && i > 0) {
                glColor3f(color.r, color.g, color.b);
            }
            const Vec3& v = block.Vertex[face.corners[i]];
            glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
        }
    }
}

} // namespace

void CubeBlock::DrawType0() const { EmitFaces(*this, kWedgeFaces); }

void CubeBlock::DrawType1() const { EmitFaces(*this, kKiteFaces); }

// Column by column, wedge then kite; the row decides the faces, not Type.
void DrawCube() {
    for (int column = 0; column < kColumns; ++column) {
        CubeBlock& wedge = Blocks[0][column];
        wedge.DrawType0();
        CountUp(wedge.Frame);
        CubeBlock& kite = Blocks[1][column];
        kite.DrawType1();
        CountUp(kite.Frame);
    }
}
