// rotation_test.cpp -- layer turns: bookkeeping, refusals, full circles, turns of any whole slot
// count
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/vertex_turn.h"
#include "moves/animation.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/logic/move_checks.h"
#include "tests/support/korvex_test.h"

using namespace move_checks;

namespace {

using RotationTest = KorvexTest;

using TurnFn = void (*)(int);

struct LayerTurn {
    const char* name;
    TurnFn turn;
    int firstColumn; // the layer's columns in the starting position: 0..3 upper, 4..7 bottom
};

const LayerTurn kLayers[] = {
    {"upper", DoActionCubeRotateUp, 0},
    {"bottom", DoActionCubeRotateBottom, 4},
};

bool InLayer(const LayerTurn& layer, int column) {
    return column >= layer.firstColumn && column < layer.firstColumn + 4;
}

// Starting bearings of column c mod 4 in either layer.
const int kStartWedge[4] = {0, 90, 180, 270};
const int kStartKite[4] = {30, 120, 210, 300};

// (Written without indexing a conditional array expression: g++ 12 with
// -fsanitize=undefined miscompiles `(cond ? a : b)[i]`.)
int StartAngle(int row, int column) {
    const int* angles = row == 0 ? kStartWedge : kStartKite;
    return angles[column % 4];
}

int Normalised(int angle) { return ((angle % 360) + 360) % 360; }

} // namespace

// A turn books the new places of its layer at once and changes no corner; the other
// layer is not touched, neither at the start nor when the turn has run.
TEST_F(RotationTest, TurnBooksItsLayerAtOnceAndLeavesTheOtherLayerAlone) {
    struct Case {
        int degrees;
        int wedges[4];
        int kites[4];
    };
    const Case cases[] = {
        {30, {330, 60, 150, 240}, {0, 90, 180, 270}},
        {-30, {30, 120, 210, 300}, {60, 150, 240, 330}},
    };
    for (const LayerTurn& layer : kLayers) {
        for (const Case& tc : cases) {
            SCOPED_TRACE(std::string(layer.name) + " " + std::to_string(tc.degrees));
            RestoreStartUpState();
            CommandOn = false;
            const TableSnapshot before = Snapshot();
            layer.turn(tc.degrees);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    const CubeBlock& b = Blocks[r][c];
                    const TableSnapshot::Entry& old = before.e[r][c];
                    SCOPED_TRACE("Blocks[" + std::to_string(r) + "][" + std::to_string(c) + "]");
                    EXPECT_EQ(b.Level, old.Level);
                    EXPECT_EQ(0, std::memcmp(b.Vertex, old.Vertex, sizeof b.Vertex))
                        << "the call itself turns no corner";
                    if (InLayer(layer, c)) {
                        const int* turned = r == 0 ? tc.wedges : tc.kites;
                        const int expected = turned[c % 4];
                        EXPECT_EQ(b.Angle, expected);
                        EXPECT_EQ(b.AnglePosition, expected / 30);
                        EXPECT_TRUE(b.State.bMove && b.State.bAnim && b.State.DoRotate);
                        EXPECT_FALSE(b.State.DoRevolve);
                        EXPECT_EQ(b.State.CurrentRotateAngle, 0.0f);
                        EXPECT_EQ(b.State.TargetRotateAngle, static_cast<float>(tc.degrees));
                        EXPECT_EQ(b.State.ChangeRotateAngle, tc.degrees > 0 ? 2.0f : -2.0f);
                    } else {
                        EXPECT_EQ(b.Angle, StartAngle(r, c));
                        EXPECT_EQ(b.AnglePosition, old.AnglePosition);
                        EXPECT_FALSE(b.State.bMove || b.State.bAnim || b.State.DoRotate);
                    }
                }
            }
            EXPECT_EQ(AnimateUntilRest(), 16);
            const TableSnapshot after = Snapshot();
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    if (InLayer(layer, c)) continue;
                    EXPECT_EQ(0, std::memcmp(&after.e[r][c], &before.e[r][c], sizeof after.e[r][c]))
                        << "Blocks[" << r << "][" << c << "] of the other layer changed";
                }
            }
        }
    }
}

// Twelve turns of +30 close the circle: the bookkeeping exactly, the corners to within
// rounding of a double, since each turn's last step re-seats them from where it began.
TEST_F(RotationTest, TwelveTurnsOfThirtyBringTheLayerBackToItsStart) {
    for (const LayerTurn& layer : kLayers) {
        SCOPED_TRACE(layer.name);
        RestoreStartUpState();
        CommandOn = false;
        const TableSnapshot start = Snapshot();
        for (int k = 1; k <= 12; ++k) {
            layer.turn(30);
            ASSERT_EQ(AnimateUntilRest(), 16) << "turn " << k;
            const int expected = Normalised(kStartWedge[0] - 30 * k);
            EXPECT_EQ(Blocks[0][layer.firstColumn].Angle, expected) << "turn " << k;
        }
        const TableSnapshot end = Snapshot();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                EXPECT_EQ(end.e[r][c].Level, start.e[r][c].Level);
                EXPECT_EQ(end.e[r][c].Angle, start.e[r][c].Angle);
                EXPECT_EQ(end.e[r][c].AnglePosition, start.e[r][c].AnglePosition);
            }
        }
        EXPECT_TRUE(CornersNear(end, start, 1e-12));
    }
}

