// solver_colour_test.cpp -- four colours: blocks by name, the four homes, the count, the fast
// solver against searches of its own, and the uniform draws of the scrambles
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "solver/block_position.h"
#include "solver/colour_optimal.h"
#include "solver/colour_position.h"
#include "solver/colour_record.h"
#include "solver/kind_order.h"
#include "solver/position_index.h"
#include "solver/scramble.h"
#include "solver/solver.h"
#include "solver/two_phase.h"
#include "tests/solver/solver_checks.h"
#include "tests/support/korvex_test.h"
#include "tests/support/program_state.h"

using namespace solver_checks;

namespace {

using SolverColourTest = KorvexTest;

SolverPosition AfterKeys(SolverPosition position, const std::string& keys) {
    for (char key : keys) {
        EXPECT_TRUE(ApplyKeyMove(position, key - '1')) << keys;
    }
    return position;
}

// Every four-colour position within `depth` moves of one of the homes, with its distance,
// by breadth-first search over the block lists (no table of the solver's).
std::map<std::string, int> SearchFromHomes(SolverMetric metric, int depth) {
    return SearchBlockLists(metric, depth, ColourHomePositions());
}

// A solution is right when it is a sequence of allowed keys that ends at one of the homes,
// counted as the answer says, and not shorter than the lower bound.
void ExpectSolves(const SolverPosition& position, const FastAnswer& answer, SolverMetric metric) {
    ASSERT_TRUE(answer.solved);
    SolverPosition played = position;
    for (char key : answer.keys) {
        ASSERT_TRUE(ApplyKeyMove(played, key - '1')) << answer.keys;
    }
    EXPECT_TRUE(IsColourHome(played)) << answer.keys;
    EXPECT_EQ(CountMoves(answer.keys, metric), answer.moves) << answer.keys;
    EXPECT_GE(answer.moves, answer.lowerBound) << answer.keys;
}

// Chi-square of counts against equal shares.
double ChiSquare(const std::vector<int>& counts) {
    double total = 0;
    for (int count : counts) {
        total += count;
    }
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0;
    for (int count : counts) {
        sum += (count - expected) * (count - expected) / expected;
    }
    return sum;
}

} // namespace

// The program's reset draws home with every block named as the solver says; the whole
// puzzle turned by 90, 180 or 270 degrees is home too, one layer turned alone is not, even
// though the one-colour program cannot tell.
TEST_F(SolverColourTest, TheFourHomesAreTheWholePuzzleTurned) {
    EXPECT_EQ(PositionText(PositionFromBlocks()), PositionText(HomePosition()));
    EXPECT_EQ(PositionText(HomePosition()),
              "0a1U0d1U0g1U0j1U1a1B1d1B1g1B1j1B0b2U0e2U0h2U0k2U1b2B1e2B1h2B1k2B");
    const struct {
        const char* keys;
        bool home;
    } cases[] = {
        {"222555", true},                          // (3,-3)
        {"222222444444", true},                    // (6,6)
        {"111444", true},                          // (-3,3)
        {"33", true},           {"222", false},    // one layer by 90 degrees
        {"555", false},         {"222444", false}, // the layers turned opposite ways
        {"4", false},           {"3", false},
    };
    for (const auto& c : cases) {
        RestoreStartUpState();
        CommandOn = false;
        PendingSpeed = RotateSpeed = SpeedTable[kMaxSpeedIndex];
        ASSERT_TRUE(PlayKeysInProgram(c.keys)) << c.keys;
        const SolverPosition drawn = PositionFromBlocks();
        EXPECT_EQ(PositionText(drawn), PositionText(AfterKeys(HomePosition(), c.keys))) << c.keys;
        EXPECT_EQ(IsColourHome(drawn), c.home) << c.keys;
    }
    EXPECT_EQ(PositionIndexOf(AfterKeys(HomePosition(), "222")), PositionIndexOf(HomePosition()));
}

