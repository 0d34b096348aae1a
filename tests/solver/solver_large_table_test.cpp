// solver_large_table_test.cpp -- the tables of shape x the order of one kind, searched again
//
// Each table (778 M entries) is held against a breadth-first search of its own over the
// block lists near home, level by level and entry by entry; far from home, on a sample,
// every node's distance read off the table must fit its neighbours' (no neighbour more
// than one away, one of them one nearer), and so must its neighbours', which a single
// wrong entry breaks. A planted
// wrong entry shows that both checks see one. The twist metric's class tables (wedges
// ordered, kites ordered) are each held against a search of its own over the block lists
// near home and against its neighbours far from it, with planted wrong entries seen too.
// Then the search that prunes on all the tables must give the same answers as the one on
// the one-colour table alone, and the listing of every optimal solution on them the same
// first one, the recorded sample's nearest positions as far as solver/colour_record.h
// says, and a search shared among threads the same answers as one thread's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/class_table.h"
#include "solver/colour_optimal.h"
#include "solver/colour_position.h"
#include "solver/colour_record.h"
#include "solver/order_table.h"
#include "solver/scramble.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"

using namespace solver_checks;

namespace {

// The position with the other kind's blocks named in block order: one position for each
// node of the projection.
SolverPosition Projected(const SolverPosition& position, BlockKind kind) {
    Arrangement arrangement;
    EXPECT_TRUE(ArrangementOf(position, arrangement));
    auto& other = kind == BlockKind::Wedge ? arrangement.kites : arrangement.wedges;
    for (int i = 0; i < kKindBlocks; ++i) {
        other[i] = static_cast<int8_t>(i);
    }
    return PositionOfArrangement(arrangement);
}

uint32_t NodeOf(const SolverPosition& position, BlockKind kind) {
    Arrangement arrangement;
    EXPECT_TRUE(ArrangementOf(position, arrangement));
    return OrderNodeOf(arrangement, kind);
}

// Every projected position within `depth` moves of a home's projection, by breadth-first
// search over the block lists and their texts (nothing of the tables).
std::map<std::string, int> SearchProjection(SolverMetric metric, BlockKind kind, int depth) {
    return SearchBlockLists(
        metric, depth, ColourHomePositions(),
        [kind](const SolverPosition& position) { return PositionText(Projected(position, kind)); });
}

// The texts whose distance in the table differs from the search's, and the levels whose
// count differs from the table's histogram ("level L").
std::vector<std::string> MismatchesNearHome(const OrderTable& table,
                                            const std::map<std::string, int>& searched, int depth) {
    std::vector<std::string> wrong;
    std::vector<uint64_t> perLevel(static_cast<size_t>(depth) + 1, 0);
    for (const auto& [text, distance] : searched) {
        SolverPosition position{};
        std::string error;
        if (!ReadPositionText(text, position, error)) {
            wrong.push_back(text + " " + error);
            continue;
        }
        ++perLevel[static_cast<size_t>(distance)];
        if (OrderDistanceOf(table, NodeOf(position, table.kind)) != distance) {
            wrong.push_back(text);
        }
    }
    for (int level = 0; level <= depth; ++level) {
        if (table.histogram.size() <= static_cast<size_t>(level) ||
            table.histogram[static_cast<size_t>(level)] != perLevel[static_cast<size_t>(level)]) {
            wrong.push_back("level " + std::to_string(level));
        }
    }
    return wrong;
}

// False when the node's distance does not fit its neighbours' (or cannot be read).
bool FitsNeighbours(const OrderTable& table, uint32_t node) {
    const int distance = OrderDistanceOf(table, node);
    if (distance < 0) {
        return false;
    }
    bool fits = true;
    bool nearer = distance == 0;
    ForEachOrderNeighbour(GetMoveTables(), GetOrderMoveTables(), table.kind, table.metric, node,
                          [&](uint32_t next) {
                              const int d = OrderDistanceOf(table, next);
                              fits = fits && d >= 0 && std::abs(d - distance) <= 1;
                              nearer = nearer || d == distance - 1;
                          });
    return fits && nearer;
}

// The node and every neighbour fit their neighbours. A wrong entry can hide from its own
// node's check (a neighbour one nearer may walk home through it and look farther), never
// from both.
bool FitsAround(const OrderTable& table, uint32_t node) {
    bool fits = FitsNeighbours(table, node);
    ForEachOrderNeighbour(GetMoveTables(), GetOrderMoveTables(), table.kind, table.metric, node,
                          [&](uint32_t next) { fits = fits && FitsNeighbours(table, next); });
    return fits;
}

// Changes one entry to the next residue and back.
void FlipEntry(OrderTable& table, uint32_t node) {
    const uint32_t shift = (node & 31u) * 2u;
    const uint64_t old = table.words[node >> 5].load();
    const uint64_t entry = old >> shift & 3u;
    const uint64_t changed = (entry + 1) % 3;
    table.words[node >> 5].store((old & ~(uint64_t{3} << shift)) | changed << shift);
}
void RestoreEntry(OrderTable& table, uint32_t node, int entry) {
    const uint32_t shift = (node & 31u) * 2u;
    const uint64_t old = table.words[node >> 5].load();
    table.words[node >> 5].store((old & ~(uint64_t{3} << shift)) | static_cast<uint64_t>(entry)
                                                                       << shift);
}

uint32_t RandomNode() {
    const uint64_t high = static_cast<uint64_t>(DrawRandomNumber());
    const uint64_t low = static_cast<uint64_t>(DrawRandomNumber());
    return static_cast<uint32_t>((high << 31 | low) % kOrderNodeCount);
}

void CheckTable(OrderTable& table, int depth, int sample, int around) {
    SCOPED_TRACE(table.kind == BlockKind::Wedge ? "wedges" : "kites");
    const std::map<std::string, int> searched = SearchProjection(table.metric, table.kind, depth);
    EXPECT_GT(searched.size(), 1000u);
    EXPECT_EQ(MismatchesNearHome(table, searched, depth), std::vector<std::string>{});
    // Every node is reached: the moves reach every order of each kind in every shape.
    uint64_t reached = 0;
    for (uint64_t count : table.histogram) {
        reached += count;
    }
    EXPECT_EQ(reached, uint64_t{kOrderNodeCount});

    SeedRandomNumbers(table.kind == BlockKind::Wedge ? 11 : 12);
    int checked = 0;
    uint32_t farNode = 0;
    for (int i = 0; i < sample; ++i) {
        const uint32_t node = RandomNode();
        EXPECT_TRUE(i < around ? FitsAround(table, node) : FitsNeighbours(table, node)) << node;
        farNode = node;
        ++checked;
    }
    EXPECT_EQ(checked, sample);

    // One wrong entry near home and one far from it: each check sees its own.
    std::string nearText;
    for (const auto& [text, distance] : searched) {
        if (distance == depth) {
            nearText = text; // not a home, whose walk ends at once whatever its entry
        }
    }
    SolverPosition near{};
    std::string error;
    ASSERT_TRUE(ReadPositionText(nearText, near, error)) << error;
    const uint32_t nearNode = NodeOf(near, table.kind);
    for (uint32_t planted : {nearNode, farNode}) {
        const int entry = table.EntryAt(planted);
        FlipEntry(table, planted);
        if (planted == nearNode) {
            EXPECT_NE(MismatchesNearHome(table, searched, depth), std::vector<std::string>{});
        } else {
            EXPECT_FALSE(FitsAround(table, planted));
        }
        RestoreEntry(table, planted, entry);
    }
    EXPECT_TRUE(FitsAround(table, farNode));
}

// A class table's projection of a position: the kind not ordered named by its set alone
// (the upper set's 0..3 and the bottom set's 4..7, each in block order), the ordered kind
// as it is.
SolverPosition OtherKindBySet(BlockKind ordered, const SolverPosition& position) {
    Arrangement arrangement;
    EXPECT_TRUE(ArrangementOf(position, arrangement));
    int8_t upper = 0;
    int8_t bottom = kKindBlocks / 2;
    for (int8_t& block : ordered == BlockKind::Wedge ? arrangement.kites : arrangement.wedges) {
        block = block < kKindBlocks / 2 ? upper++ : bottom++;
    }
    return PositionOfArrangement(arrangement);
}

uint32_t ClassCodeOfPosition(BlockKind ordered, const SolverPosition& position) {
    Arrangement arrangement;
    EXPECT_TRUE(ArrangementOf(position, arrangement));
    return ClassCodeOfArrangement(ordered, arrangement);
}

// Every projected position that `depth` revolves reach from a home with any layer turns
// before, between and after them, by breadth-first search over the block lists and their
// texts (nothing of the class codes): text -> revolves, and whether some path of that many
// revolves ends with a revolve onto a home itself.
struct SearchedClass {
    int revolves;
    bool exact;
};
std::map<std::string, SearchedClass> SearchClasses(BlockKind ordered, int depth) {
    std::map<std::string, SearchedClass> found;
    std::vector<SolverPosition> level;
    std::vector<std::string> homes;
    // Adds the turns of `from` at `count`, or marks them exact when they are there already.
    auto addTurns = [&](const SolverPosition& from, int count, bool exact,
                        std::vector<SolverPosition>& to) {
        SolverPosition upper = from;
        for (int u = 0; u < kSolverSlots; ++u) {
            SolverPosition both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                const SolverPosition projected = OtherKindBySet(ordered, both);
                const auto [at, added] =
                    found.emplace(PositionText(projected), SearchedClass{count, exact});
                if (added) {
                    to.push_back(projected);
                } else if (at->second.revolves == count) {
                    at->second.exact = at->second.exact || exact;
                }
                ApplyKeyMove(both, 3);
            }
            ApplyKeyMove(upper, 1);
        }
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        homes.push_back(PositionText(OtherKindBySet(ordered, ColourHomePosition(quarter))));
        addTurns(ColourHomePosition(quarter), 0, false, level);
    }
    for (int count = 1; count <= depth; ++count) {
        std::vector<SolverPosition> next;
        for (const SolverPosition& from : level) {
            const std::string text = PositionText(from);
            const bool exact = count == 1
                                   ? std::find(homes.begin(), homes.end(), text) != homes.end()
                                   : found.at(text).exact;
            SolverPosition revolved = from;
            if (ApplyKeyMove(revolved, 2)) {
                addTurns(revolved, count, exact, next);
            }
        }
        level.swap(next);
    }
    return found;
}

