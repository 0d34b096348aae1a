// level_lists_test.cpp -- each layer read as a slot-ordered list, and its five print lines
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/num_lists.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using report_fixtures::LayerBuilder;
using LevelListsTest = KorvexTest;

// Checks the slot-ordered lists that MakeNumLists builds for the two layers from the global Blocks
// table, and the text that PrintNumLists writes from them. A typical test places blocks, builds,
// and passes ExpectLevel the row and column pairs it expects, in list order. The build also writes
// a block's list position into its AngleNumber, so the table is shared state: a check against it
// holds for the latest build. Other tests cover silence, repeated builds and an overfull layer.
struct Entry {
    int type;
    int no;
};

// Position i serves as list index and as expected AngleNumber. NoAll and AngleNumber are compared
// with the live table, so call this after the build and before anything else changes Blocks.
void ExpectLevel(const NumLists& lists, int level, std::initializer_list<Entry> entries) {
    int i = 0;
    for (const Entry& e : entries) {
        EXPECT_EQ(lists.Type[level][i], e.type) << "level " << level << " position " << i;
        EXPECT_EQ(lists.No[level][i], e.no) << "level " << level << " position " << i;
        EXPECT_EQ(lists.NoAll[level][i], Blocks[e.type][e.no].NoAll)
            << "level " << level << " position " << i;
        EXPECT_EQ(Blocks[e.type][e.no].AngleNumber, i) << "level " << level << " position " << i;
        ++i;
    }
    // Past the end: empty, NoAll included (a fresh record starts all -1 and the build
    // leaves NoAll there alone).
    for (; i < kListLength; ++i) {
        EXPECT_EQ(lists.Type[level][i], -1) << "level " << level << " position " << i;
        EXPECT_EQ(lists.No[level][i], -1) << "level " << level << " position " << i;
        EXPECT_EQ(lists.NoAll[level][i], -1) << "level " << level << " position " << i;
    }
}

// Callers pass 99, which cannot be a list position (0 to 9), so a correct AngleNumber afterwards
// must have come from the build.
void SetAllAngleNumbers(int value) {
    for (auto& row : Blocks)
        for (CubeBlock& block : row) block.AngleNumber = value;
}

// Upper layer six kites (a star), bottom layer kite, four wedges, kite, four wedges.
void LayStarOverTenBlocks() {
    LayerBuilder builder;
    // A kite takes two of a layer's twelve slots and a wedge one: 6 x 2 = 12 here, and 2 x 2 + 8 =
    // 12 below.
    builder.Lay(0, "kkkkkk");
    builder.Lay(1, "kwwwwkwwww");
    ASSERT_TRUE(builder.UsedAllBlocks());
}

} // namespace

TEST_F(LevelListsTest, StartPositionListsAndPrintsByteForByte) {
    SetAllAngleNumbers(99);
    KeyMessages = true;
    NumLists Math;
    Math.MakeNumLists();
    ExpectLevel(Math, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}});
    ExpectLevel(Math, 1, {{0, 4}, {1, 4}, {0, 5}, {1, 5}, {0, 6}, {1, 6}, {0, 7}, {1, 7}});
    EXPECT_EQ(CaptureOutput([&] { Math.PrintNumLists(); }), report_fixtures::kStartLists);
}

TEST_F(LevelListsTest, SixKiteAndTenBlockLayers) {
    LayStarOverTenBlocks();
    KeyMessages = true;
    NumLists Math;
    Math.MakeNumLists();
    ExpectLevel(Math, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
    // Blocks are dealt in column order across both layers: kites 0 to 5 went above, which leaves 6
    // and 7 for this one.
    ExpectLevel(Math, 1,
                {{1, 6}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 7}, {0, 4}, {0, 5}, {0, 6}, {0, 7}});
    // To trace one column of the printout, take kite [1][6]: NoAll is 1 + 2 * 6 = 13, level 1,
    // slot 0, and 62 is its column followed by its row plus one.
    EXPECT_EQ(CaptureOutput([&] { Math.PrintNumLists(); }),
              "PrintNumLists: [No(All)]   1  3  5  7  9 11  | 13  0  2  4  6 15  8 10 12 14 \n"
              "PrintNumLists: [ Level ]   0  0  0  0  0  0  |  1  1  1  1  1  1  1  1  1  1 \n"
              "PrintNumLists: [No(    )]  0  2  4  6  8 10  |  0  2  3  4  5  6  8  9 10 11 \n"
              "PrintNumLists: [No(Type)] 02 12 22 32 42 52  | 62 01 11 21 31 72 41 51 61 71 \n"
              "PrintNumLists: [Type] 2 2 2 2 2 2  | 2 1 1 1 1 2 1 1 1 1 \n");
}

