// reset_test.cpp -- the starting position: shapes, placement, mirroring, and what a reset keeps
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/support/korvex_test.h"
#include "tests/support/puzzle_checks.h"

namespace {

using ResetTest = KorvexTest;

// Holds the corners of the whole block table by value, including corner places 6 and 7 that wedges
// do not use, so a stray write there shows up as well.
struct VertexSnapshot {
    Vec3 v[kRows][kColumns][kMaxCorners];
};

// The loops fill the struct completely. SameBits relies on that, since it compares raw bytes and
// an unset entry would make the result random.
VertexSnapshot SnapshotVertices() {
    VertexSnapshot s;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            std::memcpy(s.v[r][c], Blocks[r][c].Vertex, sizeof s.v[r][c]);
    return s;
}

// Stricter than comparing the numbers: 0.0 and -0.0 are equal as doubles but differ here, so a
// reset has to repeat the very same arithmetic to pass.
bool SameBits(const VertexSnapshot& a, const VertexSnapshot& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const double kInnerZ = static_cast<double>(0.3f); // the float 0.3 widened
// Widened from float for the same reason as kInnerZ: the exact comparisons below need the rounded
// float value, 0.25881904363632202, not the decimal as typed.
const double kEdge = static_cast<double>(0.258819043636322f);

} // namespace

// The initialisers build from the float parameters and leave every other field alone.
TEST_F(ResetTest, InitialisersBuildFromFloatParametersAndTouchNothingElse) {
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type == 0 ? "wedge" : "kite");
        CubeBlock block(5);
        // From here on each field gets a value unlike what a fresh build would plausibly write, so
        // an initialiser that touches it is caught by the checks at the end of the loop.
        block.NoAll = 11;
        block.Frame = 9;
        block.Level = 1;
        block.Angle = 60;
        block.AnglePosition = 2;
        block.AngleNumber = 4;
        block.State.bMove = true;
        block.State.ChangeRotateAngle = 6.0f;
        block.SavedColor[3] = {0.25f, 0.5f, 0.75f};
        // Corners 6 and 7 get marker values. InitType0 must leave them standing, while InitType1
        // has to overwrite them, as the check on corner 6 of the kite shows.
        block.Vertex[6] = {7.0, 8.0, 9.0};
        block.Vertex[7] = {-7.0, -8.0, -9.0};
        const CubeBlock before = block;

        if (type == 0) block.InitType0();
        else block.InitType1();

        EXPECT_EQ(block.Type, type);
        const int corners = type == 0 ? 6 : 8;
        for (int i = 0; i < corners; ++i) {
            const Vec3& v = block.Vertex[i];
            // Even corners form the outer cap, odd ones lie straight below.
            EXPECT_EQ(v.z, i % 2 == 0 ? 1.0 : kInnerZ) << "corner " << i;
            // Membership in the set is an exact match of doubles, so a corner computed in double
            // precision, or rounded differently, is not found.
            const std::set<double> planar = {0.0, 1.0, kEdge, -kEdge};
            EXPECT_TRUE(planar.count(v.x) && planar.count(v.y)) << "corner " << i;
        }
        // Written out as literals so that these checks do not depend on kInnerZ and kEdge, which
        // are built by the same float widening as the code under test.
        EXPECT_EQ(block.Vertex[1].z, 0.30000001192092896);
        EXPECT_EQ(block.Vertex[0].z, 1.0);
        if (type == 0) {
            EXPECT_EQ(block.Vertex[4].y, -0.25881904363632202);
            EXPECT_EQ(block.Vertex[2].y, 0.25881904363632202);
            EXPECT_EQ(block.Vertex[0].y, 0.0);
            // Corners 6 and 7 belong to kites only.
            EXPECT_EQ(std::memcmp(&block.Vertex[6], &before.Vertex[6], 2 * sizeof(Vec3)), 0);
        } else {
            EXPECT_EQ(block.Vertex[4].x, 1.0);
            EXPECT_EQ(block.Vertex[4].y, 1.0);
            EXPECT_EQ(block.Vertex[6].x, kEdge);
        }
        EXPECT_EQ(block.No, 5);
        EXPECT_EQ(block.NoAll, 11);
        EXPECT_EQ(block.Frame, 9);
        EXPECT_EQ(block.Level, 1);
        EXPECT_EQ(block.Angle, 60);
        EXPECT_EQ(block.AnglePosition, 2);
        EXPECT_EQ(block.AngleNumber, 4);
        EXPECT_TRUE(block.State.bMove);
        EXPECT_EQ(block.State.ChangeRotateAngle, 6.0f);
        EXPECT_EQ(std::memcmp(block.SavedColor, before.SavedColor, sizeof block.SavedColor), 0);
    }
}

