#pragma once
// How far a browse of a field's values reads: the database options'
// "MaxNBrowseValues" (records read, 0 no limit) and "BrowseTimeout"
// (kept in seconds, used in milliseconds, 0 no limit). The designer's
// process keeps one set; the option pages and tests change it.
#include <cstdint>

struct FieldBrowseLimits {
    static constexpr uint32_t DefaultMaxNBrowseValues = 500;
    static constexpr uint32_t DefaultBrowseTimeoutSeconds = 5;

    uint32_t maxNBrowseValues = DefaultMaxNBrowseValues;
    uint32_t browseTimeoutMs = DefaultBrowseTimeoutSeconds * 1000;

    // The limits from the options as they are stored; a timeout too large
    // for milliseconds is the largest there is.
    static FieldBrowseLimits fromOptions(uint32_t maxNBrowseValues, uint32_t browseTimeoutSeconds);
};

const FieldBrowseLimits& GetFieldBrowseLimits();
// Makes `limits` the process's; returns the ones before.
FieldBrowseLimits SetFieldBrowseLimits(const FieldBrowseLimits& limits);
