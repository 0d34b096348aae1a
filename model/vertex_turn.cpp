// vertex_turn.cpp -- sine and cosine of a whole-degree turn, computed once per angle
#include "model/vertex_turn.h"

#include <math.h>

#include "model/rest_turn_table.h"

namespace {

// The turns that occur are small whole numbers of degrees; one table entry each,
// filled on first use. Other angles are computed every time.
constexpr int kTableLimit = 360;

struct TableEntry {
    TurnFactors factors;
    bool known;
};

TableEntry g_table[2 * kTableLimit + 1]; // file-static: index = degrees + kTableLimit

TurnFactors ComputeTurnFactors(int degrees) {
    const float kDegreesToRadians = 0.017453292f;
    const float r = static_cast<float>(degrees) * kDegreesToRadians;
    TurnFactors f;
    f.s = static_cast<float>(sin(static_cast<double>(r)));
    f.c = static_cast<float>(cos(static_cast<double>(r)));
    return f;
}

} // namespace

TurnFactors TurnFactorsFor(int degrees) {
    if (degrees < -kTableLimit || degrees > kTableLimit) {
        return ComputeTurnFactors(degrees);
    }
    TableEntry& entry = g_table[degrees + kTableLimit];
    if (!entry.known) {
        entry.factors = ComputeTurnFactors(degrees);
        entry.known = true;
    }
    return entry.factors;
}

RestTurnFactors RestTurnFactorsFor(float degrees) {
    const float limit = static_cast<float>(kRestTurnTableSize - 1);
    if (degrees >= -limit && degrees <= limit) {
        const int d = static_cast<int>(degrees);
        if (static_cast<float>(d) == degrees) {
            const RestTurn& entry = kRestTurnTable[d < 0 ? -d : d];
            return {entry.c, d < 0 ? -entry.s : entry.s};
        }
    }
    const double r = static_cast<double>(degrees) * kPi / 180.0;
    return {cos(r), sin(r)};
}
