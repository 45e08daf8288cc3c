#pragma once
// The clock that throttles the compressors' progress reports.
#include <chrono>
#include <cstdint>

// Milliseconds since system start, cut to 32 bits like the system's tick
// count; differences stay right across the wrap.
inline uint32_t ProgressTickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
