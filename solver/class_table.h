// class_table.h -- revolves to home over turn classes of shape x one kind's order x the
// other kind's sets
//
// In the twist metric any pair of layer turns is one move, so what a solution must pay
// for is mostly its revolves: with n revolves it has at least n - 1 pairs between them
// (two revolves in a row undo each other), so at least 2n - 1 twists. The positions that
// differ only by the layers' turns (a turn class: the 144 pairs of a position, itself
// included) need the same number of revolves when the pairs are free, so a table over
// classes holds that number for all 144 at once, and is 144 times smaller than one over
// positions. That leaves room for a finer projection than either order table: the shape,
// the order of the eight blocks of one kind and which four blocks of the other kind are of
// the upper set, 170 classes of shape x 8! x 70 = 479,808,000 codes of four bits (229 MiB)
// and an exact bit each (57 MiB). Every solution of a four-colour position projects to a
// path of revolves between classes that ends at a home's class, so the count is a lower
// bound, and 2n - 1 twists with it.
//
// There are two such tables, one with the wedges ordered and the kites' sets, one the other
// way round. Wedges and kites are of different widths, so neither table is a relabelling
// of the other (the kites' table has far fewer classes at its largest counts), and the
// search takes the larger of their bounds.
//
// A class's code: its leader shape (the member shape with the smallest index), then the
// ordered kind's order and the other kind's set choice of the member in that shape; where
// the leader shape repeats under some turns (a layer whose tiling repeats), the smallest
// code of those members. The table is filled level by level from the homes' classes, as
// the other tables are, so its content does not depend on the number of threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/colour_position.h"
#include "solver/distance_table.h"
#include "solver/order_table.h"
#include "solver/table_memory.h"

constexpr int kClassNotACode = 14; // a code that no class has (a repeating shape's others)
constexpr int kClassUnreached = 15;

struct ClassTable {
    BlockKind ordered = BlockKind::Wedge; // the kind whose order the codes hold
    TableWords words;                     // 16 codes a word
    size_t wordCount = 0;
    // A bit a code: set where some path of that many revolves ends with a revolve onto a
    // home itself, not onto a turn of one (which would cost one more pair)
    TableWords exactWords;
    uint64_t exact = 0; // classes whose bit is set
    uint32_t codes = 0;
    std::vector<uint64_t> histogram; // classes needing 0, 1, ... revolves
    double buildSeconds = 0.0;
    int threads = 1;

    int EntryAt(uint32_t code) const {
        return static_cast<int>(
            words[code >> 4].load(std::memory_order_relaxed) >> ((code & 15u) * 4u) & 15u);
    }
    bool IsExact(uint32_t code) const {
        return (exactWords[code >> 6].load(std::memory_order_relaxed) >> (code & 63u) & 1u) != 0;
    }
    size_t Bytes() const { return (wordCount + (codes + 63u) / 64u) * sizeof(uint64_t); }
};

// The class code of a position given as the solver's nodes have it: shape, the rank of the
// ordered kind's order (solver/order_table.h) and the other kind's set choice of the
// one-colour index.
uint32_t ClassCodeOf(BlockKind ordered, int shape, int orderRank, int setChoice);
uint32_t ClassCodeOfArrangement(BlockKind ordered, const Arrangement& arrangement);

// Fewest twists of a position whose class needs `revolves` revolves: a pair between each
// two, and one after the last unless some such path can end on a home itself.
inline int TwistsOfRevolves(int revolves, bool exact) {
    return revolves > 0 ? 2 * revolves - (exact ? 1 : 0) : 0;
}

std::unique_ptr<ClassTable> BuildClassTable(BlockKind ordered, int threads = 0,
                                            SearchProgress progress = nullptr);
// Each kind's table, built on first use (thread-safe).
const ClassTable& GetClassTable(BlockKind ordered, int threads = 0,
                                SearchProgress progress = nullptr);
bool HasClassTable(BlockKind ordered);

// Calls visit(code) for the class of every revolve from a member of the class `code`
// (for checks and walks; the search reads the table).
template <typename Visit>
void ForEachClassNeighbour(BlockKind ordered, uint32_t code, Visit visit);

// ---- below: what the template needs ----

