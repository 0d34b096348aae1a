// colour_record_metric.h -- the shape of one metric's recorded four-colour figures
//
// The figures themselves are in solver/colour_record.h, made by a long benchmark run; this
// header only says how they are laid out, so the record stays data and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kColourRecordMostDistance = 64;
constexpr size_t kColourRecordMostSampled = 1000;

struct ColourRecordMetric {
    size_t sampled;
    int solved; // the searches that found their optimal distance within nodeLimit
    uint64_t nodeLimit;
    const char* mean;                         // of the solved, as printed
    int largest;                              // the largest distance found
    int histogram[kColourRecordMostDistance]; // positions by distance, 0..largest
    const char* hardestKeys;     // a scramble from the start to the first position `largest` away
    const char* hardestNotation; // the same scramble
    double seconds;              // the recording run's time for this metric's sample
    // Each sampled position's optimal distance, in draw order; -d where the search gave up
    // having ruled out every solution shorter than d.
    int8_t distances[kColourRecordMostSampled];
};
