// colour_command.h -- korvex-solve's four-colour answers and its scrambles, as text or JSON
#pragma once

#include <string>

#include "solver/distance_table.h"
#include "solver/position.h"
#include "solver/scramble.h"

// The fast solver's answer for `position`: its layers, blocks and solution, or one JSON
// object ({"moves": N, "optimal": false, "lower_bound": L, ...}; the optimal form with
// "distance" when the solution is as short as the lower bound).
void WriteColourAnswer(const SolverPosition& position, SolverMetric metric, bool json,
                       std::string& out);

// The scrambles of `request`: a line each, or one JSON list.
void WriteScrambles(const ScrambleRequest& request, bool json, std::string& out);
