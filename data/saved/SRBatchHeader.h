#pragma once
// What saved data of the current format keeps of one compressed batch:
// its count, its stored item size, where its deflated image lies, its
// squeeze list and, for a record batch, where its compressed spilled field
// values lie. Stored as record 109.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class CSRecordArchive;

class SRBatchHeader : public CSObject {
    DECLARE_DYNAMIC(SRBatchHeader)
public:
    static constexpr uint16_t RecordTag = 109;
    static constexpr uint16_t RecordVersion = 0x800;
    // The version written when the spilled values are present.
    static constexpr uint16_t SpillVersion = 0x801;
    // A squeeze list holds triples; more than this many values is damage.
    static constexpr uint32_t MaximumSqueezeValues = 3 * 4096;

    SRBatchHeader() = default;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the next record, which must be record 109 (else 14563) of a
    // version up to 0x801 (else 14598); the spill fields only while bytes
    // remain. A record
    // shorter than its fixed fields, or a squeeze list that is not whole
    // triples or is longer than the record, is 14563. The header is left as
    // it was on failure.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

    uint32_t count = 0;
    uint32_t storedItemSize = 0;
    uint32_t compressedOffset = 0;
    uint32_t compressedLength = 0;
    std::vector<uint32_t> squeezeList;
    uint32_t spillOffset = 0;
    uint32_t spillLength = 0;
    uint16_t spillPresent = 0;
    // Set by the reader; not stored.
    CSFileBase* compressedStream = nullptr;
    CSFileBase* compressedSpillStream = nullptr;
};

// The headers of one manager's batches, in batch order.
using SRBatchHeaderCollection = std::vector<std::unique_ptr<SRBatchHeader>>;
