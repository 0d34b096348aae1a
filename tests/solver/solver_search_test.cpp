// solver_search_test.cpp -- the pruned search against the whole table, and played by the program
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "solver/block_position.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/pruned_search.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"
#include "tests/support/korvex_test.h"
#include "tests/support/program_state.h"

using namespace solver_checks;

namespace {

using SolverSearchTest = KorvexTest;

// From home, one of the positions farthest from it (37 keys).
const char* const kFarthestKeys = "4355553222322234443534423223443551111";

// The search's answer for the position at `index` is optimal and its keys bring the
// solver's model home in as many moves.
void ExpectOptimal(uint32_t index, int distance) {
    const SolverAnswer answer = SolveOneColourBySearch(PositionAt(index));
    ASSERT_EQ(answer.distance, distance) << index;
    ASSERT_EQ(answer.keys.size(), static_cast<size_t>(distance)) << index;
    SolverPosition position = PositionAt(index);
    for (char key : answer.keys) {
        ASSERT_TRUE(ApplyKeyMove(position, key - '1')) << index << " " << answer.keys;
    }
    EXPECT_EQ(PositionIndexOf(position), PositionIndexOf(HomePosition()))
        << index << " " << answer.keys;
    EXPECT_EQ(answer.notation, NotationOfKeys(answer.keys));
}

std::vector<uint32_t> DrawPositions(uint32_t seed, int count) {
    SeedRandomNumbers(seed);
    std::vector<uint32_t> drawn;
    for (int i = 0; i < count; ++i) {
        drawn.push_back(static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount);
    }
    return drawn;
}

} // namespace

// Every part is reached, so that no position looks unsolvable; and the parts bound the
// distance from below but are not the same figure (else the search would be a walk).
TEST(SolverSearch, PartsReachEveryPartAndBoundTheDistance) {
    const PartDistances& parts = GetPartDistances();
    ASSERT_EQ(parts.wedges.size(), kPartCount);
    ASSERT_EQ(parts.kites.size(), kPartCount);
    for (uint32_t part = 0; part < kPartCount; ++part) {
        ASSERT_NE(parts.wedges[part], 0xFF) << part;
        ASSERT_NE(parts.kites[part], 0xFF) << part;
    }
    const DistanceTable& table = GetDistanceTable(SolverMetric::Key);
    int below = 0;
    for (uint32_t index : DrawPositions(7, 2000)) {
        const uint32_t shape = static_cast<uint32_t>(ShapeOfIndex(index));
        const uint32_t sets = index % (kSetChoices * kSetChoices);
        const int bound = std::max(parts.wedges[shape * kSetChoices + sets / kSetChoices],
                                   parts.kites[shape * kSetChoices + sets % kSetChoices]);
        const int distance = DistanceOf(table, index);
        ASSERT_LE(bound, distance) << index;
        below += bound < distance ? 1 : 0;
    }
    EXPECT_GT(below, 0);
}

// The search's distance is the table's: near home (against the slot-string search, which
// shares nothing with the index), at random, far out (a draw's deepest, and one of the
// farthest of all).
TEST(SolverSearch, DistancesAreTheWholeTablesEverywhere) {
    for (const auto& [text, distance] : SearchStrings(SolverMetric::Key, false, 10)) {
        const SlotStrings strings{text.substr(0, 24), text.substr(24)};
        ExpectOptimal(PositionIndexOf(PositionOfStrings(strings)), distance);
    }
    const DistanceTable& table = GetDistanceTable(SolverMetric::Key);
    for (uint32_t index : DrawPositions(20261226, 3000)) {
        ExpectOptimal(index, DistanceOf(table, index));
    }
    int deeper = 0;
    for (uint32_t index : DrawDeepPositions(table, 35, 100000, 35)) {
        const int distance = DistanceOf(table, index);
        deeper += distance > 35 ? 1 : 0;
        ExpectOptimal(index, distance);
    }
    EXPECT_GT(deeper, 0); // the draw reaches beyond 35
    SolverPosition farthest = HomePosition();
    for (char key : std::string(kFarthestKeys)) {
        ASSERT_TRUE(ApplyKeyMove(farthest, key - '1'));
    }
    ExpectOptimal(PositionIndexOf(farthest), table.Largest());
}

// What is not a one-colour position has no answer: blocks that overlap, and sets of the
// wrong size.
TEST(SolverSearch, NotAPositionHasNoSolution) {
    SolverPosition overlapping = HomePosition();
    overlapping.blocks[0].start = overlapping.blocks[1].start;
    SolverPosition fiveUpper = HomePosition();
    for (PlacedBlock& block : fiveUpper.blocks) {
        if (!block.upperSet && block.width == 1) {
            block.upperSet = true;
            break;
        }
    }
    for (const SolverPosition& position : {overlapping, fiveUpper}) {
        const SolverAnswer answer = SolveOneColourBySearch(position);
        EXPECT_EQ(answer.distance, -1);
        EXPECT_EQ(answer.keys, "");
    }
}

// Positions reached by playing keys into the program, solved from what the program draws
// and played back through its key handler: home, in as many moves as the table says.
TEST_F(SolverSearchTest, SolutionsPlayedByTheProgramReachHome) {
    const DistanceTable& table = GetDistanceTable(SolverMetric::Key);
    std::vector<std::string> scrambles = {
        kFarthestKeys,
        "134443222553", // the page test's scramble
    };
    for (uint32_t index : DrawPositions(99, 10)) {
        scrambles.push_back(InverseKeys(SolveOneColour(table, PositionAt(index)).keys));
    }
    const uint32_t home = PositionIndexOf(HomePosition());
    for (const std::string& scramble : scrambles) {
        RestoreStartUpState();
        CommandOn = false;
        ASSERT_TRUE(PlayKeysInProgram(scramble)) << scramble;
        const uint32_t index = PositionIndexOf(PositionFromBlocks());
        const SolverAnswer answer = SolveOneColourBySearch(PositionFromBlocks());
        EXPECT_EQ(answer.distance, DistanceOf(table, index)) << scramble;
        if (scramble == scrambles.front()) {
            EXPECT_EQ(answer.distance, table.Largest());
        }
        ASSERT_TRUE(PlayKeysInProgram(answer.keys)) << scramble << " then " << answer.keys;
        EXPECT_EQ(PositionIndexOf(PositionFromBlocks()), home)
            << scramble << " then " << answer.keys;
        EXPECT_EQ(static_cast<int>(answer.keys.size()), answer.distance);
    }
}
