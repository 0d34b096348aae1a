// turn_classes.h -- which nodes of a twist table have a layer turn one twist nearer home
//
// In the twist metric any pair of layer turns (u,d) is one move, so the positions that
// differ only by the layers' turns (a turn class: the 144 pairs of a position, itself
// included) lie within one twist of each other, and after a revolve the search may go to
// any of them in one move. The class's smallest distance in a table is then a bound for
// all of the pairs at once: when it says they are too far, none of them needs to be moved,
// looked up and pruned one by one. A table holds each distance modulo three, and the
// distances of a class are its smallest or one more, so one bit a node says which: set
// where some member of the node's class is one nearer than the node itself. A search that
// knows a node's exact distance reads the class's smallest as that less the bit.
//
// The bits are found class by class: each class is visited once, from its leader (the
// member with the smallest shape index and, among the members of that shape, the smallest
// node), its members' residues read and the farther ones marked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "solver/distance_table.h"
#include "solver/order_table.h"
#include "solver/table_memory.h"

struct TurnClassBits {
    TableWords words; // 64 nodes a word
    size_t wordCount = 0;
    uint64_t nearer = 0; // nodes whose bit is set
    double buildSeconds = 0.0;

    int BitAt(uint32_t node) const {
        return static_cast<int>(words[node >> 6].load(std::memory_order_relaxed) >> (node & 63u) &
                                1u);
    }
    size_t Bytes() const { return wordCount * sizeof(uint64_t); }
};

// The twist tables' bits, each built on first use (thread-safe) on `threads` threads (0:
// every core), after its table.
const TurnClassBits& GetDistanceClassBits(int threads = 0);
const TurnClassBits& GetOrderClassBits(BlockKind kind, int threads = 0);
bool HasTurnClassBits();
