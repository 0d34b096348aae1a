// parallel_chunks.h -- one pass over a table's words, shared out in chunks among threads
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

// Runs work(firstWord, endWord) over chunks of `words` on up to `threads` threads and sums
// what the calls return. The calling thread takes chunks too, so the work gets done by
// however many threads could start: under a tight address-space limit (each thread
// reserves a stack and an arena) some cannot, and the pass goes on with fewer, down to
// this one. Returns the sum; `started` gets the number of threads that took part.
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
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < threads; ++i) {
            pool.emplace_back(run);
        }
    } catch (const std::system_error&) {
    }
    *started = static_cast<int>(pool.size()) + 1;
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return total.load();
}
