#pragma once
// What a host's request for part of the group tree asks the data side for:
// the root (the first 25 levels of the caller's path), the first child
// index, the levels below the root and the per-level node limits.
#include "data/totals/DSGroupPath.h"
#include "data/totals/DSTotallerStream.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <vector>

struct CMTotallerRequest {
    DSGroupPath rootPath;
    uint32_t firstChildIndex = 0;
    uint16_t pastRootLevels = 0;
    DSTotallerStream::NodeLimits limits{};
};

// The request of `rootPath`, `startingChildNumber` (from 1; below 1 as 1),
// `pastRootLevels` (below 0 as 0) and `maxNodeCount`: an array of 16- or
// 32-bit integers or of VARIANTs holding them, also by reference, or empty
// or missing (no limits); its first 25 values are the limits of levels 1 to
// 25 below the root, later ones are ignored. DISP_E_TYPEMISMATCH for
// another type, a single integer included; the conversion's failure as it
// comes.
HRESULT MakeTotallerRequest(const std::vector<uint32_t>& rootPath, int32_t startingChildNumber,
    int16_t pastRootLevels, const VARIANT& maxNodeCount, CMTotallerRequest& request);
