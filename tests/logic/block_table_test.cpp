// block_table_test.cpp -- numbering, the busy test and the corner-count rule
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/support/korvex_test.h"

namespace {

using BlockTableTest = KorvexTest;

// Compares the raw bytes of the whole Vertex array, so it covers corner slots beyond VertexCount()
// too, and even a change from 0.0 to -0.0 counts as a difference.
bool SameCorners(const CubeBlock& a, const CubeBlock& b) {
    return std::memcmp(a.Vertex, b.Vertex, sizeof a.Vertex) == 0;
}

} // namespace

TEST_F(BlockTableTest, NoAllIsRowPlusTwiceColumn) {
    // Numbers run down a column before moving to the next: [0][0] is 0, [1][0] is 1, [0][1] is 2.
    // The literal checks below pin both ends of the range without relying on the formula.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) EXPECT_EQ(Blocks[r][c].NoAll, r + 2 * c);
    EXPECT_EQ(Blocks[0][0].NoAll, 0);
    EXPECT_EQ(Blocks[1][0].NoAll, 1);
    EXPECT_EQ(Blocks[0][7].NoAll, 14);
    EXPECT_EQ(Blocks[1][7].NoAll, 15);
}

// Only bMove and bAnim make the cube busy; the kind-of-motion flags alone do not.
TEST_F(BlockTableTest, IsCubeMovingLooksAtMoveAndAnimFlagsOnly) {
    struct Flags {
        bool bMove, DoRotate, DoRevolve, bAnim, moving;
    };
    const Flags kCases[] = {
        {true, false, false, false, true},   {false, false, false, true, true},
        {true, true, false, true, true},     {false, true, false, false, false},
        {false, false, true, false, false},  {false, true, true, false, false},
        {false, false, false, false, false},
    };
    // The first and the last block of the scan, and one in between.
    const int kBlocks[][2] = {{0, 0}, {1, 3}, {1, 7}};
    for (const auto& at : kBlocks) {
        for (const Flags& f : kCases) {
            // Restoring the whole table for each case leaves the block under test as the only one
            // whose flags are set here, so the answer can come from no other block.
            RestoreStartUpState();
            CubeBlock::AnimationState& s = Blocks[at[0]][at[1]].State;
            s.bMove = f.bMove;
            s.DoRotate = f.DoRotate;
            s.DoRevolve = f.DoRevolve;
            s.bAnim = f.bAnim;
            EXPECT_EQ(IsCubeMoving(), f.moving)
                << "block [" << at[0] << "][" << at[1] << "] bMove " << f.bMove << " DoRotate "
                << f.DoRotate << " DoRevolve " << f.DoRevolve << " bAnim " << f.bAnim;
        }
    }
}

TEST_F(BlockTableTest, VertexCountIsSixForWedgesEightForKitesNoneOtherwise) {
    const int kTypes[][2] = {{0, 6}, {1, 8}, {2, 0}, {-1, 0}, {7, 0}};
    // One block serves all cases: the count has to follow the current Type at each call, not the
    // kind given at construction.
    CubeBlock block(0);
    for (const auto& t : kTypes) {
        block.Type = t[0];
        EXPECT_EQ(block.VertexCount(), t[1]) << "Type " << t[0];
    }
}

// A block of another kind has no corners for any per-corner operation.
TEST_F(BlockTableTest, PerCornerOperationsLeaveABlockOfUnknownKindUnchanged) {
    struct Operation {
        const char* name;
        void (*apply)(CubeBlock&);
    };
    const Operation kOperations[] = {
        {"PlaceAt0", [](CubeBlock& b) { b.PlaceAt0(); }},
        {"PlaceAt90", [](CubeBlock& b) { b.PlaceAt90(); }},
        {"PlaceAt180", [](CubeBlock& b) { b.PlaceAt180(); }},
        {"PlaceAt270", [](CubeBlock& b) { b.PlaceAt270(); }},
        {"FlipLevel", [](CubeBlock& b) { b.FlipLevel(); }},
        {"AllRotateAngleZ", [](CubeBlock& b) { b.AllRotateAngleZ(); }},
        {"AtEdge", [](CubeBlock& b) { b.AtEdge(); }},
        {"rotation to its end",
         [](CubeBlock& b) {
             // A turn of 30 at speed 2 ends after 15 turning steps and one end step, a revolve
             // after 90 and one. The limit of 100 covers both and keeps a motion that never ends
             // from hanging the test.
             b.BeginRotate(30.0f);
             for (int i = 0; i < 100 && b.State.bMove; ++i) b.Animate();
         }},
        {"revolve to its end",
         [](CubeBlock& b) {
             b.BeginRevolve();
             for (int i = 0; i < 100 && b.State.bMove; ++i) b.Animate();
         }},
    };
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        CubeBlock block = Blocks[1][3]; // a placed kite: eight real corners
        block.Vertex[7].x = -0.005;     // close enough to the cut to be snapped if looked at
        // The kind changes only after the corners are in place, so an operation that wrongly
        // touched them would show up in the comparison.
        block.Type = 2;
        const CubeBlock before = block;
        op.apply(block);
        EXPECT_TRUE(SameCorners(block, before));
        // For the two motions this also proves that the end step was reached within the loop's
        // limit.
        EXPECT_FALSE(block.State.bMove);
    }
    CubeBlock block = Blocks[1][3];
    block.Type = 2;
    block.FlipLevel();
    // Column 3 starts in the upper layer, Level 0, so one flip gives 1 even though no corner
    // moves.
    EXPECT_EQ(block.Level, 1) << "the level still flips";
}
