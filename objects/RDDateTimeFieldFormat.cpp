#include "objects/RDDateTimeFieldFormat.h"

#include "fields/ConditionFormulas.h"

IMPLEMENT_DYNCREATE(RDDateTimeFieldFormat, RDRecordedFieldFormat)

const RecordedFormatKind RDDateTimeFieldFormat::Kind = {RecordTag, 2, InstanceRecordTag, 1, PageRecordTag, 0x00030003,
    ConditionFormulaCategory::DateTimeField};

RDDateTimeFieldFormat::RDDateTimeFieldFormat() : RDRecordedFieldFormat(Kind) {}
