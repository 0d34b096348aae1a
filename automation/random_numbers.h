// random_numbers.h -- Korvex's own pseudo-random generator, draw for draw glibc's rand/srand
//
// Auto mode and the demo must play the same moves from the same seed on every build, and
// C libraries disagree on rand(); this one is glibc's additive feedback generator (degree
// 31), whose sequences the recorded runs hold, so a seed means the same moves everywhere.
#pragma once

#include <cstdint>

// The largest value DrawRandomNumber returns, as RAND_MAX on glibc.
constexpr int32_t kRandomNumberMax = 2147483647;

// Starts the sequence that the seed names; seed 0 is the same sequence as seed 1, and the
// program starts as if seeded with 1.
void SeedRandomNumbers(uint32_t seed);

// The next number of the sequence, 0..kRandomNumberMax.
int32_t DrawRandomNumber();
