// animation_test.cpp -- per-frame steps, durations, speed adoption, re-seating, the turn about x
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

using AnimationTest = KorvexTest;

void Fresh() {
    RestoreStartUpState();
    CommandOn = false;
}

// The single-precision turn of one coordinate pair by whole degrees, worked out here
// from its definition: float factor, float angle, float sine and cosine, float inputs,
// products and sums in double.
void FloatTurn(int degrees, double& a, double& b) {
    const float factor = 0.017453292f;
    const float r = static_cast<float>(degrees) * factor;
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    const float c = static_cast<float>(std::cos(static_cast<double>(r)));
    const float af = static_cast<float>(a);
    const float bf = static_cast<float>(b);
    a = static_cast<double>(af) * static_cast<double>(c) -
        static_cast<double>(bf) * static_cast<double>(s);
    b = static_cast<double>(af) * static_cast<double>(s) +
        static_cast<double>(bf) * static_cast<double>(c);
}

struct Move {
    const char* name;
    std::function<void()> start;
};

const std::vector<Move>& AllMoves() {
    static const std::vector<Move> moves = {
        {"upper +30", [] { DoActionCubeRotateUp(30); }},
        {"upper -30", [] { DoActionCubeRotateUp(-30); }},
        {"bottom +30", [] { DoActionCubeRotateBottom(30); }},
        {"bottom -30", [] { DoActionCubeRotateBottom(-30); }},
        {"revolve", [] { DoActionCubeRevolve(); }},
    };
    return moves;
}

} // namespace

// Each speed turns a +-30 layer turn by a fixed step and a revolve by the speed itself;
// a motion of n turning steps keeps the cube busy for n + 1 steps.
TEST_F(AnimationTest, StepsAndDurationsFollowTheSpeedInForce) {
    struct Case {
        int speed;
        int turnStep;
        int turnSteps;
        int revolveSteps;
    };
    const Case cases[] = {
        {2, 2, 15, 90}, {3, 2, 15, 60}, {6, 6, 5, 30}, {10, 10, 3, 18}, {30, 30, 1, 6},
    };
    for (const Case& tc : cases) {
        for (int sign : {+1, -1}) {
            for (bool upper : {true, false}) {
                SCOPED_TRACE("speed " + std::to_string(tc.speed) +
                             (upper ? " upper " : " bottom ") + std::to_string(30 * sign));
                Fresh();
                UseSpeed(tc.speed);
                if (upper) DoActionCubeRotateUp(30 * sign);
                else DoActionCubeRotateBottom(30 * sign);
                const CubeBlock& probe = Blocks[1][upper ? 0 : 4];
                EXPECT_EQ(probe.State.ChangeRotateAngle, static_cast<float>(sign * tc.turnStep));
                for (int k = 1; k <= tc.turnSteps; ++k) {
                    AnimateCube();
                    ASSERT_TRUE(IsCubeMoving()) << "after step " << k;
                    EXPECT_EQ(probe.State.CurrentRotateAngle,
                              static_cast<float>(sign * k * tc.turnStep));
                }
                AnimateCube();
                EXPECT_FALSE(IsCubeMoving()) << "the end step follows the last turning step";
            }
        }
        SCOPED_TRACE("speed " + std::to_string(tc.speed) + " revolve");
        Fresh();
        UseSpeed(tc.speed);
        DoActionCubeRevolve();
        const CubeBlock& probe = Blocks[0][0];
        ASSERT_TRUE(probe.State.DoRevolve);
        for (int k = 1; k <= tc.revolveSteps; ++k) {
            AnimateCube();
            ASSERT_TRUE(IsCubeMoving()) << "after step " << k;
            EXPECT_EQ(probe.State.CurrentRevolveAngle, static_cast<float>(k * tc.speed));
        }
        AnimateCube();
        EXPECT_FALSE(IsCubeMoving());
    }
}

