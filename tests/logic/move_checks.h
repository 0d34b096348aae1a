// move_checks.h -- shared pieces of the move, animation and keyboard tests
//
// Snapshots of the block table, the speed switch, and the check that every block's
// recorded layer and slots agree with where its corners actually stand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/animation.h"
#include "tests/support/korvex_test.h"
#include "tests/support/puzzle_checks.h"

namespace move_checks {

// Everything a move may change in the table: bookkeeping, animation state, corners.
struct TableSnapshot {
    struct Entry {
        int32_t Level, Angle, AnglePosition, AngleNumber;
        bool bMove, DoRotate, DoRevolve, bAnim;
        float CurrentRotate, TargetRotate, ChangeRotate, CurrentRevolve, TargetRevolve;
        Vec3 Vertex[kMaxCorners];
    };
    Entry e[kRows][kColumns];
};

inline TableSnapshot Snapshot() {
    TableSnapshot s;
    std::memset(&s, 0, sizeof s); // padding too, so snapshots compare as bytes
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CubeBlock& b = Blocks[r][c];
            TableSnapshot::Entry& e = s.e[r][c];
            e.Level = b.Level;
            e.Angle = b.Angle;
            e.AnglePosition = b.AnglePosition;
            e.AngleNumber = b.AngleNumber;
            e.bMove = b.State.bMove;
            e.DoRotate = b.State.DoRotate;
            e.DoRevolve = b.State.DoRevolve;
            e.bAnim = b.State.bAnim;
            e.CurrentRotate = b.State.CurrentRotateAngle;
            e.TargetRotate = b.State.TargetRotateAngle;
            e.ChangeRotate = b.State.ChangeRotateAngle;
            e.CurrentRevolve = b.State.CurrentRevolveAngle;
            e.TargetRevolve = b.State.TargetRevolveAngle;
            std::memcpy(e.Vertex, b.Vertex, sizeof e.Vertex);
        }
    }
    return s;
}

// Bit-for-bit equality, naming the first block that differs.
inline ::testing::AssertionResult SameTable(const TableSnapshot& a, const TableSnapshot& b) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (std::memcmp(&a.e[r][c], &b.e[r][c], sizeof a.e[r][c]) != 0) {
                return ::testing::AssertionFailure() << "Blocks[" << r << "][" << c << "] differs";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Corners of two snapshots within `tolerance` of each other, coordinate by coordinate.
inline ::testing::AssertionResult CornersNear(const TableSnapshot& a, const TableSnapshot& b,
                                              double tolerance) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int n = Blocks[r][c].VertexCount();
            for (int i = 0; i < n; ++i) {
                const Vec3& p = a.e[r][c].Vertex[i];
                const Vec3& q = b.e[r][c].Vertex[i];
                const double d = std::fmax(std::fabs(p.x - q.x),
                                           std::fmax(std::fabs(p.y - q.y), std::fabs(p.z - q.z)));
                if (!(d <= tolerance)) {
                    return ::testing::AssertionFailure()
                           << "Blocks[" << r << "][" << c << "] corner " << i << " off by " << d;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Puts `speed` in force the way the program does: asked for, adopted at a step at rest.
inline void UseSpeed(int speed) {
    PendingSpeed = speed;
    AnimateCube();
    ASSERT_EQ(RotateSpeed, speed);
}

// At rest, the recorded Level and slots of every block must say where it is drawn (the
// shared checks of tests/support/puzzle_checks.h: recorded places, then drawn places).
inline ::testing::AssertionResult RecordedMatchesDrawn() {
    for (const char* broken : {CheckRecordedPlaces(), CheckDrawnPlaces()}) {
        if (broken != nullptr) return ::testing::AssertionFailure() << broken;
    }
    return ::testing::AssertionSuccess();
}

} // namespace move_checks
