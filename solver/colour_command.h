// colour_command.h -- korvex-solve's four-colour answers and its scrambles, as text or JSON
#pragma once

#include <cstddef>
#include <string>

#include "solver/distance_table.h"
#include "solver/position.h"
#include "solver/scramble.h"

// The answer for `position`: its layers, blocks and solution, or one JSON object. Optimal
// in the key metric unless `fast` ({"moves": N, "optimal": true, "distance": N, ...});
// otherwise, or when the optimal search gives up, the fast solver's ({"moves": N,
// "optimal": false, "lower_bound": L, ...}, or the optimal form when it meets the bound).
// `progress` hears how far the optimal search's large tables are, when it builds them.
void WriteColourAnswer(const SolverPosition& position, SolverMetric metric, bool fast, bool json,
                       std::string& out, SearchProgress progress = nullptr);

// Every optimal solution of `position` (at most `most`), after its layers and blocks, or one
// JSON object (solver/all_command.h); `progress` as for one answer.
void WriteAllColourSolutions(const SolverPosition& position, SolverMetric metric, size_t most,
                             bool json, std::string& out, SearchProgress progress = nullptr);

// The scrambles of `request`: a line each, or one JSON list. With `optimal`, four-colour
// scrambles come with their optimal distance where the search finds it (and the lower bound
// it proves where it gives up), one search a core.
void WriteScrambles(const ScrambleRequest& request, bool optimal, bool json, std::string& out,
                    SearchProgress progress = nullptr);
