// all_command.cpp -- the list of optimal solutions, written for korvex-solve --all
#include "solver/all_command.h"

#include "solver/notation.h"

// Turns a finished solution list into text and appends it to `out`, leaving what the caller
// already wrote there. JSON is settled first and returns at once; it uses neither `metric` nor
// `goal`. The text form gives the distance before the solutions, and stops early when only a lower
// bound is known.
void WriteSolutionList(const SolutionList& list, SolverMetric metric, const std::string& goal,
                       bool json, std::string& out) {
    const std::string count = std::to_string(list.keys.size());
    if (json) {
        out += std::string(list.known ? "{\"distance\": " : "{\"lower_bound\": ") +
               std::to_string(list.distance) + ", \"count\": " + count +
               ", \"complete\": " + (list.complete ? "true" : "false") + ", \"solutions\": [";
        for (size_t i = 0; i < list.keys.size(); ++i) {
            out += std::string(i ? ", " : "") + "{\"solution\": \"" + NotationOfKeys(list.keys[i]) +
                   "\", \"solution_keys\": \"" + list.keys[i] + "\"}";
        }
        out += "]}\n";
        return;
    }
    const std::string unit = metric == SolverMetric::Key ? " key" : " twist";
    // The plural follows the distance, not the count of solutions: 1 gives "key", 0 and 2 give
    // "keys".
    const std::string plural = list.distance == 1 ? "" : "s";
    if (!list.known) {
        out += "distance: at least " + std::to_string(list.distance) + unit + plural + " (" + goal +
               "; the search gave up)\nsolutions: none found\n";
        return;
    }
    out += "distance: " + std::to_string(list.distance) + unit + plural + " (" + goal + ")\n";
    out += "solutions: " + count +
           (list.complete ? " (all of them)\n" : " (not all: --limit N lists more)\n");
    for (const std::string& keys : list.keys) {
        // Empty keys mean no move is needed, so words replace the notation and the keys column is
        // dropped.
        out += "  " + (keys.empty() ? std::string("(none needed)") : NotationOfKeys(keys)) +
               (keys.empty() ? "" : "  keys " + keys) + "\n";
    }
}
