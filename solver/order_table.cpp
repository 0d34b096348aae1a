// order_table.cpp -- the breadth-first searches over shape x the order of one kind
//
// The one-colour table's level-by-level search (solver/level_search.h) over these nodes;
// this file builds how a move reorders each kind and says how a node moves.
#include "solver/order_table.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "solver/level_search.h"

namespace {

// Works out how key moves permute the wedges and the kites in each shape, then searches breadth
// first over nodes that pack a shape and the rank of one kind's order into a single number. The
// search starts from the homes' projections and reads the shared move tables, which are therefore
// built before it runs. Finished distance tables are kept per metric and kind behind a mutex.
// Since entries hold distances modulo three, OrderDistanceOf recovers a full distance by stepping
// down to a home.
OrderMoveTables BuildOrderMoveTables() {
    const MoveTables& moves = GetMoveTables();
    OrderMoveTables t;
    // Many shapes and moves can share a permutation, and a rank map takes 8! two-byte entries, so
    // each distinct permutation gets one map, found again here.
    std::map<KindOrder, uint16_t> known;
    auto mapOf = [&](const KindOrder& places) {
        const auto found = known.find(places);
        if (found != known.end()) {
            return found->second;
        }
        std::vector<uint16_t> map(kKindOrders);
        for (int rank = 0; rank < kKindOrders; ++rank) {
            const KindOrder order = KindOrderOfRank(rank);
            KindOrder moved{};
            for (int place = 0; place < kKindBlocks; ++place) {
                // places[place] is the old place of the block now standing at `place`. If places
                // begins 2, 0, 1, an order beginning A, B, C becomes C, A, B.
                moved[place] = order[places[place]];
            }
            map[static_cast<size_t>(rank)] = static_cast<uint16_t>(RankOfKindOrder(moved));
        }
        // Taken before the push, so the id is the index the new map is about to get.
        const auto id = static_cast<uint16_t>(t.rankMaps.size());
        t.rankMaps.push_back(std::move(map));
        known.emplace(places, id);
        return id;
    };
    for (auto& kind : t.mapOf) {
        kind.resize(kShapeCount);
    }
    for (int shape = 0; shape < kShapeCount; ++shape) {
        // Blocks named by their place: after the move, the arrangement says which place
        // each new place's block came from.
        Arrangement identity;
        identity.shape = shape;
        for (int i = 0; i < kKindBlocks; ++i) {
            identity.wedges[i] = identity.kites[i] = static_cast<int8_t>(i);
        }
        const SolverPosition before = PositionOfArrangement(identity);
        for (int move = 0; move < kKeyMoves; ++move) {
            SolverPosition after = before;
            Arrangement moved;
            if (moves.nextShape[shape][move] < 0 || !ApplyKeyMove(after, move) ||
                !ArrangementOf(after, moved)) {
                // Only a filler: ApplyKeyMoveToOrderNode checks nextShape and returns before it
                // would read this entry.
                t.mapOf[0][shape][move] = t.mapOf[1][shape][move] = 0;
                continue;
            }
            t.mapOf[0][shape][move] = mapOf(moved.wedges);
            t.mapOf[1][shape][move] = mapOf(moved.kites);
        }
    }
    return t;
}

// Shape x the rank of one kind's order.
struct OrderGraph {
    static constexpr uint32_t kNodes = kOrderNodeCount;
    static constexpr size_t kWordsPerChunk = 2048;
    const MoveTables& moves;
    const OrderMoveTables& orders;
    BlockKind kind;
    uint32_t Moved(uint32_t node, int move) const {
        return ApplyKeyMoveToOrderNode(moves, orders, kind, node, move);
    }
};

std::mutex orderTableMutex;
// Indexed by metric (0 for Key), then by KindSlot. Read and written only with orderTableMutex
// held.
std::unique_ptr<OrderTable> builtOrderTables[2][2];

} // namespace

const OrderMoveTables& GetOrderMoveTables() {
    static const OrderMoveTables tables = BuildOrderMoveTables();
    return tables;
}

