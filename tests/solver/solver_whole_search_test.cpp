// solver_whole_search_test.cpp -- every position and korvex-solve's figures, searched again
//
// The plain search (solver_checks.h) has a byte per position and moves of the slot-string
// model; the tables keep residues and move by the move tables. Whatever korvex-solve says,
// its distances, its solutions and its --stats figures, is held against that search and
// the slot-string search of the shapes, never against the tables that produced it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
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
    int randomQueries; // the twist metric's walk home is slower
};
const MetricCase kMetrics[] = {{SolverMetric::Key, "key", 2000},
                               {SolverMetric::Twist, "twist", 300}};

std::vector<uint64_t> HistogramOf(const std::map<std::string, int>& distances) {
    std::vector<uint64_t> histogram;
    for (const auto& [text, distance] : distances) {
        histogram.resize(std::max<size_t>(histogram.size(), static_cast<size_t>(distance) + 1));
        ++histogram[static_cast<size_t>(distance)];
    }
    return histogram;
}

// The text form of --stats: the summary line of a part, and a table of counts.
std::string SummaryLine(const char* part, const std::vector<uint64_t>& keys,
                        const std::vector<uint64_t>& twists, uint64_t of) {
    uint64_t reachable = 0;
    for (uint64_t count : keys) {
        reachable += count;
    }
    return std::string(part) + ": " + std::to_string(reachable) + " of " + std::to_string(of) +
           " reachable; largest distance " + std::to_string(keys.size() - 1) + " keys, " +
           std::to_string(twists.size() - 1) + " twists\n";
}

std::string CountTable(const std::string& title, const std::vector<uint64_t>& counts) {
    std::string text = title + "\n  distance  positions\n";
    for (size_t d = 0; d < counts.size(); ++d) {
        char line[64];
        std::snprintf(line, sizeof line, "  %8zu  %llu\n", d,
                      static_cast<unsigned long long>(counts[d]));
        text += line;
    }
    return text;
}

// The positions whose distance is asked: the first one in index order at every distance
// (so the farthest too), then positions drawn from Korvex's generator.
std::vector<uint32_t> QueriedPositions(const ExactDistances& exact, int randomCount) {
    std::vector<uint32_t> indices;
    std::vector<bool> have(exact.histogram.size(), false);
    for (uint32_t index = 0; index < kPositionCount; ++index) {
        const uint8_t d = exact.distance[index];
        if (d < have.size() && !have[d]) {
            have[d] = true;
            indices.push_back(index);
        }
    }
    SeedRandomNumbers(20261226);
    for (int i = 0; i < randomCount; ++i) {
        indices.push_back(static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount);
    }
    return indices;
}

// The positions where the moves of `keys` from `start` end (the start first), each with
// the number of moves of the metric played to reach it: in the twist metric the keys of
// a pair of turns end one move together.
std::vector<std::pair<SolverPosition, int>>
PositionsAlong(const SolverPosition& start, const std::string& keys, SolverMetric metric) {
    std::vector<std::pair<SolverPosition, int>> along = {{start, 0}};
    SolverPosition position = start;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!ApplyKeyMove(position, keys[i] - '1')) {
            break;
        }
        const bool moveEnds = metric == SolverMetric::Key || i + 1 == keys.size() ||
                              keys[i] == '3' || keys[i + 1] == '3';
        if (moveEnds) {
            along.emplace_back(position, CountMoves(keys.substr(0, i + 1), metric));
        }
    }
    return along;
}

// Asks korvex-solve's query at every position where a move of `keys` ends: its distance
// must be the plain search's and `expected` of the moves played.
template <typename Expected>
void ExpectQueriesAlong(const ExactDistances& exact, const SolverPosition& start,
                        const std::string& keys, Expected expected) {
    for (const auto& [position, played] : PositionsAlong(start, keys, exact.metric)) {
        const uint32_t index = PositionIndexOf(position);
        const int asked = Solve(position, SolverTarget::OneColour, exact.metric).distance;
        ASSERT_EQ(asked, static_cast<int>(exact.distance[index]))
            << keys << " after " << played << " moves";
        ASSERT_EQ(asked, expected(played)) << keys << " after " << played << " moves";
    }
}

} // namespace

