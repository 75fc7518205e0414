#pragma once
// What the benchmarks share: a median, the time a piece of work takes, and
// the heap in use (mallinfo2: small chunks and mmap-ed large ones alike).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <malloc.h>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double timed(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}   // namespace bench
