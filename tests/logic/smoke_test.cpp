// smoke_test.cpp -- the test harness itself: start-up state and the GL log
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "app/frame.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "moves/revolve.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

namespace {

// Calls the fixture's SetUp a second time inside one test: ctest runs every test in a
// process of its own, so only a restore within the process shows whether it restores.
class HarnessTest : public KorvexTest {
protected:
    void StartAgain() { SetUp(); }
};

// Every global away from its start value: a flag flipped, a number moved by one.
template <typename T>
T Other(T start) {
    return static_cast<T>(start + 1);
}
template <>
bool Other<bool>(bool start) {
    return !start;
}

void DirtyEverything() {
    DoActionCubeRevolve(); // a motion under way, corners turned by a frame
    DisplayFrame();
    DrawRandomNumber();
#define KORVEX_DIRTY(type, name, start) name = Other<type>(start);
    KORVEX_GLOBALS(KORVEX_DIRTY)
#undef KORVEX_DIRTY
    Blocks[0][0].Level = 7;
    Blocks[1][7].Vertex[3].x = 42.0;
}

} // namespace

TEST_F(HarnessTest, FrameStepIsRecorded) {
    EXPECT_EQ(FrameCount, 0);
    DisplayFrame();
    EXPECT_EQ(FrameCount, 1);
    EXPECT_EQ(gl_recorder::CountOf(GlCall::Vertex), 88u * 4u);
    EXPECT_EQ(gl_recorder::CountOf(GlCall::GlutSwapBuffers), 1u);
}

TEST_F(HarnessTest, SetUpRestoresEveryGlobalTheBlocksTheGeneratorAndTheLog) {
    ResetCube();
    CubeBlock fresh[kRows][kColumns] = {
        {CubeBlock(0), CubeBlock(1), CubeBlock(2), CubeBlock(3), CubeBlock(4), CubeBlock(5),
         CubeBlock(6), CubeBlock(7)},
        {CubeBlock(0), CubeBlock(1), CubeBlock(2), CubeBlock(3), CubeBlock(4), CubeBlock(5),
         CubeBlock(6), CubeBlock(7)},
    };
    std::memcpy(&fresh, &Blocks, sizeof fresh);
    SeedRandomNumbers(1);
    const int firstDraw = DrawRandomNumber();

    DirtyEverything();
    StartAgain();

    // The start values straight from the one list, but the script, which the fixture
    // switches off.
    std::ostringstream wrong;
#define KORVEX_CHECK(type, name, start) \
    if (std::string(#name) != "CommandOn" && !(name == start)) wrong << " " #name;
    KORVEX_GLOBALS(KORVEX_CHECK)
#undef KORVEX_CHECK
    EXPECT_EQ(wrong.str(), "") << "not back at their start values";
    EXPECT_FALSE(CommandOn);
    EXPECT_EQ(std::memcmp(&fresh, &Blocks, sizeof fresh), 0) << "the block table differs";
    EXPECT_FALSE(IsCubeMoving());
    EXPECT_EQ(DrawRandomNumber(), firstDraw) << "the generator is not back at its default sequence";
    EXPECT_EQ(gl_recorder::Size(), 0u);
}
