// colour_optimal.cpp -- iterative deepening on the one-colour distances, in both metrics
#include "solver/colour_optimal.h"

#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solver.h"

namespace {

constexpr int kRevolve = 2;
constexpr int kMaxRun = kSolverSlots / 2;

struct OptimalSearch {
    const DistanceTable& table;
    const MoveTables& moves;
    uint64_t nodeLimit;
    uint64_t nodes = 0;
    std::string keys{};
    std::vector<std::string>* found = nullptr; // listing: every hit, until `wanted`
    size_t wanted = 0;
};

// At home: true ends the search; a listing keeps the hit and goes on until it has enough.
bool Hit(OptimalSearch& s) {
    if (s.found == nullptr) {
        return true;
    }
    s.found->push_back(s.keys);
    return s.found->size() >= s.wanted;
}

// The same canonical order as the fast solver's: no key after its inverse, no two
// revolves, runs of at most six (six only one way), upper turns before bottom turns.
bool Allows(int lastKey, int run, bool bottomTurned, int key) {
    const int nowRun = key == lastKey ? run + 1 : 1;
    const bool inverse = lastKey >= 0 && key != kRevolve && InverseKeyMove(key) == lastKey;
    return !inverse && !(key == kRevolve && lastKey == kRevolve) && !(key < 2 && bottomTurned) &&
           nowRun <= kMaxRun && !(nowRun == kMaxRun && (key == 0 || key == 4));
}

bool Deepen(OptimalSearch& s, const SolverPosition& position, uint32_t index, int bound, int cost,
            int limit, int lastKey, int run, bool bottomTurned) {
    ++s.nodes;
    if (cost + bound > limit || s.nodes > s.nodeLimit) {
        return false;
    }
    if (bound == 0 && IsColourHome(position)) {
        return Hit(s);
    }
    for (int key = 0; key < kKeyMoves; ++key) {
        if (!Allows(lastKey, run, bottomTurned, key)) {
            continue;
        }
        const uint32_t next = ApplyKeyMoveToIndex(s.moves, index, key);
        if (next == kNoPosition) {
            continue;
        }
        // One key moves the distance by -1, 0 or +1; the entry says which.
        const int entry = s.table.EntryAt(next);
        const int nextBound = entry == (bound + 2) % 3 ? bound - 1
                              : entry == bound % 3     ? bound
                                                       : bound + 1;
        SolverPosition moved = position;
        ApplyKeyMove(moved, key);
        s.keys += static_cast<char>('1' + key);
        if (Deepen(s, moved, next, nextBound, cost + 1, limit, key, key == lastKey ? run + 1 : 1,
                   key == kRevolve ? false : (bottomTurned || key > kRevolve))) {
            return true;
        }
        s.keys.pop_back();
    }
    return false;
}

// The twist metric: pairs (u,d) and revolves alternate; a pair or a revolve moves the
// one-colour twist distance by at most one too.
bool DeepenTwists(OptimalSearch& s, const SolverPosition& position, uint32_t index, int bound,
                  int cost, int limit, bool afterPair, bool afterRevolve) {
    ++s.nodes;
    if (cost + bound > limit || s.nodes > s.nodeLimit) {
        return false;
    }
    if (bound == 0 && IsColourHome(position)) {
        return Hit(s);
    }
    const auto nextBound = [&](uint32_t next) {
        const int entry = s.table.EntryAt(next);
        return entry == (bound + 2) % 3 ? bound - 1 : entry == bound % 3 ? bound : bound + 1;
    };
    const size_t size = s.keys.size();
    const uint32_t revolved = ApplyKeyMoveToIndex(s.moves, index, kRevolve);
    if (!afterRevolve && revolved != kNoPosition) {
        SolverPosition moved = position;
        ApplyKeyMove(moved, kRevolve);
        s.keys += "3";
        if (DeepenTwists(s, moved, revolved, nextBound(revolved), cost + 1, limit, false, true)) {
            return true;
        }
        s.keys.resize(size);
    }
    if (afterPair) {
        return false;
    }
    SolverPosition upper = position;
    uint32_t upperIndex = index;
    for (int u = 0; u < kSolverSlots; ++u) {
        SolverPosition both = upper;
        uint32_t bothIndex = upperIndex;
        for (int d = 0; d < kSolverSlots; ++d) {
            if (u != 0 || d != 0) {
                s.keys += KeysOfPair(u, d);
                if (DeepenTwists(s, both, bothIndex, nextBound(bothIndex), cost + 1, limit, true,
                                 false)) {
                    return true;
                }
                s.keys.resize(size);
            }
            ApplyKeyMove(both, 3);
            bothIndex = ApplyKeyMoveToIndex(s.moves, bothIndex, 3);
        }
        ApplyKeyMove(upper, 1);
        upperIndex = ApplyKeyMoveToIndex(s.moves, upperIndex, 1);
    }
    return false;
}

} // namespace

