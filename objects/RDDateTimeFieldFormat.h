#pragma once
// The date-time sub-format of the field format holder, as kept records
// (objects/RDRecordedFieldFormat.h): the date-time format: the order of date and time and the text between them.
// Records: 244 the values, 245 record 244 and the formulas by name;
// page record 24 the content of record 244.
#include "objects/RDRecordedFieldFormat.h"

class RDDateTimeFieldFormat : public RDRecordedFieldFormat {
    DECLARE_DYNCREATE(RDDateTimeFieldFormat)
public:
    static constexpr uint16_t RecordTag = 245;
    static constexpr uint16_t InstanceRecordTag = 244;
    static constexpr uint16_t PageRecordTag = 24;
    static const RecordedFormatKind Kind;

    RDDateTimeFieldFormat();
    RDDateTimeFieldFormat(const RDDateTimeFieldFormat& other) = default;
    RDDateTimeFieldFormat& operator=(const RDDateTimeFieldFormat& other) = default;
};
