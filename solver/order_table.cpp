// order_table.cpp -- the breadth-first searches over shape x the order of one kind
//
// The same level-by-level search as the one-colour table's (solver/distance_table.cpp):
// a level either pushes from the nodes found last or, once they are many, lets every node
// not yet reached look for a neighbour among them; threads write only by atomic AND on
// the packed words. The twist metric marks the nodes that a revolve reached in the last
// level, and only those spread to their layers' 143 pairs of turns.
#include "solver/order_table.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr uint64_t kLowBits = 0x5555555555555555ull;
constexpr size_t kWordsPerChunk = 2048;
constexpr int kRevolveMove = 2;

using KindOrder = std::array<int8_t, kKindBlocks>;

uint64_t EntriesEqual(uint64_t word, int value) {
    const uint64_t x = word ^ (kLowBits * static_cast<uint64_t>(value));
    return ~(x | x >> 1) & kLowBits;
}

OrderMoveTables BuildOrderMoveTables() {
    const MoveTables& moves = GetMoveTables();
    OrderMoveTables t;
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
                moved[place] = order[places[place]];
            }
            map[static_cast<size_t>(rank)] = static_cast<uint16_t>(RankOfKindOrder(moved));
        }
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
                t.mapOf[0][shape][move] = t.mapOf[1][shape][move] = 0;
                continue;
            }
            t.mapOf[0][shape][move] = mapOf(moved.wedges);
            t.mapOf[1][shape][move] = mapOf(moved.kites);
        }
    }
    return t;
}

class OrderSearch {
public:
    OrderSearch(OrderTable& table, int threads, SearchProgress progress)
        : table_(table), moves_(GetMoveTables()), orders_(GetOrderMoveTables()), threads_(threads),
          progress_(progress) {}

    void Run();

private:
    bool Reach(uint32_t node, int value) {
        const uint32_t shift = (node & 31u) * 2u;
        const uint64_t clear = static_cast<uint64_t>(3 ^ value) << shift;
        const uint64_t old = table_.words[node >> 5].fetch_and(~clear, std::memory_order_relaxed);
        return (old >> shift & 3u) == 3u;
    }
    void MarkRevolved(uint32_t node) {
        revolved_[node >> 6].fetch_or(uint64_t{1} << (node & 63u), std::memory_order_relaxed);
    }
    uint32_t Moved(uint32_t node, int move) const {
        return ApplyKeyMoveToOrderNode(moves_, orders_, table_.kind, node, move);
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

    OrderTable& table_;
    const MoveTables& moves_;
    const OrderMoveTables& orders_;
    int threads_;
    SearchProgress progress_;
    std::unique_ptr<std::atomic<uint64_t>[]> revolved_;
    size_t revolvedWords_ = 0;
};

template <typename Work>
uint64_t OrderSearch::InParallel(size_t words, Work work) {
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
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < threads_; ++i) {
            pool.emplace_back(run);
        }
    } catch (const std::system_error&) {
    }
    table_.threads = std::min(table_.threads, static_cast<int>(pool.size()) + 1);
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return total.load();
}

template <typename Count>
uint64_t OrderSearch::CountOver(int value, Count count) {
    return InParallel(table_.wordCount, [&](size_t first, size_t end) {
        uint64_t found = 0;
        for (size_t w = first; w < end; ++w) {
            uint64_t hits = EntriesEqual(table_.words[w].load(std::memory_order_relaxed), value);
            while (hits != 0) {
                const int bit = __builtin_ctzll(hits);
                hits &= hits - 1;
                const uint64_t node = w * 32 + static_cast<uint64_t>(bit / 2);
                if (node < kOrderNodeCount) {
                    found += count(static_cast<uint32_t>(node));
                }
            }
        }
        return found;
    });
}

