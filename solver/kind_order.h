// kind_order.h -- the orders of the eight blocks of one kind, ranked 0..8!-1
//
// Every table indexed by an order of the wedges or of the kites (the optimal search's
// projections, the fast solver's pairings and sectors) ranks it here, so that a rank means
// the same order in each of them.
#pragma once

#include <array>
#include <cstdint>

#include "solver/colour_position.h"

using KindOrder = std::array<int8_t, kKindBlocks>;

// Each element's index among those not yet used, as digits of falling bases 8, 7, ..., 1:
// ranks follow the orders' lexicographic order, the identity 0.
inline int RankOfKindOrder(const KindOrder& order) {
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

inline KindOrder KindOrderOfRank(int rank) {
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
