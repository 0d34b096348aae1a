// random_numbers.cpp -- the additive feedback generator: r[i] = r[i-31] + r[i-3], top 31 bits
#include "automation/random_numbers.h"

namespace {

constexpr int kDegree = 31;              // r[i] depends on r[i - kDegree] ...
constexpr int kSeparation = 3;           // ... and on r[i - kSeparation]
constexpr int kDiscarded = 10 * kDegree; // draws thrown away after seeding, to mix the state

// The last kDegree values of r, as a ring: r[i] lives at i % kDegree. File-static: the one
// sequence of the program, like the C library's.
struct RandomState {
    uint32_t ring[kDegree];
    int next; // i % kDegree of the next r[i]
};

RandomState g_random;

uint32_t AdvanceRandomState() {
    RandomState& s = g_random;
    const int back3 = (s.next + kDegree - kSeparation) % kDegree;
    s.ring[s.next] += s.ring[back3]; // unsigned, so the sum wraps as the C library's does
    const uint32_t value = s.ring[s.next];
    s.next = (s.next + 1) % kDegree;
    return value;
}

// Loaded as if seeded with 1 (the C library's state before any srand).
struct SeedAtLoad {
    SeedAtLoad() { SeedRandomNumbers(1); }
} g_seedAtLoad;

} // namespace

void SeedRandomNumbers(uint32_t seed) {
    RandomState& s = g_random;
    // The seed is taken as a signed 32-bit word, as the C library stores it.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1u : seed);
    s.ring[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kDegree; ++i) {
        // 16807 * word % (2^31 - 1) without overflow (Schrage's method).
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) {
            word += 2147483647;
        }
        s.ring[i] = static_cast<uint32_t>(word);
    }
    // r[31..33] repeat r[0..2], which the ring already holds where they would go.
    s.next = (kDegree + kSeparation) % kDegree;
    for (int i = 0; i < kDiscarded; ++i) {
        AdvanceRandomState();
    }
}

int32_t DrawRandomNumber() {
    return static_cast<int32_t>(AdvanceRandomState() >> 1); // the lowest bit is the weakest
}
