#include "designer/experts/FieldBrowseLimits.h"

#include "automation/shared/DBManagerOptions.h"

#include <limits>
#include <optional>

namespace {

// The limits a caller set for the process (a command's own, a test's);
// none until one does.
std::optional<FieldBrowseLimits>& processFieldBrowseLimits()
{
    static std::optional<FieldBrowseLimits> limits;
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

FieldBrowseLimits GetFieldBrowseLimits()
{
    if (processFieldBrowseLimits())
        return *processFieldBrowseLimits();
    FieldBrowseLimits limits;
    // The database options hold the timeout in milliseconds already; a
    // negative number stored by hand is no limit a person asked for.
    if (const DBManagerOptions* options = DBManagerOptions::getInstance()) {
        if (options->maxNBrowseValues >= 0)
            limits.maxNBrowseValues = static_cast<uint32_t>(options->maxNBrowseValues);
        if (options->browseTimeout >= 0)
            limits.browseTimeoutMs = static_cast<uint32_t>(options->browseTimeout);
    }
    return limits;
}

std::optional<FieldBrowseLimits> SetFieldBrowseLimits(const std::optional<FieldBrowseLimits>& limits)
{
    const std::optional<FieldBrowseLimits> before = processFieldBrowseLimits();
    processFieldBrowseLimits() = limits;
    return before;
}
