// colour_stats.h -- vantrel-b's figures for `korvex-solve --stats`, from the recorded sample
//
// Too many four-colour positions to search them all, and an optimal solution of each
// sampled one takes up to minutes: the figures are read from solver/colour_record.h, made
// once by korvex_colour_optimal_bench --record, never searched again here.
#pragma once

#include <string>

// The "vantrel-b" member of the --stats JSON object: `"vantrel-b": {...}`.
std::string ColourStatsJson();
// The text form's lines: a summary, the hardest positions found, one table per metric.
std::string ColourStatsText();
