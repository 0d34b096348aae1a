// table_memory.h -- the words of the large distance tables, on large pages where the system
// has them
//
// The searches read the tables at random: with pages of 4 KiB nearly every read also misses
// the address cache and walks the page table, itself a read from memory. Pages of 2 MiB
// cover the whole of a 186 MiB table with 93 entries, so a read costs one trip to memory.
// What the words hold is the same either way.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

struct FreeTableWords {
    void operator()(std::atomic<uint64_t>* words) const;
};
using TableWords = std::unique_ptr<std::atomic<uint64_t>[], FreeTableWords>;

// `count` words, each set to `fill`.
TableWords AllocateTableWords(size_t count, uint64_t fill);
