// solver_distance_test.cpp -- the distances against searches that share nothing with the tables
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"

using namespace solver_checks;

namespace {

struct MetricCase {
    SolverMetric metric;
    const char* name;
};
const MetricCase kMetrics[] = {{SolverMetric::Key, "key"}, {SolverMetric::Twist, "twist"}};

} // namespace

// Every shape's distance, both metrics, against a full search over the slot strings.
TEST(SolverDistance, ShapesMatchAnIndependentSearch) {
    for (const MetricCase& c : kMetrics) {
        const std::map<std::string, int> expected = SearchStrings(c.metric, true, 100);
        ASSERT_EQ(expected.size(), static_cast<size_t>(kShapeCount)) << c.name;
        const ShapeDistances& shapes = GetShapeDistances(c.metric);
        std::vector<uint64_t> histogram;
        for (int shape = 0; shape < kShapeCount; ++shape) {
            const auto found = expected.find(SlotStringsOf(ShapePositionAt(shape)).kinds);
            ASSERT_NE(found, expected.end());
            ASSERT_EQ(shapes.distance[shape], found->second) << c.name << " shape " << shape;
            histogram.resize(std::max<size_t>(histogram.size(), found->second + 1));
            ++histogram[found->second];
        }
        EXPECT_EQ(shapes.histogram, histogram) << c.name;
    }
}

// Forward from home over the slot strings: every position found within the first levels
// has the table's distance, and each level holds as many as the table counts.
TEST(SolverDistance, OneColourNearHomeMatchesAForwardSearch) {
    const struct {
        SolverMetric metric;
        int depth;
    } cases[] = {{SolverMetric::Key, 15}, {SolverMetric::Twist, 5}};
    for (const auto& c : cases) {
        const DistanceTable& table = GetDistanceTable(c.metric);
        std::vector<uint64_t> counts(c.depth + 1, 0);
        for (const auto& [text, distance] : SearchStrings(c.metric, false, c.depth)) {
            const SlotStrings strings{text.substr(0, 24), text.substr(24)};
            ASSERT_EQ(DistanceOf(table, PositionIndexOf(PositionOfStrings(strings))), distance)
                << text;
            ++counts[distance];
        }
        for (int level = 0; level <= c.depth; ++level) {
            EXPECT_EQ(counts[level], table.histogram[level]) << "level " << level;
        }
    }
}

// Random positions anywhere in the graph: the table's distance equals the shortest found
// by searching from both ends; the solution reaches home in that many moves.
TEST(SolverDistance, RandomPositionsMatchASearchFromBothEnds) {
    SeedRandomNumbers(20261224);
    const struct {
        SolverMetric metric;
        int samples;
    } cases[] = {{SolverMetric::Key, 16}, {SolverMetric::Twist, 1}};
    for (const auto& c : cases) {
        const DistanceTable& table = GetDistanceTable(c.metric);
        for (int i = 0; i < c.samples; ++i) {
            const uint32_t index = static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount;
            const int distance = DistanceOf(table, index);
            EXPECT_EQ(MeetInTheMiddle(index, table.home, c.metric, 60), distance) << index;
            const SolverAnswer answer = SolveOneColour(table, PositionAt(index));
            EXPECT_EQ(answer.distance, distance);
            std::string why;
            EXPECT_TRUE(
                SolutionBringsHome(PositionAt(index), false, c.metric, answer.keys, distance, why))
                << why;
        }
    }
}

// The figures of the whole search: every position is reached, the levels add up, and the
// largest distances are where both metrics put them.
TEST(SolverDistance, WholeTablesReachEveryPosition) {
    for (const MetricCase& c : kMetrics) {
        const DistanceTable& table = GetDistanceTable(c.metric);
        EXPECT_EQ(table.Reachable(), uint64_t{kPositionCount}) << c.name;
        EXPECT_LE(table.Bytes(), 32u << 20) << c.name;
        // The packed entries hold each distance modulo three: count them by residue.
        uint64_t byResidue[4] = {0, 0, 0, 0};
        for (uint32_t index = 0; index < kPositionCount; ++index) {
            ++byResidue[table.EntryAt(index)];
        }
        EXPECT_EQ(byResidue[3], 0u) << c.name;
        for (int residue = 0; residue < 3; ++residue) {
            uint64_t expected = 0;
            for (int level = residue; level <= table.Largest(); level += 3) {
                expected += table.histogram[level];
            }
            EXPECT_EQ(byResidue[residue], expected) << c.name << " residue " << residue;
        }
    }
    // A twist is at least one key, and at most twelve keys.
    const int keyLargest = GetDistanceTable(SolverMetric::Key).Largest();
    const int twistLargest = GetDistanceTable(SolverMetric::Twist).Largest();
    EXPECT_LE(twistLargest, keyLargest);
    EXPECT_GE(12 * twistLargest, keyLargest);
}