// ApplyKeyMoveToOrderNode takes the node apart again with / and %, so the two must keep the same
// layout. The highest node, 19,305 x 8! - 1, fits in 32 bits.
uint32_t OrderNodeOf(const Arrangement& arrangement, BlockKind kind) {
    const KindOrder& order = kind == BlockKind::Wedge ? arrangement.wedges : arrangement.kites;
    return static_cast<uint32_t>(arrangement.shape) * kKindOrders +
           static_cast<uint32_t>(RankOfKindOrder(order));
}

std::unique_ptr<OrderTable> BuildOrderTable(SolverMetric metric, BlockKind kind, int threads,
                                            SearchProgress progress) {
    if (threads <= 0) {
        // hardware_concurrency may return 0 when the number of cores is unknown, hence the
        // fallback to one thread.
        threads = static_cast<int>(std::thread::hardware_concurrency());
        threads = threads > 0 ? threads : 1;
    }
    auto table = std::make_unique<OrderTable>();
    table->metric = metric;
    table->kind = kind;
    table->threads = threads;
    for (int quarter = 0; quarter < 4; ++quarter) {
        Arrangement home;
        ArrangementOf(ColourHomePosition(quarter), home);
        const uint32_t node = OrderNodeOf(home, kind);
        // Homes that differ in four colours may share a projection, and a shared one must start
        // the search only once.
        if (std::find(table->homes.begin(), table->homes.end(), node) == table->homes.end()) {
            table->homes.push_back(node);
        }
    }
    GetOrderMoveTables(); // built once, before the threads share it
    // Started after the move tables are ready, so buildSeconds covers the search alone.
    const auto start = std::chrono::steady_clock::now();
    const OrderGraph graph{GetMoveTables(), GetOrderMoveTables(), kind};
    LevelSearch<OrderTable, OrderGraph>(*table, graph, threads, progress).Run(table->homes);
    table->buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return table;
}

const OrderTable& GetOrderTable(SolverMetric metric, BlockKind kind, int threads,
                                SearchProgress progress) {
    // Held through the whole build, so a second caller waits and then finds the table made.
    // `progress` must therefore not call GetOrderTable or HasOrderTable. Once the table exists,
    // `threads` and `progress` have no effect.
    std::lock_guard<std::mutex> lock(orderTableMutex);
    std::unique_ptr<OrderTable>& table =
        builtOrderTables[metric == SolverMetric::Key ? 0 : 1][KindSlot(kind)];
    if (!table) {
        table = BuildOrderTable(metric, kind, threads, progress);
    }
    return *table;
}

bool HasOrderTable(SolverMetric metric, BlockKind kind) {
    // Waits for a build in progress to finish before it answers.
    std::lock_guard<std::mutex> lock(orderTableMutex);
    return builtOrderTables[metric == SolverMetric::Key ? 0 : 1][KindSlot(kind)] != nullptr;
}

int OrderDistanceOf(const OrderTable& table, uint32_t node) {
    // The range is tested first, because EntryAt does not check its index.
    if (node >= kOrderNodeCount || table.EntryAt(node) == 3) {
        return -1;
    }
    const MoveTables& moves = GetMoveTables();
    const OrderMoveTables& orders = GetOrderMoveTables();
    int distance = 0;
    while (std::find(table.homes.begin(), table.homes.end(), node) == table.homes.end()) {
        // One less modulo three: entry 0 looks for 2, entry 1 for 0. From distance 4 (entry 1),
        // neighbours can lie at 3, 4 or 5, with entries 0, 1 and 2, so a match is exactly one step
        // nearer.
        const int nearer = (table.EntryAt(node) + 2) % 3;
        uint32_t step = kNoPosition;
        ForEachOrderNeighbour(moves, orders, table.kind, table.metric, node, [&](uint32_t next) {
            // The visit cannot be stopped early, so later matches are ignored; any nearer
            // neighbour leads home in the same number of steps.
            if (step == kNoPosition && table.EntryAt(next) == nearer) {
                step = next;
            }
        });
        if (step == kNoPosition) {
            return -1; // cannot happen in a complete table
        }
        node = step;
        ++distance;
    }
    return distance;
}
