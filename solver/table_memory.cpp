// table_memory.cpp -- large pages asked for on Linux; elsewhere plain memory
#include "solver/table_memory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kLargePage = size_t{2} << 20;

} // namespace

void FreeTableWords::operator()(std::atomic<uint64_t>* words) const { std::free(words); }

TableWords AllocateTableWords(size_t count, uint64_t fill) {
    // Whole large pages, so that the system can back every one of them with one.
    const size_t bytes = (count * sizeof(uint64_t) + kLargePage - 1) / kLargePage * kLargePage;
#if defined(__linux__)
    void* memory = std::aligned_alloc(kLargePage, bytes);
    if (memory != nullptr) {
        madvise(memory, bytes, MADV_HUGEPAGE); // a hint: without it the pages are small
    }
#else
    void* memory = std::malloc(bytes);
#endif
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    auto* words = static_cast<std::atomic<uint64_t>*>(memory);
    for (size_t w = 0; w < count; ++w) {
        new (&words[w]) std::atomic<uint64_t>(fill);
    }
    return TableWords(words);
}
