// two_phase.h -- the fast four-colour solver: to a square shape, then home within them
//
// The square shapes are home's with each layer turned by 0, 1 or 2 slots: nine shapes
// that every layer turn keeps. The revolve keeps two of them: the one that key 4 makes
// from home (Q: the layers one slot apart) and the one of key 1; from the others it leads
// out. In Q the cut runs between three-slot sectors, each a wedge and a kite, and the
// moves that keep Q (turns by three slots, the revolve) carry every sector whole: they
// never part a wedge from its kite, so unlike the family's three-layer solvers a second
// phase of those moves alone reaches only 8! of Q's 8! x 8! arrangements. Turning a layer
// by one slot between Q and the shape of key 1 pairs each kite with the next wedge, so:
//  - Phase 1 brings the shape to a square one, with the parity that phase 2 can solve
//    there, pruned on a table of shape x parity (exact distances, 38,610 entries).
//  - Phase 2 pairs every kite with the wedge beside which it stands at home in Q, with the
//    moves that stay in the square shapes, by a table of square shape x pairing (the
//    kites' order relative to the wedges', 9 x 8! entries, exact).
//  - Phase 3 brings the sectors home in Q by turns by three slots and the revolve (a table
//    of the 8! orders of the wedges, exact), and key 5 ends at home.
// Which parities phase 2 reaches: a turn by one slot is odd when a block passes the first
// slot and even otherwise, which depends on the square shape alone, and the revolves keep
// the parity; so the parity of the sixteen blocks' order is tied to the square shape. The
// table, built from home, shows it: it reaches exactly half of the 9 x 8! pairings, one
// parity in each square shape (tests/solver checks the count).
// Phase 1 aims at that parity. The search tries longer phase-1 solutions, each finished
// by phases 2 and 3, until it has spent its budget of search nodes (not of time), so a
// position gets the same solution on every build. In keys phases 2 and 3 follow their
// tables. In twists, where a pair followed by a pair is one twist:
//  - phase 2 is searched, not walked: its shortest solutions and those one move longer,
//    a few nodes' worth at each phase-1 solution (many phase-1 solutions with a few
//    phase-2 ones each do better than the other way round);
//  - phase 3 ends with the pair that leaves Q for home, and its table counts that pair,
//    and whether a first pair (3a,3b) merges with phase 2's last: every phase-2 solution
//    is weighed by a look-up, and only one that could beat the best is walked;
//  - half the budget goes to the position's mirror image (solver/mirror_image.h), whose
//    stages are others, and the shorter solution is kept. The other two symmetries that
//    keep the keys give images whose stages are nearly the position's and the mirror
//    image's: sharing the budget with them made the solutions longer.
// The budget buys length slowly, so what the twist search gains comes from cheaper nodes:
// the pairing after each pair is ranked by two look-ups, and each phase-1 solution is
// played on from the last move it shares with the one before.
#pragma once

#include <cstdint>
#include <string>

#include "solver/distance_table.h"
#include "solver/position.h"

// Nodes a solve may visit before it keeps the best solution found (a first solution is
// always completed), by metric: a node of the twist metric looks at up to 143 pairs, the
// phase-1 moves that its table rules out not counted.
constexpr uint64_t kFastNodeBudgetKeys = 20000;
constexpr uint64_t kFastNodeBudgetTwists = 28000;

struct FastAnswer {
    bool solved = false; // false: the position is not one (blocks unnamed or overlapping)
    int moves = 0;       // in the metric asked for
    int lowerBound = 0;  // no solution is shorter: the distance over shape x parity
    std::string keys;
    std::string notation;
    uint64_t nodes = 0; // search nodes visited
};

// nodeBudget 0: the metric's own.
FastAnswer SolveColoursFast(const SolverPosition& position, SolverMetric metric,
                            uint64_t nodeBudget = 0);

// The largest lower bound of any position (over shape x parity).
int LargestLowerBound(SolverMetric metric);

// The tables of both metrics, built on first use (thread-safe): their size and build time.
struct TwoPhaseFigures {
    size_t bytes = 0;
    double buildSeconds = 0.0;
};
TwoPhaseFigures BuildTwoPhaseTables();

// What the count's argument reads off the tables (tests/solver checks it).
struct TwoPhaseReach {
    int pairingsReached = 0;        // of 9 x 8!, by phase 2's moves, in both metrics
    int pairingsInPairSquare = 0;   // of 8!, those in Q
    int sectorOrdersReached = 0;    // of 8!, by phase 3's
    int shapeParitiesReached = 0;   // of 2 x 19,305, by every move
    int shapeParitiesToSquares = 0; // of 2 x 19,305, that reach phase 2
};
TwoPhaseReach ReachOfTwoPhaseTables();

// Keys with the turns between two revolves summed and written the short way, turns of no
// net effect dropped, and two revolves that meet undone.
std::string SimplifiedKeys(const std::string& keys);
// Moves of keys in the metric, counted as the notation writes them.
int MovesOfKeys(const std::string& keys, SolverMetric metric);
