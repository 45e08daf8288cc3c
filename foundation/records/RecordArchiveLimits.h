#pragma once
// What outside input may make a record archive reader allocate, how deep
// it may nest records and how much of it a listing prints. Every reader of
// archives (the archive itself, the inflater of compressed bodies, the
// host's record printer) checks against the limits in force and refuses
// more with a status, or stops its listing, so a hostile file costs at most
// what these allow. The defaults are generous for real reports; a
// host or a test lowers them where it needs to.
#include <cstdint>

struct RecordArchiveLimits {
    // The bytes of one field (a string, a byte block) as stored.
    uint32_t maxFieldLength = 64u * 1024 * 1024;
    // The bytes of an inflated compressed body.
    uint64_t maxInflatedLength = 1024ull * 1024 * 1024;
    // How deeply records may nest.
    uint16_t maxDepth = 256;
    // The records a listing of an archive's tree prints: a small compressed
    // stream inflates to millions of tiny records, gigabytes of text. The
    // rest are counted, not printed.
    uint32_t maxListedRecords = 100000;
};

// The limits in force, for the whole process.
const RecordArchiveLimits& GetRecordArchiveLimits();
// Replaces the limits in force and returns the previous ones.
RecordArchiveLimits SetRecordArchiveLimits(const RecordArchiveLimits& limits);
