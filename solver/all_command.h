// all_command.h -- korvex-solve --all: the list of optimal solutions, as text or JSON
#pragma once

#include <string>

#include "solver/all_solutions.h"
#include "solver/distance_table.h"

// After the caller's picture of the position: the distance (`goal` says home for what, e.g.
// "what vantrel shows") and each solution in the notation and as keys; or one JSON object
// {"distance": D, "count": C, "complete": true|false, "solutions": [{"solution": ...,
// "solution_keys": ...}, ...]}, "lower_bound" in place of "distance" when it is not known.
void WriteSolutionList(const SolutionList& list, SolverMetric metric, const std::string& goal,
                       bool json, std::string& out);
