#include "designer/experts/FieldBrowseLimits.h"

#include <limits>

namespace {

FieldBrowseLimits& processFieldBrowseLimits()
{
    static FieldBrowseLimits limits;
    return limits;
}

} // namespace

FieldBrowseLimits FieldBrowseLimits::fromOptions(uint32_t maxNBrowseValues, uint32_t browseTimeoutSeconds)
{
    constexpr uint32_t mostSeconds = std::numeric_limits<uint32_t>::max() / 1000;
    FieldBrowseLimits limits;
    limits.maxNBrowseValues = maxNBrowseValues;
    limits.browseTimeoutMs = browseTimeoutSeconds > mostSeconds ? std::numeric_limits<uint32_t>::max()
                                                                : browseTimeoutSeconds * 1000;
    return limits;
}

const FieldBrowseLimits& GetFieldBrowseLimits()
{
    return processFieldBrowseLimits();
}

FieldBrowseLimits SetFieldBrowseLimits(const FieldBrowseLimits& limits)
{
    const FieldBrowseLimits before = processFieldBrowseLimits();
    processFieldBrowseLimits() = limits;
    return before;
}
