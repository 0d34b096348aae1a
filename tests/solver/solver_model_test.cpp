// solver_model_test.cpp -- the solver's moves, cut rule and index against the program's own
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "automation/command_script.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/revolve.h"
#include "solver/block_position.h"
#include "solver/colour_position.h"
#include "solver/position_index.h"
#include "tests/solver/solver_checks.h"
#include "tests/support/korvex_test.h"
#include "tests/support/program_state.h"

using namespace solver_checks;

namespace {

using SolverModelTest = KorvexTest;

// Every shape with a shortest key sequence from home, in the order a search finds them.
std::vector<std::pair<int, std::string>> ShapesWithPaths() {
    std::vector<std::pair<int, std::string>> found;
    std::vector<SolverPosition> positions;
    std::vector<bool> seen(kShapeCount, false);
    const SolverPosition home = HomePosition();
    seen[ShapeIndexOf(home)] = true;
    found.emplace_back(ShapeIndexOf(home), "");
    positions.push_back(home);
    for (size_t next = 0; next < found.size(); ++next) {
        for (int move = 0; move < kKeyMoves; ++move) {
            SolverPosition after = positions[next];
            if (!ApplyKeyMove(after, move)) {
                continue;
            }
            const int shape = ShapeIndexOf(after);
            if (!seen[shape]) {
                seen[shape] = true;
                found.emplace_back(shape, found[next].second + static_cast<char>('1' + move));
                positions.push_back(after);
            }
        }
    }
    return found;
}

void PlayFromStart(const std::string& keys, SolverPosition& position) {
    for (char key : keys) {
        ASSERT_TRUE(ApplyKeyMove(position, key - '1'));
    }
}

} // namespace

// The program reaches every shape the solver does, draws each block where the solver says, and
// its cut test agrees with the solver's rule in every one: the sweep plays each shape's
// keys through the program's key handler at the fastest speed and reads the drawn corners.
TEST_F(SolverModelTest, EveryShapeStandsAndRevolvesAsTheProgramDrawsIt) {
    const auto shapes = ShapesWithPaths();
    ASSERT_EQ(shapes.size(), static_cast<size_t>(kShapeCount));
    int cutFree = 0;
    for (const auto& [shape, keys] : shapes) {
        RestoreStartUpState();
        CommandOn = false;
        PendingSpeed = RotateSpeed = SpeedTable[kMaxSpeedIndex];
        ASSERT_TRUE(PlayKeysInProgram(keys)) << keys;
        SolverPosition expected = HomePosition();
        PlayFromStart(keys, expected);
        // Every block by name, so the four-colour position too.
        ASSERT_EQ(PositionText(PositionFromBlocks()), PositionText(expected)) << keys;
        ASSERT_EQ(ShapeIndexOf(expected), shape);
        ASSERT_EQ(CanRevolveCube(), IsCutFree(expected)) << keys;
        cutFree += IsCutFree(expected) ? 1 : 0;
    }
    EXPECT_GT(cutFree, 0);
    EXPECT_LT(cutFree, kShapeCount);
}

// At the slow speed the turns leave more rounding behind; the 60-move script's keys,
// played one by one, are read and tested alike after every move.
TEST_F(SolverModelTest, SlowMovesOfTheScriptReadAsTheSolverPlaysThem) {
    std::string keys;
    for (int i = 0; CommandList[i] != 0; ++i) {
        keys += static_cast<char>('0' + CommandList[i]);
    }
    ASSERT_EQ(keys.size(), 60u);
    SolverPosition expected = HomePosition();
    for (char key : keys) {
        ASSERT_TRUE(PlayKeysInProgram(std::string(1, key)));
        ASSERT_TRUE(ApplyKeyMove(expected, key - '1'));
        ASSERT_EQ(PositionText(PositionFromBlocks()), PositionText(expected));
        ASSERT_EQ(CanRevolveCube(), IsCutFree(expected));
    }
}

// A revolve the solver refuses is one the program refuses: nothing moves.
TEST_F(SolverModelTest, RefusedRevolveLeavesTheProgramAtRest) {
    for (const char* keys : {"11", "22224", "5"}) {
        RestoreStartUpState();
        CommandOn = false;
        ASSERT_TRUE(PlayKeysInProgram(keys));
        SolverPosition position = HomePosition();
        PlayFromStart(keys, position);
        const bool free = IsCutFree(position);
        EXPECT_EQ(ApplyKeyMove(position, 2), free) << keys;
        EXPECT_EQ(PlayKeysInProgram("3"), free) << keys;
    }
}

// The slot-string model, which mirrors characters, agrees with the block list on every
// shape's moves; the move tables agree with both on every shape and a spread of sets.
TEST(SolverIndex, MoveTablesAgreeWithBothModels) {
    const MoveTables& tables = GetMoveTables();
    EXPECT_LT(tables.setMaps.size(), 256u);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        for (uint32_t sets : {0u, 1u, 777u, 2450u, 4899u}) {
            const uint32_t index = static_cast<uint32_t>(shape) * 4900u + sets;
            const SolverPosition position = PositionAt(index);
            ASSERT_EQ(PositionIndexOf(position), index);
            for (int move = 0; move < kKeyMoves; ++move) {
                SolverPosition after = position;
                SlotStrings strings = SlotStringsOf(position);
                const bool played = ApplyKeyMove(after, move);
                ASSERT_EQ(ApplyKeyToStrings(strings, move), played);
                const uint32_t expected = played ? PositionIndexOf(after) : kNoPosition;
                ASSERT_EQ(ApplyKeyMoveToIndex(tables, index, move), expected);
                if (played) {
                    const SlotStrings read = SlotStringsOf(after);
                    ASSERT_EQ(read.kinds, strings.kinds);
                    ASSERT_EQ(read.sets, strings.sets);
                    ASSERT_EQ(PositionIndexOf(PositionOfStrings(strings)), expected);
                }
            }
        }
    }
}

TEST_F(SolverModelTest, EveryIndexIsOnePosition) {
    EXPECT_EQ(kPositionCount, 94594500u);
    std::map<std::string, uint32_t> seen;
    for (uint32_t index = 0; index < kPositionCount; index += 9973) {
        const SlotStrings strings = SlotStringsOf(PositionAt(index));
        ASSERT_EQ(std::count(strings.sets.begin(), strings.sets.end(), 'U'),
                  std::count(strings.sets.begin(), strings.sets.end(), 'B'));
        ASSERT_TRUE(seen.emplace(strings.kinds + strings.sets, index).second) << index;
        ASSERT_EQ(PositionIndexOf(PositionAt(index)), index);
    }
    EXPECT_EQ(PositionIndexOf(HomePosition()), PositionIndexOf(PositionFromBlocks()));
}