TEST_F(ResetTest, EveryBlockStartsInItsLayerAndSlot) {
    struct Start {
        int row, column, level, angle, position;
    };
    // The table follows a pattern: columns 0 to 3 are level 0 and 4 to 7 level 1, the angle is 90
    // * (column % 4) + 30 * row, and the position is angle / 30. Block [1][6], for example, has 90
    // * 2 + 30 = 210 and position 7.
    const Start kStart[] = {
        {0, 0, 0, 0, 0},   {1, 0, 0, 30, 1},  {0, 1, 0, 90, 3},  {1, 1, 0, 120, 4},
        {0, 2, 0, 180, 6}, {1, 2, 0, 210, 7}, {0, 3, 0, 270, 9}, {1, 3, 0, 300, 10},
        {0, 4, 1, 0, 0},   {1, 4, 1, 30, 1},  {0, 5, 1, 90, 3},  {1, 5, 1, 120, 4},
        {0, 6, 1, 180, 6}, {1, 6, 1, 210, 7}, {0, 7, 1, 270, 9}, {1, 7, 1, 300, 10},
    };
    // Scramble first, so the values are seen to come from the reset.
    DoActionCubeRevolve();
    RunFramesUntilRest();
    DoActionCubeRotateUp(30);
    RunFramesUntilRest();
    ResetCube();
    for (const Start& s : kStart) {
        const CubeBlock& b = Blocks[s.row][s.column];
        SCOPED_TRACE("block [" + std::to_string(s.row) + "][" + std::to_string(s.column) + "]");
        EXPECT_EQ(b.Type, s.row);
        EXPECT_EQ(b.No, s.column);
        // Wedges get the even numbers and kites the odd ones: block [1][2] is 1 + 2 * 2 = 5, and
        // the sixteen blocks fill 0 to 15 without a gap.
        EXPECT_EQ(b.NoAll, s.row + 2 * s.column);
        EXPECT_EQ(b.Level, s.level);
        EXPECT_EQ(b.Angle, s.angle);
        EXPECT_EQ(b.AnglePosition, s.position);
        EXPECT_EQ(b.AngleNumber, 0);
        EXPECT_EQ(b.Frame, 0);
    }
    EXPECT_FALSE(IsCubeMoving());
}

