// solver_large_table_test.cpp -- the tables of shape x the order of one kind, searched again
//
// Each table (778 M entries) is held against a breadth-first search of its own over the
// block lists near home, level by level and entry by entry; far from home, on a sample,
// every node's distance read off the table must fit its neighbours' (no neighbour more
// than one away, one of them one nearer), and so must its neighbours', which a single
// wrong entry breaks. A planted
// wrong entry shows that both checks see one. Then the search that prunes on all three
// tables must give the same answers as the one on the one-colour table alone, and the
// listing of every optimal solution on them the same first one, and the recorded sample's
// nearest positions as far as solver/colour_record.h says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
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

} // namespace

// The tables are the cached ones (the searches below use them); a planted entry is put back.
TEST(SolverLargeTables, KeyTablesAgreeWithASearchOfTheirOwnAndPruneSafely) {
    for (BlockKind kind : {BlockKind::Wedge, BlockKind::Kite}) {
        CheckTable(const_cast<OrderTable&>(GetOrderTable(SolverMetric::Key, kind)), 8, 300, 300);
    }
    ExpectSameAnswers(SolverMetric::Key, 40, 16);
    ExpectRecordedDistances(SolverMetric::Key, kColourRecordKey);
}

TEST(SolverLargeTables, TwistTablesAgreeWithASearchOfTheirOwnAndPruneSafely) {
    for (BlockKind kind : {BlockKind::Wedge, BlockKind::Kite}) {
        CheckTable(const_cast<OrderTable&>(GetOrderTable(SolverMetric::Twist, kind)), 3, 40, 2);
    }
    ExpectSameAnswers(SolverMetric::Twist, 10, 10);
    ExpectRecordedDistances(SolverMetric::Twist, kColourRecordTwist);
}
