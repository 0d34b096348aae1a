// puzzle_checks.h -- what must hold of the puzzle whatever the keys and frames did
//
// Shared by the key fuzzer and the soak benchmark. Each check returns nullptr when all is
// well, or a description of the first broken rule (valid until the next check).
#pragma once

// Recorded places: every Level 0 or 1, every slot 0..11 with Angle = 30 x slot, and each
// layer holding 6 to 10 blocks that cover its twelve slots exactly once.
const char* CheckRecordedPlaces();

// Speeds within the set that ends every motion, SpeedIndex within the table, camera
// angles within one turn either way.
const char* CheckSettings();

// For a cube at rest: every block drawn where its Level and slot say. The layer comes
// from the sign of z, the slot span from the bearings of the outer corners; a wedge's
// outer corners lie about half a degree inside its slot and a kite's about half a degree
// outside its two slots, and the cut test may have snapped some onto a 30-degree line,
// so bearings are compared within kBearingTolerance degrees.
constexpr double kBearingTolerance = 3.0;
const char* CheckDrawnPlaces();

// Bearing of (x, y) in degrees, counted from +y towards +x, in [0, 360).
double BearingOf(double x, double y);
