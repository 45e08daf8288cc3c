#pragma once
// The small records in which the owners of temporary and permanent streams
// remember them. What the values mean is the owners' business; these only
// keep, copy and (for a permanent stream) store them.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSRecordArchive;

class DSTempStreamInfo : public CSObject {
    DECLARE_DYNAMIC(DSTempStreamInfo)
public:
    DSTempStreamInfo() = default;
    DSTempStreamInfo(uint32_t first, uint32_t second, uint32_t third) : values{first, second, third} {}
    DSTempStreamInfo(const DSTempStreamInfo& other) : CSObject(), values{other.values[0], other.values[1], other.values[2]} {}
    DSTempStreamInfo& operator=(const DSTempStreamInfo& other);
    bool operator==(const DSTempStreamInfo& other) const;

    uint32_t values[3] = {0, 0, 0};
};

class DSPmtStreamInfo : public CSObject {
    DECLARE_DYNAMIC(DSPmtStreamInfo)
public:
    static constexpr uint16_t RecordTag = 115;
    static constexpr uint16_t RecordVersion = 0x0701;
    // The tag that ends the search for record 115.
    static constexpr uint16_t StopTag = 46;

    DSPmtStreamInfo() = default;
    DSPmtStreamInfo(const DSPmtStreamInfo& other);
    DSPmtStreamInfo& operator=(const DSPmtStreamInfo& other);
    bool operator==(const DSPmtStreamInfo& other) const;

    // Record 115 with a length: stream number, base name, the word and the
    // two double words.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 115 and reads it; a record shorter than its fields is
    // 14563 and leaves this record as it was.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

    uint32_t streamNumber = 0;
    CString baseName;
    uint16_t word = 0;
    uint32_t first = 0;
    uint32_t second = 0;
};
