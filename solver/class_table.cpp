// class_table.cpp -- the turn classes' moves and the level-by-level search over them
#include "solver/class_table.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "solver/order_table.h"
#include "solver/parallel_chunks.h"

namespace class_detail {

namespace {

// Where each place's block came from after `keys` (0..4 as key moves) from `shape`.
ClassStep PlacesAfter(int shape, const std::vector<int>& keys) {
    // Each block is numbered by its place before the move, so reading the numbers back afterwards
    // tells where each one came from. If the wedge at place 2 ends at place 5, step.wedges[5] is
    // 2.
    Arrangement identity;
    identity.shape = shape;
    for (int i = 0; i < kKindBlocks; ++i) {
        identity.wedges[i] = identity.kites[i] = static_cast<int8_t>(i);
    }
    SolverPosition position = PositionOfArrangement(identity);
    // The result of ApplyKeyMove is not looked at, so `keys` must be possible from `shape`.
    // BuildClassMoves adds the revolve key only after nextShape has shown that it can be made.
    for (int key : keys) {
        ApplyKeyMove(position, key);
    }
    Arrangement moved;
    ArrangementOf(position, moved);
    // The leader stays 0 here; each caller fills it in with the number of a leader, not of a
    // shape.
    ClassStep step{};
    step.wedges = moved.wedges;
    step.kites = moved.kites;
    return step;
}

// Upper turns come first, then bottom turns: u = 2 and d = 1 give 1, 1, 3.
std::vector<int> TurnKeys(int u, int d) {
    std::vector<int> keys(static_cast<size_t>(u), 1);   // key 2: the upper layer a slot on
    keys.insert(keys.end(), static_cast<size_t>(d), 3); // key 4: the bottom layer
    return keys;
}

// The parts are built in order because each reads the one before: every shape's leader, the
// leaders' numbers, the step from each shape to its leader, then the steps between leaders. The
// rank and choice tables at the end depend on none of these.
ClassMoves BuildClassMoves() {
    const MoveTables& moves = GetMoveTables();
    ClassMoves m;
    auto turned = [&](int shape, int u, int d) {
        for (int i = 0; i < u; ++i) {
            shape = moves.nextShape[static_cast<size_t>(shape)][1];
        }
        for (int i = 0; i < d; ++i) {
            shape = moves.nextShape[static_cast<size_t>(shape)][3];
        }
        return shape;
    };
    // Each shape's leader and the first turn (by u, then d) that reaches it.
    std::vector<std::array<int, 3>> lead(kShapeCount); // leader shape, u, d
    // Tries every pair of turns and takes the smallest shape number reached. The strict comparison
    // keeps the first turn that reaches it, so a shape that is its own leader keeps u = d = 0 and
    // needs no turn.
    for (int shape = 0; shape < kShapeCount; ++shape) {
        lead[static_cast<size_t>(shape)] = {shape, 0, 0};
        for (int u = 0; u < kSolverSlots; ++u) {
            for (int d = 0; d < kSolverSlots; ++d) {
                const int t = turned(shape, u, d);
                if (t < lead[static_cast<size_t>(shape)][0]) {
                    lead[static_cast<size_t>(shape)] = {t, u, d};
                }
            }
        }
        if (lead[static_cast<size_t>(shape)][0] == shape) {
            m.leaderShape.push_back(shape);
        }
    }
    // Leaders are numbered by their place in leaderShape: leader shapes 0, 4 and 9 would get 0, 1
    // and 2. Other shapes stay at -1, so only a leader shape may be looked up here.
    std::vector<int> number(kShapeCount, -1);
    for (size_t l = 0; l < m.leaderShape.size(); ++l) {
        number[static_cast<size_t>(m.leaderShape[l])] = static_cast<int>(l);
    }
    m.leaderOf.resize(kShapeCount);
    m.toLeader.resize(kShapeCount);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const auto& [leader, u, d] = lead[static_cast<size_t>(shape)];
        m.leaderOf[static_cast<size_t>(shape)] = number[static_cast<size_t>(leader)];
        m.toLeader[static_cast<size_t>(shape)] = PlacesAfter(shape, TurnKeys(u, d));
        m.toLeader[static_cast<size_t>(shape)].leader =
            static_cast<uint16_t>(number[static_cast<size_t>(leader)]);
    }
    m.sameLeader.resize(m.leaderShape.size());
    m.revolves.resize(m.leaderShape.size());
    for (size_t l = 0; l < m.leaderShape.size(); ++l) {
        const int shape = m.leaderShape[l];
        for (int u = 0; u < kSolverSlots; ++u) {
            for (int d = 0; d < kSolverSlots; ++d) {
                const int t = turned(shape, u, d);
                // A turn that brings the shape back onto itself still carries blocks to other
                // places, so one class can have several arrangements under the same leader. The
                // turn by 0 and 0 moves nothing and is left out; a shape without such a symmetry
                // keeps an empty list.
                if (t == shape && (u != 0 || d != 0)) {
                    ClassStep same = PlacesAfter(shape, TurnKeys(u, d));
                    same.leader = static_cast<uint16_t>(l);
                    m.sameLeader[l].push_back(same);
                }
                // It is the turned shape that is revolved. A negative entry means no revolve is
                // possible from there, and this pair of turns adds no step.
                const int revolved = moves.nextShape[static_cast<size_t>(t)][2];
                if (revolved < 0) {
                    continue;
                }
                // Turn, revolve, then turn to the revolved shape's leader.
                std::vector<int> keys = TurnKeys(u, d);
                keys.push_back(2);
                const auto& to = lead[static_cast<size_t>(revolved)];
                const std::vector<int> after = TurnKeys(to[1], to[2]);
                keys.insert(keys.end(), after.begin(), after.end());
                ClassStep step = PlacesAfter(shape, keys);
                step.leader = static_cast<uint16_t>(number[static_cast<size_t>(to[0])]);
                m.revolves[l].push_back(step);
            }
        }
    }
    m.orderOfRank.resize(kKindOrders);
    for (int rank = 0; rank < kKindOrders; ++rank) {
        const auto order = KindOrderOfRank(rank);
        // Four bits per place, place 0 lowest: the order 0, 1, 2 up to 7 becomes 0x76543210.
        uint32_t packed = 0;
        for (int i = 0; i < kKindBlocks; ++i) {
            packed |= static_cast<uint32_t>(order[i]) << (4 * i);
        }
        m.orderOfRank[static_cast<size_t>(rank)] = packed;
    }
    // The set choices numbered as the one-colour index numbers them: four of eight bits,
    // by increasing value.
    m.choiceOfBits.fill(-1);
    int choice = 0;
    // The first value with four bits set is 15, which becomes choice 0; 23 becomes choice 1, and
    // 240 the last, choice 69. Other values keep -1.
    for (int bits = 0; bits < 256; ++bits) {
        if (__builtin_popcount(static_cast<unsigned>(bits)) == 4) {
            m.choiceOfBits[static_cast<size_t>(bits)] = static_cast<int8_t>(choice);
            m.bitsOfChoice[static_cast<size_t>(choice++)] = static_cast<uint8_t>(bits);
        }
    }
    return m;
}

} // namespace

