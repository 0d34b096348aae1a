// marking_test.cpp -- the walk that shows one block at a time in black
#include <gtest/gtest.h>

#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/marking.h"
#include "model/reset.h"
#include "moves/rotation.h"
#include "tests/support/korvex_test.h"

namespace {

using MarkingTest = KorvexTest;

// Tests MarkCubeBlock, which blackens one block per press in NoAll order and gives the previous
// one its colours back. The position lives in the global MarkCursor: presses 1 to 16 mark blocks 0
// to 15, and the seventeenth restores the last block and returns the cursor to 0. Tests take this
// snapshot of the face colours before the first press, then compare the whole table with it, so a
// stray change to another block shows up too. Printing, resets and running moves are mixed in.
struct Colours {
    Color slot[kRows][kColumns][kColorSlots];
};

Colours FaceColours() {
    Colours c;
    for (int r = 0; r < kRows; ++r)
        for (int k = 0; k < kColumns; ++k)
            for (int s = 0; s < kColorSlots; ++s) c.slot[r][k][s] = Blocks[r][k].FaceColor[s];
    return c;
}

// Exact float equality on purpose: a restored colour has to be the very value that was there
// before.
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool IsBlack(const Color& a) { return a.r == 0.0f && a.g == 0.0f && a.b == 0.0f; }

// Every block shows `start`, except block `black` (a NoAll, or -1) which is all black.
void ExpectColours(const Colours& start, int black) {
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < kColumns; ++k) {
            // NoAll is row plus twice the column, so 5 means Blocks[1][2]; -1 matches no block.
            const bool isBlack = r + 2 * k == black;
            for (int s = 0; s < kColorSlots; ++s) {
                const Color& now = Blocks[r][k].FaceColor[s];
                EXPECT_TRUE(isBlack ? IsBlack(now) : Same(now, start.slot[r][k][s]))
                    << "block NoAll " << r + 2 * k << " slot " << s
                    << (isBlack ? " should be black" : " should have its colour");
            }
        }
    }
}

// Splits NoAll back into row and column: 5 gives "5|5 1 2".
std::string MarkLine(int n) {
    return "MarkCubeBlock " + std::to_string(n) + "|" + std::to_string(n) + " " +
           std::to_string(n % 2) + " " + std::to_string(n / 2) + " \n";
}

} // namespace

TEST_F(MarkingTest, SeventeenPressesWalkEveryBlockAndEndWithNoneBlack) {
    const Colours start = FaceColours();
    // The second round starts from what the first left behind, so a cursor or colour not put back
    // would show here.
    for (int round = 0; round < 2; ++round) {
        for (int press = 1; press <= 16; ++press) {
            SCOPED_TRACE("round " + std::to_string(round) + " press " + std::to_string(press));
            MarkCubeBlock();
            EXPECT_EQ(MarkCursor, press);
            ExpectColours(start, press - 1);
        }
        KeyMessages = true; // the closing press prints nothing even so
        EXPECT_EQ(CaptureOutput([] { MarkCubeBlock(); }), "");
        KeyMessages = false;
        EXPECT_EQ(MarkCursor, 0);
        ExpectColours(start, -1);
    }
}

TEST_F(MarkingTest, EachPressReportsTheBlockOnlyWhileMessagesAreOn) {
    for (int press = 0; press < 16; ++press) {
        EXPECT_EQ(CaptureOutput([] { MarkCubeBlock(); }), "") << "press " << press + 1;
    }
    // Without this seventeenth press the cursor would stay at 16 and the loop below would not
    // start at block 0.
    MarkCubeBlock(); // closes the walk
    KeyMessages = true;
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(CaptureOutput([] { MarkCubeBlock(); }), MarkLine(n));
    }
    EXPECT_EQ(CaptureOutput([] { MarkCubeBlock(); }), "");

    KeyMessages = false;
    // Silent presses still advance the walk: these mark blocks 0 to 4, so the next one reports 5.
    for (int press = 0; press < 5; ++press) MarkCubeBlock();
    KeyMessages = true;
    EXPECT_EQ(CaptureOutput([] { MarkCubeBlock(); }), "MarkCubeBlock 5|5 1 2 \n");
    EXPECT_TRUE(IsBlack(Blocks[1][2].FaceColor[kSideY]));
    EXPECT_FALSE(IsBlack(Blocks[0][2].FaceColor[kSideX]));
}

TEST_F(MarkingTest, AResetRecoloursTheBlackBlockAndTheWalkGoesOn) {
    const Colours start = FaceColours();
    for (int press = 0; press < 5; ++press) MarkCubeBlock(); // NoAll 4 black
    ASSERT_TRUE(IsBlack(Blocks[0][2].FaceColor[0]));

    ResetCube();
    // The reset repaints the faces but leaves the cursor alone, so the next press goes on with
    // block 5.
    EXPECT_EQ(MarkCursor, 5);
    ExpectColours(start, -1);
    for (int s = 0; s < kColorSlots; ++s)
        EXPECT_TRUE(Same(Blocks[0][2].SavedColor[s], start.slot[0][2][s])) << "slot " << s;

    MarkCubeBlock(); // NoAll 5 black; NoAll 4 gets its saved colours, the same as the reset's
    ExpectColours(start, 5);
}

// Marking works during moves and across resets; what it saves is always a real colour.
TEST_F(MarkingTest, SavedColoursAreNeverBlack) {
    // Set once a block has been marked; until then its SavedColor is not checked.
    bool marked[16] = {};
    // Forty presses make two full walks of 17 and six presses of a third. The resets at 11 and 20
    // come while block 10 and then block 2 is black.
    for (int press = 0; press < 40; ++press) {
        if (press == 7) DoActionCubeRotateUp(30);
        if (press % 3 == 0) RunFrames(4);
        if (press == 11 || press == 20) ResetCube();
        // Read before the press, which moves it on; a value of 16 means the closing press, which
        // marks nothing.
        const int cursor = MarkCursor;
        MarkCubeBlock();
        if (cursor < 16) marked[cursor] = true;
        for (int n = 0; n < 16; ++n) {
            if (!marked[n]) continue;
            for (int s = 0; s < kColorSlots; ++s)
                ASSERT_FALSE(IsBlack(Blocks[n % 2][n / 2].SavedColor[s]))
                    << "press " << press + 1 << " block NoAll " << n << " slot " << s;
        }
    }
}
