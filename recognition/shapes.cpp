// shapes.cpp -- recognising Square, Star and Eye layers from the order of block kinds
//
// A list begins at the lowest occupied slot, which can fall anywhere on the outline, so
// every test must give the same answer for any turn of the layer. Kinds are compared as
// Type + 1: 1 wedge, 2 kite, 0 an empty position.
#include <cstdio>

#include "ground/globals.h"
#include "model/num_lists.h"

bool NumLists::MatchPattern(int level, const int32_t pattern[kListLength]) const {
    for (int i = 0; i < kListLength; ++i) {
        if (Type[level][i] + 1 != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Four kites and four wedges in turn, read from either kind.
bool NumLists::IsSquare(int level) const {
    const int32_t nSqaure1[kListLength] = {2, 1, 2, 1, 2, 1, 2, 1, 0, 0};
    const int32_t nSqaure2[kListLength] = {1, 2, 1, 2, 1, 2, 1, 2, 0, 0};
    return MatchPattern(level, nSqaure1) || MatchPattern(level, nSqaure2);
}

bool NumLists::IsStar(int level) const {
    const int32_t nStar[kListLength] = {2, 2, 2, 2, 2, 2, 0, 0, 0, 0};
    return MatchPattern(level, nStar);
}

// Turns the leading run of non-zero entries one place left; the rest stays 0.
void NumLists::ShiftPattern(int32_t dst[kListLength], const int32_t src[kListLength]) {
    for (int i = 0; i < kListLength; ++i) {
        dst[i] = 0;
    }
    for (int i = 0;; ++i) {
        if (i == kListLength - 1) {
            dst[i] = src[0];
            return;
        }
        if (src[i + 1] == 0) {
            dst[i] = src[0];
            return;
        }
        dst[i] = src[i + 1];
    }
}

// Two opposite kites with four wedges on each side. The pattern repeats after five
// places, so the base and its shifts by one to eight cover every turn.
bool NumLists::IsEye(int level) const {
    int32_t nEye1[kListLength] = {2, 1, 1, 1, 1, 2, 1, 1, 1, 1};
    int32_t nEye2[kListLength];
    if (MatchPattern(level, nEye1)) {
        return true;
    }
    for (int pair = 0; pair < 4; ++pair) {
        ShiftPattern(nEye2, nEye1);
        if (MatchPattern(level, nEye2)) {
            return true;
        }
        ShiftPattern(nEye1, nEye2);
        if (MatchPattern(level, nEye1)) {
            return true;
        }
    }
    return false;
}

bool NumLists::Recognize() const {
    bool found = false;
    auto report = [&found](const char* line) {
        if (KeyMessages) {
            std::printf("%s", line);
        }
        found = true;
    };
    if (IsSquare(0) || IsSquare(1)) {
        report("Recognize: [ Square ]\n");
    }
    if (IsStar(0) || IsStar(1)) {
        report("Recognize: [ Star ]\n");
    }
    if (IsEye(0) || IsEye(1)) {
        report("Recognize: [ Eye ]\n");
    }
    if (IsSquare(0) && IsSquare(1)) {
        report("Recognize: [ Square | Square ]\n");
    }
    if ((IsStar(0) || IsStar(1)) && (IsEye(0) || IsEye(1))) {
        report("Recognize: [ Star | Eye ]\n");
    }
    return found;
}
