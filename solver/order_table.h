// order_table.h -- exact distances over the shape and the order of one kind of block
//
// A key move carries each block to a new place; which place it lands in depends on the
// shape alone (where the blocks stand and how wide each is), never on which wedge or kite
// stands there. So a move acts on (shape, order of the kites) without reading the order of
// the wedges, and the other way round: the pair is a position of its own, a projection of
// the four-colour position, and every sequence of moves that brings a four-colour position
// home brings its projection to the projection of a home. The distance over the projection
// is therefore a lower bound of the four-colour distance, in either metric (a twist pair
// is a run of layer turns, which the projection follows too).
//
// Each table holds 19,305 x 8! entries of two bits, the distance modulo three as in the
// one-colour table (3 = not reached): a move changes the projected distance by at most
// one, so a search that knows its parent's distance reads each child's exactly.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/colour_position.h"
#include "solver/distance_table.h"
#include "solver/kind_order.h"

enum class BlockKind { Wedge, Kite };

// Nodes of a projection: shape x 8! + the rank of the kind's order.
constexpr uint32_t kOrderNodeCount = uint32_t{kShapeCount} * kKindOrders;

// How each key move reorders the places of each kind, per shape, as maps of ranks.
struct OrderMoveTables {
    // [kind][shape][move] -> which of `rankMaps` (unused for a refused revolve)
    std::vector<std::array<uint16_t, kKeyMoves>> mapOf[2];
    std::vector<std::vector<uint16_t>> rankMaps; // rank before -> rank after
};

// Built once, on first use (thread-safe).
const OrderMoveTables& GetOrderMoveTables();

inline int KindSlot(BlockKind kind) { return kind == BlockKind::Wedge ? 0 : 1; }

// The node after key move `move`, or kNoPosition for a refused revolve.
inline uint32_t ApplyKeyMoveToOrderNode(const MoveTables& moves, const OrderMoveTables& orders,
                                        BlockKind kind, uint32_t node, int move) {
    const uint32_t shape = node / kKindOrders;
    const int32_t next = moves.nextShape[shape][move];
    if (next < 0) {
        return kNoPosition;
    }
    const uint16_t map = orders.mapOf[KindSlot(kind)][shape][static_cast<size_t>(move)];
    return static_cast<uint32_t>(next) * kKindOrders + orders.rankMaps[map][node % kKindOrders];
}

// The node of a four-colour position's arrangement.
uint32_t OrderNodeOf(const Arrangement& arrangement, BlockKind kind);

struct OrderTable {
    SolverMetric metric = SolverMetric::Key;
    BlockKind kind = BlockKind::Wedge;
    std::vector<uint32_t> homes; // the projections of the four homes, each once
    TableWords words;            // 32 entries a word
    size_t wordCount = 0;
    std::vector<uint64_t> histogram; // nodes at each distance
    double buildSeconds = 0.0;
    int threads = 1;

    int EntryAt(uint32_t node) const {
        return static_cast<int>(
            words[node >> 5].load(std::memory_order_relaxed) >> ((node & 31u) * 2u) & 3u);
    }
    size_t Bytes() const { return wordCount * sizeof(uint64_t); }
};

// A breadth-first search from the homes' projections over every node; `threads` 0 takes
// every core; `progress` as for the one-colour table. The content is the same for any
// number of threads: each level is complete before the next begins.
std::unique_ptr<OrderTable> BuildOrderTable(SolverMetric metric, BlockKind kind, int threads = 0,
                                            SearchProgress progress = nullptr);

// The metric's table of the kind, built on first use (thread-safe).
const OrderTable& GetOrderTable(SolverMetric metric, BlockKind kind, int threads = 0,
                                SearchProgress progress = nullptr);
bool HasOrderTable(SolverMetric metric, BlockKind kind);

// The exact distance of a node, by walking to a home over the entries; -1 if not reached.
int OrderDistanceOf(const OrderTable& table, uint32_t node);

// Calls visit(next) for every neighbour of `node` in the metric (twist: the revolve, then
// the 143 pairs).
template <typename Visit>
void ForEachOrderNeighbour(const MoveTables& moves, const OrderMoveTables& orders, BlockKind kind,
                           SolverMetric metric, uint32_t node, Visit visit) {
    if (metric == SolverMetric::Key) {
        for (int move = 0; move < kKeyMoves; ++move) {
            const uint32_t next = ApplyKeyMoveToOrderNode(moves, orders, kind, node, move);
            if (next != kNoPosition) {
                visit(next);
            }
        }
        return;
    }
    const uint32_t revolved = ApplyKeyMoveToOrderNode(moves, orders, kind, node, 2);
    if (revolved != kNoPosition) {
        visit(revolved);
    }
    uint32_t upper = node;
    for (int u = 0; u < kSolverSlots; ++u) {
        uint32_t both = upper;
        for (int d = 0; d < kSolverSlots; ++d) {
            if (u != 0 || d != 0) {
                visit(both);
            }
            both = ApplyKeyMoveToOrderNode(moves, orders, kind, both, 3);
        }
        upper = ApplyKeyMoveToOrderNode(moves, orders, kind, upper, 1);
    }
}
