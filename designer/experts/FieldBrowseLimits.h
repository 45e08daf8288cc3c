#pragma once
// How far a browse of a field's values reads: the database options'
// "MaxNBrowseValues" (records read, 0 no limit) and "BrowseTimeout"
// (stored in seconds, used in milliseconds, 0 no limit), as the options
// group holds them now, so that a change on the options pages reaches the
// next browse. A caller may set the process's own limits instead (a
// command's options, a test).
#include <cstdint>
#include <optional>

struct FieldBrowseLimits {
    static constexpr uint32_t DefaultMaxNBrowseValues = 500;
    static constexpr uint32_t DefaultBrowseTimeoutSeconds = 5;

    uint32_t maxNBrowseValues = DefaultMaxNBrowseValues;
    uint32_t browseTimeoutMs = DefaultBrowseTimeoutSeconds * 1000;

    // The limits from the options as they are stored; a timeout too large
    // for milliseconds is the largest there is.
    static FieldBrowseLimits fromOptions(uint32_t maxNBrowseValues, uint32_t browseTimeoutSeconds);
};

// The limits set for the process, else the database options group's,
// else the defaults.
FieldBrowseLimits GetFieldBrowseLimits();
// Makes `limits` the process's (none: the options' again); returns the
// process's own before, none when it had none.
std::optional<FieldBrowseLimits> SetFieldBrowseLimits(const std::optional<FieldBrowseLimits>& limits);