// Every one of the 94,594,500 positions in both metrics: the packed table's residue and
// level counts against the plain search's exact distance; the distance that korvex-solve's
// query returns, and its solution played back, at every distance, at random positions and
// at every position their solutions and the farthest positions' ways pass; and the figures
// of --stats, in JSON and as text, against the two independent searches.
TEST(SolverWholeSearch, EveryPositionAndTheFiguresAgreeWithAPlainSearch) {
    const CommandRun json = RunSolver({"--stats", "--json"});
    const CommandRun text = RunSolver({"--stats"});
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(text.status, 0) << text.err;
    const size_t split = json.out.find("\"vantrel\"");
    ASSERT_NE(split, std::string::npos) << json.out;
    const std::string shapesJson = json.out.substr(0, split);
    const std::string vantrelJson = json.out.substr(split);

    std::vector<uint64_t> shapeHistograms[2];
    std::vector<uint64_t> oneColourHistograms[2];
    for (const MetricCase& c : kMetrics) {
        const int m = c.metric == SolverMetric::Key ? 0 : 1;
        const std::string suffix = std::string("_") + c.name;
        // The shapes: the slot-string search over the kinds alone.
        shapeHistograms[m] = HistogramOf(SearchStrings(c.metric, true, 100));
        EXPECT_EQ(JsonNumbers(shapesJson, "histogram" + suffix), shapeHistograms[m]) << c.name;
        EXPECT_EQ(JsonNumber(shapesJson, "largest" + suffix),
                  static_cast<int>(shapeHistograms[m].size()) - 1)
            << c.name;
        const std::vector<std::string> farShape = JsonStrings(shapesJson, "farthest" + suffix);
        ASSERT_EQ(farShape.size(), 2u) << c.name;
        SolverPosition position = HomePosition();
        ASSERT_TRUE(PlayKeys(farShape[0], position)) << farShape[0];
        EXPECT_EQ(ShapeDistanceByStrings(position, c.metric),
                  static_cast<int>(shapeHistograms[m].size()) - 1)
            << c.name << " " << farShape[0];

        // Every one-colour position.
        const ExactDistances exact = SearchEveryPosition(c.metric);
        oneColourHistograms[m] = exact.histogram;
        const DistanceTable& table = GetDistanceTable(c.metric);
        EXPECT_EQ(table.histogram, exact.histogram) << c.name;
        uint64_t differ = 0;
        uint32_t firstDiffering = kNoPosition;
        for (uint32_t index = 0; index < kPositionCount; ++index) {
            const uint8_t d = exact.distance[index];
            if (d == kUnreached || d % 3 != table.EntryAt(index)) {
                firstDiffering = differ++ == 0 ? index : firstDiffering;
            }
        }
        EXPECT_EQ(differ, 0u) << c.name << ": the first at index " << firstDiffering;

        EXPECT_EQ(JsonNumbers(vantrelJson, "histogram" + suffix), exact.histogram) << c.name;
        EXPECT_EQ(JsonNumber(vantrelJson, "largest" + suffix),
                  static_cast<int>(exact.histogram.size()) - 1)
            << c.name;
        const std::vector<std::string> far = JsonStrings(vantrelJson, "farthest" + suffix);
        ASSERT_EQ(far.size(), 2u) << c.name;
        position = HomePosition();
        ASSERT_TRUE(PlayKeys(far[0], position)) << far[0];
        EXPECT_EQ(static_cast<int>(exact.distance[PositionIndexOf(position)]),
                  static_cast<int>(exact.histogram.size()) - 1)
            << c.name << " " << far[0];
        // A shortest way out passes a position at every distance on its way.
        ExpectQueriesAlong(exact, HomePosition(), far[0], [](int played) { return played; });
        for (uint32_t index : QueriedPositions(exact, c.randomQueries)) {
            const SolverAnswer answer = Solve(PositionAt(index), SolverTarget::OneColour, c.metric);
            ASSERT_EQ(answer.distance, static_cast<int>(exact.distance[index]))
                << c.name << " index " << index;
            std::string why;
            ASSERT_TRUE(SolutionBringsHome(PositionAt(index), false, c.metric, answer.keys,
                                           exact.distance[index], why))
                << c.name << " index " << index << ": " << why;
            // Each move of an optimal solution brings the position one nearer.
            ExpectQueriesAlong(exact, PositionAt(index), answer.keys,
                               [&](int played) { return answer.distance - played; });
        }
    }
    EXPECT_EQ(JsonNumber(shapesJson, "reachable"), kShapeCount);
    EXPECT_EQ(JsonNumber(vantrelJson, "reachable"), static_cast<int>(kPositionCount));
    // The text form says the same.
    for (const std::string& expected :
         {SummaryLine("shapes", shapeHistograms[0], shapeHistograms[1], kShapeCount),
          SummaryLine("vantrel", oneColourHistograms[0], oneColourHistograms[1], kPositionCount),
          CountTable("shapes, key metric", shapeHistograms[0]) +
              CountTable("shapes, twist metric", shapeHistograms[1]) +
              CountTable("vantrel, key metric", oneColourHistograms[0]) +
              CountTable("vantrel, twist metric", oneColourHistograms[1])}) {
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\nnot in\n"
                                                              << text.out;
    }
}
