#pragma once
// What the process holds in memory, for the benchmarks that report it: the bytes malloc
// has handed out and not had back (in a headless benchmark, our own heap: no driver is
// loaded), and the resident set the kernel counts (libraries' code and data included).

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace bench {

inline double HeapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

inline double ResidentMiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    if (read != 2)
        return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

}  // namespace bench