// The positions whose class reads otherwise than the search found, and the levels whose
// number of classes differs from the table's histogram.
std::vector<std::string> ClassMismatches(const ClassTable& table,
                                         const std::map<std::string, SearchedClass>& searched,
                                         int depth) {
    std::vector<std::string> wrong;
    std::vector<std::vector<uint32_t>> codes(static_cast<size_t>(depth) + 1);
    for (const auto& [text, searchedClass] : searched) {
        SolverPosition position{};
        std::string error;
        if (!ReadPositionText(text, position, error)) {
            wrong.push_back(text + " " + error);
            continue;
        }
        const uint32_t code = ClassCodeOfPosition(table.ordered, position);
        codes[static_cast<size_t>(searchedClass.revolves)].push_back(code);
        if (table.EntryAt(code) != searchedClass.revolves ||
            (searchedClass.revolves > 0 && table.IsExact(code) != searchedClass.exact)) {
            wrong.push_back(text);
        }
    }
    for (int level = 0; level <= depth; ++level) {
        auto& atLevel = codes[static_cast<size_t>(level)];
        std::sort(atLevel.begin(), atLevel.end());
        atLevel.erase(std::unique(atLevel.begin(), atLevel.end()), atLevel.end());
        if (table.histogram.size() <= static_cast<size_t>(level) ||
            table.histogram[static_cast<size_t>(level)] != atLevel.size()) {
            wrong.push_back("level " + std::to_string(level));
        }
    }
    return wrong;
}

