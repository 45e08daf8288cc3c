#pragma once
// Places an entry point's state in the caller's work area, which need not be
// aligned: the state starts at the first aligned byte, and the work sizes
// leave room for the offset.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

template <typename State>
State* placeInWorkArea(char* work, std::size_t workSize)
{
    void* start = work;
    std::size_t space = workSize;
    if (!work || !std::align(alignof(State), sizeof(State), start, space))
        return nullptr;
    return new (start) State();
}
