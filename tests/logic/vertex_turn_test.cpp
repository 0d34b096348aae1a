// vertex_turn_test.cpp -- the single-precision turn, bit for bit, alone and in loops
//
// Traces print coordinates, so the turn must give the same bits on every build: the
// coordinates and the sine and cosine are rounded to float, the products taken in double.
// The expected values below were worked out by hand from that rule.
#include <gtest/gtest.h>

#include <cstring>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/support/korvex_test.h"

namespace {

using VertexTurnTest = KorvexTest;

// A corner whose coordinates are not float values, different for every index.
Vec3 OddCorner(int i) { return {0.1 + 0.0123456789 * i, -0.7 + 0.0311 * i, 0.3 + 0.001 * i}; }

} // namespace

TEST_F(VertexTurnTest, TurnAboutTheAxisIsBitExact) {
    struct Case {
        int degrees;
        Vec3 in;
        double x, y;
    };
    const Case kCases[] = {
        // The reset's turn: cos 15 degrees as a float, and -EdgeOffset.
        {-15, {1.0, 0.0, 0.0}, 0.96592581272125244, -0.25881904363632202},
        {2, {1.0, 0.0, 0.5}, 0.99939084053039551, 0.034899495542049408},
        {2, {1.0, 1.0, -1.1}, 0.9644913449883461, 1.0342903360724449},
        {30, {1.0, 0.0, 1.0}, 0.86602538824081421, 0.5},
        // Inputs that are not floats are rounded first: 0.1 turns as 0.100000001490116.
        {-15, {0.1, 0.2, 0.7}, 0.14835639221007213, 0.1673032606736311},
        {-2, {0.3, -1.1, 0.4}, 0.2614278181444627, -1.1097997974894187},
    };
    CubeBlock block(0);
    for (const Case& c : kCases) {
        SCOPED_TRACE("degrees " + std::to_string(c.degrees) + " from (" + std::to_string(c.in.x) +
                     ", " + std::to_string(c.in.y) + ")");
        Vec3 v = c.in;
        block.RotateVertexZ(c.degrees, v);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.z, c.in.z);
    }
    // The sine of the reset's turn is the wedge's own edge offset.
    block.InitType0();
    Vec3 v = {1.0, 0.0, 0.0};
    block.RotateVertexZ(-15, v);
    EXPECT_EQ(v.y, -static_cast<double>(block.EdgeOffset));
}

TEST_F(VertexTurnTest, CornersThatRoundToTheSameFloatTurnToTheSameBits) {
    CubeBlock block(0);
    Vec3 a = {0.1, 0.2, 0.0};
    Vec3 b = {0.1 + 1e-12, 0.2 - 1e-12, 0.0};
    ASSERT_NE(a.x, b.x);
    ASSERT_EQ(static_cast<float>(a.x), static_cast<float>(b.x));
    block.RotateVertexZ(-15, a);
    block.RotateVertexZ(-15, b);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

TEST_F(VertexTurnTest, TurnAboutXUsesTheSameRuleOnYAndZ) {
    CubeBlock block(0);
    Vec3 v = {5.0, 0.1, 0.2};
    block.RotateVertexX(-15, v);
    EXPECT_EQ(v.x, 5.0);
    EXPECT_EQ(v.y, 0.14835639221007213);
    EXPECT_EQ(v.z, 0.1673032606736311);
}

// The loops over a block's corners are where an optimiser can drop the float rounding;
// each must give exactly what one turn at a time gives.
TEST_F(VertexTurnTest, LoopsOverCornersGiveTheBitsOfSingleTurns) {
    CubeBlock kite = Blocks[1][2];
    for (int i = 0; i < kMaxCorners; ++i) kite.Vertex[i] = OddCorner(i);

    struct Loop {
        const char* name;
        int degrees;
        bool aboutX;
        void (*run)(CubeBlock&);
    };
    const Loop kLoops[] = {
        {"the reset's turn", -15, false, [](CubeBlock& b) { b.AllRotateAngleZ(); }},
        {"a rotation step", 2, false,
         [](CubeBlock& b) {
             b.State.bMove = true;
             b.State.TargetRotateAngle = 30.0f;
             b.StepRotate(2);
         }},
        {"a fast rotation step", -30, false,
         [](CubeBlock& b) {
             b.State.bMove = true;
             b.State.TargetRotateAngle = -30.0f;
             b.StepRotate(-30);
         }},
        {"a revolve step", 10, true,
         [](CubeBlock& b) {
             b.State.bMove = true;
             b.State.TargetRevolveAngle = 180.0f;
             b.StepRevolve(10);
         }},
    };
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.name);
        CubeBlock looped = kite;
        loop.run(looped);
        for (int i = 0; i < kMaxCorners; ++i) {
            Vec3 single = kite.Vertex[i];
            if (loop.aboutX) kite.RotateVertexX(loop.degrees, single);
            else kite.RotateVertexZ(loop.degrees, single);
            EXPECT_EQ(std::memcmp(&looped.Vertex[i], &single, sizeof single), 0) << "corner " << i;
        }
    }

    // And a long loop over a plain array, against the rule worked out here: the corner
    // rounded to float, times the float cosine and sine of 15 degrees, in double.
    Vec3 corners[64];
    for (int i = 0; i < 64; ++i) corners[i] = OddCorner(i);
    for (Vec3& v : corners) kite.RotateVertexZ(-15, v);
    const double c = 0.96592581272125244, s = -0.25881904363632202;
    for (int i = 0; i < 64; ++i) {
        const Vec3 in = OddCorner(i);
        const double xf = static_cast<float>(in.x), yf = static_cast<float>(in.y);
        EXPECT_EQ(corners[i].x, xf * c - yf * s) << "array entry " << i;
        EXPECT_EQ(corners[i].y, xf * s + yf * c) << "array entry " << i;
        EXPECT_EQ(corners[i].z, in.z) << "array entry " << i;
    }
}
