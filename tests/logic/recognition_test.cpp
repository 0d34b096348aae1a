// recognition_test.cpp -- Square, Star and Eye read from the order of kinds around a layer
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ground/globals.h"
#include "model/num_lists.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using report_fixtures::ListsOfKinds;
using RecognitionTest = KorvexTest;

const std::string kSquare = "Recognize: [ Square ]\n";
const std::string kStar = "Recognize: [ Star ]\n";
const std::string kEye = "Recognize: [ Eye ]\n";
const std::string kSquareSquare = "Recognize: [ Square | Square ]\n";
const std::string kStarEye = "Recognize: [ Star | Eye ]\n";
const std::string kStarAndEye = kStar + kEye + kStarEye;

struct LayerCase {
    const char* name;
    const char* upper; // kinds as compared: 1 wedge, 2 kite
    const char* bottom;
    std::string lines; // what Recognize prints with messages on
};

const LayerCase kLayerCases[] = {
    {"start position, wedge first", "12121212", "12121212", kSquare + kSquareSquare},
    {"both kite first", "21212121", "21212121", kSquare + kSquareSquare},
    {"one of each form", "21212121", "12121212", kSquare + kSquareSquare},
    {"square above only", "12121212", "11221122", kSquare},
    {"square below only", "12211212", "21212121", kSquare},
    {"four and four, not alternating", "12121221", "22111122", ""},
    {"three kites and five", "112112112", "2122122", ""},
    {"star above, eye below", "222222", "2111121111", kStarAndEye},
    {"eye above, star below", "1121111211", "222222", kStarAndEye},
    {"star, kites side by side below", "222222", "2211111111", kStar},
    {"star, kites three and five apart", "222222", "2111211111", kStar},
    {"square run with one block more", "121212121", "2121212", ""},
    {"six kites and a wedge", "2222221", "1111111", ""},
};

class RecognizeTable : public RecognitionTest, public ::testing::WithParamInterface<LayerCase> {};

} // namespace

TEST_P(RecognizeTable, PrintsItsLinesInOrderAndReturnsWhetherAnyWasFound) {
    const LayerCase& c = GetParam();
    const NumLists lists = ListsOfKinds(c.upper, c.bottom);
    bool found = false;
    KeyMessages = true;
    EXPECT_EQ(CaptureOutput([&] { found = lists.Recognize(); }), c.lines);
    EXPECT_EQ(found, !c.lines.empty());

    // Messages off: the same answer, nothing printed; the trace switch opens nothing.
    KeyMessages = false;
    DebugPrint = true;
    EXPECT_EQ(CaptureOutput([&] { found = lists.Recognize(); }), "");
    EXPECT_EQ(found, !c.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Layers, RecognizeTable, ::testing::ValuesIn(kLayerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(RecognitionTest, EyeIsFoundWhicheverOfItsTenBlocksComesFirst) {
    const std::string eye = "2111121111";
    for (int turn = 0; turn < 10; ++turn) {
        const std::string turned = eye.substr(turn) + eye.substr(0, turn);
        const NumLists below = ListsOfKinds("222222", turned.c_str());
        const NumLists above = ListsOfKinds(turned.c_str(), "222222");
        EXPECT_TRUE(below.IsEye(1)) << turned;
        EXPECT_FALSE(below.IsEye(0)) << turned;
        EXPECT_TRUE(above.IsEye(0)) << turned;
        KeyMessages = true;
        EXPECT_EQ(CaptureOutput([&] { below.Recognize(); }), kStarAndEye) << turned;
        EXPECT_EQ(CaptureOutput([&] { above.Recognize(); }), kStarAndEye) << turned;
    }
}

TEST_F(RecognitionTest, OnlyFiveReportsCanOccurAndEyeNeverComesWithoutStar) {
    // Every pair of layers that 8 wedges and 8 kites can make: a layer of k kites holds
    // 12 - 2k wedges, the other layer the rest. Every order of kinds in a list is tried.
    const std::set<std::string> allowed = {"", kSquare, kSquare + kSquareSquare, kStar,
                                           kStarAndEye};
    std::map<std::string, int> seen;
    KeyMessages = true;
    for (int kites = 2; kites <= 6; ++kites) {
        std::string upper = std::string(12 - 2 * kites, '1') + std::string(kites, '2');
        do {
            const int otherKites = 8 - kites;
            std::string bottom =
                std::string(12 - 2 * otherKites, '1') + std::string(otherKites, '2');
            do {
                const NumLists lists = ListsOfKinds(upper.c_str(), bottom.c_str());
                bool found = false;
                const std::string lines = CaptureOutput([&] { found = lists.Recognize(); });
                ASSERT_TRUE(allowed.count(lines)) << upper << " / " << bottom << ":\n" << lines;
                ASSERT_EQ(found, !lines.empty()) << upper << " / " << bottom;
                ++seen[lines];
            } while (std::next_permutation(bottom.begin(), bottom.end()));
        } while (std::next_permutation(upper.begin(), upper.end()));
    }
    // Every possible report does occur; the eye only with a star beside it.
    EXPECT_EQ(seen.size(), allowed.size());
    // Star on one layer, and the eye, whose ten turns give five lists, on the other.
    EXPECT_EQ(seen[kStarAndEye], 2 * 5);
    // A square pairs with a square in each of its two forms: 2 x 2 pairs.
    EXPECT_EQ(seen[kSquare + kSquareSquare], 4);
}

TEST_F(RecognitionTest, ShiftPatternTurnsTheLeadingRunOnly) {
    struct ShiftCase {
        int32_t src[kListLength];
        int32_t want[kListLength];
    };
    const ShiftCase cases[] = {
        {{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        {{2, 1, 1, 1, 1, 2, 1, 1, 1, 1}, {1, 1, 1, 1, 2, 1, 1, 1, 1, 2}},
        {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Whatever stands behind the run is not carried along.
        {{1, 2, 0, 5, 6, 0, 0, 0, 0, 9}, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const ShiftCase& c : cases) {
        int32_t dst[kListLength];
        std::fill(std::begin(dst), std::end(dst), 42);
        NumLists::ShiftPattern(dst, c.src);
        EXPECT_TRUE(std::equal(std::begin(dst), std::end(dst), std::begin(c.want)))
            << "first entries " << c.src[0] << " " << c.src[1] << " -> " << dst[0] << " " << dst[1]
            << " ... " << dst[9];
    }
}