TEST_F(ResetTest, CornerValuesFollowFromTheTurnOfTheWholePuzzle) {
    // The wedge at bearing 0: its cut face lies about half a degree clockwise of the cut.
    const Vec3& w = Blocks[0][0].Vertex[2];
    EXPECT_EQ(w.z, 1.0);
    // An x of about 0.0088 beside a y of about 1.03 gives the half degree: atan(0.0088 / 1.03) is
    // roughly 0.49 degrees. Ranges are used because the corner has gone through a rotation.
    EXPECT_GT(w.x, 0.0085);
    EXPECT_LT(w.x, 0.009);
    EXPECT_GT(w.y, 1.03);
    EXPECT_LT(w.y, 1.035);

    // The far corner of the kite at bearing 30: raised by 0.1, on the 60-degree line.
    const Vec3& k = Blocks[1][0].Vertex[4];
    EXPECT_EQ(k.z, 1.1);
    // InitType1 puts this corner at (1, 1), and turning about the z axis keeps its distance from
    // the axis, so the length must still be sqrt(2) up to rounding.
    EXPECT_NEAR(std::hypot(k.x, k.y), std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(BearingOf(k.x, k.y), 60.0, 1e-4);

    // Layer heights: wedges 0.3 .. 1.0, kites 0.4 .. 1.1, and the mirror image below.
    for (int r = 0; r < kRows; ++r) {
        // The heights are compared exactly, so the expected values are formed by the same double
        // additions, 1.0 + 0.1 and the widened 0.3 + 0.1, and only then negated for the lower
        // layer.
        const double raise = r == 1 ? 0.1 : 0.0;
        const std::set<double> upper = {1.0 + raise, kInnerZ + raise};
        const std::set<double> lower = {-(1.0 + raise), -(kInnerZ + raise)};
        for (int c = 0; c < kColumns; ++c) {
            const CubeBlock& b = Blocks[r][c];
            for (int i = 0; i < b.VertexCount(); ++i) {
                EXPECT_EQ((c < 4 ? upper : lower).count(b.Vertex[i].z), 1u)
                    << "block [" << r << "][" << c << "] corner " << i << " z " << b.Vertex[i].z;
            }
        }
    }
}

TEST_F(ResetTest, BottomLayerIsTheMirrorImageOfTheUpperInTheMidPlane) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 4; ++c) {
            const CubeBlock& up = Blocks[r][c];
            // Each upper block is paired with the one four columns on, which has the same type and
            // slot in the other layer.
            const CubeBlock& down = Blocks[r][c + 4];
            for (int i = 0; i < up.VertexCount(); ++i) {
                SCOPED_TRACE("block [" + std::to_string(r) + "][" + std::to_string(c) +
                             "] corner " + std::to_string(i));
                EXPECT_EQ(down.Vertex[i].x, up.Vertex[i].x);
                EXPECT_EQ(down.Vertex[i].y, up.Vertex[i].y);
                EXPECT_EQ(down.Vertex[i].z, -up.Vertex[i].z);
            }
        }
    }
}

TEST_F(ResetTest, ResetsGiveBitIdenticalVerticesWhateverCameBefore) {
    // Taken before this test calls ResetCube itself, so the first comparison also shows that the
    // fixture's starting state is bit for bit what a reset produces.
    const VertexSnapshot first = SnapshotVertices();
    ResetCube();
    EXPECT_TRUE(SameBits(SnapshotVertices(), first)) << "two resets in a row";

    DoActionCubeRotateUp(30);
    RunFramesUntilRest();
    DoActionCubeRevolve();
    RunFramesUntilRest();
    DoActionCubeRotateBottom(-30);
    RunFramesUntilRest();
    // Guards the last check: if the three moves had left the corners as they were, the comparison
    // after the reset would prove nothing.
    ASSERT_FALSE(SameBits(SnapshotVertices(), first));
    ResetCube();
    EXPECT_TRUE(SameBits(SnapshotVertices(), first)) << "reset after three moves";
}

