// puzzle_checks.h -- what must hold of the puzzle whatever the keys and frames did
//
// Shared by the logic tests, the key fuzzer and the soak benchmark. Each check returns
// nullptr when all is well, or a description of the first broken rule (valid until the
// next check).
#pragma once

// Recorded places: every Level 0 or 1, every slot 0..11 with Angle = 30 x slot, and each
// layer holding 6 to 10 blocks that cover its twelve slots exactly once.
const char* CheckRecordedPlaces();

// Speeds within the set that ends every motion, SpeedIndex within the table, camera
// angles within one turn either way.
const char* CheckSettings();

// For a cube at rest: every block drawn where its Level and slot say. The layer comes
// from the sign of z, the slot span from the bearings of the outer corners: a wedge's
// lie up to kFaceInset degrees inside its slot and a kite's up to kFaceInset outside its
// two slots (about half a degree in the starting geometry), a corner that the cut test
// snapped lies on the slot line, and no bearing strays further than kBearingDrift from
// those bounds (the turns' rounding).
constexpr double kFaceInset = 0.6;     // degrees
constexpr double kBearingDrift = 1e-6; // degrees
const char* CheckDrawnPlaces();

// Bearing of (x, y) in degrees, counted from +y towards +x, in [0, 360).
double BearingOf(double x, double y);
