// key_order.h -- the one order of key presses that the searches over keys walk
//
// Many key sequences play the same moves: a key right after its inverse, or a revolve
// right after a revolve, undoes itself; seven presses of one key are five of its inverse,
// and six of either are one half turn; between two revolves the two layers' turns commute.
// The lists of every optimal solution, the optimal four-colour search and the fast
// solver's first phase all walk the keys in this one order, so that each list names a
// notation once and no search walks a sequence it also walks in another order.
#pragma once

#include "solver/position.h"

struct KeyOrder {
    static constexpr int kRevolveKey = 2;                // key 3
    static constexpr int kLongestRun = kSolverSlots / 2; // a longer run is shorter the other way

    int lastKey = -1;
    int run = 0;               // presses of lastKey in a row
    bool bottomTurned = false; // since the last revolve

    // Whether `key` may follow: not after its inverse, no two revolves, runs of at most
    // six (six only as keys 2 and 4), and no upper turn after a bottom turn until the next
    // revolve.
    bool Allows(int key) const {
        const int nowRun = key == lastKey ? run + 1 : 1;
        const bool inverse = lastKey >= 0 && key != kRevolveKey && InverseKeyMove(key) == lastKey;
        return !inverse && !(key == kRevolveKey && lastKey == kRevolveKey) &&
               !(key < kRevolveKey && bottomTurned) && nowRun <= kLongestRun &&
               !(nowRun == kLongestRun && (key == 0 || key == 4));
    }

    KeyOrder After(int key) const {
        return {key, key == lastKey ? run + 1 : 1,
                key == kRevolveKey ? false : (bottomTurned || key > kRevolveKey)};
    }
};
