// allocation_counter.h -- counting every heap allocation of the process while asked to
//
// Shared by the allocation test and the allocation benchmark. In a plain build the
// counter's file replaces malloc, its relatives and the global operators new and delete
// with forwarding versions; under AddressSanitizer, which owns the allocator, the
// sanitizer's allocation hook counts instead (it sees operator new too). Link the file
// into the program itself (an object library), never into a static library, so that the
// replacements are always in.
#pragma once

namespace allocation_counter {

// True when the counting is in place (the hooks took, or the replacements are linked).
bool Installed();

// Sets the count to zero and counts from now on.
void Start();

// Stops counting; returns the allocations seen since Start.
long long Stop();

} // namespace allocation_counter
