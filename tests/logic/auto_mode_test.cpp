// auto_mode_test.cpp -- random play: two draws per resting frame, every move announced
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "automation/auto_mode.h"
#include "automation/command_script.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using report_fixtures::kStartLists;
using report_fixtures::kTwoSquares;
using report_fixtures::MaskStamps;
using AutoModeTest = KorvexTest;

// The first seed after which the generator's first two draws are `move` (modulo 5) and
// `revolve` (modulo 2); found at run time, since every library has its own sequence.
unsigned SeedForDraws(int move, int revolve) {
    for (unsigned seed = 1; seed < 1000000; ++seed) {
        SeedRandomNumbers(seed);
        const int first = DrawRandomNumber() % 5;
        const int second = DrawRandomNumber() % 2;
        if (first == move && second == revolve) return seed;
    }
    ADD_FAILURE() << "no seed gives draws " << move << " and " << revolve;
    return 0;
}

std::vector<CubeBlock> SaveBlocks() {
    return std::vector<CubeBlock>(&Blocks[0][0], &Blocks[0][0] + kRows * kColumns);
}

void RestoreBlocks(const std::vector<CubeBlock>& saved) {
    std::copy(saved.begin(), saved.end(), &Blocks[0][0]);
}

int CountBlocks(bool (*test)(const CubeBlock&)) {
    int n = 0;
    for (const auto& row : Blocks)
        for (const CubeBlock& block : row)
            if (test(block)) ++n;
    return n;
}

} // namespace

TEST_F(AutoModeTest, BusyFrameDrawsNothingAndPrintsNothing) {
    KeyboardInput('1', 0, 0);
    ASSERT_TRUE(IsCubeMoving());
    SeedRandomNumbers(777);
    const int reference[2] = {DrawRandomNumber(), DrawRandomNumber()};
    SeedRandomNumbers(777);
    KeyMessages = true;
    DebugPrint = true;
    AutoOn = true;
    EXPECT_EQ(CaptureOutput([] { DoAutoCube(); }), "");
    EXPECT_EQ(AutoCount, 0);
    EXPECT_EQ(ActionCount, 0);
    // The generator has not moved on: its next values are the first of the sequence.
    EXPECT_EQ(DrawRandomNumber(), reference[0]);
    EXPECT_EQ(DrawRandomNumber(), reference[1]);
}

namespace {

struct DrawCase {
    int move;
    int revolve;
    void (*turn)(); // the turn the move draw asks for, or nullptr
    const char* turnMessage;
    int upperTurning; // blocks that end up turning or revolving
    int bottomTurning;
    int revolving;
    int upperWedgeAngle;  // Angle of wedge [0][0], upper at the start
    int bottomWedgeAngle; // Angle of wedge [0][4], bottom at the start
};

const DrawCase kDrawCases[] = {
    {0, 0, nullptr, "", 0, 0, 0, 0, 0},
    {0, 1, nullptr, "", 0, 0, 8, 150, 150},
    {1, 1, [] { DoActionCubeRotateUp(30); }, "Action: 1 : RotateUp 30 \n", 8, 0, 0, 330, 0},
    {2, 1, [] { DoActionCubeRotateUp(-30); }, "Action: 1 : RotateUp -30 \n", 8, 0, 0, 30, 0},
    {3, 1, [] { DoActionCubeRotateBottom(30); }, "Action: 1 : RotateDown 30 \n", 0, 8, 0, 0, 330},
    {4, 0, [] { DoActionCubeRotateBottom(-30); }, "Action: 1 : RotateDown - 30 \n", 0, 8, 0, 0, 30},
    {4, 1, [] { DoActionCubeRotateBottom(-30); }, "Action: 1 : RotateDown - 30 \n", 0, 8, 0, 0, 30},
};

class AutoDrawTable : public AutoModeTest, public ::testing::WithParamInterface<DrawCase> {};

} // namespace

