// num_lists.h -- each layer read as a list of blocks ordered by slot, and its shapes
//
// Built afresh from the block table each time it is needed, kept as a local named Math
// by its caller and dropped when the caller returns.
#pragma once

#include <cstdint>

constexpr int kLevels = 2;
constexpr int kListLength = 10; // a layer holds 6 to 10 blocks

class NumLists {
public:
    // A fresh record is all empty: -1 everywhere, so that no entry is ever indeterminate.
    NumLists();

    int32_t No[kLevels][kListLength];    // -1 past the end of a list
    int32_t Type[kLevels][kListLength];  // 0 wedge, 1 kite; -1 past the end
    int32_t NoAll[kLevels][kListLength]; // past the end: -1 from the start, never read there

    // level_lists.cpp
    void MakeNumLists();        // also writes every listed block's AngleNumber
    void PrintNumLists() const; // five lines, only while KeyMessages is on

    // shapes.cpp
    bool Recognize() const; // prints what it finds; true when anything was found
    bool IsSquare(int level) const;
    bool IsStar(int level) const;
    bool IsEye(int level) const;
    bool MatchPattern(int level, const int32_t pattern[kListLength]) const;
    static void ShiftPattern(int32_t dst[kListLength], const int32_t src[kListLength]);
};
