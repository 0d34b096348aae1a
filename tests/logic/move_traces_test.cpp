// move_traces_test.cpp -- the move machinery's traces: exact texts, order, and silence
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/animation.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/logic/move_checks.h"
#include "tests/support/korvex_test.h"

namespace {

using MoveTracesTest = KorvexTest;

std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The whole trace of one layer turn by `degrees` at a per-frame step of `step`, from the
// call through the frames of the animation, as the trace rules give it. Frames are
// counted from 1, the blocks having been drawn once per frame before each step.
std::string ExpectedTurnTrace(bool upper, int degrees, int step) {
    std::string t =
        Format(upper ? "DoActionCubeRotateUp %d\n" : "DoActionCubeRotateBottom %d\n", degrees);
    t += "\n";
    auto inLayer = [&](int column) { return upper ? column < 4 : column >= 4; };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            t += upper ? "IsUpperLevel: " : "IsBottomLevel: ";
            t += Format("No.%d Type.%d \n", c, r);
            if (inLayer(c)) t += Format("BeginRotate Angle:%d \n", degrees);
        }
    const int turning = degrees / step;
    for (int k = 0; k <= turning; ++k) {
        const int frame = k + 1;
        const int done = k * step;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (!inLayer(c)) continue;
                if (done % 3 == 0)
                    t += Format("Rotate Check (F %5d) No.%d Type.%d %f == %f \n", frame, c, r,
                                static_cast<double>(done), static_cast<double>(degrees));
                if (k == turning)
                    t += Format("Rotate End No.%d Type.%d (F %5d) No.%d Type.%d %f == %f ", c, r,
                                frame, c, r, static_cast<double>(done),
                                static_cast<double>(degrees));
            }
    }
    return t;
}

// The animation part of a revolve's trace at speed 2 for the blocks that turn.
std::string ExpectedRevolveSteps(const std::vector<std::pair<int, int>>& turning) {
    std::string t;
    for (int k = 0; k <= 90; ++k) {
        const int done = 2 * k;
        for (const auto& rc : turning) {
            if (done % 30 < 5)
                t += Format("Revolve Check (F %5d) No.%d Type.%d %f == %f \n", k + 1, rc.second,
                            rc.first, static_cast<double>(done), 180.0);
            if (k == 90)
                t += Format("Revolve End (F %5d) No.%d Type.%d %f == %f \n", k + 1, rc.second,
                            rc.first, 180.0, 180.0);
        }
    }
    return t;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names the first line in which two texts part.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int n = 1;; ++n) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool ge = static_cast<bool>(std::getline(e, le));
        if (!ga && !ge) break;
        if (!ga || !ge || la != le)
            return ::testing::AssertionFailure()
                   << "line " << n << ":\n  actual:   " << (ga ? la : "<end>")
                   << "\n  expected: " << (ge ? le : "<end>");
    }
    return ::testing::AssertionFailure() << "texts differ in their line ends";
}

} // namespace

TEST_F(MoveTracesTest, LayerTurnTracesAreExactAndInOrder) {
    struct Case {
        bool upper;
        int degrees;
        int speed;
        int step;
    };
    const Case cases[] = {
        {true, 30, 2, 2},     {false, -30, 2, -2},
        {true, -30, 10, -10},                   // check trace at 0 and -30 only
        {false, 30, 30, 30},  {true, 30, 3, 2}, // speed 3 turns like 2
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(tc.upper ? "upper " : "bottom ") + std::to_string(tc.degrees) +
                     " at speed " + std::to_string(tc.speed));
        RestoreStartUpState();
        CommandOn = false;
        move_checks::UseSpeed(tc.speed);
        DebugPrint = true;
        const std::string trace = CaptureOutput([&] {
            if (tc.upper) DoActionCubeRotateUp(tc.degrees);
            else DoActionCubeRotateBottom(tc.degrees);
            RunFramesUntilRest();
        });
        EXPECT_TRUE(SameText(trace, ExpectedTurnTrace(tc.upper, tc.degrees, tc.step)));
    }
}

// The end trace has no line end: the next block's check trace, or whatever comes next,
// continues the line.
TEST_F(MoveTracesTest, TurnEndTraceRunsOnIntoTheNextOutput) {
    DebugPrint = true;
    CaptureOutput([] {
        DoActionCubeRotateUp(30);
        for (int i = 0; i < 15; ++i) AnimateCube();
    });
    const std::string last = CaptureOutput([] {
        AnimateCube();
        std::printf("next\n");
    });
    EXPECT_NE(last.find("30.000000 == 30.000000 Rotate Check (F     0) No.1 Type.0 "),
              std::string::npos);
    EXPECT_NE(
        last.find("Rotate End No.3 Type.1 (F     0) No.3 Type.1 30.000000 == 30.000000 next\n"),
        std::string::npos);
}

