/*
 * Adds no behaviour of its own: the constructor only hands the base class one constant table of
 * tags.
 */
#include "objects/RDTimeFieldFormat.h"

#include "fields/ConditionFormulas.h"

IMPLEMENT_DYNCREATE(RDTimeFieldFormat, RDRecordedFieldFormat)

const RecordedFormatKind RDTimeFieldFormat::Kind = {RecordTag, 2, InstanceRecordTag, 1, PageRecordTag, 0x01FF01FF,
    ConditionFormulaCategory::TimeField};

RDTimeFieldFormat::RDTimeFieldFormat() : RDRecordedFieldFormat(Kind) {}