// A speed asked for while anything moves is adopted only at the first step that begins
// with every block at rest: not in the step in which a motion ends, and a move started
// before that step still runs at the old speed.
TEST_F(AnimationTest, NewSpeedWaitsUntilEveryBlockRests) {
    // A turn at 2; speed 30 asked for after its first step.
    DoActionCubeRotateUp(30);
    AnimateCube();
    PendingSpeed = 30;
    for (int k = 2; k <= 16; ++k) {
        AnimateCube();
        EXPECT_EQ(RotateSpeed, 2) << "step " << k;
    }
    ASSERT_FALSE(IsCubeMoving());
    EXPECT_EQ(RotateSpeed, 2) << "the step that ends the motion keeps the old speed";

    // Started before any step at rest has run: still the speed in force, 2.
    DoActionCubeRotateBottom(30);
    EXPECT_EQ(Blocks[0][4].State.ChangeRotateAngle, 2.0f);
    EXPECT_EQ(AnimateUntilRest(), 16);
    EXPECT_EQ(RotateSpeed, 2);

    AnimateCube(); // at rest now
    EXPECT_EQ(RotateSpeed, 30);

    // A revolve keeps the speed it started with, either way.
    struct Case {
        int from, to, steps;
    };
    for (const Case& tc : {Case{30, 2, 7}, Case{2, 30, 91}, Case{6, 10, 31}}) {
        SCOPED_TRACE("revolve at " + std::to_string(tc.from) + ", then " + std::to_string(tc.to));
        Fresh();
        UseSpeed(tc.from);
        DoActionCubeRevolve();
        AnimateCube();
        PendingSpeed = tc.to;
        EXPECT_EQ(1 + AnimateUntilRest(), tc.steps);
        EXPECT_EQ(Blocks[0][0].State.CurrentRevolveAngle, 180.0f);
        EXPECT_EQ(RotateSpeed, tc.from);
        AnimateCube();
        EXPECT_EQ(RotateSpeed, tc.to);
    }
}

// A speed whose steps could miss the end of a motion is never put in force, so whatever
// is asked for, every move still ends within a revolve's 90 + 1 steps at the slowest speed.
TEST_F(AnimationTest, UnknownSpeedsAreNeverAdoptedAndNoMotionStaysBusy) {
    const int kUnknown[] = {0, 1, 4, -2, 5, 7, 12, 15, 45, 60, 90, 180, -30, 1000};
    for (int from : {2, 30}) {
        for (int bad : kUnknown) {
            SCOPED_TRACE("in force " + std::to_string(from) + ", asked " + std::to_string(bad));
            Fresh();
            UseSpeed(from);
            PendingSpeed = bad;
            for (const Move& move : AllMoves()) {
                SCOPED_TRACE(move.name);
                AnimateCube(); // a step at rest: the request is looked at
                EXPECT_EQ(RotateSpeed, from);
                move.start();
                ASSERT_TRUE(IsCubeMoving());
                EXPECT_LE(AnimateUntilRest(1000), 91);
                ASSERT_FALSE(IsCubeMoving());
            }
            // A known speed asked for afterwards is adopted as usual.
            PendingSpeed = 10;
            AnimateCube();
            EXPECT_EQ(RotateSpeed, 10);
        }
    }
}

// The last step of a turn by T sets the corners from where the turn began, turned in
// double by T; the last step of a revolve negates y and z exactly. The steps before it
// are the single-precision steps, corner by corner.
TEST_F(AnimationTest, LastStepReseatsCornersFromWhereTheMotionBegan) {
    for (int degrees : {30, -30, 60, 180, -360}) {
        for (bool upper : {true, false}) {
            SCOPED_TRACE(std::string(upper ? "upper " : "bottom ") + std::to_string(degrees));
            Fresh();
            // Start from a position that is not the start one, so the rest copy matters.
            DoActionCubeRevolve();
            AnimateUntilRest();
            const TableSnapshot rest = Snapshot();
            if (upper) DoActionCubeRotateUp(degrees);
            else DoActionCubeRotateBottom(degrees);
            ASSERT_EQ(AnimateUntilRest(), 16);
            // The double turn's factors are the correctly rounded ones, pinned in
            // turn_tables_test.cpp (C libraries differ at 180 and 360 degrees).
            const RestTurnFactors f = RestTurnFactorsFor(static_cast<float>(degrees));
            const double c = f.c;
            const double s = f.s;
            for (int row = 0; row < kRows; ++row) {
                for (int col = 0; col < kColumns; ++col) {
                    const CubeBlock& b = Blocks[row][col];
                    const bool turned = b.Level == (upper ? 0 : 1);
                    for (int i = 0; i < b.VertexCount(); ++i) {
                        const Vec3& o = rest.e[row][col].Vertex[i];
                        const Vec3 want =
                            turned ? Vec3{o.x * c - o.y * s, o.x * s + o.y * c, o.z} : o;
                        EXPECT_EQ(b.Vertex[i].x, want.x) << row << " " << col << " " << i;
                        EXPECT_EQ(b.Vertex[i].y, want.y) << row << " " << col << " " << i;
                        EXPECT_EQ(b.Vertex[i].z, want.z) << row << " " << col << " " << i;
                    }
                }
            }
        }
    }

    // Revolve: the rest copy is taken after the cut test has snapped the corners.
    for (int speed : {2, 30}) {
        SCOPED_TRACE("revolve at " + std::to_string(speed));
        Fresh();
        UseSpeed(speed);
        DoActionCubeRotateBottom(30); // a position other than the start one, cut still free
        AnimateUntilRest();
        ASSERT_TRUE(CanRevolveCube());
        const TableSnapshot rest = Snapshot();
        DoActionCubeRevolve();
        AnimateUntilRest();
        int revolved = 0;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const CubeBlock& b = Blocks[row][col];
                const bool moved = b.Level != rest.e[row][col].Level;
                revolved += moved;
                for (int i = 0; i < b.VertexCount(); ++i) {
                    const Vec3& o = rest.e[row][col].Vertex[i];
                    EXPECT_EQ(b.Vertex[i].x, o.x);
                    EXPECT_EQ(b.Vertex[i].y, moved ? -o.y : o.y);
                    EXPECT_EQ(b.Vertex[i].z, moved ? -o.z : o.z);
                }
            }
        }
        EXPECT_EQ(revolved, 8);
    }
}