// A class's count fits its neighbours': none more than one away, one of them one less;
// and past one revolve it is exact when one of those is.
bool ClassFitsNeighbours(const ClassTable& table, uint32_t code) {
    const int revolves = table.EntryAt(code);
    bool fits = revolves < kClassNotACode;
    bool nearer = revolves == 0;
    bool exactNearer = false;
    ForEachClassNeighbour(table.ordered, code, [&](uint32_t next) {
        const int other = table.EntryAt(next);
        fits = fits && other < kClassNotACode && std::abs(other - revolves) <= 1;
        nearer = nearer || other == revolves - 1;
        exactNearer = exactNearer || (other == revolves - 1 && table.IsExact(next));
    });
    return fits && nearer && (revolves < 2 || exactNearer == table.IsExact(code));
}

void SetClassEntry(ClassTable& table, uint32_t code, int value) {
    const uint32_t shift = (code & 15u) * 4u;
    const uint64_t old = table.words[code >> 4].load();
    table.words[code >> 4].store((old & ~(uint64_t{15} << shift)) | static_cast<uint64_t>(value)
                                                                        << shift);
}

void CheckClassTable(ClassTable& table) {
    const BlockKind ordered = table.ordered;
    // A position's turns all have its class; a revolve's class is a neighbour of it.
    SeedRandomNumbers(31);
    for (int i = 0; i < 40; ++i) {
        const SolverPosition position = DrawColourPosition();
        const uint32_t code = ClassCodeOfPosition(ordered, position);
        Arrangement arrangement;
        ASSERT_TRUE(ArrangementOf(position, arrangement));
        // The search's nodes: the one-colour index holds the wedges' set choice, then the
        // kites'.
        const uint32_t index = PositionIndexOf(position);
        const bool wedgesOrdered = ordered == BlockKind::Wedge;
        EXPECT_EQ(
            ClassCodeOf(ordered, arrangement.shape,
                        RankOfKindOrder(wedgesOrdered ? arrangement.wedges : arrangement.kites),
                        static_cast<int>(wedgesOrdered ? index % kSetChoices
                                                       : index / kSetChoices % kSetChoices)),
            code);
        EXPECT_EQ(ClassCodeOfPosition(ordered, OtherKindBySet(ordered, position)), code);
        SolverPosition upper = position;
        for (int u = 0; u < kSolverSlots; ++u) {
            SolverPosition both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                EXPECT_EQ(ClassCodeOfPosition(ordered, both), code) << PositionText(position);
                SolverPosition revolved = both;
                if (ApplyKeyMove(revolved, 2)) {
                    const uint32_t after = ClassCodeOfPosition(ordered, revolved);
                    bool listed = false;
                    ForEachClassNeighbour(ordered, code,
                                          [&](uint32_t next) { listed |= next == after; });
                    EXPECT_TRUE(listed) << PositionText(revolved);
                }
                ApplyKeyMove(both, 3);
            }
            ApplyKeyMove(upper, 1);
        }
    }
    // Near home entry by entry and level by level; far from home on a sample.
    const int depth = 2;
    const std::map<std::string, SearchedClass> searched = SearchClasses(ordered, depth);
    EXPECT_GT(searched.size(), 10000u);
    EXPECT_EQ(ClassMismatches(table, searched, depth), std::vector<std::string>{});
    // Every code is a class the search reached or one that no class has, as many of each
    // as it says.
    uint64_t classes = 0;
    for (uint64_t count : table.histogram) {
        classes += count;
    }
    uint64_t unreached = 0;
    uint64_t notCodes = 0;
    for (uint32_t code = 0; code < table.codes; ++code) {
        const int entry = table.EntryAt(code);
        unreached += entry == kClassUnreached ? 1 : 0;
        notCodes += entry == kClassNotACode ? 1 : 0;
    }
    EXPECT_EQ(unreached, 0u);
    EXPECT_EQ(classes + notCodes, uint64_t{table.codes});
    EXPECT_GT(classes, uint64_t{table.codes} / 2);
    uint32_t farCode = 0;
    for (int i = 0; i < 300; ++i) {
        farCode = ClassCodeOfPosition(ordered, DrawColourPosition());
        EXPECT_TRUE(ClassFitsNeighbours(table, farCode)) << farCode;
    }
    // A wrong entry near home and one far from it are each seen.
    std::string nearText;
    int atDepth = 0;
    int exactNear = 0;
    for (const auto& [text, searchedClass] : searched) {
        if (searchedClass.revolves == depth) {
            nearText = text;
            ++atDepth;
            exactNear += searchedClass.exact ? 1 : 0;
        }
    }
    EXPECT_GT(exactNear, 0); // both kinds near home
    EXPECT_LT(exactNear, atDepth);
    SolverPosition near{};
    std::string error;
    ASSERT_TRUE(ReadPositionText(nearText, near, error)) << error;
    // A flipped exact bit near home is seen too.
    const uint32_t nearCode = ClassCodeOfPosition(ordered, near);
    table.exactWords[nearCode >> 6].fetch_xor(uint64_t{1} << (nearCode & 63u));
    EXPECT_NE(ClassMismatches(table, searched, depth), std::vector<std::string>{});
    table.exactWords[nearCode >> 6].fetch_xor(uint64_t{1} << (nearCode & 63u));
    for (const uint32_t planted : {nearCode, farCode}) {
        const int entry = table.EntryAt(planted);
        SetClassEntry(table, planted, entry + 1);
        if (planted == farCode) {
            EXPECT_FALSE(ClassFitsNeighbours(table, planted));
        } else {
            EXPECT_NE(ClassMismatches(table, searched, depth), std::vector<std::string>{});
        }
        SetClassEntry(table, planted, entry);
    }
    EXPECT_TRUE(ClassFitsNeighbours(table, farCode));
}

