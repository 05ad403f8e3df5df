#pragma once
// The CPU time the calling thread has used, in milliseconds: on a shared, loaded machine a
// steadier measure of a single-threaded side's work than wall time (the benchmarks that use it
// print both).
#include <ctime>

namespace bench {

inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace bench