TEST_P(AutoDrawTable, OneStepReportsDrawsAndMovesInOrder) {
    const DrawCase& c = GetParam();
    const unsigned seed = SeedForDraws(c.move, c.revolve);
    SeedRandomNumbers(seed);
    Seed = static_cast<int32_t>(seed);
    KeyMessages = true;
    DebugPrint = true;
    const std::vector<CubeBlock> before = SaveBlocks();
    int stamps = 0;
    const std::string out = MaskStamps(CaptureOutput([] { DoAutoCube(); }), &stamps);
    const std::vector<CubeBlock> after = SaveBlocks();

    // The moves' own traces from the same position: after a turn the revolve is refused
    // as busy, without a trace.
    RestoreBlocks(before);
    std::string turnTrace;
    std::string revolveTrace;
    if (c.turn != nullptr) turnTrace = CaptureOutput(c.turn);
    if (c.revolve == 1) revolveTrace = CaptureOutput([] { DoActionCubeRevolve(); });
    RestoreBlocks(after);
    if (c.revolve == 1) {
        EXPECT_EQ(revolveTrace.empty(), c.turn != nullptr);
    }

    const int moves = (c.turn != nullptr ? 1 : 0) + c.revolve;
    std::string expected = kStartLists + kTwoSquares + "<stamp>\n" + "Action: Randome Seed " +
                           std::to_string(seed) + " Count 2\n" +
                           "\n--------------------\nDoAutoCube 1:" + std::to_string(c.move) +
                           " 2:" + std::to_string(c.revolve) + "\n--------------------\n\n" +
                           turnTrace + c.turnMessage;
    if (c.revolve == 1) {
        expected += revolveTrace + "Action: " + std::to_string(moves) + " : Revolve \n";
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(stamps, 1);
    EXPECT_EQ(AutoCount, 2);
    EXPECT_EQ(ActionCount, moves);
    EXPECT_EQ(CountBlocks([](const CubeBlock& b) { return b.State.DoRotate && b.Level == 0; }),
              c.upperTurning);
    EXPECT_EQ(CountBlocks([](const CubeBlock& b) { return b.State.DoRotate && b.Level == 1; }),
              c.bottomTurning);
    EXPECT_EQ(CountBlocks([](const CubeBlock& b) { return b.State.DoRevolve; }), c.revolving);

    // A turn of +30 lowers bearings by 30; a revolve mirrors the wedge at bearing 0 of
    // either layer to 150 in the other.
    EXPECT_EQ(Blocks[0][0].Angle, c.upperWedgeAngle);
    EXPECT_EQ(Blocks[0][4].Angle, c.bottomWedgeAngle);

    // With nothing started the next frame steps again at once.
    if (moves == 0) {
        CaptureOutput([] { DoAutoCube(); });
        EXPECT_EQ(AutoCount, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, AutoDrawTable, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) {
                             return "Move" + std::to_string(info.param.move) + "Revolve" +
                                    std::to_string(info.param.revolve);
                         });

namespace {

// Both callers of the layer report print no stamp when nothing is recognised; the rest of
// their output ends as each caller's own does.
struct NoStampCase {
    const char* caller;
    void (*run)();
    const char* lastLine;
};

const NoStampCase kNoStampCases[] = {
    {"CommandScript",
     [] {
         const int32_t endOnly[] = {0};
         CommandCube(endOnly);
     },
     "PrintNumLists: [Type] 1 1 2 2 1 2 1 2  | 2 1 1 2 2 1 2 1 \n"},
    {"AutoMode",
     [] {
         SeedRandomNumbers(SeedForDraws(0, 0));
         DoAutoCube();
     },
     "Action: Randome Seed 0 Count 2\n"},
};

class NoStampTest : public AutoModeTest, public ::testing::WithParamInterface<NoStampCase> {};

} // namespace

TEST_P(NoStampTest, NoStampWhenNoShapeIsRecognised) {
    // Four kites and four wedges on each layer, not in turn: no square, star or eye.
    report_fixtures::LayerBuilder builder;
    builder.Lay(0, "wwkkwkwk");
    builder.Lay(1, "kwwkkwkw");
    ASSERT_TRUE(builder.UsedAllBlocks());
    KeyMessages = true;
    int stamps = -1;
    const std::string out = MaskStamps(CaptureOutput(GetParam().run), &stamps);
    EXPECT_EQ(stamps, 0) << out;
    EXPECT_EQ(out.find("Recognize:"), std::string::npos) << out;
    const std::string last = GetParam().lastLine;
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
}

INSTANTIATE_TEST_SUITE_P(Callers, NoStampTest, ::testing::ValuesIn(kNoStampCases),
                         [](const ::testing::TestParamInfo<NoStampCase>& info) {
                             return std::string(info.param.caller);
                         });

namespace {

// Level and Angle of every block after each frame.
std::vector<int> PlayAndRecord(int frames) {
    std::vector<int> states;
    for (int f = 0; f < frames; ++f) {
        RunFrames(1);
        for (const auto& row : Blocks)
            for (const CubeBlock& block : row) {
                states.push_back(block.Level);
                states.push_back(block.Angle);
            }
    }
    return states;
}

} // namespace

TEST_F(AutoModeTest, SameSeedGivesTheSamePlayAndEvenCounts) {
    const std::vector<int> startState = [] {
        std::vector<int> state;
        for (const auto& row : Blocks)
            for (const CubeBlock& block : row) {
                state.push_back(block.Level);
                state.push_back(block.Angle);
            }
        return state;
    }();
    KeyboardInput('l', 0, 0);
    AutoOn = true;
    KeyMessages = true;
    std::vector<int> first;
    const std::string out = CaptureOutput([&] { first = PlayAndRecord(600); });
    KeyMessages = false;
    const int32_t actions = ActionCount;
    EXPECT_GT(actions, 10);

    // The seed message of every step: seed 0, the count going up by two each time.
    std::istringstream lines(out);
    std::string line;
    int steps = 0;
    while (std::getline(lines, line)) {
        int seed = -1;
        int count = -1;
        if (std::sscanf(line.c_str(), "Action: Randome Seed %d Count %d", &seed, &count) == 2) {
            ++steps;
            EXPECT_EQ(seed, 0) << line;
            EXPECT_EQ(count, 2 * steps) << line;
        }
    }
    EXPECT_EQ(steps * 2, AutoCount);
    EXPECT_GT(steps, 10);

    KeyboardInput('i', 0, 0); // back to the starting position
    KeyboardInput('l', 0, 0);
    AutoOn = true;
    const std::vector<int> second = PlayAndRecord(600);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ActionCount, 2 * actions);

    // The play did change the cube: most frames differ from the starting position.
    int moved = 0;
    for (std::size_t f = 0; f + 32 <= first.size(); f += 32)
        if (!std::equal(first.begin() + f, first.begin() + f + 32, startState.begin())) ++moved;
    EXPECT_GT(moved, 300);
}

TEST_F(AutoModeTest, NothingToDoWhenTheScriptStartedAMoveThisFrame) {
    CommandOn = true;
    AutoOn = true;
    RunFrames(1);
    EXPECT_EQ(CommandIndex, 1);
    EXPECT_EQ(ActionCount, 1);
    EXPECT_EQ(AutoCount, 0);
}
