// puzzle_checks.cpp -- the invariants of the puzzle, read from the block table and globals
#include "tests/support/puzzle_checks.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/vertex_turn.h"

namespace {

char g_message[256]; // file-static: the text of the last failed check

// Returns the shared buffer so that a check can report and leave in one statement. Each failure
// overwrites the text before it, and a message longer than 255 characters is cut short.
const char* Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_message, sizeof g_message, format, args);
    va_end(args);
    return g_message;
}

// Stated here rather than taken from the animation, so that a wrong speed set there shows.
bool IsEndingSpeed(int32_t speed) {
    // Each of these divides a slot's 30 degrees without remainder, from 15 steps at speed 2 to a
    // single step at 30. A speed of 4 would go from 28 to 32 and miss the slot line.
    return speed == 2 || speed == 3 || speed == 6 || speed == 10 || speed == 30;
}

// Relative bearing of `bearing` from `start`, folded into [-180, 180).
double Relative(double bearing, double start) {
    // fmod keeps the sign of its first argument and gives a value between -360 and 360, so one
    // correction either way is enough: bearing 359.5 from start 0 becomes -0.5.
    double d = std::fmod(bearing - start, 360.0);
    if (d < -180.0) d += 360.0;
    if (d >= 180.0) d -= 360.0;
    return d;
}

// Corners further than this from the axis are the outer ones; the axis corners lie on it.
constexpr double kOuterRadius = 0.5;
// Not zero, because the turns' rounding may leave an axis corner a hair off the axis.
constexpr double kAxisRadius = 1e-9;

} // namespace

double BearingOf(double x, double y) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at +y and counts
    // towards +x: (1, 0) gives 90, and (-1, 0) gives -90, then 270.
    double b = std::atan2(x, y) * 180.0 / kPi;
    if (b < 0.0) b += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0 to stay in
    // the half-open range.
    if (b >= 360.0) b -= 360.0;
    return b;
}

const char* CheckRecordedPlaces() {
    int count[2] = {0, 0};
    // Holds the NoAll of the block covering each slot, or -1 while nobody has claimed it.
    int owner[2][kSlotsPerLayer];
    for (auto& level : owner)
        for (int& slot : level) slot = -1;

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& b = Blocks[row][column];
            if (b.Type != row || b.No != column || b.NoAll != row + 2 * column) {
                return Fail("block [%d][%d] has Type %d No %d NoAll %d", row, column, b.Type, b.No,
                            b.NoAll);
            }
            // Level and AnglePosition index the arrays below, so both ranges must be checked
            // before the block is counted.
            if (b.Level != 0 && b.Level != 1) {
                return Fail("block %d has Level %d", b.NoAll, b.Level);
            }
            if (b.AnglePosition < 0 || b.AnglePosition >= kSlotsPerLayer ||
                b.Angle != kDegreesPerSlot * b.AnglePosition) {
                return Fail("block %d has Angle %d, AnglePosition %d", b.NoAll, b.Angle,
                            b.AnglePosition);
            }
            ++count[b.Level];
            // Type 0 covers one slot and Type 1 covers two. The remainder wraps past the end: a
            // Type 1 block at slot 11 holds slots 11 and 0.
            for (int k = 0; k <= b.Type; ++k) {
                int& slot = owner[b.Level][(b.AnglePosition + k) % kSlotsPerLayer];
                if (slot != -1) {
                    return Fail("level %d slot %d held by blocks %d and %d", b.Level,
                                (b.AnglePosition + k) % kSlotsPerLayer, slot, b.NoAll);
                }
                slot = b.NoAll;
            }
        }
    }
    for (int level = 0; level < 2; ++level) {
        // Six Type 1 blocks fill twelve slots, the fewest that can. The most is ten: all eight
        // Type 0 blocks and two of Type 1, 8 + 2 x 2 = 12.
        if (count[level] < 6 || count[level] > 10) {
            return Fail("level %d holds %d blocks", level, count[level]);
        }
        for (int slot = 0; slot < kSlotsPerLayer; ++slot) {
            if (owner[level][slot] == -1) {
                return Fail("level %d slot %d is empty", level, slot);
            }
        }
    }
    return nullptr;
}