OptimalColourAnswer SolveColoursOptimally(const SolverPosition& position, SolverMetric metric,
                                          uint64_t nodeLimit) {
    OptimalColourAnswer answer;
    Arrangement arrangement;
    if (!ArrangementOf(position, arrangement)) {
        return answer;
    }
    const DistanceTable& table = GetDistanceTable(metric);
    if (nodeLimit == 0) {
        nodeLimit = metric == SolverMetric::Key ? kOptimalNodeLimitKeys : kOptimalNodeLimitTwists;
    }
    OptimalSearch s{table, GetMoveTables(), nodeLimit};
    const uint32_t index = PositionIndexOf(position);
    const int bound = DistanceOf(table, index);
    answer.distance = bound;
    for (int limit = bound; s.nodes <= nodeLimit; ++limit) {
        s.keys.clear();
        const bool found = metric == SolverMetric::Key
                               ? Deepen(s, position, index, bound, 0, limit, -1, 0, false)
                               : DeepenTwists(s, position, index, bound, 0, limit, false, false);
        if (found) {
            answer.found = true;
            answer.distance = limit;
            answer.keys = s.keys;
            break;
        }
        if (s.nodes <= nodeLimit) {
            answer.distance = limit + 1; // every shorter sequence was tried
        }
    }
    answer.nodes = s.nodes;
    return answer;
}

OptimalColourList ListColoursOptimally(const SolverPosition& position, SolverMetric metric,
                                       size_t most, uint64_t nodeLimit) {
    OptimalColourList list;
    Arrangement arrangement;
    if (!ArrangementOf(position, arrangement)) {
        return list;
    }
    const DistanceTable& table = GetDistanceTable(metric);
    if (nodeLimit == 0) {
        nodeLimit = metric == SolverMetric::Key ? kOptimalNodeLimitKeys : kOptimalNodeLimitTwists;
    }
    OptimalSearch s{table, GetMoveTables(), nodeLimit};
    s.found = &list.keys;
    s.wanted = most + 1; // one more than asked for tells whether the list is whole
    const uint32_t index = PositionIndexOf(position);
    const int bound = DistanceOf(table, index);
    list.distance = bound;
    // No hit below the optimal depth, so the first depth with hits is it, searched whole.
    for (int limit = bound; s.nodes <= nodeLimit && list.keys.empty(); ++limit) {
        s.keys.clear();
        if (metric == SolverMetric::Key) {
            Deepen(s, position, index, bound, 0, limit, -1, 0, false);
        } else {
            DeepenTwists(s, position, index, bound, 0, limit, false, false);
        }
        if (!list.keys.empty() || s.nodes <= nodeLimit) {
            list.distance = list.keys.empty() ? limit + 1 : limit;
        }
    }
    list.found = !list.keys.empty();
    list.complete = list.found && s.nodes <= nodeLimit && list.keys.size() <= most;
    if (list.keys.size() > most) {
        list.keys.resize(most);
    }
    list.nodes = s.nodes;
    return list;
}
