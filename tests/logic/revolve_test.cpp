// revolve_test.cpp -- the cut test, which blocks turn, and where the revolved blocks are booked
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/animation.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/logic/move_checks.h"
#include "tests/support/korvex_test.h"

using namespace move_checks;

namespace {

using RevolveTest = KorvexTest;

int CountOccurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The count the cut test printed, or -1.
int PrintedCutCount(const std::string& trace) {
    const std::string key = "CanRevolveCube : Number of Cube = ";
    const std::size_t at = trace.find(key);
    if (at == std::string::npos) return -1;
    return std::atoi(trace.c_str() + at + key.size());
}

// nCount per level, as the count lines of the revolve show it.
void PrintedLevelCounts(const std::string& trace, int counts[2]) {
    counts[0] = counts[1] = 0;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        int type, no, level, noAll, slot;
        if (std::sscanf(line.c_str(), "DoActionCubeRevolve: CanRevolve : %d %d - %d %d %d", &type,
                        &no, &level, &noAll, &slot) == 5 &&
            line.find('[') == std::string::npos && level >= 0 && level < 2)
            ++counts[level];
    }
}

struct Place {
    int level;
    int slot;
};

// Level and slot of every block, [row][column].
::testing::AssertionResult PlacesAre(const Place (&want)[kRows][kColumns]) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const CubeBlock& b = Blocks[r][c];
            if (b.Level != want[r][c].level || b.AnglePosition != want[r][c].slot ||
                b.Angle != 30 * want[r][c].slot)
                return ::testing::AssertionFailure()
                       << "Blocks[" << r << "][" << c << "] at level " << b.Level << " slot "
                       << b.AnglePosition << " Angle " << b.Angle << ", expected level "
                       << want[r][c].level << " slot " << want[r][c].slot;
        }
    return ::testing::AssertionSuccess();
}

void RunToRest() { ASSERT_LE(AnimateUntilRest(), 91); }

} // namespace

// From the start the cut is free: eight blocks lie with a side on it and their sixteen
// outer corners next to it are snapped onto it; once snapped, nothing is left to snap.
TEST_F(RevolveTest, CutTestFromTheStartCountsEightAndSnapsOnce) {
    DebugPrint = true;
    const TableSnapshot before = Snapshot();
    bool free = false;
    const std::string first = CaptureOutput([&] { free = CanRevolveCube(); });
    EXPECT_TRUE(free);
    EXPECT_EQ(PrintedCutCount(first), 8);
    EXPECT_EQ(CountOccurrences(first, "Omit pretty small difference from x to Zero ("), 16);
    EXPECT_EQ(CountOccurrences(first, "AtEdge : True 4\n"), 8);
    EXPECT_EQ(CountOccurrences(first, "AtEdge : False "), 8);

    // Snapped corners: x was within 0.01 of the cut and is 0 now; y and z kept.
    int snapped = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            for (int i = 0; i < Blocks[r][c].VertexCount(); ++i) {
                const Vec3& was = before.e[r][c].Vertex[i];
                const Vec3& now = Blocks[r][c].Vertex[i];
                EXPECT_EQ(now.y, was.y);
                EXPECT_EQ(now.z, was.z);
                if (now.x != was.x) {
                    ++snapped;
                    EXPECT_EQ(now.x, 0.0);
                    EXPECT_LT(std::fabs(was.x), 0.01);
                    EXPECT_GT(std::fabs(was.x), 0.005) << "the outer corners sit about 0.009 off";
                }
            }
    EXPECT_EQ(snapped, 16);

    bool again = false;
    const std::string second = CaptureOutput([&] { again = CanRevolveCube(); });
    EXPECT_TRUE(again);
    EXPECT_EQ(PrintedCutCount(second), 8);
    EXPECT_EQ(CountOccurrences(second, "Omit pretty small"), 0);

    DebugPrint = false;
    EXPECT_EQ(CaptureOutput([] { CanRevolveCube(); }), "");
}

// The right half turns: in each layer the wedges at 0 and 90 and the kites at 30 and 120.
// Each is booked at once in the other layer, at the slots where the half turn carries it
// (bearing b goes to 180 - b), and its corners end mirrored there.
TEST_F(RevolveTest, FirstRevolveTurnsTheRightHalfAndBooksItWhereItLands) {
    DebugPrint = true;
    const std::string trace = CaptureOutput([] { DoActionCubeRevolve(); });
    DebugPrint = false;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const bool right = (c % 4) < 2;
            EXPECT_EQ(Blocks[r][c].State.DoRevolve, right) << r << " " << c;
            EXPECT_EQ(Blocks[r][c].State.bMove, right) << r << " " << c;
        }
    int counts[2];
    PrintedLevelCounts(trace, counts);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 4);

    // Wedge at slot 0 -> slot 5, kite at 1..2 -> 3..4, wedge at 3 -> 2, kite at 4..5 -> 0..1.
    const Place booked[kRows][kColumns] = {
        {{1, 5}, {1, 2}, {0, 6}, {0, 9}, {0, 5}, {0, 2}, {1, 6}, {1, 9}},
        {{1, 3}, {1, 0}, {0, 7}, {0, 10}, {0, 3}, {0, 0}, {1, 7}, {1, 10}},
    };
    EXPECT_TRUE(PlacesAre(booked));
    RunToRest();
    EXPECT_TRUE(PlacesAre(booked));
    EXPECT_TRUE(RecordedMatchesDrawn());
}

