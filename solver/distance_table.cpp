// distance_table.cpp -- the breadth-first search over all one-colour positions, on threads
// (solver/level_search.h searches; this file says what a node is and how it moves)
#include "solver/distance_table.h"

#include <chrono>
#include <thread>

#include "solver/level_search.h"

namespace {

// The one-colour positions by their perfect index.
struct PositionGraph {
    static constexpr uint32_t kNodes = kPositionCount;
    static constexpr size_t kWordsPerChunk = 4096;
    const MoveTables& tables;
    uint32_t Moved(uint32_t index, int move) const {
        return ApplyKeyMoveToIndex(tables, index, move);
    }
};

} // namespace

uint64_t DistanceTable::Reachable() const {
    uint64_t total = 0;
    for (uint64_t count : histogram) {
        total += count;
    }
    return total;
}

std::unique_ptr<DistanceTable> BuildDistanceTable(SolverMetric metric, int threads,
                                                  SearchProgress progress) {
    if (threads <= 0) {
        threads = static_cast<int>(std::thread::hardware_concurrency());
        threads = threads > 0 ? threads : 1;
    }
    auto table = std::make_unique<DistanceTable>();
    table->metric = metric;
    table->threads = threads;
    GetMoveTables(); // built once, before the threads share it
    const auto start = std::chrono::steady_clock::now();
    table->home = PositionIndexOf(HomePosition());
    const PositionGraph graph{GetMoveTables()};
    LevelSearch<DistanceTable, PositionGraph>(*table, graph, threads, progress).Run({table->home});
    table->buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return table;
}
