// distance_table.cpp -- the breadth-first search over all one-colour positions, on threads
//
// Each level either pushes from the positions found last (while they are few) or lets
// every position not yet reached look for a neighbour among them (once they are many);
// both write only by atomic AND on the packed words, so threads need no locks. The twist
// metric keeps a second bit per position: reached by a revolve in the last level, so that
// only those positions spread to the pairs of their layers' turns (a position reached by
// a pair has its layers' other turns at the same level already).
#include "solver/distance_table.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace {

constexpr uint64_t kLowBits = 0x5555555555555555ull;
constexpr uint32_t kWordsPerChunk = 4096;
constexpr int kRevolveMove = 2; // key 3

uint64_t Replicated(int value) { return kLowBits * static_cast<uint64_t>(value); }

// Mask of the low bits of the entries of `word` that hold `value`.
uint64_t EntriesEqual(uint64_t word, int value) {
    const uint64_t x = word ^ Replicated(value);
    return ~(x | x >> 1) & kLowBits;
}

class Search {
public:
    Search(DistanceTable& table, int threads, SearchProgress progress)
        : table_(table), tables_(GetMoveTables()), threads_(threads), progress_(progress) {}

    void Run();

private:
    // Sets an entry not yet reached to `value`; true if this call reached it.
    bool Reach(uint32_t index, int value) {
        const uint32_t shift = (index & 31u) * 2u;
        const uint64_t clear = static_cast<uint64_t>(3 ^ value) << shift;
        const uint64_t old = table_.words[index >> 5].fetch_and(~clear, std::memory_order_relaxed);
        return (old >> shift & 3u) == 3u;
    }
    void MarkRevolved(uint32_t index) {
        revolved_[index >> 6].fetch_or(uint64_t{1} << (index & 63u), std::memory_order_relaxed);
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

    DistanceTable& table_;
    const MoveTables& tables_;
    int threads_;
    SearchProgress progress_;
    std::unique_ptr<std::atomic<uint64_t>[]> revolved_;
    size_t revolvedWords_ = 0;
};

// Runs work(firstWord, endWord) over chunks of the table's words on every thread; sums
// what the calls return.
template <typename Work>
uint64_t Search::InParallel(size_t words, Work work) {
    std::atomic<size_t> nextChunk{0};
    std::atomic<uint64_t> total{0};
    auto run = [&] {
        uint64_t found = 0;
        for (;;) {
            const size_t first = nextChunk.fetch_add(kWordsPerChunk);
            if (first >= words) {
                break;
            }
            found += work(first, std::min(words, first + kWordsPerChunk));
        }
        total.fetch_add(found);
    };
    if (threads_ <= 1) {
        run();
        return total.load();
    }
    // The calling thread takes chunks too, so the work gets done by however many threads
    // could start: under a tight address-space limit (each thread reserves a stack and
    // an arena) some cannot, and the search goes on with fewer, down to this one.
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < threads_; ++i) {
            pool.emplace_back(run);
        }
    } catch (const std::system_error&) {
    }
    // What the figures report: the fewest threads that any pass had.
    table_.threads = std::min(table_.threads, static_cast<int>(pool.size()) + 1);
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return total.load();
}

// Calls visit(index) for each entry of words [first, end) whose value is `value`.
template <typename Visit>
void ForEachEntry(const DistanceTable& table, size_t first, size_t end, int value, Visit visit) {
    for (size_t w = first; w < end; ++w) {
        uint64_t hits = EntriesEqual(table.words[w].load(std::memory_order_relaxed), value);
        while (hits != 0) {
            const int bit = __builtin_ctzll(hits);
            hits &= hits - 1;
            const uint64_t index = w * 32 + static_cast<uint64_t>(bit / 2);
            if (index < kPositionCount) {
                visit(static_cast<uint32_t>(index));
            }
        }
    }
}

