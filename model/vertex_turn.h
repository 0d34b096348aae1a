// vertex_turn.h -- the single-precision turn of a coordinate pair by whole degrees
//
// Every turn reads the two coordinates in single precision, takes single-precision
// sine and cosine of the angle and writes the result back in double. Those roundings
// are part of the behaviour (traces print the coordinates), so the build must keep
// them: no fused multiply-add, no vectorising that skips the float conversions.
#pragma once

// π to the last bit of a double (M_PI is POSIX, not standard C++).
constexpr double kPi = 3.14159265358979323846;

struct TurnFactors {
    float c; // cos of the angle, rounded to float
    float s; // sin of the angle, rounded to float
};

// The factors of a turn by `degrees`; the same values every call, computed once.
TurnFactors TurnFactorsFor(int degrees);

// cos and sin of `degrees` in double, the angle worked out as degrees * pi / 180: the
// turn that puts corners at rest at the end of a layer turn. Whole degrees within one
// turn either way come from a table of correctly rounded values, the same on every
// build; any other angle from the C library.
struct RestTurnFactors {
    double c;
    double s;
};
RestTurnFactors RestTurnFactorsFor(float degrees);

// Turns (a, b) by the factors: a' = a c - b s, b' = a s + b c, from float a and b.
inline void TurnPair(const TurnFactors& f, double& a, double& b) {
    const float af = static_cast<float>(a);
    const float bf = static_cast<float>(b);
    a = static_cast<double>(af) * f.c - static_cast<double>(bf) * f.s;
    b = static_cast<double>(af) * f.s + static_cast<double>(bf) * f.c;
}