const ClassMoves& GetClassMoves() {
    // Built on the first call; other threads calling meanwhile wait for that one build, and later
    // calls share it.
    static const ClassMoves moves = BuildClassMoves();
    return moves;
}

} // namespace class_detail

// Carries the shape to its leader by the stored step, which moves nothing when the shape is a
// leader already. `orderRank` and `setChoice` index their tables unchecked, so they must lie below
// kKindOrders and 70.
uint32_t ClassCodeOf(BlockKind ordered, int shape, int orderRank, int setChoice) {
    using namespace class_detail;
    const ClassMoves& m = GetClassMoves();
    return CodeAfterStep(m, ordered, m.toLeader[static_cast<size_t>(shape)],
                         m.orderOfRank[static_cast<size_t>(orderRank)],
                         m.bitsOfChoice[static_cast<size_t>(setChoice)]);
}

// Keeps the full order of the ordered kind, but of the other kind only which places hold blocks 0
// to 3. Blocks 0, 5, 1, 6, 2, 7, 3, 4 set bits 0, 2, 4 and 6, the value 85. Eight different
// numbers always set four bits, so the lookup cannot give -1.
uint32_t ClassCodeOfArrangement(BlockKind ordered, const Arrangement& arrangement) {
    const class_detail::ClassMoves& m = class_detail::GetClassMoves();
    const bool wedgesOrdered = ordered == BlockKind::Wedge;
    const auto& inSets = wedgesOrdered ? arrangement.kites : arrangement.wedges;
    unsigned bits = 0;
    for (int i = 0; i < kKindBlocks; ++i) {
        bits |= (inSets[i] < kKindBlocks / 2 ? 1u : 0u) << i;
    }
    return ClassCodeOf(ordered, arrangement.shape,
                       RankOfKindOrder(wedgesOrdered ? arrangement.wedges : arrangement.kites),
                       m.choiceOfBits[bits]);
}

