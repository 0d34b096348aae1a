// solver_split_search_test.cpp -- a round shared among threads answers as one thread would
//
// Units with known sizes and hits stand in for subtrees; each one takes a pseudo-random
// while, so that they end in a different order on every run and number of threads. The
// outcome must be what a single thread walking them in order, counting every node against
// the budget, would give.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "solver/split_search.h"

namespace {

struct FakeUnit {
    uint64_t above; // nodes counted above the cut just before this unit
    uint64_t nodes; // the whole subtree, or up to its hit
    bool hit;
};

struct Case {
    const char* name;
    std::vector<FakeUnit> units;
    uint64_t budget;
};

// One thread: every node counted in order, giving up at the first past the budget.
SplitOutcome WalkInOrder(const Case& c) {
    uint64_t count = 0;
    uint64_t inUnits = 0;
    for (size_t i = 0; i < c.units.size(); ++i) {
        const FakeUnit& unit = c.units[i];
        count += unit.above;
        if (count > c.budget) {
            return {RoundEnd::GaveUp, i, c.budget + 1};
        }
        count += unit.nodes;
        inUnits += unit.nodes;
        if (count > c.budget) {
            return {RoundEnd::GaveUp, i, c.budget + 1};
        }
        if (unit.hit) {
            return {RoundEnd::Found, i, count};
        }
    }
    return {RoundEnd::Complete, c.units.size(), inUnits};
}

std::vector<uint64_t> BeforeEach(const Case& c) {
    std::vector<uint64_t> before;
    uint64_t above = 0;
    for (const FakeUnit& unit : c.units) {
        above += unit.above;
        before.push_back(above);
    }
    return before;
}

// A unit searched as the search does: it stops past its cap, and, when another unit has
// decided the round, at its next check.
UnitOutcome SearchFake(const FakeUnit& unit, size_t index, uint64_t cap,
                       const std::atomic<size_t>& stopAbove, unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(seed >> 16 & 255u));
    if (stopAbove.load() < index) {
        return {false, 1};
    }
    if (unit.nodes > cap) {
        return {false, cap + 1};
    }
    return {unit.hit, unit.nodes};
}

} // namespace

TEST(SolverSplitSearch, ASharedRoundEndsAsOneThreadWouldHaveEndedIt) {
    std::vector<FakeUnit> many;
    for (uint64_t i = 0; i < 200; ++i) {
        many.push_back({i % 3, 10 + (i * 37) % 101, i == 150 || i == 170});
    }
    std::vector<FakeUnit> missing = many;
    for (FakeUnit& unit : missing) {
        unit.hit = false;
    }
    const std::vector<Case> cases = {
        {"nothing to search", {}, 100},
        {"no hit, within the budget", {{1, 10, false}, {0, 20, false}, {2, 5, false}}, 100},
        {"the earliest of two hits, though the later one is quicker",
         {{0, 50, false}, {0, 40, true}, {0, 1, true}},
         1000},
        {"a home met above the cut, after a unit", {{0, 30, false}, {1, 0, true}}, 1000},
        {"a hit exactly at the budget", {{0, 60, false}, {0, 40, true}}, 100},
        {"a hit one node past the budget", {{0, 61, false}, {0, 40, true}}, 100},
        {"the budget passed inside a unit before the hit",
         {{0, 90, false}, {0, 500, false}, {0, 1, true}},
         200},
        {"the budget passed above the cut", {{0, 90, false}, {20, 5, true}}, 100},
        {"a round that uses its whole budget", {{5, 45, false}, {5, 45, false}}, 100},
        {"many units, two hits", many, 1000000},
        {"many units, the budget passed before the hit", many, 5000},
        {"many units, no hit", missing, 1000000},
    };
    for (const Case& c : cases) {
        const SplitOutcome expected = WalkInOrder(c);
        const std::vector<uint64_t> before = BeforeEach(c);
        for (int threads : {1, 2, 5, 8}) {
            for (unsigned run = 0; run < 3; ++run) {
                const SplitOutcome got = SearchUnitsInOrder(
                    before, c.budget, threads, nullptr,
                    [&](size_t i, uint64_t cap, const std::atomic<size_t>& stopAbove) {
                        thread_local unsigned seed = 0;
                        seed += static_cast<unsigned>(i) * 7919u + run;
                        return SearchFake(c.units[i], i, cap, stopAbove, seed);
                    });
                SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
                EXPECT_EQ(got.end, expected.end);
                EXPECT_EQ(got.nodes, expected.nodes);
                if (expected.end == RoundEnd::Found) {
                    EXPECT_EQ(got.unit, expected.unit);
                }
            }
        }
    }
}
