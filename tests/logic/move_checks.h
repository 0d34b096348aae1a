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

#include "app/globals.h"
#include "model/cube_block.h"
#include "model/vertex_turn.h"
#include "moves/animation.h"
#include "tests/support/program_state.h"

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

// Bearing in degrees from +y towards +x, in [0, 360).
inline double BearingOf(const Vec3& v) {
    double b = std::atan2(v.x, v.y) * 180.0 / kPi;
    return b < 0 ? b + 360.0 : b;
}

// How far `bearing` lies past `start`, in [-180, 180).
inline double OffsetFrom(double start, double bearing) {
    return std::fmod(bearing - start + 540.0, 360.0) - 180.0;
}

// At rest, the recorded Level and slots of every block must say where it is drawn:
//  - Level 0 blocks stand wholly at z > 0, Level 1 blocks wholly at z < 0;
//  - the outer corners' bearings fill the span AnglePosition .. AnglePosition + Type + 1
//    slots: a wedge spans about 29 degrees inside its slot, a kite about 61 degrees
//    around its two, and a corner once snapped onto the cut lies on the slot line;
//  - each layer holds 6 to 10 blocks covering its 12 slots once each.
inline ::testing::AssertionResult RecordedMatchesDrawn() {
    const double kDrift = 1e-6; // degrees
    int cover[2][kSlotsPerLayer] = {};
    int count[2] = {0, 0};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CubeBlock& b = Blocks[r][c];
            std::ostringstream who;
            who << "Blocks[" << r << "][" << c << "] Level " << b.Level << " slot "
                << b.AnglePosition << ": ";
            if (b.Level != 0 && b.Level != 1)
                return ::testing::AssertionFailure() << who.str() << "no such level";
            if (b.AnglePosition < 0 || b.AnglePosition >= kSlotsPerLayer ||
                b.Angle != 30 * b.AnglePosition)
                return ::testing::AssertionFailure() << who.str() << "Angle " << b.Angle;
            const int width = b.Type + 1;
            for (int k = 0; k < width; ++k)
                ++cover[b.Level][(b.AnglePosition + k) % kSlotsPerLayer];
            ++count[b.Level];

            const double start = 30.0 * b.AnglePosition;
            const double span = 30.0 * width;
            double lowest = 1e9, highest = -1e9;
            for (int i = 0; i < b.VertexCount(); ++i) {
                const Vec3& v = b.Vertex[i];
                if ((b.Level == 0) != (v.z > 0.0))
                    return ::testing::AssertionFailure()
                           << who.str() << "corner " << i << " at z " << v.z;
                if (std::hypot(v.x, v.y) < 0.5) continue; // on the axis: no bearing
                const double off = OffsetFrom(start, BearingOf(v));
                lowest = std::fmin(lowest, off);
                highest = std::fmax(highest, off);
            }
            const bool fits = (b.Type == 0)
                                  ? (lowest >= -kDrift && lowest < 0.6 && highest > span - 0.6 &&
                                     highest <= span + kDrift)
                                  : (lowest > -0.6 && lowest <= kDrift && highest >= span - kDrift &&
                                     highest < span + 0.6);
            if (!fits)
                return ::testing::AssertionFailure() << who.str() << "outer corners from "
                                                     << lowest << " to " << highest
                                                     << " degrees past the slot start";
        }
    }
    for (int level = 0; level < 2; ++level) {
        if (count[level] < 6 || count[level] > 10)
            return ::testing::AssertionFailure() << "level " << level << " holds " << count[level];
        for (int s = 0; s < kSlotsPerLayer; ++s)
            if (cover[level][s] != 1)
                return ::testing::AssertionFailure()
                       << "level " << level << " slot " << s << " covered " << cover[level][s]
                       << " times";
    }
    return ::testing::AssertionSuccess();
}

} // namespace move_checks
