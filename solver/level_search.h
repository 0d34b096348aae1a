// level_search.h -- the level-by-level breadth-first search that fills a table of two bits
//
// Each level either pushes from the nodes found last (while they are few) or lets every
// node not yet reached look for a neighbour among them (once they are many); both write
// only by atomic AND on the packed words, so threads need no locks. An entry holds the
// distance modulo three (3 = not reached). The twist metric keeps a second bit per node:
// reached by a revolve in the last level, so that only those nodes spread to the pairs of
// their layers' turns (a node reached by a pair has its layers' other turns at the same
// level already). The content is the same for any number of threads: each level is
// complete before the next begins.
//
// Table: words, wordCount, histogram, threads, metric and EntryAt(node), as the one-colour
// and the order tables have them. Graph: kNodes, kWordsPerChunk and Moved(node, move), the
// node after key move `move` or kNoPosition. Both are template arguments: the inner loops
// are the search's hot path, and a known move function keeps them as fast as loops written
// out for each table.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/distance_table.h"
#include "solver/parallel_chunks.h"

template <typename Table, typename Graph>
class LevelSearch {
public:
    LevelSearch(Table& table, const Graph& graph, int threads, SearchProgress progress)
        : table_(table), graph_(graph), threads_(threads), progress_(progress) {}

    // Fills the table from the homes (each once) until a level finds nothing.
    void Run(const std::vector<uint32_t>& homes);

private:
    static constexpr uint64_t kLowBits = 0x5555555555555555ull;
    static constexpr int kRevolveMove = 2; // key 3

    // Mask of the low bits of the entries of `word` that hold `value`.
    static uint64_t EntriesEqual(uint64_t word, int value) {
        const uint64_t x = word ^ (kLowBits * static_cast<uint64_t>(value));
        return ~(x | x >> 1) & kLowBits;
    }
    // Sets an entry not yet reached to `value`; true if this call reached it.
    bool Reach(uint32_t node, int value) {
        const uint32_t shift = (node & 31u) * 2u;
        const uint64_t clear = static_cast<uint64_t>(3 ^ value) << shift;
        const uint64_t old = table_.words[node >> 5].fetch_and(~clear, std::memory_order_relaxed);
        return (old >> shift & 3u) == 3u;
    }
    void MarkRevolved(uint32_t node) {
        revolved_[node >> 6].fetch_or(uint64_t{1} << (node & 63u), std::memory_order_relaxed);
    }
    template <typename Work>
    uint64_t InParallel(size_t words, Work work);
    template <typename Count>
    uint64_t CountOver(int value, Count count);
    template <int FirstMove, int EndMove, bool Marks>
    uint64_t Push(int level);
    template <int FirstMove, int EndMove, bool Marks>
    uint64_t Pull(int level);
    uint64_t SpreadPairs(int level);

    Table& table_;
    const Graph graph_; // a copy: one load fewer on the hot path than through a reference
    int threads_;
    SearchProgress progress_;
    std::unique_ptr<std::atomic<uint64_t>[]> revolved_;
    size_t revolvedWords_ = 0;
};

// Runs work(firstWord, endWord) over chunks of the words on every thread; sums what the
// calls return.
template <typename Table, typename Graph>
template <typename Work>
uint64_t LevelSearch<Table, Graph>::InParallel(size_t words, Work work) {
    int started = 1;
    const uint64_t total = SumOverChunks(words, Graph::kWordsPerChunk, threads_, work, &started);
    // What the figures report: the fewest threads that any pass had.
    table_.threads = std::min(table_.threads, started);
    return total;
}

// Counts, over the entries that hold `value`, what count(node) says each reached.
template <typename Table, typename Graph>
template <typename Count>
uint64_t LevelSearch<Table, Graph>::CountOver(int value, Count count) {
    return InParallel(table_.wordCount, [&](size_t first, size_t end) {
        uint64_t found = 0;
        for (size_t w = first; w < end; ++w) {
            uint64_t hits = EntriesEqual(table_.words[w].load(std::memory_order_relaxed), value);
            while (hits != 0) {
                const int bit = __builtin_ctzll(hits);
                hits &= hits - 1;
                const uint64_t node = w * 32 + static_cast<uint64_t>(bit / 2);
                if (node < Graph::kNodes) {
                    found += count(static_cast<uint32_t>(node));
                }
            }
        }
        return found;
    });
}