namespace {

// Runs work(firstWord, endWord) over pieces of `words` on `threads` threads (as many as
// could start); sums what it returns.
template <typename Work>
uint64_t InPieces(size_t words, int threads, Work work) {
    // SumOverChunks reports the number of threads here, and it is not used. A piece of 16384 words
    // holds 262144 codes.
    int started = 1;
    return SumOverChunks(words, size_t{1} << 14, threads, work, &started);
}

// Sets an unreached code to `value`; true if this call reached it.
bool Reach(ClassTable& table, uint32_t code, int value) {
    // Sixteen entries of four bits share a word: code 35 is entry 3 of word 2, at shift 12.
    const uint32_t shift = (code & 15u) * 4u;
    // Entries start with all bits set, and a value is written by clearing some: 15 becomes 3 by
    // clearing 12. A different value written later would mix with the first, as 3 over 4 gives 0.
    // So the search writes only to unreached entries, and calls racing within a level all write
    // the same value.
    const uint64_t clear = static_cast<uint64_t>(kClassUnreached ^ value) << shift;
    // Writing and fetching the old word are one atomic step, so of several racing calls exactly
    // one finds the entry unreached and counts it.
    const uint64_t old = table.words[code >> 4].fetch_and(~clear, std::memory_order_relaxed);
    return (old >> shift & 15u) == static_cast<uint64_t>(kClassUnreached);
}

std::mutex classTableMutex;
std::unique_ptr<ClassTable> builtClassTables[2]; // by KindSlot

} // namespace