// Positions `keys` random keys from the start, for the two searches to agree on.
std::vector<SolverPosition> RandomWalks(int count, int keys, unsigned seed) {
    SeedRandomNumbers(seed);
    std::vector<SolverPosition> positions;
    for (int i = 0; i < count; ++i) {
        SolverPosition position = HomePosition();
        for (int k = 0; k < keys;) {
            k += ApplyKeyMove(position, DrawRandomNumber() % kKeyMoves) ? 1 : 0;
        }
        positions.push_back(position);
    }
    return positions;
}

void ExpectSameAnswers(SolverMetric metric, int count, int keys) {
    for (const SolverPosition& position : RandomWalks(count, keys, 2027)) {
        const OptimalColourAnswer all =
            SolveColoursOptimally(position, metric, 0, nullptr, ColourPruning::AllTables);
        const OptimalColourAnswer one =
            SolveColoursOptimally(position, metric, 0, nullptr, ColourPruning::OneColour);
        ASSERT_TRUE(all.found && one.found) << PositionText(position);
        EXPECT_EQ(all.distance, one.distance) << PositionText(position);
        EXPECT_EQ(all.keys, one.keys) << PositionText(position);
        EXPECT_LE(all.nodes, one.nodes);
        SolverPosition played = position;
        for (char key : all.keys) {
            ASSERT_TRUE(ApplyKeyMove(played, key - '1')) << all.keys;
        }
        EXPECT_TRUE(IsColourHome(played)) << all.keys;
        EXPECT_EQ(CountMoves(all.keys, metric), all.distance) << all.keys;
        // The listing runs on the same tables once they are built: the same first
        // solution, and every one listed as long and home.
        ASSERT_TRUE(HasColourTables(metric));
        const OptimalColourList list = ListColoursOptimally(position, metric, 20);
        ASSERT_TRUE(list.found && !list.keys.empty()) << PositionText(position);
        EXPECT_EQ(list.distance, one.distance);
        EXPECT_EQ(list.keys.front(), one.keys);
        for (const std::string& keys : list.keys) {
            SolverPosition listed = position;
            for (char key : keys) {
                ASSERT_TRUE(ApplyKeyMove(listed, key - '1')) << keys;
            }
            EXPECT_TRUE(IsColourHome(listed)) << keys;
            EXPECT_EQ(CountMoves(keys, metric), list.distance) << keys;
        }
    }
}