const char* CheckSettings() {
    if (SpeedIndex < 0 || SpeedIndex >= kSpeedTableSize) {
        return Fail("SpeedIndex %d", SpeedIndex);
    }
    if (!IsEndingSpeed(PendingSpeed)) {
        return Fail("PendingSpeed %d", PendingSpeed);
    }
    if (!IsEndingSpeed(RotateSpeed)) {
        return Fail("RotateSpeed %d", RotateSpeed);
    }
    const float angles[4] = {CamAngleXYZ, CamAngleX, CamAngleY, CamAngleZ};
    for (int k = 0; k < 4; ++k) {
        // Written as a negated range so that a NaN angle, for which both comparisons are false,
        // fails as well.
        if (!(angles[k] > -360.0f && angles[k] < 360.0f)) {
            return Fail("camera angle %d is %f", k, static_cast<double>(angles[k]));
        }
    }
    return nullptr;
}

// Type, Level and Angle are taken as recorded and only compared with the corners, so
// CheckRecordedPlaces is what vouches for the records themselves.
const char* CheckDrawnPlaces() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& b = Blocks[row][column];
            // 30 degrees for Type 0 and 60 for Type 1. With the tolerances, a wedge must start
            // from 0 to just under 0.6 and end above 29.4 and up to 30; a kite must start above
            // -0.6 and up to 0, and end from 60 to just under 60.6, give or take kBearingDrift.
            const double span = kDegreesPerSlot * (b.Type + 1.0);
            // Both start outside the range of Relative, so the first outer corner replaces them.
            double low = 360.0;
            double high = -360.0;
            for (int i = 0; i < b.VertexCount(); ++i) {
                const Vec3& v = b.Vertex[i];
                const bool upper = v.z > 0.0;
                // Level 0 is the layer above z = 0. A corner at exactly zero belongs to neither
                // layer, and without the second test it would pass for Level 1.
                if (upper != (b.Level == 0) || v.z == 0.0) {
                    return Fail("block %d, Level %d, has corner %d at z = %.17g", b.NoAll, b.Level,
                                i, v.z);
                }
                const double radius = std::hypot(v.x, v.y);
                // The first two corners lie on the axis, where a bearing means nothing, so they
                // are skipped before low and high are updated.
                if (i < 2) {
                    if (radius > kAxisRadius) {
                        return Fail("block %d: axis corner %d is %.3g off the axis", b.NoAll, i,
                                    radius);
                    }
                    continue;
                }
                if (radius < kOuterRadius) {
                    return Fail("block %d: outer corner %d at radius %.6f", b.NoAll, i, radius);
                }
                // Measuring from the block's own Angle keeps the span in one piece across 0
                // degrees: for Angle 330, a corner at bearing 30.4 gives -299.6, folded to 60.4.
                const double rel = Relative(BearingOf(v.x, v.y), b.Angle);
                if (rel < low) low = rel;
                if (rel > high) high = rel;
            }
            // A wedge lies inside its slot, a kite reaches out of its two; either may
            // touch the slot line exactly where the cut test snapped it.
            const bool fits = (b.Type == 0)
                                  ? (low >= -kBearingDrift && low < kFaceInset &&
                                     high > span - kFaceInset && high <= span + kBearingDrift)
                                  : (low > -kFaceInset && low <= kBearingDrift &&
                                     high >= span - kBearingDrift && high < span + kFaceInset);
            if (!fits) {
                return Fail("block %d (Type %d, Level %d, Angle %d) is drawn from %.9f to "
                            "%.9f degrees past its Angle",
                            b.NoAll, b.Type, b.Level, b.Angle, low, high);
            }
        }
    }
    return nullptr;
}