// One level by the key moves [FirstMove, EndMove): all five for the key metric, the
// revolve alone for the twist metric's revolves, whose nodes are then marked. Push: the
// entries of this level reach their neighbours not yet reached. Pull: each entry not yet
// reached looks for a neighbour of this level (the moves undo one another, so a neighbour
// is also a node it is reached from).
template <typename Table, typename Graph>
template <int FirstMove, int EndMove, bool Marks>
uint64_t LevelSearch<Table, Graph>::Push(int level) {
    const int next = (level + 1) % 3;
    return CountOver(level % 3, [&](uint32_t node) {
        uint64_t found = 0;
        for (int move = FirstMove; move < EndMove; ++move) {
            const uint32_t to = graph_.Moved(node, move);
            if (to != kNoPosition && table_.EntryAt(to) == 3 && Reach(to, next)) {
                if (Marks) {
                    MarkRevolved(to);
                }
                ++found;
            }
        }
        return found;
    });
}

template <typename Table, typename Graph>
template <int FirstMove, int EndMove, bool Marks>
uint64_t LevelSearch<Table, Graph>::Pull(int level) {
    const int now = level % 3;
    const int next = (level + 1) % 3;
    return CountOver(3, [&](uint32_t node) -> uint64_t {
        for (int move = FirstMove; move < EndMove; ++move) {
            const uint32_t from = graph_.Moved(node, move);
            if (from != kNoPosition && table_.EntryAt(from) == now) {
                if (!Reach(node, next)) {
                    return 0;
                }
                if (Marks) {
                    MarkRevolved(node);
                }
                return 1;
            }
        }
        return 0;
    });
}

// The nodes marked in the last level reach the 143 pairs of their layers' turns (keys 2
// and 4 step each layer by a twelfth).
template <typename Table, typename Graph>
uint64_t LevelSearch<Table, Graph>::SpreadPairs(int level) {
    const int next = (level + 1) % 3;
    return InParallel(revolvedWords_, [&](size_t first, size_t end) {
        uint64_t found = 0;
        for (size_t w = first; w < end; ++w) {
            uint64_t bits = revolved_[w].exchange(0, std::memory_order_relaxed);
            while (bits != 0) {
                const int bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                const auto node = static_cast<uint32_t>(w * 64 + static_cast<uint64_t>(bit));
                uint32_t upper = node;
                for (int u = 0; u < kSolverSlots; ++u) {
                    uint32_t both = upper;
                    for (int d = 0; d < kSolverSlots; ++d) {
                        if ((u != 0 || d != 0) && table_.EntryAt(both) == 3 && Reach(both, next)) {
                            ++found;
                        }
                        both = graph_.Moved(both, 3);
                    }
                    upper = graph_.Moved(upper, 1);
                }
            }
        }
        return found;
    });
}

template <typename Table, typename Graph>
void LevelSearch<Table, Graph>::Run(const std::vector<uint32_t>& homes) {
    table_.wordCount = (Graph::kNodes + 31) / 32;
    table_.words = AllocateTableWords(table_.wordCount, ~uint64_t{0});
    const bool twist = table_.metric == SolverMetric::Twist;
    if (twist) {
        revolvedWords_ = (Graph::kNodes + 63) / 64;
        revolved_.reset(new std::atomic<uint64_t>[revolvedWords_]);
        for (size_t w = 0; w < revolvedWords_; ++w) {
            revolved_[w].store(0, std::memory_order_relaxed);
        }
    }
    for (uint32_t home : homes) {
        Reach(home, 0);
        if (twist) {
            MarkRevolved(home); // a home spreads to its turns like a revolved node
        }
    }
    table_.histogram.assign(1, homes.size());
    uint64_t reached = homes.size();
    for (int level = 0;; ++level) {
        // Entries that hold level % 3: this level and every third one before it.
        uint64_t alike = 0;
        for (int l = level; l >= 0; l -= 3) {
            alike += table_.histogram[static_cast<size_t>(l)];
        }
        const bool push = alike < Graph::kNodes - reached;
        uint64_t found = 0;
        if (!twist) {
            found = push ? Push<0, kKeyMoves, false>(level) : Pull<0, kKeyMoves, false>(level);
        } else {
            found = SpreadPairs(level);
            found += push ? Push<kRevolveMove, kRevolveMove + 1, true>(level)
                          : Pull<kRevolveMove, kRevolveMove + 1, true>(level);
        }
        if (found == 0) {
            break;
        }
        table_.histogram.push_back(found);
        reached += found;
        if (progress_ != nullptr) {
            progress_(static_cast<double>(reached) / Graph::kNodes);
        }
    }
}
