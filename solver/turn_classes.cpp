// turn_classes.cpp -- the turn classes' bits of the twist metric's three tables
#include "solver/turn_classes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "solver/solver.h"

namespace {

// For each shape: whether it leads its class (no turn of it has a smaller index), and the
// turns (u,d) other than (0,0) that give the same shape (a layer whose tiling repeats).
struct ShapeClasses {
    std::vector<bool> leads;
    std::vector<std::vector<std::array<int8_t, 2>>> sameShape;
};

// Steps each shape through all its pairs of turns, one slot at a time: the inner loop turns the
// bottom layer, the outer one the upper. The smallest index in a class is the only one left
// leading, so each class has exactly one leading shape.
ShapeClasses FindShapeClasses() {
    const MoveTables& moves = GetMoveTables();
    ShapeClasses classes;
    classes.leads.assign(kShapeCount, true);
    classes.sameShape.resize(kShapeCount);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        int upper = shape;
        for (int u = 0; u < kSolverSlots; ++u) {
            int both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                if (both < shape) {
                    classes.leads[static_cast<size_t>(shape)] = false;
                }
                // If only the upper layer repeats, every 4 slots, the list is (4,0) and (8,0).
                // These turns can still move the sets or the order, so FindTurnClassBits uses them
                // to choose among nodes of one shape.
                if (both == shape && (u != 0 || d != 0)) {
                    classes.sameShape[static_cast<size_t>(shape)].push_back(
                        {static_cast<int8_t>(u), static_cast<int8_t>(d)});
                }
                both = moves.nextShape[static_cast<size_t>(both)][3];
            }
            upper = moves.nextShape[static_cast<size_t>(upper)][1];
        }
    }
    return classes;
}

const ShapeClasses& GetShapeClasses() {
    static const ShapeClasses classes = FindShapeClasses();
    return classes;
}

// The bits of a table whose nodes are shape x `perShape` + the rest, as both kinds of table
// number them. entry(node): the table's residue; turn(node, move): the node after key move
// 1 (key 2, the upper layer) or 3 (key 4, the bottom layer).

template <typename Entry, typename Turn>
std::unique_ptr<TurnClassBits> FindTurnClassBits(uint32_t perShape, Entry entry, Turn turn,
                                                 int threads) {
    const ShapeClasses& shapes = GetShapeClasses();
    auto bits = std::make_unique<TurnClassBits>();
    const uint64_t nodes = uint64_t{kShapeCount} * perShape;
    // Rounded up to whole words: 65 nodes take two.
    bits->wordCount = static_cast<size_t>((nodes + 63) / 64);
    bits->words = AllocateTableWords(bits->wordCount, 0);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    if (threads <= 0) {
        threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    auto turned = [&](uint32_t node, int u, int d) {
        for (int i = 0; i < u; ++i) {
            node = turn(node, 1);
        }
        for (int i = 0; i < d; ++i) {
            node = turn(node, 3);
        }
        return node;
    };
    // Work in pieces of a leading shape's nodes.
    constexpr uint32_t kPiece = 2048;
    // Every class has a member of its leading shape, so visiting only these shapes' nodes still
    // reaches all classes.
    std::vector<uint32_t> leaders;
    for (int shape = 0; shape < kShapeCount; ++shape) {
        if (shapes.leads[static_cast<size_t>(shape)]) {
            leaders.push_back(static_cast<uint32_t>(shape));
        }
    }
    // Rounded up, with the last piece cut short by `end`: 5000 nodes a shape make three pieces,
    // starting at 0, 2048 and 4096.
    const uint32_t piecesPerShape = (perShape + kPiece - 1) / kPiece;
    const size_t pieces = leaders.size() * piecesPerShape;
    // Threads draw pieces from this counter until none are left, so the work is finished however
    // many of them start.
    std::atomic<size_t> nextPiece{0};
    std::atomic<uint64_t> nearer{0};
    auto run = [&] {
        uint64_t marked = 0;
        std::array<uint32_t, kSolverSlots * kSolverSlots> members{};
        std::array<uint8_t, kSolverSlots * kSolverSlots> residues{};
        for (size_t piece = nextPiece++; piece < pieces; piece = nextPiece++) {
            const uint32_t shape = leaders[piece / piecesPerShape];
            const uint32_t first = static_cast<uint32_t>(piece % piecesPerShape) * kPiece;
            const uint32_t end = std::min(perShape, first + kPiece);
            const auto& same = shapes.sameShape[shape];
            for (uint32_t rest = first; rest < end; ++rest) {
                const uint32_t node = shape * perShape + rest;
                bool leads = true;
                for (const auto& ud : same) {
                    // A node that a same-shape turn takes to a smaller one is skipped, as its
                    // class is visited from there. Equality still leads: a position that such a
                    // turn leaves unchanged is compared with itself.
                    leads = leads && node <= turned(node, ud[0], ud[1]);
                }
                if (!leads) {
                    continue;
                }
                // One bit per residue met in the class: residues 0 and 1 give 3, 0 and 2 give 5, 1
                // and 2 give 6.
                unsigned seen = 0;
                uint32_t upper = node;
                size_t count = 0;
                for (int u = 0; u < kSolverSlots; ++u) {
                    uint32_t both = upper;
                    for (int d = 0; d < kSolverSlots; ++d) {
                        members[count] = both;
                        residues[count] = static_cast<uint8_t>(entry(both));
                        seen |= 1u << residues[count++];
                        both = turn(both, 3);
                    }
                    upper = turn(upper, 1);
                }
                // Two residues: the class's distances are m and m + 1; the farther residue
                // follows the nearer one modulo three.
                if (seen != 3u && seen != 5u && seen != 6u) {
                    continue; // one residue: every member as near as the nearest
                }
                // With 0 and 2 the farther residue is 0, because the distances wrap: 5 and 6, for
                // example, leave 2 and 0.
                const unsigned far = seen == 3u ? 1u : seen == 6u ? 2u : 0u;
                for (size_t i = 0; i < count; ++i) {
                    if (residues[i] == far) {
                        const uint32_t m = members[i];
                        const uint64_t bit = uint64_t{1} << (m & 63u);
                        // Nodes of different classes can share a word, so threads may set bits in
                        // it at once and the update has to be atomic. Relaxed order is enough,
                        // since bits are only ever added and the joins below make them visible to
                        // the caller. The old value keeps a node that appears twice among the
                        // members from being counted twice.
                        const uint64_t old =
                            bits->words[m >> 6].fetch_or(bit, std::memory_order_relaxed);
                        marked += (old & bit) == 0 ? 1 : 0;
                    }
                }
            }
        }
        // Added once per thread, so the shared counter is not touched for every node.
        nearer += marked;
    };
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < threads; ++i) {
            pool.emplace_back(run);
        }
    } catch (const std::system_error&) {
        // fewer threads could start: the calling one and those that did share the work
    }
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    // Read only after the joins, when every thread has added its count.
    bits->nearer = nearer.load();
    return bits;
}