// The figures the count's argument stands on (solver/colour_position.h), read off tables
// built from home, and a random walk through the program's moves as a second witness that
// both parities of the blocks' order occur in every shape.
TEST(SolverColourCount, EveryArrangementOfEveryShapeIsReachable) {
    const TwoPhaseReach reach = ReachOfTwoPhaseTables();
    EXPECT_EQ(reach.pairingsInPairSquare, kKindOrders / 2);
    EXPECT_EQ(reach.pairingsReached, 9 * kKindOrders / 2);
    EXPECT_EQ(reach.sectorOrdersReached, kKindOrders);
    EXPECT_EQ(reach.shapeParitiesReached, 2 * kShapeCount);
    EXPECT_EQ(reach.shapeParitiesToSquares, 2 * kShapeCount);
    uint64_t shapes = 0;
    for (uint64_t count : GetShapeDistances(SolverMetric::Key).histogram) {
        shapes += count;
    }
    EXPECT_EQ(shapes, static_cast<uint64_t>(kShapeCount));
    EXPECT_EQ(kColourPositionCount, 31384184832000ull);

    std::vector<uint8_t> seen(kShapeCount, 0);
    SeedRandomNumbers(2026);
    SolverPosition position = HomePosition();
    for (int step = 0; step < 2000000; ++step) {
        ApplyKeyMove(position, static_cast<int>(DrawBelow(kKeyMoves))); // a refused revolve stays
        Arrangement arrangement;
        ASSERT_TRUE(ArrangementOf(position, arrangement));
        seen[arrangement.shape] |= static_cast<uint8_t>(1 << ArrangementParity(arrangement));
    }
    int both = 0;
    for (uint8_t parities : seen) {
        both += parities == 3 ? 1 : 0;
    }
    EXPECT_EQ(both, kShapeCount);
}

