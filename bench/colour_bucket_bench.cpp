// colour_bucket_bench.cpp -- one step of a breadth-first search over every four-colour
// position, timed on a part: what the plan for the exact largest distance
// (docs/largest-distance.md) costs per position
//
// Usage: korvex_colour_bucket_bench [THREADS]
// A key move takes all positions of one shape to one shape (the next shape depends on the
// shape alone) and permutes their arrangements by a pair of rank maps, one for the wedges'
// order and one for the kites'. So the search can keep the positions in buckets, one per
// shape, of 8! x 8! arrangements each, and a level's work is: for each bucket, carry its
// frontier through each move into the move's bucket. This times that step for the home
// shape's bucket, with every arrangement in the frontier (the heaviest case), through each
// move the shape allows, into a bitmap of the target bucket; once on one thread and once on
// THREADS (every core by default), and checks that every target bit is set exactly once.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "solver/order_table.h"
#include "solver/position.h"
#include "solver/position_index.h"

namespace {

constexpr uint64_t kBucket = uint64_t{kKindOrders} * kKindOrders; // arrangements of a shape
constexpr size_t kRowWords = kKindOrders / 64;                    // 630: rows are whole words

static_assert(kKindOrders % 64 == 0, "a wedge order's row of kite orders is whole words");

// Sets the target bit of every arrangement of rows [first, last) of the source bucket. Each
// source row (one wedge order) lands in one target row, and no two source rows in the same
// one, so threads with different rows never write the same word.
void CarryRows(const std::vector<uint16_t>& wedgeMap, const std::vector<uint16_t>& kiteMap,
               std::vector<uint64_t>& target, int first, int last) {
    for (int w = first; w < last; ++w) {
        uint64_t* row = &target[static_cast<size_t>(wedgeMap[static_cast<size_t>(w)]) * kRowWords];
        for (int k = 0; k < kKindOrders; ++k) {
            const uint16_t to = kiteMap[static_cast<size_t>(k)];
            row[to >> 6] |= uint64_t{1} << (to & 63u);
        }
    }
}

double CarryBucket(const std::vector<uint16_t>& wedgeMap, const std::vector<uint16_t>& kiteMap,
                   std::vector<uint64_t>& target, int threads) {
    std::fill(target.begin(), target.end(), 0);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        const int first = kKindOrders * t / threads;
        const int last = kKindOrders * (t + 1) / threads;
        workers.emplace_back(CarryRows, std::cref(wedgeMap), std::cref(kiteMap), std::ref(target),
                             first, last);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool EveryBitSet(const std::vector<uint64_t>& target) {
    return std::all_of(target.begin(), target.end(), [](uint64_t w) { return w == ~uint64_t{0}; });
}

} // namespace

int main(int argc, char** argv) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : cores;
    const MoveTables& moves = GetMoveTables();
    const OrderMoveTables& orders = GetOrderMoveTables();
    const int shape = ShapeIndexOf(HomePosition());
    std::vector<uint64_t> target(kBucket / 64);
    std::printf("one bucket: the home shape's %llu arrangements, a bitmap of %.0f MiB\n",
                static_cast<unsigned long long>(kBucket),
                static_cast<double>(target.size() * sizeof(uint64_t)) / (1024.0 * 1024.0));
    double single = 0.0, parallel = 0.0;
    int carried = 0;
    bool exact = true;
    for (int move = 0; move < kKeyMoves; ++move) {
        if (moves.nextShape[static_cast<size_t>(shape)][static_cast<size_t>(move)] < 0) {
            continue;
        }
        const auto& wedgeMap =
            orders.rankMaps[orders.mapOf[0][static_cast<size_t>(shape)][static_cast<size_t>(move)]];
        const auto& kiteMap =
            orders.rankMaps[orders.mapOf[1][static_cast<size_t>(shape)][static_cast<size_t>(move)]];
        const double one = CarryBucket(wedgeMap, kiteMap, target, 1);
        exact = exact && EveryBitSet(target);
        const double all = CarryBucket(wedgeMap, kiteMap, target, threads);
        exact = exact && EveryBitSet(target);
        std::printf("  key %d: 1 thread %.2f s (%.0f M/s), %d threads %.2f s (%.0f M/s)\n",
                    move + 1, one, static_cast<double>(kBucket) / one / 1e6, threads, all,
                    static_cast<double>(kBucket) / all / 1e6);
        single += one;
        parallel += all;
        ++carried;
    }
    const double perMove1 = static_cast<double>(kBucket) * carried / single;
    const double perMoveN = static_cast<double>(kBucket) * carried / parallel;
    std::printf("every target bit set once: %s\n", exact ? "yes" : "NO");
    std::printf("carried: %.0f M positions a second on 1 thread, %.0f M on %d threads\n",
                perMove1 / 1e6, perMoveN / 1e6, threads);
    // Every position is in the frontier once, and carried through each move it allows
    // (about four of the five keys: the revolve is refused where a kite lies across the cut).
    const double work = static_cast<double>(kColourPositionCount) * 4.5;
    std::printf("the whole search's carrying, %.3g position-moves: %.1f hours on %d threads"
                " of this machine, in memory\n",
                work, work / perMoveN / 3600.0, threads);
    return exact ? 0 : 1;
}