// The recorded sample drawn again; the three nearest of it (the quickest to solve, the
// earliest of equals) solved again on all three tables must be as far as recorded.
void ExpectRecordedDistances(SolverMetric metric, const ColourRecordMetric& record) {
    SeedRandomNumbers(kColourRecordSeed);
    std::vector<SolverPosition> sample;
    for (size_t i = 0; i < record.sampled; ++i) {
        sample.push_back(DrawColourPosition());
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < record.sampled; ++i) {
        if (record.distances[i] > 0) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return record.distances[a] < record.distances[b]; });
    ASSERT_GE(order.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        const size_t i = order[n];
        const OptimalColourAnswer answer =
            SolveColoursOptimally(sample[i], metric, 0, nullptr, ColourPruning::AllTables);
        ASSERT_TRUE(answer.found) << "position " << i;
        EXPECT_EQ(answer.distance, record.distances[i]) << "position " << i;
    }
}

// One search shared among threads must answer as one thread does: the same solution, the
// same node count, and with a node limit the same point of giving up, to the node.
// Random-state positions, the first `count` whose search is long enough for its later
// rounds to be shared and short enough for a test (up to a few seconds).
void ExpectSharedSearchAnswersAsOne(SolverMetric metric, int count) {
    SeedRandomNumbers(2028);
    for (int tried = 0; count > 0 && tried < 40; ++tried) {
        const SolverPosition position = DrawColourPosition();
        const OptimalColourAnswer one =
            SolveColoursOptimally(position, metric, 3000000, nullptr, ColourPruning::AllTables, 1);
        if (!one.found || one.nodes < 100000) {
            continue;
        }
        --count;
        for (const uint64_t limit : {one.nodes, one.nodes - 1, one.nodes / 3, uint64_t{0}}) {
            SCOPED_TRACE("node limit " + std::to_string(limit));
            const OptimalColourAnswer alone = SolveColoursOptimally(
                position, metric, limit, nullptr, ColourPruning::AllTables, 1);
            const OptimalColourAnswer shared = SolveColoursOptimally(
                position, metric, limit, nullptr, ColourPruning::AllTables, 5);
            EXPECT_EQ(shared.found, alone.found);
            EXPECT_EQ(shared.found, limit == 0 || limit == one.nodes);
            EXPECT_EQ(shared.distance, alone.distance);
            EXPECT_EQ(shared.keys, alone.keys);
            EXPECT_EQ(shared.nodes, alone.nodes);
        }
    }
    EXPECT_EQ(count, 0) << "too few positions of a fitting length";
}

} // namespace

