// rest_turn_table.h -- cos and sin of the whole-degree angles that end a layer turn
//
// The end of a layer turn places the corners at their rest positions turned by the whole
// move, with double sine and cosine. C libraries differ in the last bit of some of those
// (MinGW-w64's x87 code at multiples of 90 degrees, glibc at a few others), so every
// build takes them from this table of correctly rounded values instead.
#pragma once

struct RestTurn {
    double c; // cos(d * pi / 180), d * pi / 180 worked out in double
    double s; // sin of the same angle
};

constexpr int kRestTurnTableSize = 361; // degrees 0..360

extern const RestTurn kRestTurnTable[kRestTurnTableSize];
