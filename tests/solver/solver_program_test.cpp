// solver_program_test.cpp -- positions the program reaches by itself, solved and played back
#include <gtest/gtest.h>

#include <string>

#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "solver/block_position.h"
#include "solver/colour_optimal.h"
#include "solver/colour_position.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "solver/two_phase.h"
#include "tests/solver/solver_checks.h"
#include "tests/support/korvex_test.h"
#include "tests/support/program_state.h"

using namespace solver_checks;

namespace {

using SolverProgramTest = KorvexTest;

// Plays the built-in script from start-up to its end, or seeded auto play for `frames`.
void PlayScript() {
    RestoreStartUpState();
    for (int frame = 0; CommandOn && frame < 20000; ++frame) {
        RunFrames(1);
    }
    RunFramesUntilRest();
}

void PlayAuto(uint32_t seed, int frames) {
    RestoreStartUpState();
    CommandOn = false;
    SeedRandomNumbers(seed);
    AutoOn = true;
    RunFrames(frames);
    AutoOn = false;
    RunFramesUntilRest();
}

struct RecordedCase {
    const char* name;
    uint32_t seed; // 0: the script
    int frames;
    int oneColourKeys, oneColourTwists, shapeKeys, shapeTwists;
};

const RecordedCase kRecorded[] = {
    {"script", 0, 0, 0, 0, 0, 0}, // the script brings the puzzle back home
    {"auto seed 1", 1, 3000, 5, 3, 5, 2},
    {"auto seed 42", 42, 6000, 4, 2, 4, 2},
    {"auto seed 2026", 2026, 20000, 27, 11, 19, 8},
};

void Reach(const RecordedCase& c) {
    if (c.seed == 0) {
        PlayScript();
    } else {
        PlayAuto(c.seed, c.frames);
    }
    ASSERT_FALSE(IsCubeMoving());
}

} // namespace

// Recorded distances of positions the program plays into, each checked against the tables
// and against a search from both ends (the one-colour distances) or over slot strings
// (the shapes).
TEST_F(SolverProgramTest, PlayedPositionsHaveTheirRecordedDistances) {
    for (const RecordedCase& c : kRecorded) {
        Reach(c);
        const SolverPosition position = PositionFromBlocks();
        const uint32_t index = PositionIndexOf(position);
        const int expected[2][2] = {{c.oneColourKeys, c.oneColourTwists},
                                    {c.shapeKeys, c.shapeTwists}};
        for (int m = 0; m < 2; ++m) {
            const SolverMetric metric = m == 0 ? SolverMetric::Key : SolverMetric::Twist;
            const DistanceTable& table = GetDistanceTable(metric);
            EXPECT_EQ(DistanceOf(table, index), expected[0][m]) << c.name << " metric " << m;
            EXPECT_EQ(MeetInTheMiddle(index, table.home, metric, 60), expected[0][m]) << c.name;
            EXPECT_EQ(ShapeDistanceOf(position, metric), expected[1][m]) << c.name;
            EXPECT_EQ(ShapeDistanceByStrings(position, metric), expected[1][m]) << c.name;
        }
    }
}

// Every solution, played through the program's own keys, brings the drawn puzzle home in
// as many moves as its distance: the one-colour position exactly, or the shape.
TEST_F(SolverProgramTest, SolutionsPlayedByTheProgramReachHome) {
    const uint32_t home = PositionIndexOf(HomePosition());
    const int homeShape = ShapeIndexOf(HomePosition());
    for (const RecordedCase& c : kRecorded) {
        for (SolverTarget target : {SolverTarget::OneColour, SolverTarget::Shape}) {
            for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
                Reach(c);
                const SolverAnswer answer = Solve(PositionFromBlocks(), target, metric);
                const bool shape = target == SolverTarget::Shape;
                const bool key = metric == SolverMetric::Key;
                EXPECT_EQ(answer.distance, shape ? (key ? c.shapeKeys : c.shapeTwists)
                                                 : (key ? c.oneColourKeys : c.oneColourTwists))
                    << c.name;
                EXPECT_EQ(CountMoves(answer.keys, metric), answer.distance) << answer.keys;
                ASSERT_TRUE(PlayKeysInProgram(answer.keys)) << c.name << " " << answer.keys;
                const SolverPosition reached = PositionFromBlocks();
                if (target == SolverTarget::OneColour) {
                    EXPECT_EQ(PositionIndexOf(reached), home) << c.name << " " << answer.keys;
                } else {
                    EXPECT_EQ(ShapeIndexOf(reached), homeShape) << c.name << " " << answer.keys;
                }
            }
        }
    }
}

// The four-colour program's positions: the fast solution and the optimal one, played through
// the program's own keys, bring every block home (allowing a whole-puzzle turn) in as many
// moves as they say.
TEST_F(SolverProgramTest, FourColourSolutionsPlayedByTheProgramBringEveryBlockHome) {
    for (const RecordedCase& c : kRecorded) {
        for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
            Reach(c);
            const SolverPosition start = PositionFromBlocks();
            const FastAnswer answer = SolveColoursFast(start, metric);
            ASSERT_TRUE(answer.solved) << c.name;
            EXPECT_EQ(CountMoves(answer.keys, metric), answer.moves) << answer.keys;
            EXPECT_GE(answer.moves, answer.lowerBound);
            EXPECT_EQ(answer.moves == 0, IsColourHome(start)) << c.name;
            ASSERT_TRUE(PlayKeysInProgram(answer.keys)) << c.name << " " << answer.keys;
            EXPECT_TRUE(IsColourHome(PositionFromBlocks())) << c.name << " " << answer.keys;
        }
        // And the optimal one, in the key metric, where it takes a moment (seed 2026's
        // position takes seconds).
        if (c.oneColourKeys > 10) {
            continue;
        }
        Reach(c);
        const OptimalColourAnswer optimal = SolveColoursOptimally(PositionFromBlocks());
        ASSERT_TRUE(optimal.found) << c.name;
        EXPECT_EQ(static_cast<int>(optimal.keys.size()), optimal.distance);
        ASSERT_TRUE(PlayKeysInProgram(optimal.keys)) << c.name << " " << optimal.keys;
        EXPECT_TRUE(IsColourHome(PositionFromBlocks())) << c.name << " " << optimal.keys;
    }
}