TEST_F(AnimationTest, StepsBeforeTheEndAreSinglePrecisionTurns) {
    // Layer turn +30 at speed 2: 15 steps of 2 degrees about z, then the re-seating.
    const Vec3 start = Blocks[1][0].Vertex[4]; // a kite's outer corner, off every axis
    double x = start.x, y = start.y;
    DoActionCubeRotateUp(30);
    for (int k = 1; k <= 15; ++k) {
        AnimateCube();
        FloatTurn(2, x, y);
        ASSERT_EQ(Blocks[1][0].Vertex[4].x, x) << "step " << k;
        ASSERT_EQ(Blocks[1][0].Vertex[4].y, y) << "step " << k;
        ASSERT_EQ(Blocks[1][0].Vertex[4].z, start.z) << "step " << k;
    }
    // One step is not the double turn: the float rounding is in force.
    double dx = start.x, dy = start.y;
    const double r2 = 2.0 * kPi / 180.0;
    const double once = dx * std::cos(r2) - dy * std::sin(r2);
    double fx = start.x, fy = start.y;
    FloatTurn(2, fx, fy);
    EXPECT_NE(fx, once);
    AnimateCube();
    ASSERT_FALSE(IsCubeMoving());
    const double r30 = 30.0 * kPi / 180.0;
    EXPECT_EQ(Blocks[1][0].Vertex[4].x, start.x * std::cos(r30) - start.y * std::sin(r30));

    // Revolve at speed 2: each step turns (y, z) by 2 degrees about x in single precision.
    Fresh();
    CanRevolveCube();
    const Vec3 corner = Blocks[0][1].Vertex[2];
    double py = corner.y, pz = corner.z;
    DoActionCubeRevolve();
    for (int k = 1; k <= 90; ++k) {
        AnimateCube();
        FloatTurn(2, py, pz);
        ASSERT_EQ(Blocks[0][1].Vertex[2].y, py) << "step " << k;
        ASSERT_EQ(Blocks[0][1].Vertex[2].z, pz) << "step " << k;
        ASSERT_EQ(Blocks[0][1].Vertex[2].x, corner.x) << "step " << k;
    }
    EXPECT_NE(py, -corner.y) << "90 float steps drift; only the end step is exact";
    AnimateCube();
    EXPECT_EQ(Blocks[0][1].Vertex[2].y, -corner.y);
    EXPECT_EQ(Blocks[0][1].Vertex[2].z, -corner.z);
}

// The turn about x, one step, bit for bit: from +z by 2 degrees towards +y's opposite.
TEST_F(AnimationTest, TurnAboutXOfTwoDegreesIsBitExact) {
    Vec3 v{0.0, 0.0, 1.0};
    Blocks[0][0].RotateVertexX(2, v);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, -0.034899495542049408);
    EXPECT_EQ(v.z, 0.99939084053039551);
}

// A block at rest is visited every step and left as it is; so is a block of an unknown
// kind, which has no corners to turn.
TEST_F(AnimationTest, BlocksAtRestAreLeftUnchanged) {
    const TableSnapshot before = Snapshot();
    for (int i = 0; i < 50; ++i) AnimateCube();
    EXPECT_TRUE(SameTable(Snapshot(), before));

    CubeBlock odd = Blocks[0][0];
    odd.Type = 2;
    odd.State.bMove = odd.State.bAnim = odd.State.DoRotate = true;
    odd.State.CurrentRotateAngle = 0.0f;
    odd.State.TargetRotateAngle = 30.0f;
    odd.State.ChangeRotateAngle = 30.0f;
    const Vec3 corner = odd.Vertex[2];
    odd.Animate();
    odd.Animate();
    EXPECT_FALSE(odd.State.bMove);
    EXPECT_EQ(odd.Vertex[2].x, corner.x);
    EXPECT_EQ(odd.Vertex[2].y, corner.y);
}