// Counts, over the entries that hold `value`, what count(index) says each reached.
template <typename Count>
uint64_t Search::CountOver(int value, Count count) {
    return InParallel(table_.wordCount, [&](size_t first, size_t end) {
        uint64_t found = 0;
        ForEachEntry(table_, first, end, value, [&](uint32_t index) { found += count(index); });
        return found;
    });
}

// One level by the key moves [FirstMove, EndMove): all five for the key metric, the
// revolve alone for the twist metric's revolves, whose positions are then marked. Push:
// the entries of this level reach their neighbours not yet reached. Pull: each entry not
// yet reached looks for a neighbour of this level (the moves undo one another, so a
// neighbour is also a position it is reached from). The moves and the marking are
// template arguments: the inner loops are the search's hot path, and known bounds keep
// them as fast as loops written out for each case.
template <int FirstMove, int EndMove, bool Marks>
uint64_t Search::Push(int level) {
    const int next = (level + 1) % 3;
    return CountOver(level % 3, [&](uint32_t index) {
        uint64_t found = 0;
        for (int move = FirstMove; move < EndMove; ++move) {
            const uint32_t to = ApplyKeyMoveToIndex(tables_, index, move);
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

template <int FirstMove, int EndMove, bool Marks>
uint64_t Search::Pull(int level) {
    const int now = level % 3;
    const int next = (level + 1) % 3;
    return CountOver(3, [&](uint32_t index) -> uint64_t {
        for (int move = FirstMove; move < EndMove; ++move) {
            const uint32_t from = ApplyKeyMoveToIndex(tables_, index, move);
            if (from != kNoPosition && table_.EntryAt(from) == now) {
                if (!Reach(index, next)) {
                    return 0;
                }
                if (Marks) {
                    MarkRevolved(index);
                }
                return 1;
            }
        }
        return 0;
    });
}

uint64_t Search::SpreadPairs(int level) {
    const int next = (level + 1) % 3;
    return InParallel(revolvedWords_, [&](size_t first, size_t end) {
        uint64_t found = 0;
        for (size_t w = first; w < end; ++w) {
            uint64_t bits = revolved_[w].exchange(0, std::memory_order_relaxed);
            while (bits != 0) {
                const int bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                const auto index = static_cast<uint32_t>(w * 64 + static_cast<uint64_t>(bit));
                ForEachNeighbour(tables_, SolverMetric::Twist, index, [&](uint32_t to, int step) {
                    if (step != 0 && table_.EntryAt(to) == 3 && Reach(to, next)) {
                        ++found;
                    }
                });
            }
        }
        return found;
    });
}

void Search::Run() {
    table_.wordCount = (kPositionCount + 31) / 32;
    table_.words.reset(new std::atomic<uint64_t>[table_.wordCount]);
    for (size_t w = 0; w < table_.wordCount; ++w) {
        table_.words[w].store(~uint64_t{0}, std::memory_order_relaxed);
    }
    table_.home = PositionIndexOf(HomePosition());
    Reach(table_.home, 0);
    table_.histogram.assign(1, 1);
    if (table_.metric == SolverMetric::Twist) {
        revolvedWords_ = (kPositionCount + 63) / 64;
        revolved_.reset(new std::atomic<uint64_t>[revolvedWords_]);
        for (size_t w = 0; w < revolvedWords_; ++w) {
            revolved_[w].store(0, std::memory_order_relaxed);
        }
        MarkRevolved(table_.home); // home spreads to its turns like a revolved position
    }
    uint64_t reached = 1;
    for (int level = 0;; ++level) {
        // Entries that hold level % 3: this level and every third one before it.
        uint64_t alike = 0;
        for (int l = level; l >= 0; l -= 3) {
            alike += table_.histogram[static_cast<size_t>(l)];
        }
        const bool push = alike < kPositionCount - reached;
        uint64_t found = 0;
        if (table_.metric == SolverMetric::Key) {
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
            progress_(static_cast<double>(reached) / kPositionCount);
        }
    }
}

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
    Search(*table, threads, progress).Run();
    table->buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return table;
}