template <int FirstMove, int EndMove, bool Marks>
uint64_t OrderSearch::Push(int level) {
    const int next = (level + 1) % 3;
    return CountOver(level % 3, [&](uint32_t node) {
        uint64_t found = 0;
        for (int move = FirstMove; move < EndMove; ++move) {
            const uint32_t to = Moved(node, move);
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

// The moves undo one another, so a neighbour is also a node that reaches this one.
template <int FirstMove, int EndMove, bool Marks>
uint64_t OrderSearch::Pull(int level) {
    const int now = level % 3;
    const int next = (level + 1) % 3;
    return CountOver(3, [&](uint32_t node) -> uint64_t {
        for (int move = FirstMove; move < EndMove; ++move) {
            const uint32_t from = Moved(node, move);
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

uint64_t OrderSearch::SpreadPairs(int level) {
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
                        both = Moved(both, 3);
                    }
                    upper = Moved(upper, 1);
                }
            }
        }
        return found;
    });
}

void OrderSearch::Run() {
    table_.wordCount = (kOrderNodeCount + 31) / 32;
    table_.words.reset(new std::atomic<uint64_t>[table_.wordCount]);
    for (size_t w = 0; w < table_.wordCount; ++w) {
        table_.words[w].store(~uint64_t{0}, std::memory_order_relaxed);
    }
    const bool twist = table_.metric == SolverMetric::Twist;
    if (twist) {
        revolvedWords_ = (kOrderNodeCount + 63) / 64;
        revolved_.reset(new std::atomic<uint64_t>[revolvedWords_]);
        for (size_t w = 0; w < revolvedWords_; ++w) {
            revolved_[w].store(0, std::memory_order_relaxed);
        }
    }
    for (uint32_t home : table_.homes) {
        Reach(home, 0);
        if (twist) {
            MarkRevolved(home); // a home spreads to its turns like a revolved node
        }
    }
    table_.histogram.assign(1, table_.homes.size());
    uint64_t reached = table_.homes.size();
    for (int level = 0;; ++level) {
        uint64_t alike = 0;
        for (int l = level; l >= 0; l -= 3) {
            alike += table_.histogram[static_cast<size_t>(l)];
        }
        const bool push = alike < kOrderNodeCount - reached;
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
            progress_(static_cast<double>(reached) / kOrderNodeCount);
        }
    }
}

std::mutex orderTableMutex;
std::unique_ptr<OrderTable> builtOrderTables[2][2];

} // namespace

int RankOfKindOrder(const KindOrder& order) {
    int rank = 0;
    for (int i = 0; i < kKindBlocks; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < kKindBlocks; ++j) {
            smaller += order[j] < order[i] ? 1 : 0;
        }
        rank = rank * (kKindBlocks - i) + smaller;
    }
    return rank;
}

KindOrder KindOrderOfRank(int rank) {
    std::array<int, kKindBlocks> digit{};
    for (int i = kKindBlocks - 1; i >= 0; --i) {
        digit[i] = rank % (kKindBlocks - i);
        rank /= kKindBlocks - i;
    }
    KindOrder order{};
    std::array<bool, kKindBlocks> used{};
    for (int i = 0; i < kKindBlocks; ++i) {
        for (int e = 0, seen = 0; e < kKindBlocks; ++e) {
            if (!used[e] && seen++ == digit[i]) {
                used[e] = true;
                order[i] = static_cast<int8_t>(e);
                break;
            }
        }
    }
    return order;
}

const OrderMoveTables& GetOrderMoveTables() {
    static const OrderMoveTables tables = BuildOrderMoveTables();
    return tables;
}

uint32_t OrderNodeOf(const Arrangement& arrangement, BlockKind kind) {
    const KindOrder& order = kind == BlockKind::Wedge ? arrangement.wedges : arrangement.kites;
    return static_cast<uint32_t>(arrangement.shape) * kKindOrders +
           static_cast<uint32_t>(RankOfKindOrder(order));
}

std::unique_ptr<OrderTable> BuildOrderTable(SolverMetric metric, BlockKind kind, int threads,
                                            SearchProgress progress) {
    if (threads <= 0) {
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
        if (std::find(table->homes.begin(), table->homes.end(), node) == table->homes.end()) {
            table->homes.push_back(node);
        }
    }
    GetOrderMoveTables(); // built once, before the threads share it
    const auto start = std::chrono::steady_clock::now();
    OrderSearch(*table, threads, progress).Run();
    table->buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return table;
}

const OrderTable& GetOrderTable(SolverMetric metric, BlockKind kind, int threads,
                                SearchProgress progress) {
    std::lock_guard<std::mutex> lock(orderTableMutex);
    std::unique_ptr<OrderTable>& table =
        builtOrderTables[metric == SolverMetric::Key ? 0 : 1][KindSlot(kind)];
    if (!table) {
        table = BuildOrderTable(metric, kind, threads, progress);
    }
    return *table;
}

bool HasOrderTable(SolverMetric metric, BlockKind kind) {
    std::lock_guard<std::mutex> lock(orderTableMutex);
    return builtOrderTables[metric == SolverMetric::Key ? 0 : 1][KindSlot(kind)] != nullptr;
}

int OrderDistanceOf(const OrderTable& table, uint32_t node) {
    if (node >= kOrderNodeCount || table.EntryAt(node) == 3) {
        return -1;
    }
    const MoveTables& moves = GetMoveTables();
    const OrderMoveTables& orders = GetOrderMoveTables();
    int distance = 0;
    while (std::find(table.homes.begin(), table.homes.end(), node) == table.homes.end()) {
        const int nearer = (table.EntryAt(node) + 2) % 3;
        uint32_t step = kNoPosition;
        ForEachOrderNeighbour(moves, orders, table.kind, table.metric, node, [&](uint32_t next) {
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