// A breadth-first search from the four homes. Codes without a class are marked first, then the
// homes get level 0, and each level is finished on all threads before the next begins. That lets a
// level read the entries and exact bits of the one before while it writes its own.
std::unique_ptr<ClassTable> BuildClassTable(BlockKind ordered, int threads,
                                            SearchProgress progress) {
    using namespace class_detail;
    if (threads <= 0) {
        // hardware_concurrency may answer 0 when the number is unknown.
        threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    const ClassMoves& m = GetClassMoves();
    GetOrderMoveTables();
    const auto start = std::chrono::steady_clock::now();
    auto table = std::make_unique<ClassTable>();
    table->ordered = ordered;
    table->threads = threads;
    // A code combines leader, order rank and set choice. Leader 0, rank 5 and choice 7 give 5 * 70
    // + 7 = 357, taken apart below as 357 / 70 = 5 and 357 % 70 = 7.
    table->codes = static_cast<uint32_t>(m.leaderShape.size()) * kKindOrders * 70u;
    table->wordCount = (table->codes + 15u) / 16u;
    table->words = AllocateTableWords(table->wordCount, ~uint64_t{0});
    const size_t perLeader = size_t{kKindOrders} * 70u;
    // The codes that no class has: members of a repeating leader shape other than the one
    // with the smallest code.
    uint64_t notCodes = InPieces(table->wordCount, threads, [&](size_t first, size_t end) {
        uint64_t marked = 0;
        for (uint32_t code = static_cast<uint32_t>(first * 16);
             code < std::min<uint64_t>(end * 16, table->codes); ++code) {
            const size_t leader = code / perLeader;
            if (m.sameLeader[leader].empty()) {
                continue;
            }
            const uint32_t order = m.orderOfRank[code / 70u % kKindOrders];
            const unsigned bits = m.bitsOfChoice[code % 70u];
            if (CanonicalCode(m, ordered, static_cast<int>(leader), order, bits) != code) {
                const uint32_t shift = (code & 15u) * 4u;
                table->words[code >> 4].fetch_and(
                    ~(static_cast<uint64_t>(kClassUnreached ^ kClassNotACode) << shift));
                ++marked;
            }
        }
        return marked;
    });
    // Codes past the last (the rest of the last word) are not classes either.
    for (uint32_t code = table->codes; code < table->wordCount * 16; ++code) {
        const uint32_t shift = (code & 15u) * 4u;
        table->words[code >> 4].fetch_and(
            ~(static_cast<uint64_t>(kClassUnreached ^ kClassNotACode) << shift));
    }
    // The padding entries marked just above are not in notCodes, and rightly so, since
    // table->codes does not include them either.
    const uint64_t classes = table->codes - notCodes;
    uint64_t reached = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        Arrangement home;
        ArrangementOf(ColourHomePosition(quarter), home);
        // Should two quarters fall into one class, Reach answers false for the second and the
        // class is counted once.
        reached += Reach(*table, ClassCodeOfArrangement(ordered, home), 0) ? 1 : 0;
    }
    table->histogram.assign(1, reached);
    table->exactWords = AllocateTableWords((table->codes + 63u) / 64u, 0);
    auto markExact = [&](uint32_t code) {
        // The code may belong to another thread's piece, so the bit is set atomically; setting it
        // twice changes nothing.
        table->exactWords[code >> 6].fetch_or(uint64_t{1} << (code & 63u),
                                              std::memory_order_relaxed);
    };
    // The bound keeps every distance below kClassNotACode, so none can be mistaken for that mark.
    for (int level = 0; level + 1 < kClassNotACode; ++level) {
        const uint64_t now = table->histogram.back();
        // While this level is smaller than the unreached rest, its classes are expanded; otherwise
        // each unreached class looks for a neighbour in this level. With 500 classes here and 300
        // left, the 300 are visited. Both ways find the same classes, because turns and revolves
        // can be undone.
        const bool push = now < classes - reached;
        const uint64_t found = InPieces(table->wordCount, threads, [&](size_t first, size_t end) {
            uint64_t count = 0;
            for (size_t w = first; w < end; ++w) {
                const uint64_t word = table->words[w].load(std::memory_order_relaxed);
                for (uint32_t i = 0; i < 16; ++i) {
                    const int entry = static_cast<int>(word >> (4 * i) & 15u);
                    const auto code = static_cast<uint32_t>(w * 16 + i);
                    if (push && entry == level) {
                        // No home carries an exact bit; those of level 1 are set after the scan of
                        // level 0.
                        const bool exact = level > 0 && table->IsExact(code);
                        ForEachClassNeighbour(ordered, code, [&](uint32_t next) {
                            if (table->EntryAt(next) == kClassUnreached &&
                                Reach(*table, next, level + 1)) {
                                ++count;
                            }
                            // Reached now, by this or another call: of this level.
                            if (exact && table->EntryAt(next) == level + 1) {
                                markExact(next);
                            }
                        });
                    } else if (!push && entry == kClassUnreached) {
                        // A neighbour of this level will do; an exact one makes it exact.
                        const uint32_t order = m.orderOfRank[code / 70u % kKindOrders];
                        const unsigned bits = m.bitsOfChoice[code % 70u];
                        bool near = false;
                        bool exact = false;
                        // A near neighbour alone does not end the loop, as a later step may still
                        // lead to an exact one.
                        for (const ClassStep& step : m.revolves[code / perLeader]) {
                            const uint32_t next = CodeAfterStep(m, ordered, step, order, bits);
                            if (table->EntryAt(next) == level) {
                                near = true;
                                if (level > 0 && table->IsExact(next)) {
                                    exact = true;
                                    break;
                                }
                            }
                        }
                        if (near) {
                            count += Reach(*table, code, level + 1) ? 1 : 0;
                        }
                        if (exact) {
                            markExact(code);
                        }
                    }
                }
            }
            return count;
        });
        // An empty level has nothing to expand. Leaving before the push_back keeps a zero out of
        // the histogram.
        if (found == 0) {
            break;
        }
        // These are the first exact bits, and later levels only pass them on, so they must be set
        // before level 1 is expanded.
        if (level == 0) {
            // A revolve from a home itself (not a turn of it) is one twist from home.
            for (int quarter = 0; quarter < 4; ++quarter) {
                SolverPosition revolved = ColourHomePosition(quarter);
                Arrangement arrangement;
                if (ApplyKeyMove(revolved, 2) && ArrangementOf(revolved, arrangement)) {
                    const uint32_t code = ClassCodeOfArrangement(ordered, arrangement);
                    // A revolve that lands in a class of level 0 is not one step away and gets no
                    // bit.
                    if (table->EntryAt(code) == 1) {
                        markExact(code);
                    }
                }
            }
        }
        table->histogram.push_back(found);
        reached += found;
        if (progress != nullptr) {
            progress(static_cast<double>(reached) / static_cast<double>(classes));
        }
    }
    for (size_t w = 0; w < (table->codes + 63u) / 64u; ++w) {
        table->exact += static_cast<uint64_t>(
            __builtin_popcountll(table->exactWords[w].load(std::memory_order_relaxed)));
    }
    table->buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return table;
}

const ClassTable& GetClassTable(BlockKind ordered, int threads, SearchProgress progress) {
    // The lock is held through the build, so a second caller waits and then gets the finished
    // table. `threads` and `progress` matter only to the call that builds.
    std::lock_guard<std::mutex> lock(classTableMutex);
    std::unique_ptr<ClassTable>& built = builtClassTables[KindSlot(ordered)];
    if (!built) {
        built = BuildClassTable(ordered, threads, progress);
    }
    return *built;
}

bool HasClassTable(BlockKind ordered) {
    // Shares the lock with GetClassTable, so a call made during a build waits until it is over.
    std::lock_guard<std::mutex> lock(classTableMutex);
    return builtClassTables[KindSlot(ordered)] != nullptr;
}