// Any whole number of slots within one turn is a move that ends: the bookkeeping wraps
// into 0..330 and the corners stand turned by the whole angle. A layer turn lasts the
// same 15 steps + 1 whatever its size.
TEST_F(RotationTest, TurnsByOtherWholeSlotCountsEndInPlace) {
    const int kTurns[] = {60, -60, 180, -180, 330, 360, -360};
    for (const LayerTurn& layer : kLayers) {
        for (int degrees : kTurns) {
            SCOPED_TRACE(std::string(layer.name) + " " + std::to_string(degrees));
            RestoreStartUpState();
            CommandOn = false;
            const TableSnapshot start = Snapshot();
            layer.turn(degrees);
            ASSERT_TRUE(IsCubeMoving());
            EXPECT_EQ(AnimateUntilRest(), 16);
            const double a = degrees * kPi / 180.0;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    const CubeBlock& b = Blocks[r][c];
                    const int startAngle = StartAngle(r, c);
                    const bool turned = InLayer(layer, c);
                    EXPECT_EQ(b.Angle, turned ? Normalised(startAngle - degrees) : startAngle);
                    EXPECT_EQ(b.AnglePosition, b.Angle / 30);
                    for (int i = 0; i < b.VertexCount(); ++i) {
                        const Vec3& s = start.e[r][c].Vertex[i];
                        const double ex = turned ? s.x * std::cos(a) - s.y * std::sin(a) : s.x;
                        const double ey = turned ? s.x * std::sin(a) + s.y * std::cos(a) : s.y;
                        EXPECT_NEAR(b.Vertex[i].x, ex, 1e-12);
                        EXPECT_NEAR(b.Vertex[i].y, ey, 1e-12);
                        EXPECT_EQ(b.Vertex[i].z, s.z);
                    }
                }
            }
            EXPECT_TRUE(RecordedMatchesDrawn());
        }
    }
}

// A turn that is not a whole number of slots, or more than one full turn, could never
// end (or would leave the slots off their lines): it is dropped like a busy refusal.
TEST_F(RotationTest, TurnsOffTheSlotLinesOrBeyondOneTurnAreRefusedSilently) {
    const int kRefused[] = {45, -45, 20, 5, -5, 1, 15, 29, 359, 361, 390, -390, 720};
    for (const LayerTurn& layer : kLayers) {
        for (int degrees : kRefused) {
            SCOPED_TRACE(std::string(layer.name) + " " + std::to_string(degrees));
            RestoreStartUpState();
            CommandOn = false;
            DebugPrint = true;
            const TableSnapshot before = Snapshot();
            const std::string out = CaptureOutput([&] { layer.turn(degrees); });
            EXPECT_EQ(out, "");
            EXPECT_FALSE(IsCubeMoving());
            EXPECT_TRUE(SameTable(Snapshot(), before));
            DebugPrint = false;
            layer.turn(30); // the cube is still free for a real move
            EXPECT_TRUE(IsCubeMoving());
        }
    }
}

// While anything moves, every move is dropped without effect or output, whether asked
// for in the same call sequence as the first move or frames later, during a turn or a
// revolve; a revolve so dropped does not even run its cut test (no snapping, no trace).
TEST_F(RotationTest, MovesAskedForWhileTheCubeMovesAreDropped) {
    const std::vector<std::pair<const char*, std::function<void()>>> kMoves = {
        {"upper +30", [] { DoActionCubeRotateUp(30); }},
        {"upper -30", [] { DoActionCubeRotateUp(-30); }},
        {"bottom +30", [] { DoActionCubeRotateBottom(30); }},
        {"bottom -30", [] { DoActionCubeRotateBottom(-30); }},
        {"revolve", [] { DoActionCubeRevolve(); }},
    };
    struct Running {
        const char* name;
        std::function<void()> start;
        int stepsBeforeAsking;
        int totalSteps;
    };
    const Running kRunning[] = {
        {"upper turn, same frame", [] { DoActionCubeRotateUp(30); }, 0, 16},
        {"upper turn, one step in", [] { DoActionCubeRotateUp(30); }, 1, 16},
        {"bottom turn, last turning step", [] { DoActionCubeRotateBottom(-30); }, 15, 16},
        {"revolve, same frame", [] { DoActionCubeRevolve(); }, 0, 91},
        {"revolve, half way", [] { DoActionCubeRevolve(); }, 45, 91},
        {"revolve, before its end step", [] { DoActionCubeRevolve(); }, 90, 91},
    };
    for (const Running& running : kRunning) {
        for (const auto& move : kMoves) {
            SCOPED_TRACE(std::string(running.name) + ", then " + move.first);
            RestoreStartUpState();
            CommandOn = false;
            running.start();
            for (int i = 0; i < running.stepsBeforeAsking; ++i) AnimateCube();
            ASSERT_TRUE(IsCubeMoving());
            DebugPrint = true;
            const TableSnapshot before = Snapshot();
            const std::string out = CaptureOutput(move.second);
            EXPECT_EQ(out, "");
            EXPECT_TRUE(SameTable(Snapshot(), before));
            DebugPrint = false;
            EXPECT_EQ(running.stepsBeforeAsking + AnimateUntilRest(), running.totalSteps);
        }
    }
}
