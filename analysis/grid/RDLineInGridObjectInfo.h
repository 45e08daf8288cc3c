#pragma once
// One grid line of a cross-tab or OLAP grid: its width in twips (0 is a
// hairline, one device pixel, taking no room), style (0 none, 1 single,
// 2 double, 3 dashed, 4 dotted), colour and whether it is drawn. The setters
// keep a line with a thickness single; the loaders take what they read.
// Record 325 in the report file, record 87 in an encapsulated page.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

class RDLineInGridObjectInfo : public CSObject {
public:
    static constexpr uint16_t RecordTag = 325;
    static constexpr uint16_t PageRecordTag = 87;
    static constexpr uint16_t PageRecordVersion = 0x550;
    static constexpr int32_t MaxWidth = 360;

    RDLineInGridObjectInfo() = default;
    RDLineInGridObjectInfo(int32_t width, uint32_t style, uint32_t colour, uint16_t shown)
        : width(width), style(style), colour(colour), shown(shown)
    {
    }
    RDLineInGridObjectInfo(const RDLineInGridObjectInfo& other) : CSObject() { *this = other; }
    RDLineInGridObjectInfo& operator=(const RDLineInGridObjectInfo& other);
    bool operator==(const RDLineInGridObjectInfo& other) const;
    bool operator!=(const RDLineInGridObjectInfo& other) const { return !(*this == other); }

    // Limited to 0..360; a line that keeps a thickness becomes single.
    void setWidth(int32_t w);
    // A line with a thickness that leaves single loses it: `cleared` tells.
    void setStyle(uint32_t s, bool& cleared);

    // Record 325: width, style (packed 15-bit), colour, shown.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    // The plain form: width (32-bit), style (16-bit), colour, shown.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) const;
    [[nodiscard]] uint32_t readLayout(CSArchive& archive);
    // Record 87 of an encapsulated page: style (packed 15-bit), colour,
    // width. Page records carry no version word, so the reader takes the
    // width when the record has bytes left; a record without it reads
    // width 0. The line is shown: only shown lines get a type.
    [[nodiscard]] uint32_t storeLineType(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadLineType(CSRecordArchive& archive);

    int32_t width = 0;
    uint32_t style = 1;
    uint32_t colour = 0;
    uint16_t shown = 1;
};

// The packed 15-bit value of the grid-line records: one byte below 128,
// else two big-endian bytes with the top bit of the first set.
[[nodiscard]] uint32_t writeGridPackedWord(CSRecordArchive& archive, uint32_t value);
[[nodiscard]] uint32_t readGridPackedWord(CSRecordArchive& archive, uint32_t& value);
