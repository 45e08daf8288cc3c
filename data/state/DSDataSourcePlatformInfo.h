#pragma once
// The platform the saved data was produced on, kept with it: data of
// another platform makes the report state apply its deferred string and
// volatile-formula changes.
//
// Record 9 (version 0x0701, one-byte length): the platform code, packed.
// The older archive form: a version word 0x0500 and the code as a short.
#include "foundation/object/CSObject.h"

#include <cstdint>

class DSDataSourcePlatformInfo : public CSObject {
    DECLARE_DYNAMIC(DSDataSourcePlatformInfo)
public:
    static constexpr uint16_t RecordTag = 9;
    static constexpr uint16_t RecordVersion = 0x0701;
    static constexpr uint16_t LegacyVersion = 0x0500;
    // The search for record 9 stops at the end of the data sources'
    // records.
    static constexpr uint16_t StopTag = 2;
    // The platform this build writes.
    static constexpr uint32_t CurrentPlatform = 2;

    // The current platform.
    DSDataSourcePlatformInfo() = default;

    uint32_t getPlatform() const { return m_platform; }
    void setPlatform(uint32_t platform) { m_platform = platform; }
    // The stored code is the current one.
    bool isCurrentPlatform() const { return m_platform == CurrentPlatform; }
    void setCurrentPlatform() { m_platform = CurrentPlatform; }
    // Whether this build can take saved data of another platform: builds of
    // the platforms 2 to 5 can, so the current one always can.
    static bool isSupportedPlatform() { return CurrentPlatform >= 2 && CurrentPlatform <= 5; }

    // Record 9; stops at the first failing write.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 9 (up to version 0x0701; 14598 for a newer one) and reads
    // the packed code; a failure leaves the code as it was.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    // The older form, loading only (14596 when storing): the version word
    // (14598 unless 0x0500) and the code; a failing read is reported as
    // 29748 with the archive's code as the cause.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    uint32_t m_platform = CurrentPlatform;
};