std::mutex bitsMutex;
std::unique_ptr<TurnClassBits> builtBits[3]; // one-colour, wedges, kites

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The table is fetched before bitsMutex is taken, so building it does not hold up callers that
// wait on this lock. The bits themselves are built under the lock, once; `threads` has no effect
// when both already exist.
const TurnClassBits& GetDistanceClassBits(int threads) {
    const DistanceTable& table = GetDistanceTable(SolverMetric::Twist, threads);
    std::lock_guard<std::mutex> lock(bitsMutex);
    if (!builtBits[0]) {
        const MoveTables& moves = GetMoveTables();
        // Built ahead of the clock, so that buildSeconds covers only the marking of the bits and
        // not the shape classes.
        GetShapeClasses();
        const auto start = std::chrono::steady_clock::now();
        // A one-colour index is the shape times kSetChoices squared plus the sets, which is the
        // layout FindTurnClassBits expects.
        builtBits[0] = FindTurnClassBits(
            kSetChoices * kSetChoices, [&](uint32_t index) { return table.EntryAt(index); },
            [&](uint32_t index, int move) { return ApplyKeyMoveToIndex(moves, index, move); },
            threads);
        builtBits[0]->buildSeconds = SecondsSince(start);
    }
    return *builtBits[0];
}

const TurnClassBits& GetOrderClassBits(BlockKind kind, int threads) {
    const OrderTable& table = GetOrderTable(SolverMetric::Twist, kind, threads);
    std::lock_guard<std::mutex> lock(bitsMutex);
    // Slot 0 belongs to the one-colour table, so the two kinds follow from 1.
    std::unique_ptr<TurnClassBits>& bits = builtBits[1 + KindSlot(kind)];
    if (!bits) {
        const MoveTables& moves = GetMoveTables();
        const OrderMoveTables& orders = GetOrderMoveTables();
        GetShapeClasses();
        const auto start = std::chrono::steady_clock::now();
        // Here a node is the shape times kKindOrders plus the order of one kind's blocks, and
        // turning it needs the order tables as well as the shape moves.
        bits = FindTurnClassBits(
            kKindOrders, [&](uint32_t node) { return table.EntryAt(node); },
            [&](uint32_t node, int move) {
                return ApplyKeyMoveToOrderNode(moves, orders, kind, node, move);
            },
            threads);
        bits->buildSeconds = SecondsSince(start);
    }
    return *bits;
}

// True only when all three sets of bits exist. It takes the same lock as the builders, so it waits
// while one is at work.
bool HasTurnClassBits() {
    std::lock_guard<std::mutex> lock(bitsMutex);
    return builtBits[0] && builtBits[1] && builtBits[2];
}