TEST_F(LevelListsTest, BlocksSharingASlotFollowTableOrder) {
    // Slot 4 of the upper layer already holds kite [1][1]; add kite [1][2] and wedge
    // [0][5] there. Row 0 comes before row 1, then ascending column.
    Blocks[1][2].AnglePosition = 4;
    // This wedge starts in the bottom layer, so its level must change too, and the bottom list
    // shrinks to seven entries.
    Blocks[0][5].Level = 0;
    Blocks[0][5].AnglePosition = 4;
    NumLists Math;
    Math.MakeNumLists();
    ExpectLevel(Math, 0, {{0, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}});
    ExpectLevel(Math, 1, {{0, 4}, {1, 4}, {1, 5}, {0, 6}, {1, 6}, {0, 7}, {1, 7}});
}

TEST_F(LevelListsTest, BuildWritesAngleNumberAndPrintIsSilentWithMessagesOff) {
    SetAllAngleNumbers(99);
    NumLists Math;
    const std::string printed = CaptureOutput([&] {
        Math.MakeNumLists();
        Math.PrintNumLists();
    });
    EXPECT_EQ(printed, "");
    for (int level = 0; level < kLevels; ++level) {
        // Stops at the eight blocks a layer holds at the start; later entries are -1 and must not
        // index Blocks.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Blocks[Math.Type[level][i]][Math.No[level][i]].AngleNumber, i);
        }
    }
    // Trace switch alone does not open the lists either.
    DebugPrint = true;
    EXPECT_EQ(CaptureOutput([&] { Math.PrintNumLists(); }), "");
}

TEST_F(LevelListsTest, TwoBuildsInARowAgreeAfterPlay) {
    CommandOn = true;
    RunFrames(300); // part of the built-in script: a scrambled position
    RunFramesUntilRest();
    // Makes sure the script really advanced, so the comparison is not made on an untouched start
    // position.
    ASSERT_GT(CommandIndex, 3);
    NumLists first;
    first.MakeNumLists();
    // Copied now because the second build writes the same AngleNumber fields.
    int numbers[kRows][kColumns];
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) numbers[r][c] = Blocks[r][c].AngleNumber;
    NumLists second;
    second.MakeNumLists();
    // Whole arrays are compared, unused -1 tails included; NoAll is compared below for filled
    // entries alone.
    EXPECT_EQ(std::memcmp(first.No, second.No, sizeof first.No), 0);
    EXPECT_EQ(std::memcmp(first.Type, second.Type, sizeof first.Type), 0);
    int listed = 0;
    for (int level = 0; level < kLevels; ++level) {
        for (int i = 0; i < kListLength && first.No[level][i] != -1; ++i) {
            EXPECT_EQ(first.NoAll[level][i], second.NoAll[level][i]);
            ++listed;
        }
    }
    EXPECT_EQ(listed, 16);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) EXPECT_EQ(Blocks[r][c].AngleNumber, numbers[r][c]);
}

TEST_F(LevelListsTest, AnEleventhBlockOnOneLevelIsLeftOut) {
    // Not reachable by moves; the build must still stay within its ten positions.
    for (int c = 0; c < 3; ++c) {
        // Three more blocks on a layer of eight make eleven. Slot 11 sorts them last, so they
        // would need positions 8, 9 and 10, and the list ends at 9.
        Blocks[0][4 + c].Level = 0;
        Blocks[0][4 + c].AnglePosition = 11;
    }
    SetAllAngleNumbers(99);
    NumLists Math;
    Math.MakeNumLists();
    for (int i = 0; i < kListLength; ++i) EXPECT_NE(Math.No[0][i], -1) << i;
    EXPECT_EQ(Math.No[0][9], 5); // wedges [0][4] and [0][5] fit, [0][6] does not
    // The block left out keeps its preset value, so the build numbers just what it lists.
    EXPECT_EQ(Blocks[0][6].AngleNumber, 99);
    ExpectLevel(Math, 1, {{1, 4}, {1, 5}, {1, 6}, {0, 7}, {1, 7}});
}