// The whole trace of a revolve from the starting position, call and animation.
// tests/fixtures/revolve_from_start.txt is a fixture: it was captured once from this run and
// checked line by line against the trace rules (per-block cut test with its snapping,
// per-corner half test, count, renumbering and switch lines, 19 check lines per block).
TEST_F(MoveTracesTest, RevolveFromTheStartPrintsItsWholeTrace) {
    DebugPrint = true;
    const std::string trace = CaptureOutput([] {
        DoActionCubeRevolve();
        RunFramesUntilRest();
    });
    if (const char* dir = std::getenv("KORVEX_TRACE_OUT")) {
        std::ofstream(std::string(dir) + "/revolve_from_start.txt", std::ios::binary) << trace;
    }

    // What the rules fix without the corner values.
    EXPECT_EQ(trace.rfind("DoActionCubeRevolve\n\nCanRevolveCube\nAtEdge\n", 0), 0u);
    // 16 "AtEdge", a corner line for each of 8 x 6 + 8 x 8 corners, 16 answers
    EXPECT_EQ(LinesStartingWith(trace, "AtEdge").size(), 16u + 112u + 16u);
    EXPECT_EQ(LinesStartingWith(trace, "Omit pretty small difference from x to Zero (").size(),
              16u);
    const std::vector<std::string> bookkeeping = LinesStartingWith(trace, "DoActionCubeRevolve:");
    const std::vector<std::string> expected = {
        // count: Type No - Level NoAll AnglePosition, in table order
        "DoActionCubeRevolve: CanRevolve : 0 0 - 0 0 0 ",
        "DoActionCubeRevolve: CanRevolve : 0 1 - 0 2 3 ",
        "DoActionCubeRevolve: CanRevolve : 0 4 - 1 8 0 ",
        "DoActionCubeRevolve: CanRevolve : 0 5 - 1 10 3 ",
        "DoActionCubeRevolve: CanRevolve : 1 0 - 0 1 1 ",
        "DoActionCubeRevolve: CanRevolve : 1 1 - 0 3 4 ",
        "DoActionCubeRevolve: CanRevolve : 1 4 - 1 9 1 ",
        "DoActionCubeRevolve: CanRevolve : 1 5 - 1 11 4 ",
        // renumbering: level, list entry, NoAll, mirrored slot and Angle
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 0 0 [ 0] - 5 150 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 0 1 [ 1] - 3 90 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 0 2 [ 2] - 2 60 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 0 3 [ 3] - 0 0 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 1 0 [ 8] - 5 150 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 1 1 [ 9] - 3 90 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 1 2 [10] - 2 60 ",
        "DoActionCubeRevolve: Recalc Angle and AnglePosition : 1 3 [11] - 0 0 ",
        // switch: Type No - Level [NoAll] AnglePosition : old -> new
        "DoActionCubeRevolve: CanRevolve : 0 0 - 0 [ 0] 5 : 0 -> 1",
        "DoActionCubeRevolve: CanRevolve : 0 1 - 0 [ 2] 2 : 0 -> 1",
        "DoActionCubeRevolve: CanRevolve : 0 4 - 1 [ 8] 5 : 1 -> 0",
        "DoActionCubeRevolve: CanRevolve : 0 5 - 1 [10] 2 : 1 -> 0",
        "DoActionCubeRevolve: CanRevolve : 1 0 - 0 [ 1] 3 : 0 -> 1",
        "DoActionCubeRevolve: CanRevolve : 1 1 - 0 [ 3] 0 : 0 -> 1",
        "DoActionCubeRevolve: CanRevolve : 1 4 - 1 [ 9] 3 : 1 -> 0",
        "DoActionCubeRevolve: CanRevolve : 1 5 - 1 [11] 0 : 1 -> 0",
    };
    EXPECT_EQ(bookkeeping, expected);
    EXPECT_EQ(LinesStartingWith(trace, "BeginRevolve").size(), 8u);
    const std::string steps =
        ExpectedRevolveSteps({{0, 0}, {0, 1}, {0, 4}, {0, 5}, {1, 0}, {1, 1}, {1, 4}, {1, 5}});
    ASSERT_GE(trace.size(), steps.size());
    EXPECT_TRUE(SameText(trace.substr(trace.size() - steps.size()), steps));

    // And the whole text, corner values included.
    const std::string golden = ReadFile(KORVEX_FIXTURES_DIR "/revolve_from_start.txt");
    ASSERT_FALSE(golden.empty()) << KORVEX_FIXTURES_DIR "/revolve_from_start.txt";
    EXPECT_TRUE(SameText(trace, golden));
}

// A refused revolve shows why: the cut test's count, nothing started.
TEST_F(MoveTracesTest, BlockedRevolvePrintsOnlyItsCutTest) {
    DoActionCubeRotateUp(30);
    AnimateUntilRest();
    DoActionCubeRotateUp(30);
    AnimateUntilRest();
    DebugPrint = true;
    const std::string trace = CaptureOutput([] { DoActionCubeRevolve(); });
    const std::string tail = "CanRevolveCube : Number of Cube = 6 ( 8 Expected )\n";
    ASSERT_GE(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
    EXPECT_EQ(trace.find("CanRevolve:"), std::string::npos);
    EXPECT_EQ(LinesStartingWith(trace, "AtEdge : True").size() +
                  LinesStartingWith(trace, "AtEdge : False").size(),
              16u);
}

// With the trace switch off the move machinery is silent, whatever it does.
TEST_F(MoveTracesTest, NothingIsPrintedWithTheTraceSwitchOff) {
    const std::string out = CaptureOutput([] {
        DoActionCubeRotateUp(30);
        DoActionCubeRevolve(); // refused: busy
        RunFramesUntilRest();
        DoActionCubeRevolve();
        RunFramesUntilRest();
        DoActionCubeRotateBottom(-30);
        RunFramesUntilRest();
        DoActionCubeRotateUp(30);
        RunFramesUntilRest();
        DoActionCubeRotateUp(30);
        RunFramesUntilRest();
        DoActionCubeRevolve(); // refused: the cut is blocked
        CanRevolveCube();
        RunFrames(5);
    });
    EXPECT_EQ(out, "");
}
