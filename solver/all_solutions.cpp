// all_solutions.cpp -- listing the optimal solutions on the exact tables, one per notation
#include "solver/all_solutions.h"

#include "solver/key_order.h"
#include "solver/position_index.h"
#include "solver/solver.h"

namespace {

// A walk home by neighbours one move nearer. `Nearer(from, to, left)` says whether `to` is
// one move nearer than `from`, which is `left` moves from home.
template <typename Nearer>
struct NearerWalk {
    const MoveTables& tables;
    SolverMetric metric;
    Nearer nearer;
    size_t wanted; // stop once this many are found
    std::vector<std::string>& found;
    std::string keys{};

    // True once `wanted` solutions are found.
    bool Keys(uint32_t index, int left, KeyOrder order) {
        if (left == 0) {
            found.push_back(keys);
            return found.size() >= wanted;
        }
        for (int key = 0; key < kKeyMoves; ++key) {
            if (!order.Allows(key)) {
                continue;
            }
            const uint32_t next = ApplyKeyMoveToIndex(tables, index, key);
            if (next == kNoPosition || !nearer(index, next, left)) {
                continue;
            }
            keys += static_cast<char>('1' + key);
            if (Keys(next, left - 1, order.After(key))) {
                return true;
            }
            keys.pop_back();
        }
        return false;
    }

    bool Twists(uint32_t index, int left, bool afterPair, bool afterRevolve) {
        if (left == 0) {
            found.push_back(keys);
            return found.size() >= wanted;
        }
        bool done = false;
        ForEachNeighbour(tables, SolverMetric::Twist, index, [&](uint32_t next, int step) {
            const bool revolve = step == 0;
            if (done || (revolve ? afterRevolve : afterPair) || !nearer(index, next, left)) {
                return;
            }
            const size_t size = keys.size();
            keys += KeysOfTwistStep(step);
            done = Twists(next, left - 1, !revolve, revolve);
            if (!done) {
                keys.resize(size);
            }
        });
        return done;
    }
};

template <typename Nearer>
SolutionList ListNearer(SolverMetric metric, uint32_t index, int distance, size_t most,
                        Nearer nearer) {
    SolutionList list;
    if (distance < 0) {
        return list;
    }
    list.known = true;
    list.distance = distance;
    // One more than asked for tells whether the list is whole.
    NearerWalk<Nearer> walk{GetMoveTables(), metric, nearer, most + 1, list.keys};
    const bool more = metric == SolverMetric::Key ? walk.Keys(index, distance, KeyOrder{})
                                                  : walk.Twists(index, distance, false, false);
    if (more) {
        list.keys.pop_back();
    }
    list.complete = !more;
    return list;
}

} // namespace

SolutionList ListShapeSolutions(const SolverPosition& position, SolverMetric metric, size_t most) {
    const ShapeDistances& shapes = GetShapeDistances(metric);
    const int shape = ShapeIndexOf(position);
    const int distance = shape < 0 ? -1 : shapes.distance[static_cast<size_t>(shape)];
    // A shape walks as the one-colour index of its first set choices.
    const uint32_t index = static_cast<uint32_t>(shape < 0 ? 0 : shape) * kSetChoices * kSetChoices;
    return ListNearer(metric, index, distance, most, [&](uint32_t, uint32_t to, int left) {
        return shapes.distance[static_cast<size_t>(ShapeOfIndex(to))] == left - 1;
    });
}

SolutionList ListOneColourSolutions(const DistanceTable& table, const SolverPosition& position,
                                    size_t most) {
    const uint32_t index = PositionIndexOf(position);
    // One move changes the distance by at most one: an entry one less, modulo three, is
    // one nearer.
    return ListNearer(table.metric, index, DistanceOf(table, index), most,
                      [&](uint32_t from, uint32_t to, int) {
                          return table.EntryAt(to) == (table.EntryAt(from) + 2) % 3;
                      });
}
