// random_numbers_test.cpp -- Korvex's generator gives glibc's sequences on every build
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "automation/random_numbers.h"

namespace {

// Draws 1..4 and 1,000,000 of glibc's rand() after srand(seed), read off glibc 2.36 once;
// they hold on every build, whatever its own C library does.
struct KnownSequence {
    uint32_t seed;
    int32_t first[4];
    int32_t millionth;
};

const KnownSequence kKnownSequences[] = {
    {0, {1804289383, 846930886, 1681692777, 1714636915}, 429357853}, // 0 is seed 1
    {1, {1804289383, 846930886, 1681692777, 1714636915}, 429357853},
    {777, {947371799, 2013380011, 1359686060, 1503739543}, 1413231853},
    {2147483648u, {1336741213, 1210407648, 1447044896, 337392383}, 1026566857},
    {4294967295u, {254925627, 1205188300, 366127624, 1401405153}, 949151631},
};

TEST(RandomNumbers, KnownSequencesOnEveryBuild) {
    for (const KnownSequence& known : kKnownSequences) {
        SCOPED_TRACE(known.seed);
        SeedRandomNumbers(known.seed);
        for (int32_t value : known.first) EXPECT_EQ(DrawRandomNumber(), value);
        int32_t last = 0;
        for (int i = 4; i < 1000000; ++i) last = DrawRandomNumber();
        EXPECT_EQ(last, known.millionth);
    }
}

TEST(RandomNumbers, ReseedingRestartsTheSequence) {
    SeedRandomNumbers(5);
    const int32_t first = DrawRandomNumber();
    DrawRandomNumber();
    SeedRandomNumbers(5);
    EXPECT_EQ(DrawRandomNumber(), first);
}

// Draw for draw against the C library itself where that library is glibc, over a million
// draws for seeds of every kind: 0, small, the clock's, and past the signed range.
TEST(RandomNumbers, EqualsGlibcDrawForDraw) {
#if defined(__GLIBC__)
    const unsigned seeds[] = {0u,          1u,          2u,          12345u,
                              1766400000u, 2147483647u, 2147483648u, 4294967295u};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        SeedRandomNumbers(seed);
        int mismatches = 0;
        for (int i = 0; i < 1000000 && mismatches < 5; ++i) {
            const int expected = std::rand();
            const int32_t drawn = DrawRandomNumber();
            if (drawn != expected) {
                ++mismatches;
                ADD_FAILURE() << "draw " << i << ": " << drawn << ", glibc " << expected;
            }
        }
    }
    static_assert(RAND_MAX == kRandomNumberMax, "glibc's range");
#else
    GTEST_SKIP() << "the C library here is not glibc; the known sequences stand for it";
#endif
}

} // namespace
