// speeds.h -- the animation speeds: the table the keys choose from, and which speeds can run
#pragma once

#include <cstdint>

// The speeds that keys choose from: 2, 2, 3, 6, 10, 30. The first two are equal; index 1
// is the usual slowest choice (keys b and c, and the start value of SpeedIndex).
inline constexpr int32_t SpeedTable[] = {2, 2, 3, 6, 10, 30};
constexpr int kSpeedTableSize = static_cast<int>(sizeof SpeedTable / sizeof SpeedTable[0]);
constexpr int32_t kSlowSpeedIndex = 1;                  // keys b and c
constexpr int32_t kMidSpeedIndex = 3;                   // key n
constexpr int32_t kMaxSpeedIndex = kSpeedTableSize - 1; // key m, and the top of key q

// A motion ends on the exact equality of its done angle and its target, so a speed can run
// only if its steps meet every target: a revolve steps by the speed towards 180, a layer
// turn by the speed div 2 towards 15 (each half of its 30 degrees).
constexpr bool EndsEveryMotion(int32_t speed) {
    return speed >= 2 && 180 % speed == 0 && 15 % (speed / 2) == 0;
}

// The speeds that the animation adopts: those of the table, which the demo's speeds are
// among too. Anything else asked for is never adopted.
constexpr bool IsKnownSpeed(int32_t speed) {
    for (int32_t known : SpeedTable) {
        if (known == speed) {
            return true;
        }
    }
    return false;
}

constexpr bool EveryTableSpeedEndsEveryMotion() {
    for (int32_t speed : SpeedTable) {
        if (!EndsEveryMotion(speed)) {
            return false;
        }
    }
    return true;
}
static_assert(EveryTableSpeedEndsEveryMotion(),
              "a speed of the table would leave a motion unended");
static_assert(SpeedTable[kSlowSpeedIndex] == SpeedTable[0], "index 1 is the slowest speed too");
static_assert(SpeedTable[kMidSpeedIndex] == 6 && SpeedTable[kMaxSpeedIndex] == 30,
              "keys n and m choose 6 and 30");
