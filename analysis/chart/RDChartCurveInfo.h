#pragma once
// A small record of chart curve settings that a chart's record may carry at
// its end. Charts keep nothing of it: the chart's loader reads each entry
// past (readChartCurveTail) so that a record holding them still loads.
//
// Record body: the word as a packed word (below 0x8000), the three
// unsigned values as 16-bit words, the four signed values as 16-bit signed
// values, all big-endian: 15 or 16 bytes.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSRecordArchive;

class RDChartCurveInfo : public CSObject {
    DECLARE_DYNAMIC(RDChartCurveInfo)
public:
    // The most a packed word holds.
    static constexpr uint32_t MostWord = 0x7FFF;

    RDChartCurveInfo() = default;

    uint32_t word = 0;
    uint16_t unsignedValues[3] = {1, 1, 100};
    int16_t signedValues[4] = {0, 0, 1, 1};
    // Not stored.
    uint16_t useCount = 0;

    // 14596 "Not supported." for a word a packed word cannot hold.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
};

// The tail of a chart's record that holds curve information: a signed
// 16-bit count, then per entry three signed 16-bit values and one curve
// body; every entry is read into a temporary and dropped. A negative count
// holds no entry.
[[nodiscard]] uint32_t readChartCurveTail(CSRecordArchive& archive);
