// parallel_chunks.h -- one pass over a table's words, shared out in chunks among threads
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "solver/thread_team.h"

// Runs work(firstWord, endWord) over chunks of `words` on up to `threads` threads
// (solver/thread_team.h: however many could start) and sums what the calls return.
// Returns the sum; `started` gets the number of threads that took part.
template <typename Work>
uint64_t SumOverChunks(size_t words, size_t chunk, int threads, Work work, int* started) {
    std::atomic<size_t> nextChunk{0};
    std::atomic<uint64_t> total{0};
    auto run = [&] {
        uint64_t found = 0;
        for (size_t first = nextChunk.fetch_add(chunk); first < words;
             first = nextChunk.fetch_add(chunk)) {
            found += work(first, std::min(words, first + chunk));
        }
        total.fetch_add(found);
    };
    *started = RunOnThreads(threads, run);
    return total.load();
}