// Every table over one kind's order (the optimal search's projections, the fast solver's
// pairings and sectors) ranks it alike: the ranks count the orders in lexicographic order
// from the identity, and each rank gives its order back.
TEST(SolverColourKinds, RanksCountTheOrdersLexicographically) {
    KindOrder order{0, 1, 2, 3, 4, 5, 6, 7};
    int rank = 0;
    do {
        ASSERT_EQ(RankOfKindOrder(order), rank);
        ASSERT_EQ(KindOrderOfRank(rank), order) << rank;
        ++rank;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(rank, kKindOrders);
}

// The page's text names every block by its place; a text that is not a position is
// refused with the reason.
TEST(SolverColourText, PositionTextReadsBackAndRefusesWhatIsNoPosition) {
    SeedRandomNumbers(5);
    for (int i = 0; i < 200; ++i) {
        const SolverPosition drawn = DrawColourPosition();
        SolverPosition read{};
        std::string error;
        ASSERT_TRUE(ReadPositionText(PositionText(drawn), read, error)) << error;
        EXPECT_EQ(PositionText(read), PositionText(drawn));
        Arrangement a;
        Arrangement b;
        ASSERT_TRUE(ArrangementOf(read, a) && ArrangementOf(drawn, b));
        EXPECT_EQ(a.shape, b.shape);
        EXPECT_EQ(a.wedges, b.wedges);
        EXPECT_EQ(a.kites, b.kites);
    }
    const std::string home = PositionText(HomePosition());
    auto with = [&](size_t at, const std::string& part) {
        return home.substr(0, at) + part + home.substr(at + part.size());
    };
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {home.substr(0, 60), "the position text has 60 characters, not 64"},
        {home + "0", "the position text has 65 characters, not 64"},
        {with(0, "2a1U"), "block 0 '2a1U' is not a layer 0/1"},
        {with(4, "0m1U"), "block 1 '0m1U' is not a layer 0/1"},
        {with(8, "0g2U"), "block 2 '0g2U': block 2 is a wedge of set U, width 1"},
        {with(40, "0b1U"), "block 10 '0b1U': block 10 is a kite of set U, width 2"},
        {with(16, "1a1U"), "block 4 '1a1U': block 4 is a wedge of set B, width 1"},
        {with(4, "0a1U"), "block 1 '0a1U' covers slot 0 of the upper layer, as block 0 does"},
        {with(36, "0c2U"), "block 9 '0c2U' covers slot 2 of the upper layer, as block 8 does"},
    };
    for (const auto& c : cases) {
        SolverPosition position{};
        std::string error;
        EXPECT_FALSE(ReadPositionText(c.text, position, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SolverColourKeys, SimplifiedKeysSumTurnsAndUndoRevolves) {
    const struct {
        const char* keys;
        const char* simplified;
        int twists;
    } cases[] = {
        {"12", "", 0},
        {"33", "", 0},
        {"3213", "", 0},
        {"2222222", "11111", 1},
        {"4242", "2244", 1},
        {"5555553", "4444443", 2},
        {"43443551", "43443155", 5},
        {"43545453", "4353", 4},
    };
    for (const auto& c : cases) {
        const std::string simplified = SimplifiedKeys(c.keys);
        EXPECT_EQ(simplified, c.simplified) << c.keys;
        EXPECT_EQ(MovesOfKeys(simplified, SolverMetric::Twist), c.twists) << c.keys;
        EXPECT_EQ(CountMoves(simplified, SolverMetric::Twist), c.twists) << c.keys;
        EXPECT_EQ(PositionText(AfterKeys(HomePosition(), simplified)),
                  PositionText(AfterKeys(HomePosition(), c.keys)))
            << c.keys;
    }
}

// Random positions of both metrics: every solution ends at home in as many moves as it
// says, the same position gets the same solution, and a larger budget never a longer one.
TEST(SolverColourFast, RandomPositionsAreSolvedTheSameWayEveryTime) {
    for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
        SeedRandomNumbers(11);
        for (int i = 0; i < 12; ++i) {
            const SolverPosition position = DrawColourPosition();
            const FastAnswer answer = SolveColoursFast(position, metric);
            ExpectSolves(position, answer, metric);
            EXPECT_EQ(SolveColoursFast(position, metric).keys, answer.keys);
            const uint64_t budget =
                metric == SolverMetric::Key ? kFastNodeBudgetKeys : kFastNodeBudgetTwists;
            const FastAnswer longer = SolveColoursFast(position, metric, 2 * budget);
            ExpectSolves(position, longer, metric);
            EXPECT_LE(longer.moves, answer.moves);
        }
    }
    SolverPosition unnamed = HomePosition();
    unnamed.blocks[3].block = unnamed.blocks[2].block;
    EXPECT_FALSE(SolveColoursFast(unnamed, SolverMetric::Key).solved);
}

// The benchmark's draw against its recorded optimal distances: every twist solution
// solves, and together they stay within 15 % of optimal. A rank or a replayed position
// that goes wrong in the search costs length before it costs a wrong solution (at the
// budget before the search got faster, half the nodes, the draw came out 16.0 % longer).
TEST(SolverColourFast, TwistSolutionsOfTheRecordedDrawStayNearOptimal) {
    SeedRandomNumbers(kColourRecordSeed);
    int fast = 0;
    int optimal = 0;
    for (size_t i = 0; i < kColourRecordTwist.sampled; ++i) {
        const SolverPosition position = DrawColourPosition();
        const int distance = kColourRecordTwist.distances[i];
        if (distance < 0) {
            continue; // the record has only a lower bound
        }
        const FastAnswer answer = SolveColoursFast(position, SolverMetric::Twist);
        ExpectSolves(position, answer, SolverMetric::Twist);
        EXPECT_GE(answer.moves, distance) << i;
        fast += answer.moves;
        optimal += distance;
    }
    ASSERT_GT(optimal, 0);
    const double longer = static_cast<double>(fast) / optimal - 1.0;
    std::printf("fast twists %d against optimal %d: %.1f %% longer\n", fast, optimal,
                100.0 * longer);
    EXPECT_LE(longer, 0.15);
}

// Near home, against the exact distances of a search of the block lists: the lower bound
// is never above the distance and no solution is below it; the nearest positions are
// solved in the fewest moves.
TEST(SolverColourFast, NearHomeSolutionsAgreeWithASearchOfTheirOwn) {
    const struct {
        SolverMetric metric;
        int depth;
        int stride;
    } cases[] = {{SolverMetric::Key, 6, 17}, {SolverMetric::Twist, 2, 300}};
    for (const auto& c : cases) {
        const std::map<std::string, int> distances = SearchFromHomes(c.metric, c.depth);
        int index = 0;
        int checked = 0;
        for (const auto& [text, distance] : distances) {
            if (index++ % c.stride != 0 && distance > 1) {
                continue;
            }
            SolverPosition position{};
            std::string error;
            ASSERT_TRUE(ReadPositionText(text, position, error)) << error;
            const FastAnswer answer = SolveColoursFast(position, c.metric);
            ExpectSolves(position, answer, c.metric);
            EXPECT_LE(answer.lowerBound, distance) << text;
            EXPECT_GE(answer.moves, distance) << text;
            if (distance <= 1) {
                EXPECT_EQ(answer.moves, distance) << text;
            }
            ++checked;
        }
        EXPECT_GT(checked, 100);
    }
}

// The optimal search against the same search of the block lists: the distance of every
// position up to six keys or two twists from a home, and a solution that gets there.
TEST(SolverColourOptimal, NearHomeDistancesMatchASearchOfTheirOwn) {
    const struct {
        SolverMetric metric;
        int depth;
        int stride;
    } cases[] = {{SolverMetric::Key, 6, 23}, {SolverMetric::Twist, 2, 301}};
    for (const auto& c : cases) {
        const std::map<std::string, int> distances = SearchFromHomes(c.metric, c.depth);
        int index = 0;
        std::vector<int> perDistance(static_cast<size_t>(c.depth) + 1, 0);
        for (const auto& [text, distance] : distances) {
            if (index++ % c.stride != 0 && distance > 1) {
                continue;
            }
            SolverPosition position{};
            std::string error;
            ASSERT_TRUE(ReadPositionText(text, position, error)) << error;
            const OptimalColourAnswer answer = SolveColoursOptimally(position, c.metric);
            ASSERT_TRUE(answer.found) << text;
            EXPECT_EQ(answer.distance, distance) << text;
            EXPECT_EQ(CountMoves(answer.keys, c.metric), distance) << answer.keys;
            EXPECT_TRUE(IsColourHome(AfterKeys(position, answer.keys))) << answer.keys;
            ++perDistance[static_cast<size_t>(distance)];
        }
        for (int distance = 0; distance <= c.depth; ++distance) {
            EXPECT_GT(perDistance[static_cast<size_t>(distance)], 0) << distance;
        }
    }
    // A search cut short says how far it looked: no solution is shorter than that.
    const SolverPosition far = AfterKeys(HomePosition(), "4355553222322234443534423");
    const OptimalColourAnswer cut = SolveColoursOptimally(far, SolverMetric::Key, 10);
    EXPECT_FALSE(cut.found);
    EXPECT_LE(cut.distance, 25);
    EXPECT_GE(cut.distance, DistanceOf(GetDistanceTable(SolverMetric::Key), PositionIndexOf(far)));
}

// The draws are uniform: where one wedge and one kite stand among their kind's places, the
// parity of the blocks' order, and the shape, by chi-square at the 0.1 % level; and each
// scramble, played from the start, makes the position that was drawn.
TEST(SolverColourScramble, DrawsAreUniformAndScramblesReachThem) {
    SeedRandomNumbers(424242);
    std::vector<int> wedgePlace(kKindBlocks, 0);
    std::vector<int> kitePlace(kKindBlocks, 0);
    std::vector<int> parity(2, 0);
    std::vector<int> shapeBand(10, 0);
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        Arrangement arrangement;
        ASSERT_TRUE(ArrangementOf(DrawColourPosition(), arrangement));
        for (int place = 0; place < kKindBlocks; ++place) {
            wedgePlace[place] += arrangement.wedges[place] == 0 ? 1 : 0;
            kitePlace[place] += arrangement.kites[place] == 5 ? 1 : 0;
        }
        parity[ArrangementParity(arrangement)] += 1;
        shapeBand[arrangement.shape * 10 / kShapeCount] += 1;
    }
    EXPECT_LT(ChiSquare(wedgePlace), 24.32); // 7 degrees of freedom
    EXPECT_LT(ChiSquare(kitePlace), 24.32);
    EXPECT_LT(ChiSquare(parity), 10.83);    // 1
    EXPECT_LT(ChiSquare(shapeBand), 27.88); // 9

    ScrambleRequest request;
    request.count = 4;
    request.seed = 77;
    for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
        request.metric = metric;
        const std::vector<Scramble> scrambles = DrawScrambles(request);
        ASSERT_EQ(scrambles.size(), 4u);
        SeedRandomNumbers(request.seed);
        std::set<std::string> different;
        for (const Scramble& scramble : scrambles) {
            const SolverPosition drawn = DrawColourPosition();
            EXPECT_EQ(PositionText(AfterKeys(HomePosition(), scramble.keys)), PositionText(drawn));
            EXPECT_EQ(CountMoves(scramble.keys, metric), scramble.moves);
            EXPECT_EQ(SolveColoursFast(drawn, metric).lowerBound, scramble.distance);
            different.insert(scramble.keys);
        }
        EXPECT_EQ(different.size(), 4u);
        EXPECT_EQ(DrawScrambles(request)[3].keys, scrambles[3].keys);
    }
    request.minDistance = 12;
    request.metric = SolverMetric::Twist;
    for (const Scramble& scramble : DrawScrambles(request)) {
        EXPECT_GE(scramble.distance, 12);
    }
}

// A seed's scrambles, recorded: the Windows and browser builds run this test too, so the
// same seed gives the same text on Linux, under Wine and under node.
TEST(SolverColourScramble, ASeedGivesTheRecordedScrambles) {
    ScrambleRequest request;
    request.seed = 2026;
    request.count = 2;
    const std::vector<Scramble> keys = DrawScrambles(request);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].keys, "444432253222311553225325532255532223555314355322315535");
    EXPECT_EQ(keys[1].keys, "111444435553444314444432553144355532553444443222444353225531");
    EXPECT_EQ(keys[0].distance, 20);
    request.count = 1;
    request.metric = SolverMetric::Twist;
    const std::vector<Scramble> twists = DrawScrambles(request);
    ASSERT_EQ(twists.size(), 1u);
    EXPECT_EQ(twists[0].notation,
              "(6,1)/(0,3)/(5,2)/(3,6)/(3,1)/(3,6)/(5,6)/(1,-4)/(2,-4)/(4,6)/(1,1)");
    EXPECT_EQ(twists[0].moves, 21);
}
