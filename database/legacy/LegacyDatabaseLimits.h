#pragma once
// How much an older report's "Database (TLV)" stream may make its reader
// read and keep. A stream past a limit is refused with 14563 "Invalid TLV
// record." before anything more is kept; the defaults are far above what
// real reports held and low enough that a hostile stream stays cheap.
#include <cstdint>

struct LegacyDatabaseLimits {
    // Items read or skipped in all, which also bounds every search.
    uint32_t maxItems = 1u << 20;
    uint32_t maxTables = 1024;
    uint32_t maxFieldsPerTable = 4096;
    uint32_t maxIndexesPerTable = 256;
    uint32_t maxLinks = 4096;
    uint32_t maxFieldsPerLink = 64;
    uint32_t maxConnectionBlocks = 1024;
    uint32_t maxParametersPerTable = 1024;
    uint32_t maxParameterValues = 4096;

    // The limits every reader uses unless a caller gives its own.
    static const LegacyDatabaseLimits& defaults();
};