// The tables are the cached ones (the searches below use them); a planted entry is put back.
TEST(SolverLargeTables, KeyTablesAgreeWithASearchOfTheirOwnAndPruneSafely) {
    for (BlockKind kind : {BlockKind::Wedge, BlockKind::Kite}) {
        CheckTable(const_cast<OrderTable&>(GetOrderTable(SolverMetric::Key, kind)), 8, 300, 300);
    }
    ExpectSameAnswers(SolverMetric::Key, 40, 16);
    ExpectRecordedDistances(SolverMetric::Key, kColourRecordKey);
    ExpectSharedSearchAnswersAsOne(SolverMetric::Key, 3);
}

TEST(SolverLargeTables, TwistTablesAgreeWithASearchOfTheirOwnAndPruneSafely) {
    for (BlockKind kind : {BlockKind::Wedge, BlockKind::Kite}) {
        CheckTable(const_cast<OrderTable&>(GetOrderTable(SolverMetric::Twist, kind)), 3, 40, 2);
    }
    for (BlockKind ordered : {BlockKind::Wedge, BlockKind::Kite}) {
        SCOPED_TRACE(ordered == BlockKind::Wedge ? "wedges ordered" : "kites ordered");
        CheckClassTable(const_cast<ClassTable&>(GetClassTable(ordered)));
    }
    ExpectSameAnswers(SolverMetric::Twist, 10, 10);
    ExpectRecordedDistances(SolverMetric::Twist, kColourRecordTwist);
    ExpectSharedSearchAnswersAsOne(SolverMetric::Twist, 2);
}
