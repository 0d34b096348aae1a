// colour_command.cpp -- the four-colour answer and the scrambles, written for korvex-solve
#include "solver/colour_command.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "solver/all_command.h"
#include "solver/colour_optimal.h"
#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/two_phase.h"

namespace {

// " 1 key", " 2 twists": a count in the metric, as korvex-solve writes distances.
std::string InMetric(int count, SolverMetric metric) {
    // The leading space lets a caller append the count straight after a label such as "moves:";
    // WriteScrambles cuts it off with substr(1) where the count follows a bracket. Only a count of
    // 1 is singular, so 0 gives " 0 twists".
    return " " + std::to_string(count) + (metric == SolverMetric::Key ? " key" : " twist") +
           (count == 1 ? "" : "s");
}

// A layer as twelve characters (w a wedge, < and > the halves of a kite) and the blocks on
// its slots: wedges A..H and kites a..h by their column in the program's block table.
void DescribeBlocks(const SolverPosition& position, std::string& out) {
    static const char* const kNames[kSolverLayers] = {"upper layer:  ", "bottom layer: "};
    for (int layer = 0; layer < kSolverLayers; ++layer) {
        // Both strings have one character a slot, so a slot that no block of this layer covers
        // keeps its question mark.
        std::string kinds(kSolverSlots, '?');
        std::string names(kSolverSlots, '?');
        for (const PlacedBlock& block : position.blocks) {
            if (block.layer != layer) {
                continue;
            }
            const bool wedge = block.width == 1;
            // Width alone tells the kinds apart. Kite numbers follow the wedges', so kKindBlocks
            // is taken off first: with eight blocks of a kind, wedge 2 is C and kite 10 is c.
            const char name =
                static_cast<char>(wedge ? 'A' + block.block : 'a' + block.block - kKindBlocks);
            kinds[block.start] = wedge ? 'w' : '<';
            names[block.start] = name;
            if (!wedge) {
                // A kite covers two slots and may run over the end of the layer: one that starts
                // at slot 11 has its second half at slot 0, hence the modulo.
                kinds[(block.start + 1) % kSolverSlots] = '>';
                names[(block.start + 1) % kSolverSlots] = name;
            }
        }
        out += kNames[layer] + kinds + "  blocks " + names + "\n";
    }
}

} // namespace

void WriteColourAnswer(const SolverPosition& position, SolverMetric metric, bool fast, bool json,
                       std::string& out, SearchProgress progress) {
    FastAnswer answer;
    if (!fast) {
        const OptimalColourAnswer optimal =
            SolveColoursOptimally(position, metric, 0, progress, ColourPruning::Auto, 0);
        if (optimal.found) {
            // Setting both to the same number is what marks the answer as optimal in the
            // comparison below.
            answer.moves = answer.lowerBound = optimal.distance;
            answer.keys = optimal.keys;
            answer.notation = NotationOfKeys(optimal.keys);
        } else {
            answer = SolveColoursFast(position, metric);
            // A search that gave up still leaves in its distance a bound it has proved, so the
            // larger of the two bounds holds. If the fast solver finds 14 moves with a bound of 9
            // and the search has ruled out everything below 14, the answer counts as optimal after
            // all.
            answer.lowerBound = std::max(answer.lowerBound, optimal.distance);
        }
    } else {
        answer = SolveColoursFast(position, metric);
    }
    const bool optimal = answer.moves == answer.lowerBound;
    if (json) {
        out += "{\"moves\": " + std::to_string(answer.moves) +
               (optimal ? ", \"optimal\": true, \"distance\": " + std::to_string(answer.moves)
                        : ", \"optimal\": false, \"lower_bound\": " +
                              std::to_string(answer.lowerBound)) +
               ", \"solution_keys\": \"" + answer.keys + "\", \"solution\": \"" + answer.notation +
               "\"}\n";
        // The JSON object must be the whole output, so the layers and blocks are written only
        // after this point.
        return;
    }
    DescribeBlocks(position, out);
    out += "moves:" + InMetric(answer.moves, metric) + " (every block home; " +
           (optimal ? std::string("the fewest")
                    : "may not be the fewest: at least " + std::to_string(answer.lowerBound)) +
           ")\n";
    out +=
        "solution: " + (answer.notation.empty() ? std::string("(none needed)") : answer.notation) +
        "\n";
    out += "keys:     " + answer.keys + "\n";
}

void WriteAllColourSolutions(const SolverPosition& position, SolverMetric metric, size_t most,
                             bool json, std::string& out, SearchProgress progress) {
    const OptimalColourList optimal = ListColoursOptimally(position, metric, most, 0, progress);
    SolutionList list;
    list.known = optimal.found;
    list.distance = optimal.distance;
    list.complete = optimal.complete;
    list.keys = optimal.keys;
    if (!json) {
        DescribeBlocks(position, out);
    }
    WriteSolutionList(list, metric, "every block home", json, out);
}

void WriteScrambles(const ScrambleRequest& request, bool optimal, bool json, std::string& out,
                    SearchProgress progress) {
    std::vector<Scramble> scrambles = DrawScrambles(request);
    // Other scrambles keep the distance and exact flag that DrawScrambles gave them.
    if (optimal && request.colours) {
        // Each scramble's optimal distance, one search a core: each search alone decides its
        // answer, so the text does not depend on how many run at once.
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        // hardware_concurrency may return 0 when the number is unknown; at least one thread must
        // run or no scramble would be searched.
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        for (size_t t = 0; t < std::min(cores, scrambles.size()); ++t) {
            threads.emplace_back([&] {
                // The atomic counter hands each index to one thread only, so no two threads write
                // the same scramble and no lock is needed. A thread ends when it draws an index
                // past the last.
                for (size_t i = next++; i < scrambles.size(); i = next++) {
                    Scramble& scramble = scrambles[i];
                    // The scramble's position is rebuilt by playing its keys from home; key
                    // characters start at '1' and moves at 0.
                    SolverPosition position = HomePosition();
                    for (char key : scramble.keys) {
                        ApplyKeyMove(position, key - '1');
                    }
                    const OptimalColourAnswer answer =
                        SolveColoursOptimally(position, request.metric, 0, progress);
                    scramble.exact = answer.found;
                    // The distance already there may be a better lower bound than a search that
                    // gave up can prove: 11 before and 9 now stays 11.
                    scramble.distance = std::max(scramble.distance, answer.distance);
                }
            });
        }
        // The threads hold references to the counter and the scrambles, so all must end before the
        // counter goes out of scope and the results are read.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    if (json) {
        out += "[";
    }
    for (size_t i = 0; i < scrambles.size(); ++i) {
        const Scramble& s = scrambles[i];
        // An exact distance is "distance"; for four colours without one, the lower bound.
        const std::string distance =
            (s.exact ? "\"distance\": " : "\"lower_bound\": ") + std::to_string(s.distance);
        if (json) {
            // The separator goes before each entry but the first, so an empty list comes out as []
            // and no comma trails.
            out += std::string(i ? ", " : "") + "{\"scramble\": \"" + s.notation +
                   "\", \"scramble_keys\": \"" + s.keys +
                   "\", \"moves\": " + std::to_string(s.moves) + ", " + distance + "}";
            continue;
        }
        out += s.notation + "  keys " + s.keys + "  (" +
               InMetric(s.moves, request.metric).substr(1) + "; " +
               (s.exact ? "distance " : "distance at least ") + std::to_string(s.distance) + ")\n";
    }
    if (json) {
        out += "]\n";
    }
}