// Two revolves in a row bring every block back: layer, slot, and corners (as the first
// cut test left them, snapped).
TEST_F(RevolveTest, SecondRevolveRestoresTheStartingPlaces) {
    const TableSnapshot start = Snapshot();
    CanRevolveCube();
    const TableSnapshot snapped = Snapshot();
    DoActionCubeRevolve();
    RunToRest();
    DoActionCubeRevolve();
    ASSERT_TRUE(IsCubeMoving()) << "the second revolve is possible at once";
    RunToRest();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            EXPECT_EQ(Blocks[r][c].Level, start.e[r][c].Level);
            EXPECT_EQ(Blocks[r][c].Angle, start.e[r][c].Angle);
            EXPECT_EQ(Blocks[r][c].AnglePosition, start.e[r][c].AnglePosition);
        }
    EXPECT_TRUE(CornersNear(Snapshot(), snapped, 1e-12));
}

// After one upper turn the cut is still free; after two, the upper kites reach across it
// and the revolve is refused with nothing changed but the snapping.
TEST_F(RevolveTest, CutIsFreeAfterOneUpperTurnAndBlockedAfterTwo) {
    DoActionCubeRotateUp(30);
    RunToRest();
    DoActionCubeRevolve();
    ASSERT_TRUE(IsCubeMoving());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 4; ++c) {
            // Upper blocks booked before this revolve: wedges 330, 60, 150, 240; kites 0, 90, 180,
            // 270.
            const int angleBefore = r == 0 ? (330 + 90 * c) % 360 : 90 * c;
            const bool right = angleBefore < 180;
            EXPECT_EQ(Blocks[r][c].State.DoRevolve, right)
                << r << " " << c << " at " << angleBefore;
        }
    RunToRest();
    EXPECT_TRUE(RecordedMatchesDrawn());

    RestoreStartUpState();
    CommandOn = false;
    DoActionCubeRotateUp(30);
    RunToRest();
    DoActionCubeRotateUp(30);
    RunToRest();
    const TableSnapshot before = Snapshot();
    DebugPrint = true;
    const std::string trace = CaptureOutput([] { DoActionCubeRevolve(); });
    DebugPrint = false;
    EXPECT_EQ(PrintedCutCount(trace), 6);
    EXPECT_EQ(trace.find("BeginRevolve"), std::string::npos);
    EXPECT_FALSE(IsCubeMoving());
    TableSnapshot expected = before;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            for (int i = 0; i < Blocks[r][c].VertexCount(); ++i) {
                const double x = static_cast<float>(before.e[r][c].Vertex[i].x);
                if (x != 0.0 && x > -0.01 && x < 0.01) expected.e[r][c].Vertex[i].x = 0.0;
            }
    EXPECT_TRUE(SameTable(Snapshot(), expected));

    DebugPrint = false;
    EXPECT_EQ(CaptureOutput([] { DoActionCubeRevolve(); }), "");
}

// A longer sequence, each move after the one before has come to rest. Every revolve is
// possible, and the places are those the geometry gives: each revolved block lands over
// the mirrored slots of the other layer (slots p .. p+w-1 to 6-p-w .. 5-p).
TEST_F(RevolveTest, LongerSequenceBooksEveryBlockWhereItIsDrawn) {
    const struct Step {
        const char* name;
        void (*move)();
    } steps[] = {
        {"revolve", [] { DoActionCubeRevolve(); }},
        {"revolve", [] { DoActionCubeRevolve(); }},
        {"upper +30", [] { DoActionCubeRotateUp(30); }},
        {"revolve", [] { DoActionCubeRevolve(); }},
        {"bottom +30", [] { DoActionCubeRotateBottom(30); }},
        {"revolve", [] { DoActionCubeRevolve(); }},
    };
    int k = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(++k) + ": " + step.name);
        step.move();
        ASSERT_TRUE(IsCubeMoving()) << "refused";
        RunToRest();
        EXPECT_TRUE(RecordedMatchesDrawn());
    }
    // Worked out by hand from the starting layout:
    //  upper: wedge [0][6] at 0, kite [1][0] 1..2, wedge [0][1] 3, kite [1][1] 4..5,
    //         kite [1][2] 6..7, wedge [0][3] 8, kite [1][3] 9..10, wedge [0][0] 11;
    //  bottom: wedge [0][4] 0, kite [1][4] 1..2, wedge [0][5] 3, kite [1][5] 4..5,
    //          kite [1][6] 6..7, wedge [0][7] 8, kite [1][7] 9..10, wedge [0][2] 11.
    const Place final[kRows][kColumns] = {
        {{0, 11}, {0, 3}, {1, 11}, {0, 8}, {1, 0}, {1, 3}, {0, 0}, {1, 8}},
        {{0, 1}, {0, 4}, {0, 6}, {0, 9}, {1, 1}, {1, 4}, {1, 6}, {1, 9}},
    };
    EXPECT_TRUE(PlacesAre(final));
}
