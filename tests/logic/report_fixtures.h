// report_fixtures.h -- layer layouts and console texts shared by the reporting tests
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/cube_block.h"
#include "model/num_lists.h"
#include "tests/support/fixtures.h"

namespace report_fixtures {

// The five list lines of the starting position: wedge and kite in turn on both layers,
// a wedge first, slots 0 1 3 4 6 7 9 10.
inline const std::string kStartLists = ReadFixture("start_lists.txt");

// What recognition prints for the starting position: a square on each layer.
inline const std::string kTwoSquares = ReadFixture("start_shapes.txt");

// Lays blocks out by recorded level and slot only, the way the list build reads them
// (corners are left as they are). Kinds are 'w' (wedge) and 'k' (kite); each takes the
// next unused block of its row, in column order.
class LayerBuilder {
public:
    void Lay(int level, const char* kinds, int firstSlot = 0) {
        int slot = firstSlot;
        for (const char* p = kinds; *p != '\0'; ++p) {
            const int type = (*p == 'k') ? 1 : 0;
            ASSERT_LT(next_[type], kColumns) << "more than eight of one kind";
            CubeBlock& block = Blocks[type][next_[type]++];
            block.Level = level;
            block.SetSlot(slot % kSlotsPerLayer);
            slot += type + 1;
        }
        ASSERT_LE(slot - firstSlot, kSlotsPerLayer) << kinds << " does not fit one layer";
    }
    bool UsedAllBlocks() const { return next_[0] == kColumns && next_[1] == kColumns; }

private:
    int next_[2] = {0, 0};
};

// A record filled by hand from kinds per level: '1' wedge, '2' kite, as recognition
// compares them; positions past the string are empty.
inline NumLists ListsOfKinds(const char* upper, const char* bottom) {
    NumLists lists;
    const char* kinds[2] = {upper, bottom};
    for (int level = 0; level < kLevels; ++level) {
        const std::string text = kinds[level];
        for (int i = 0; i < kListLength; ++i) {
            const bool filled = i < static_cast<int>(text.size());
            lists.Type[level][i] = filled ? text[i] - '1' : -1;
            lists.No[level][i] = filled ? i % kColumns : -1;
            lists.NoAll[level][i] = filled ? i : 0;
        }
    }
    return lists;
}

// True for a whole line of the form "dddd/dd/dd (w) dd:dd:dd", weekday w in 1..7.
// (Matched by hand: std::regex trips g++ 12's uninitialised-use warning under the
// sanitizers, and warnings are errors.)
inline bool IsStampLine(const std::string& line) {
    static const char kShape[] = "dddd/dd/dd (w) dd:dd:dd";
    if (line.size() != sizeof kShape - 1) return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        switch (kShape[i]) {
        case 'd':
            if (c < '0' || c > '9') return false;
            break;
        case 'w':
            if (c < '1' || c > '7') return false;
            break;
        default:
            if (c != kShape[i]) return false;
        }
    }
    return true;
}

// Replaces every date-and-time stamp line by "<stamp>\n" and counts them; a line that
// only resembles a stamp stays as it is.
inline std::string MaskStamps(const std::string& text, int* count = nullptr) {
    std::string out;
    int stamps = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool hasEnd = end != std::string::npos;
        if (!hasEnd) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (IsStampLine(line)) {
            out += "<stamp>";
            ++stamps;
        } else {
            out += line;
        }
        if (hasEnd) out += '\n';
        start = end + 1;
    }
    if (count != nullptr) *count = stamps;
    return out;
}

} // namespace report_fixtures
