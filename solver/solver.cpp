// solver.cpp -- the shape search, and walking home one nearer neighbour at a time
#include "solver/solver.h"

#include <memory>
#include <mutex>

#include "solver/notation.h"

namespace {

// The shape's own index, carried as a one-colour index with the first set choices.
uint32_t IndexOfShape(int shape) {
    return static_cast<uint32_t>(shape) * kSetChoices * kSetChoices;
}

// Searches outward from home level by level, which gives the distance to home because moves can be
// undone. The histogram's size just after the push is the level being reached: with only home
// counted it is 1, the distance of home's neighbours.
ShapeDistances BuildShapeDistances(SolverMetric metric) {
    const MoveTables& tables = GetMoveTables();
    ShapeDistances shapes;
    shapes.metric = metric;
    shapes.home = ShapeIndexOf(HomePosition());
    shapes.distance.assign(kShapeCount, -1);
    shapes.distance[shapes.home] = 0;
    std::vector<int> frontier{shapes.home};
    while (!frontier.empty()) {
        shapes.histogram.push_back(frontier.size());
        const int level = static_cast<int>(shapes.histogram.size());
        std::vector<int> next;
        for (int shape : frontier) {
            // The shape a move leads to does not depend on the sets, so one index per shape is
            // enough and ShapeOfIndex drops the sets again.
            ForEachNeighbour(tables, metric, IndexOfShape(shape), [&](uint32_t to, int) {
                const int reached = ShapeOfIndex(to);
                // -1 doubles as "not seen yet"; the first level to reach a shape is its smallest,
                // so later arrivals are ignored.
                if (shapes.distance[reached] < 0) {
                    shapes.distance[reached] = static_cast<int8_t>(level);
                    next.push_back(reached);
                }
            });
        }
        frontier.swap(next);
    }
    return shapes;
}

std::string KeysOfStep(SolverMetric metric, int step) {
    return metric == SolverMetric::Key ? std::string(1, static_cast<char>('1' + step))
                                       : KeysOfTwistStep(step);
}

// Walks from `index` to home taking a neighbour that `nearer` accepts each time.
template <typename Nearer>
SolverAnswer WalkHome(SolverMetric metric, uint32_t index, int distance, Nearer nearer) {
    const MoveTables& tables = GetMoveTables();
    SolverAnswer answer;
    answer.distance = distance;
    // Must come before the walk: the index of an unreachable position may be kNoPosition, which
    // has no neighbours to visit.
    if (distance < 0) {
        return answer;
    }
    std::string twists;
    for (int left = distance; left > 0; --left) {
        uint32_t chosen = kNoPosition;
        int chosenStep = 0;
        ForEachNeighbour(tables, metric, index, [&](uint32_t to, int step) {
            // Every neighbour is visited, so the test on `chosen` keeps the first match. `nearer`
            // has to accept at least one neighbour per step, which holds while `left` is the true
            // distance.
            if (chosen == kNoPosition && nearer(index, to, left)) {
                chosen = to;
                chosenStep = step;
            }
        });
        index = chosen;
        answer.keys += KeysOfStep(metric, chosenStep);
        if (metric == SolverMetric::Twist) {
            twists +=
                chosenStep == 0 ? std::string("/") : NotationOfKeys(KeysOfStep(metric, chosenStep));
        }
    }
    answer.notation = metric == SolverMetric::Key ? NotationOfKeys(answer.keys) : twists;
    return answer;
}

// The one-colour tables built so far (key, twist), private to this file: each is built on
// its first use and kept for the rest of the run.
std::mutex tableMutex;
// Read and filled under tableMutex. A filled slot is not replaced, so references from
// GetDistanceTable stay valid after the lock is released.
std::unique_ptr<DistanceTable> builtTables[2];

} // namespace

// Step 0 is the revolve; the layer pairs are numbered from 1. With 12 slots, step 15 gives 14 / 12
// = 1 and 14 % 12 = 2, the pair (1,2).
std::string KeysOfTwistStep(int step) {
    if (step == 0) {
        return "3";
    }
    return KeysOfPair((step - 1) / kSolverSlots, (step - 1) % kSolverSlots);
}

