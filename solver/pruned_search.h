// pruned_search.h -- an optimal one-colour solution by iterative deepening, without the whole table
//
// The whole distance table takes seconds to build on one core (the page's worker has one),
// so the page searches instead: IDA* in the key metric, pruned by the distances of two
// parts of the position. A part is the shape with the sets of one kind of block only, the
// wedges' or the kites': 19,305 x 70 entries each, a byte an entry, built by a breadth-first
// search over each part in a tenth of a second or so, as wasm too. A move takes a part to a
// part that depends on nothing else (the move tables reorder the wedges and the kites each
// by the shape alone), so a part's distance never exceeds the position's, and the larger of
// the two is a lower bound that changes by at most one a move: the search's first solution
// is optimal.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/position_index.h"
#include "solver/solver.h"

constexpr uint32_t kPartCount = uint32_t{kShapeCount} * kSetChoices;

// Key-metric distances of the two parts, indexed shape * kSetChoices + set choice.
struct PartDistances {
    std::vector<uint8_t> wedges;
    std::vector<uint8_t> kites;
    double buildSeconds = 0.0;
};

// Built on first use and kept (thread-safe).
const PartDistances& GetPartDistances();
bool HasPartDistances();

// What a search did, for the benchmarks: positions visited and depths tried.
struct SearchFigures {
    uint64_t nodes = 0;
    int depths = 0;
};

// An optimal key-metric solution of the one-colour position; distance -1 and no moves for
// a position that is not one (every real one-colour position can be solved).
SolverAnswer SolveOneColourBySearch(const SolverPosition& position,
                                    SearchFigures* figures = nullptr);
