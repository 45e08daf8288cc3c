#pragma once
// The time sub-format of the field format holder, as kept records
// (objects/RDRecordedFieldFormat.h): the time format: time base, the am and pm texts, kinds of hour, minute and second, separators.
// Records: 246 the values, 247 record 246 and the formulas by name;
// page record 23 the content of record 246.
#include "objects/RDRecordedFieldFormat.h"

class RDTimeFieldFormat : public RDRecordedFieldFormat {
    DECLARE_DYNCREATE(RDTimeFieldFormat)
public:
    static constexpr uint16_t RecordTag = 247;
    static constexpr uint16_t InstanceRecordTag = 246;
    static constexpr uint16_t PageRecordTag = 23;
    static const RecordedFormatKind Kind;

    RDTimeFieldFormat();
    RDTimeFieldFormat(const RDTimeFieldFormat& other) = default;
    RDTimeFieldFormat& operator=(const RDTimeFieldFormat& other) = default;
};
