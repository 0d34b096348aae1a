// solver_colour_record_test.cpp -- vantrel-b's recorded sample figures, held together
//
// The figures come from a run of minutes (korvex_colour_optimal_bench --record), so here
// they are held against themselves and the draw instead: every summary figure must follow
// from the per-position distances, the seed must still draw the sampled positions, the
// hardest scrambles must play, and --stats must print the record as it stands. The
// distances themselves are solved again, for a few positions, in the large-table tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/colour_position.h"
#include "solver/colour_record.h"
#include "solver/notation.h"
#include "solver/scramble.h"
#include "tests/solver/solver_checks.h"

using namespace solver_checks;

namespace {

// Ties a recorded metric to the word for it. The word is also pasted into JSON field names
// ("solved_" + unit) and the table heading, so it must match what korvex-solve prints.
struct Metric {
    const char* unit;
    const ColourRecordMetric& record;
};
const Metric kMetrics[] = {{"key", kColourRecordKey}, {"twist", kColourRecordTwist}};

// Reseeds the shared generator, then folds the text of the first `first` drawn positions into one
// 64-bit FNV-1a hash. Both the draw order and the exact position text count. The generator is left
// advanced, so a caller that wants the sample from its start must seed again.
uint64_t DrawChecksum(uint32_t seed, size_t first) {
    SeedRandomNumbers(seed);
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < first; ++i) {
        for (char c : PositionText(DrawColourPosition())) {
            // Without the cast, a char that is negative on some platforms would sign-extend and
            // flip the hash's upper bits.
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    return hash;
}

// Distances 0 to `largest` inclusive, hence the + 1: a largest of 4 gives five entries. Zero
// counts stay in, as in the JSON list this is compared with.
std::vector<uint64_t> HistogramOf(const ColourRecordMetric& record) {
    return std::vector<uint64_t>(record.histogram, record.histogram + record.largest + 1);
}

} // namespace

TEST(SolverColourRecord, SummaryFollowsFromEachPositionsDistance) {
    for (const Metric& metric : kMetrics) {
        const ColourRecordMetric& r = metric.record;
        SCOPED_TRACE(metric.unit);
        // These bounds stop the test instead of merely failing it, because the loops below index
        // by them.
        ASSERT_GE(r.sampled, 1000u);
        ASSERT_LE(r.sampled, kColourRecordMostSampled);
        ASSERT_GE(r.largest, 0);
        ASSERT_LT(static_cast<size_t>(r.largest), kColourRecordMostDistance);
        std::vector<int> counts(kColourRecordMostDistance, 0);
        int solved = 0;
        int largest = -1;
        double total = 0;
        for (size_t i = 0; i < r.sampled; ++i) {
            const int d = r.distances[i];
            ASSERT_NE(d, 0) << "position " << i << ": only the start is 0 away";
            // A negative entry marks a position with no distance. It adds to neither the count nor
            // the total, so the mean is over solved positions only: 12, -1, 14 gives solved 2,
            // largest 14 and mean 13.000.
            if (d > 0) {
                ++counts[static_cast<size_t>(d)];
                ++solved;
                total += d;
                largest = std::max(largest, d);
            }
        }
        EXPECT_EQ(solved, r.solved);
        EXPECT_EQ(largest, r.largest);
        // Runs over the whole array, not just up to `largest`, so a stray count beyond the largest
        // distance fails too.
        for (size_t d = 0; d < kColourRecordMostDistance; ++d) {
            EXPECT_EQ(counts[d], r.histogram[d]) << "distance " << d;
        }
        // The record keeps its mean as text, so the comparison is of the three printed decimals,
        // not of doubles.
        char mean[32];
        std::snprintf(mean, sizeof mean, "%.3f", total / solved);
        EXPECT_EQ(std::string(mean), r.mean);
        // The hardest scramble plays from the start (no refused revolve).
        SolverPosition played = HomePosition();
        for (char key : std::string(r.hardestKeys)) {
            ASSERT_TRUE(ApplyKeyMove(played, key - '1')) << r.hardestKeys;
        }
        EXPECT_FALSE(IsColourHome(played));
        EXPECT_EQ(NotationOfKeys(r.hardestKeys), r.hardestNotation);
    }
}

// The recorded seed draws the recorded positions; another seed does not (so the checksum
// sees them). Each hardest scramble reaches the first sampled position that far.
TEST(SolverColourRecord, SeedStillDrawsTheSample) {
    EXPECT_EQ(DrawChecksum(kColourRecordSeed, kColourRecordDrawChecked), kColourRecordDrawChecksum);
    EXPECT_NE(DrawChecksum(kColourRecordSeed + 1, kColourRecordDrawChecked),
              kColourRecordDrawChecksum);
    // The checksums above have used up draws, so the seed is set again: sample[i] must be the
    // position that distances[i] belongs to. Both metrics index this one sample, so the twist
    // record must not be longer than the key record.
    SeedRandomNumbers(kColourRecordSeed);
    std::vector<SolverPosition> sample;
    for (size_t i = 0; i < kColourRecordKey.sampled; ++i) {
        sample.push_back(DrawColourPosition());
    }
    for (const Metric& metric : kMetrics) {
        const ColourRecordMetric& r = metric.record;
        SCOPED_TRACE(metric.unit);
        size_t first = 0;
        // Stops at the earliest position at the largest distance, so ties go to the first: 12, 15,
        // 14, 15 stops at index 1. The assertion after it catches a `largest` that no position
        // has.
        while (first < r.sampled && r.distances[first] != r.largest) {
            ++first;
        }
        ASSERT_LT(first, r.sampled);
        SolverPosition played = HomePosition();
        for (char key : std::string(r.hardestKeys)) {
            ASSERT_TRUE(ApplyKeyMove(played, key - '1')) << r.hardestKeys;
        }
        EXPECT_EQ(PositionText(played), PositionText(sample[first])) << "position " << first;
    }
}

TEST(SolverColourRecord, StatsPrintTheRecord) {
    const CommandRun json = RunSolver({"--stats", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const size_t at = json.out.find("\"vantrel-b\": {");
    ASSERT_NE(at, std::string::npos) << json.out;
    // Cutting here keeps the lookups below from finding a field of the same name in an earlier
    // section.
    const std::string colour = json.out.substr(at);
    // The opening `"vantrel-b": {` is 14 characters long, so this field must come directly after
    // the brace.
    EXPECT_EQ(colour.find("\"positions\": 31384184832000,"), 14u) << colour;
    EXPECT_EQ(JsonNumber(colour, "sampled"), static_cast<int>(kColourRecordKey.sampled));
    EXPECT_EQ(JsonNumber(colour, "seed"), static_cast<int>(kColourRecordSeed));
    EXPECT_EQ(JsonString(colour, "recorded"), kColourRecordDate);
    const CommandRun text = RunSolver({"--stats"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("vantrel-b: 31384184832000 positions; recorded " +
                            std::string(kColourRecordDate) + " from " +
                            std::to_string(kColourRecordKey.sampled) + " drawn at random (seed " +
                            std::to_string(kColourRecordSeed) + ")\n"),
              std::string::npos)
        << text.out;
    for (const Metric& metric : kMetrics) {
        const ColourRecordMetric& r = metric.record;
        const std::string u = metric.unit;
        SCOPED_TRACE(u);
        EXPECT_EQ(JsonNumber(colour, "solved_" + u), r.solved);
        // JsonNumber returns an int, so the mean is matched as text. The closing comma rules out
        // extra digits: "13.250," is not found in "13.2504,".
        EXPECT_NE(colour.find("\"mean_" + u + "\": " + r.mean + ","), std::string::npos);
        EXPECT_EQ(JsonNumber(colour, "largest_found_" + u), r.largest);
        EXPECT_EQ(JsonNumbers(colour, "histogram_" + u), HistogramOf(r));
        EXPECT_EQ(JsonStrings(colour, "hardest_found_" + u),
                  (std::vector<std::string>{r.hardestKeys, r.hardestNotation}));
        // The text: the summary line, the hardest line and the table of non-empty rows.
        const std::string name = u == "key" ? "keys" : "twists";
        // The padding lines the figures up: "keys:" with three blanks and "twists:" with one are
        // both eight characters.
        EXPECT_NE(text.out.find("  " + name + ":" + (u == "key" ? "   " : " ") +
                                std::to_string(r.solved) + " solved, mean " + r.mean +
                                ", largest found " + std::to_string(r.largest) + "\n"),
                  std::string::npos);
        EXPECT_NE(text.out.find("  hardest found (" + name + "):" + (u == "key" ? "   " : " ") +
                                r.hardestKeys + "  " + r.hardestNotation + "\n"),
                  std::string::npos);
        // The heading and rows are built as one string and searched for whole, so a missing,
        // reordered or inserted row fails. Distances with no positions are left out here, unlike
        // in the JSON histogram.
        std::string table = "vantrel-b sample, " + u + " metric\n  distance  positions\n";
        for (int d = 0; d <= r.largest; ++d) {
            if (r.histogram[d] > 0) {
                char line[64];
                std::snprintf(line, sizeof line, "  %8d  %d\n", d, r.histogram[d]);
                table += line;
            }
        }
        EXPECT_NE(text.out.find(table), std::string::npos) << table;
    }
}
