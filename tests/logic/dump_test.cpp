// dump_test.cpp -- key o: the level lists and shapes under a heading, no stamp, no move
#include <gtest/gtest.h>

#include <string>

#include "app/keyboard.h"
#include "diagnostics/dump.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using report_fixtures::kStartLists;
using report_fixtures::kTwoSquares;
using DumpTest = KorvexTest;

std::string Dump(const std::string& lists, const std::string& shapes) {
    return "\nDumpCubeInfo: \n\n" + lists + shapes + "\n";
}

} // namespace

TEST_F(DumpTest, SilentAndWithoutEffectWhileMessagesAreOff) {
    for (bool debug : {false, true}) {
        for (auto& row : Blocks)
            for (CubeBlock& block : row) block.AngleNumber = 42;
        DebugPrint = debug;
        EXPECT_EQ(CaptureOutput([] { KeyboardInput('o', 0, 0); }), "") << "DebugPrint " << debug;
        for (const auto& row : Blocks)
            for (const CubeBlock& block : row) EXPECT_EQ(block.AngleNumber, 42);
    }
}

TEST_F(DumpTest, StartPositionByteForByte) {
    KeyMessages = true;
    EXPECT_EQ(CaptureOutput([] { KeyboardInput('o', 0, 0); }),
              "Keyboard: 'o'\n" + Dump(kStartLists, kTwoSquares));
    // No stamp, even with a shape found; no move either.
    EXPECT_FALSE(IsCubeMoving());
    EXPECT_EQ(ActionCount, 0);
}

TEST_F(DumpTest, NothingRecognisedMeansNoShapeLines) {
    report_fixtures::LayerBuilder builder;
    builder.Lay(0, "wwkkwkwk");
    builder.Lay(1, "kwwkkwkw", 1);
    ASSERT_TRUE(builder.UsedAllBlocks());
    KeyMessages = true;
    EXPECT_EQ(CaptureOutput([] { DumpCubeInfo(); }),
              Dump("PrintNumLists: [No(All)]   0  2  1  3  4  5  6  7  | 14  9  8 10 11 13 12 15 \n"
                   "PrintNumLists: [ Level ]   0  0  0  0  0  0  0  0  |  1  1  1  1  1  1  1  1 \n"
                   "PrintNumLists: [No(    )]  0  1  2  4  6  7  9 10  |  0  1  3  4  5  7  9 10 \n"
                   "PrintNumLists: [No(Type)] 01 11 02 12 21 22 31 32  | 71 42 41 51 52 62 61 72 \n"
                   "PrintNumLists: [Type] 1 1 2 2 1 2 1 2  | 1 2 1 1 2 2 1 2 \n",
                   ""));
}

namespace {

struct MidMoveCase {
    unsigned char key;
    std::string lists; // what the move recorded when it started
    std::string shapes;
};

const MidMoveCase kMidMoveCases[] = {
    // Upper +30: every upper bearing 30 lower, the list now begins with a kite.
    {'1',
     "PrintNumLists: [No(All)]   1  2  3  4  5  6  7  0  |  8  9 10 11 12 13 14 15 \n"
     "PrintNumLists: [ Level ]   0  0  0  0  0  0  0  0  |  1  1  1  1  1  1  1  1 \n"
     "PrintNumLists: [No(    )]  0  2  3  5  6  8  9 11  |  0  1  3  4  6  7  9 10 \n"
     "PrintNumLists: [No(Type)] 02 11 12 21 22 31 32 01  | 41 42 51 52 61 62 71 72 \n"
     "PrintNumLists: [Type] 2 1 2 1 2 1 2 1  | 1 2 1 2 1 2 1 2 \n",
     kTwoSquares},
    // Revolve: the right halves have changed layers already, each mirrored into the
    // half it is carried to, so neither layer is a square any more.
    {'3',
     "PrintNumLists: [No(All)]  11 10  9  8  4  5  6  7  |  3  2  1  0 12 13 14 15 \n"
     "PrintNumLists: [ Level ]   0  0  0  0  0  0  0  0  |  1  1  1  1  1  1  1  1 \n"
     "PrintNumLists: [No(    )]  0  2  3  5  6  7  9 10  |  0  2  3  5  6  7  9 10 \n"
     "PrintNumLists: [No(Type)] 52 51 42 41 21 22 31 32  | 12 11 02 01 61 62 71 72 \n"
     "PrintNumLists: [Type] 2 1 2 1 1 2 1 2  | 2 1 2 1 1 2 1 2 \n",
     ""},
};

class DumpMidMove : public DumpTest, public ::testing::WithParamInterface<MidMoveCase> {};

} // namespace

TEST_P(DumpMidMove, ReportsWhatTheMoveHasRecordedAndWhatThenStands) {
    const MidMoveCase& c = GetParam();
    KeyboardInput(c.key, 0, 0);
    ASSERT_TRUE(IsCubeMoving());
    KeyMessages = true;
    const std::string during = CaptureOutput([] { DumpCubeInfo(); });
    EXPECT_EQ(during, Dump(c.lists, c.shapes));
    EXPECT_TRUE(IsCubeMoving()); // the dump does not wait for the move
    AnimateUntilRest();
    EXPECT_EQ(CaptureOutput([] { DumpCubeInfo(); }), during);
}

INSTANTIATE_TEST_SUITE_P(Moves, DumpMidMove, ::testing::ValuesIn(kMidMoveCases),
                         [](const ::testing::TestParamInfo<MidMoveCase>& info) {
                             return std::string("Key") + static_cast<char>(info.param.key);
                         });