TEST_F(ResetTest, ResetInTheMiddleOfAMoveDropsItAndTheNextMoveWorks) {
    struct Case {
        const char* name;
        void (*start)();
    };
    const Case kCases[] = {
        {"upper turn", [] { DoActionCubeRotateUp(30); }},
        {"bottom turn", [] { DoActionCubeRotateBottom(-30); }},
        {"revolve", [] { DoActionCubeRevolve(); }},
    };
    // Taken once, before any case runs, so all three interrupted moves are measured against the
    // same untouched position.
    const VertexSnapshot start = SnapshotVertices();
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        // Gives every case the same beginning, since the previous one ends with an upper turn
        // already carried out.
        RestoreStartUpState();
        CommandOn = false;
        k.start();
        RunFrames(5);
        // Five frames must leave the move unfinished; otherwise the reset would not be
        // interrupting anything.
        ASSERT_TRUE(IsCubeMoving());

        ResetCube();
        EXPECT_FALSE(IsCubeMoving());
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // Both the flags and the current and target angles have to be cleared.
                // ChangeRotateAngle is left out on purpose of this list, because a reset keeps it.
                const CubeBlock::AnimationState& s = Blocks[r][c].State;
                EXPECT_FALSE(s.bMove || s.DoRotate || s.DoRevolve || s.bAnim)
                    << "block [" << r << "][" << c << "]";
                EXPECT_EQ(s.CurrentRotateAngle, 0.0f);
                EXPECT_EQ(s.TargetRotateAngle, 0.0f);
                EXPECT_EQ(s.CurrentRevolveAngle, 0.0f);
                EXPECT_EQ(s.TargetRevolveAngle, 0.0f);
            }
        }
        EXPECT_TRUE(SameBits(SnapshotVertices(), start));

        DoActionCubeRotateUp(30);
        EXPECT_TRUE(Blocks[0][0].State.bMove) << "the next move is accepted at once";
        // Block [0][4] starts in the bottom layer, so an upper turn must not set it moving.
        EXPECT_FALSE(Blocks[0][4].State.bMove);
        EXPECT_LT(RunFramesUntilRest(), 1000);
        // A turn by +30 lowers the recorded angle by 30, wrapping at 360: the wedge goes from 0 to
        // 330 and the kite from 30 to 0.
        EXPECT_EQ(Blocks[0][0].Angle, 330);
        EXPECT_EQ(Blocks[1][0].Angle, 0);
    }
}

TEST_F(ResetTest, ResetTracePrintsOneLinePerBlockOnlyWithDebugPrint) {
    std::string expected;
    // Sixteen is 2 rows of 8 columns, one line for each block.
    for (int i = 0; i < 16; ++i) expected += "AllRotateAngleZ-XY-15\n";
    DebugPrint = true;
    EXPECT_EQ(CaptureOutput([] { ResetCube(); }), expected);
    DebugPrint = false;
    // KeyMessages is on while DebugPrint is off, so silence shows that the trace does not listen
    // to the other switch.
    KeyMessages = true;
    EXPECT_EQ(CaptureOutput([] { ResetCube(); }), "");
}

TEST_F(ResetTest, NoSavedColorAndChangeRotateAngleSurviveAReset) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            CubeBlock& b = Blocks[r][c];
            // Gives 40 to 55, all different and all outside the column numbers 0 to 7, so a reset
            // that renumbered the blocks or mixed them up would be noticed. Block [1][2] gets 50.
            b.No = 40 + r * 8 + c;
            b.State.ChangeRotateAngle = 6.0f + static_cast<float>(c);
            for (int s = 0; s < kColorSlots; ++s)
                b.SavedColor[s] = {0.125f * static_cast<float>(s), 0.5f,
                                   0.0625f * static_cast<float>(c)};
            // These two are the counterpart to the kept fields: they are set to non-zero values
            // here and must be back at 0 after the reset.
            b.AngleNumber = 3;
            b.Frame = 77;
        }
    }
    // Globals outside the block table, set to recognisable values to show that ResetCube leaves
    // them alone.
    MarkCursor = 7;
    PendingSpeed = 30;
    CamAngleY = 33.0f;
    ResetCube();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CubeBlock& b = Blocks[r][c];
            SCOPED_TRACE("block [" + std::to_string(r) + "][" + std::to_string(c) + "]");
            EXPECT_EQ(b.No, 40 + r * 8 + c);
            EXPECT_EQ(b.State.ChangeRotateAngle, 6.0f + static_cast<float>(c));
            for (int s = 0; s < kColorSlots; ++s) {
                // Exact comparison works because the factors 0.125 and 0.0625 are powers of two,
                // so the products carry no rounding. Red varies with the colour slot and blue with
                // the column, which would reveal swapped entries.
                EXPECT_EQ(b.SavedColor[s].r, 0.125f * static_cast<float>(s));
                EXPECT_EQ(b.SavedColor[s].b, 0.0625f * static_cast<float>(c));
            }
            EXPECT_EQ(b.AngleNumber, 0);
            EXPECT_EQ(b.Frame, 0);
        }
    }
    EXPECT_EQ(MarkCursor, 7);
    EXPECT_EQ(PendingSpeed, 30);
    EXPECT_EQ(CamAngleY, 33.0f);
}
