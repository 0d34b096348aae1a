// split_search.h -- one depth-first search shared among threads, answering as one thread would
//
// The caller cuts one round of its search at some depth into units: the subtrees below
// that depth, listed in the order in which a single thread reaches them, each with the
// nodes that thread would have counted above the cut before reaching it. Threads take the
// units in that order and search each alone, with its own count. A unit's result is
// judged only once every unit before it is known, by the count a single thread would have
// had at that moment: the first unit that reaches home within the node limit gives the
// answer, and the first one whose count passes the limit ends the round as given up. So
// the answer, its node count and whether the limit stopped the round are those of one
// thread, whatever the number of threads and their timing.
//
// A unit may stop early where its result can no longer matter: past the nodes left for it
// (`cap`, reckoned from the units known when it started, which only ever understates the
// count before it), or once `stopAbove` names an earlier unit that decides the round.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "solver/thread_team.h"

struct UnitOutcome {
    bool hit = false;   // reached home; `nodes` then counts the nodes up to that one
    uint64_t nodes = 0; // more than the cap: stopped there
};

enum class RoundEnd { Complete, Found, GaveUp };

struct SplitOutcome {
    RoundEnd end = RoundEnd::Complete;
    size_t unit = 0;    // Found: the unit whose hit it is
    uint64_t nodes = 0; // Found: the count at the hit; Complete: all the units' nodes
};

// before[i]: the nodes above the cut counted before unit i; budget: the nodes the round
// may count. search(unit, cap, stopAbove) searches one unit and returns its outcome; it
// should check stopAbove now and then and give up once that is below `unit`.
// unitNodes (if not null) gets each unit's nodes: exact up to the unit that decided the
// round, as far as they got after it (0 for those not started).
template <typename SearchUnit>
SplitOutcome SearchUnitsInOrder(const std::vector<uint64_t>& before, uint64_t budget, int threads,
                                std::vector<uint64_t>* unitNodes, SearchUnit search) {
    const size_t count = before.size();
    enum : uint8_t { kPending, kDone, kHit };
    std::vector<uint8_t> state(count, kPending);
    std::vector<uint64_t> nodes(count, 0);
    std::atomic<size_t> next{0};
    std::atomic<size_t> stopAbove{count};
    std::mutex lock;
    size_t known = 0;    // every unit before this one is judged, none decided the round
    uint64_t prefix = 0; // their nodes
    SplitOutcome outcome;
    bool decided = false;

    // Under the lock: judges the units that have become known in order.
    auto judge = [&] {
        while (!decided && known < count && state[known] != kPending) {
            const uint64_t at = before[known] + prefix + nodes[known];
            if (at > budget) {
                outcome = {RoundEnd::GaveUp, known, budget + 1};
                decided = true;
            } else if (state[known] == kHit) {
                outcome = {RoundEnd::Found, known, at};
                decided = true;
            } else {
                prefix += nodes[known];
                ++known;
                continue;
            }
            stopAbove.store(known, std::memory_order_relaxed);
        }
    };
    auto run = [&] {
        for (size_t unit = next++; unit < count; unit = next++) {
            if (unit > stopAbove.load(std::memory_order_relaxed)) {
                return;
            }
            uint64_t cap = 0;
            {
                std::lock_guard<std::mutex> hold(lock);
                const uint64_t ahead = before[unit] + prefix;
                cap = ahead > budget ? 0 : budget - ahead;
            }
            const UnitOutcome result = search(unit, cap, stopAbove);
            std::lock_guard<std::mutex> hold(lock);
            nodes[unit] = result.nodes;
            state[unit] = result.hit ? kHit : kDone;
            if (result.hit && unit < stopAbove.load(std::memory_order_relaxed)) {
                stopAbove.store(unit, std::memory_order_relaxed);
            }
            judge();
        }
    };
    RunOnThreads(threads, run);
    if (!decided) {
        outcome = {RoundEnd::Complete, count, prefix};
    }
    if (unitNodes != nullptr) {
        *unitNodes = std::move(nodes);
    }
    return outcome;
}
