#pragma once
// The date sub-format of the field format holder, as kept records
// (objects/RDRecordedFieldFormat.h): the date format: order, kinds of year, month and day, separators, day of week, era and calendar.
// Records: 242 the values, 243 record 242 and the formulas by name;
// page record 22 the content of record 242.
#include "objects/RDRecordedFieldFormat.h"

class RDDateFieldFormat : public RDRecordedFieldFormat {
    DECLARE_DYNCREATE(RDDateFieldFormat)
public:
    static constexpr uint16_t RecordTag = 243;
    static constexpr uint16_t InstanceRecordTag = 242;
    static constexpr uint16_t PageRecordTag = 22;
    static const RecordedFormatKind Kind;

    RDDateFieldFormat();
    RDDateFieldFormat(const RDDateFieldFormat& other) = default;
    RDDateFieldFormat& operator=(const RDDateFieldFormat& other) = default;

    // Windows default types: 0 the locale's long date, 1 its short date,
    // 2 this format's own options.
    static constexpr int32_t NotUsingWindowsDefaults = 2;
    // Rewrites the Windows-default type that record 242 holds (its sixth
    // packed word); 14596 when the kept record does not hold one.
    [[nodiscard]] uint32_t setWindowsDefaultType(int32_t type);
};