namespace class_detail {

using Places = std::array<int8_t, kKindBlocks>; // new place -> the place its block came from

struct ClassStep {
    uint16_t leader; // the leader shape's number among the leaders
    Places wedges;
    Places kites;
};

struct ClassMoves {
    std::vector<int> leaderShape;                   // leader number -> shape
    std::vector<int> leaderOf;                      // shape -> leader number
    std::vector<ClassStep> toLeader;                // shape -> the turn to its leader shape
    std::vector<std::vector<ClassStep>> sameLeader; // leader -> its turns that keep the shape
    std::vector<std::vector<ClassStep>> revolves;   // leader -> a turn, revolve, to a leader
    std::vector<uint32_t> orderOfRank;              // 8! -> order, four bits an entry
    std::array<int8_t, 256> choiceOfBits{};
    std::array<uint8_t, 70> bitsOfChoice{};
};
const ClassMoves& GetClassMoves();

// Bits set in each byte: the build targets processors without a popcount instruction,
// where the builtin is a call into the compiler's library.
struct ByteBits {
    std::array<uint8_t, 256> count{};
    constexpr ByteBits() {
        for (int b = 1; b < 256; ++b) {
            count[static_cast<size_t>(b)] =
                static_cast<uint8_t>(count[static_cast<size_t>(b >> 1)] + (b & 1));
        }
    }
};
inline constexpr ByteBits kByteBits{};

// The rank of RankOfKindOrder (solver/kind_order.h) for an order packed four bits an entry.
inline int RankOfPacked(uint32_t order) {
    int rank = 0;
    unsigned unused = 0xFFu;
    for (int i = 0; i < kKindBlocks; ++i) {
        const unsigned v = order >> (4 * i) & 15u;
        rank = rank * (kKindBlocks - i) + kByteBits.count[unused & ((1u << v) - 1u)];
        unused &= ~(1u << v);
    }
    return rank;
}

inline uint32_t Permuted(uint32_t order, const Places& places) {
    uint32_t out = 0;
    for (int p = 0; p < kKindBlocks; ++p) {
        out |= (order >> (4 * places[p]) & 15u) << (4 * p);
    }
    return out;
}

inline unsigned PermutedBits(unsigned bits, const Places& places) {
    unsigned out = 0;
    for (int p = 0; p < kKindBlocks; ++p) {
        out |= (bits >> places[p] & 1u) << p;
    }
    return out;
}

inline uint32_t CodeOf(const ClassMoves& m, int leader, uint32_t order, unsigned setBits) {
    return (static_cast<uint32_t>(leader) * kKindOrders +
            static_cast<uint32_t>(RankOfPacked(order))) *
               70u +
           static_cast<uint32_t>(m.choiceOfBits[setBits]);
}

// Where a step takes the ordered kind's blocks, and the other kind's.
inline const Places& OrderPlaces(const ClassStep& step, BlockKind ordered) {
    return ordered == BlockKind::Wedge ? step.wedges : step.kites;
}
inline const Places& SetPlaces(const ClassStep& step, BlockKind ordered) {
    return ordered == BlockKind::Wedge ? step.kites : step.wedges;
}

// The code of the class of (leader shape, order, set bits): the smallest over the turns
// that keep the leader shape.
inline uint32_t CanonicalCode(const ClassMoves& m, BlockKind ordered, int leader, uint32_t order,
                              unsigned setBits) {
    uint32_t code = CodeOf(m, leader, order, setBits);
    for (const ClassStep& same : m.sameLeader[static_cast<size_t>(leader)]) {
        const uint32_t other = CodeOf(m, leader, Permuted(order, OrderPlaces(same, ordered)),
                                      PermutedBits(setBits, SetPlaces(same, ordered)));
        code = other < code ? other : code;
    }
    return code;
}

// The class that `step` (a revolve, or a shape's turn to its leader) takes a position of
// that order and those set bits to.
inline uint32_t CodeAfterStep(const ClassMoves& m, BlockKind ordered, const ClassStep& step,
                              uint32_t order, unsigned setBits) {
    return CanonicalCode(m, ordered, step.leader, Permuted(order, OrderPlaces(step, ordered)),
                         PermutedBits(setBits, SetPlaces(step, ordered)));
}

} // namespace class_detail

template <typename Visit>
void ForEachClassNeighbour(BlockKind ordered, uint32_t code, Visit visit) {
    using namespace class_detail;
    const ClassMoves& m = GetClassMoves();
    const uint32_t choice = code % 70u;
    const uint32_t rank = code / 70u % kKindOrders;
    const uint32_t leader = code / 70u / kKindOrders;
    const uint32_t order = m.orderOfRank[rank];
    const unsigned bits = m.bitsOfChoice[choice];
    for (const ClassStep& step : m.revolves[leader]) {
        visit(CodeAfterStep(m, ordered, step, order, bits));
    }
}
