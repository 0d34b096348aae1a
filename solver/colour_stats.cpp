// colour_stats.cpp -- vantrel-b's recorded figures, written as --stats prints them
#include "solver/colour_stats.h"

#include <cstdio>

#include "solver/colour_position.h"
#include "solver/colour_record.h"

namespace {

// Writes the counts from distance 0 through `largest` inclusive, zeros too, so an entry's place in
// the list is its distance: counts 1, 0, 4 with `largest` 2 give [1, 0, 4]. `largest` must stay
// below kColourRecordMostDistance.
std::string HistogramJson(const ColourRecordMetric& metric) {
    std::string list = "[";
    for (int d = 0; d <= metric.largest; ++d) {
        list += (d ? ", " : "") + std::to_string(metric.histogram[d]);
    }
    return list + "]";
}

// Returns bare members without braces, so that both metrics can sit in one object; the unit suffix
// keeps their names apart. The mean goes in unquoted and must read as a JSON number; the hardest
// strings are not escaped, so they must hold no quote or backslash.
std::string MetricJson(const ColourRecordMetric& metric, const char* unit) {
    const std::string u = unit;
    return "\"solved_" + u + "\": " + std::to_string(metric.solved) + ", \"mean_" + u +
           "\": " + metric.mean + ", \"largest_found_" + u +
           "\": " + std::to_string(metric.largest) + ", \"histogram_" + u +
           "\": " + HistogramJson(metric) + ", \"hardest_found_" + u + "\": [\"" +
           metric.hardestKeys + "\", \"" + metric.hardestNotation + "\"]";
}

std::string MetricTable(const ColourRecordMetric& metric, const char* title) {
    std::string out = std::string(title) + "\n  distance  positions\n";
    for (int d = 0; d <= metric.largest; ++d) {
        if (metric.histogram[d] == 0) {
            continue; // the sample's nearest positions are far from the start
        }
        // A row needs at most 25 bytes with its terminator: 2 + 8 + 2, up to 11 for the count, and
        // the newline.
        char line[64];
        std::snprintf(line, sizeof line, "  %8d  %d\n", d, metric.histogram[d]);
        out += line;
    }
    return out;
}

} // namespace

// The sample size comes from the key record alone, so it describes both metrics only while their
// samples are equally large. The last brace closes this member, not the enclosing object.
std::string ColourStatsJson() {
    return "\"vantrel-b\": {\"positions\": " + std::to_string(kColourPositionCount) +
           ", \"sampled\": " + std::to_string(kColourRecordKey.sampled) +
           ", \"seed\": " + std::to_string(kColourRecordSeed) + ", \"recorded\": \"" +
           kColourRecordDate + "\", " + MetricJson(kColourRecordKey, "key") + ", " +
           MetricJson(kColourRecordTwist, "twist") + "}";
}

std::string ColourStatsText() {
    const ColourRecordMetric& key = kColourRecordKey;
    const ColourRecordMetric& twist = kColourRecordTwist;
    std::string out = "vantrel-b: " + std::to_string(kColourPositionCount) +
                      " positions; recorded " + kColourRecordDate + " from " +
                      std::to_string(key.sampled) + " drawn at random (seed " +
                      std::to_string(kColourRecordSeed) + ")\n";
    out += "  keys:   " + std::to_string(key.solved) + " solved, mean " + key.mean +
           ", largest found " + std::to_string(key.largest) + "\n";
    out += "  twists: " + std::to_string(twist.solved) + " solved, mean " + twist.mean +
           ", largest found " + std::to_string(twist.largest) + "\n";
    // The std::string wrapper is needed: two char pointers cannot be joined with +.
    out += "  hardest found (keys):   " + std::string(key.hardestKeys) + "  " +
           key.hardestNotation + "\n";
    out += "  hardest found (twists): " + std::string(twist.hardestKeys) + "  " +
           twist.hardestNotation + "\n";
    out += MetricTable(key, "vantrel-b sample, key metric");
    out += MetricTable(twist, "vantrel-b sample, twist metric");
    return out;
}