std::string AnswerJson(const SolverAnswer& answer, const std::vector<AnswerField>& more) {
    std::string json = "{\"distance\": " + std::to_string(answer.distance) +
                       ", \"solution_keys\": \"" + answer.keys + "\", \"solution\": \"" +
                       answer.notation + "\"";
    for (const AnswerField& field : more) {
        json += ", \"" + field.name + "\": " + field.value;
    }
    return json + "}";
}

std::string InverseKeys(const std::string& keys) {
    std::string inverse;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        inverse += static_cast<char>('1' + InverseKeyMove(*key - '1'));
    }
    return inverse;
}

// The first call builds both metrics, whichever it asks for; concurrent first callers wait for
// that one build.
const ShapeDistances& GetShapeDistances(SolverMetric metric) {
    static const ShapeDistances key = BuildShapeDistances(SolverMetric::Key);
    static const ShapeDistances twist = BuildShapeDistances(SolverMetric::Twist);
    return metric == SolverMetric::Key ? key : twist;
}

// The lock is held through the build, so a second caller waits rather than building again. A
// `progress` callback that runs during the build must therefore not call this or HasDistanceTable.
const DistanceTable& GetDistanceTable(SolverMetric metric, int threads, SearchProgress progress) {
    std::lock_guard<std::mutex> lock(tableMutex);
    std::unique_ptr<DistanceTable>& table = builtTables[metric == SolverMetric::Key ? 0 : 1];
    if (!table) {
        table = BuildDistanceTable(metric, threads, progress);
    }
    return *table;
}

bool HasDistanceTable(SolverMetric metric) {
    std::lock_guard<std::mutex> lock(tableMutex);
    return builtTables[metric == SolverMetric::Key ? 0 : 1] != nullptr;
}

int ShapeDistanceOf(const SolverPosition& position, SolverMetric metric) {
    const int shape = ShapeIndexOf(position);
    return shape < 0 ? -1 : GetShapeDistances(metric).distance[shape];
}

// The table holds distances modulo three, with 3 for unreachable. One move changes the distance by
// at most one, so the residue one lower marks a nearer neighbour: from residue 0 the walk looks
// for 2, from 1 for 0. Counting such steps until home recovers the full distance.
int DistanceOf(const DistanceTable& table, uint32_t index) {
    if (index == kNoPosition || table.EntryAt(index) == 3) {
        return -1;
    }
    const MoveTables& tables = GetMoveTables();
    int distance = 0;
    while (index != table.home) {
        const int nearer = (table.EntryAt(index) + 2) % 3;
        uint32_t chosen = kNoPosition;
        ForEachNeighbour(tables, table.metric, index, [&](uint32_t to, int) {
            if (chosen == kNoPosition && table.EntryAt(to) == nearer) {
                chosen = to;
            }
        });
        index = chosen;
        ++distance;
    }
    return distance;
}

SolverAnswer SolveShape(const SolverPosition& position, SolverMetric metric) {
    const ShapeDistances& shapes = GetShapeDistances(metric);
    const int shape = ShapeIndexOf(position);
    const int distance = shape < 0 ? -1 : shapes.distance[shape];
    // Shape 0 only keeps the index in range when there is no shape; the distance of -1 makes
    // WalkHome return before using it.
    return WalkHome(metric, IndexOfShape(shape < 0 ? 0 : shape), distance,
                    [&](uint32_t, uint32_t to, int left) {
                        return shapes.distance[ShapeOfIndex(to)] == left - 1;
                    });
}

SolverAnswer SolveOneColour(const DistanceTable& table, const SolverPosition& position) {
    const uint32_t index = PositionIndexOf(position);
    const int distance = DistanceOf(table, index);
    // Residues suffice here, so the steps left are not needed. DistanceOf has already walked the
    // same way to count them.
    return WalkHome(table.metric, index, distance, [&](uint32_t from, uint32_t to, int) {
        return table.EntryAt(to) == (table.EntryAt(from) + 2) % 3;
    });
}

SolverAnswer Solve(const SolverPosition& position, SolverTarget target, SolverMetric metric) {
    if (target == SolverTarget::Shape) {
        return SolveShape(position, metric);
    }
    return SolveOneColour(GetDistanceTable(metric), position);
}
