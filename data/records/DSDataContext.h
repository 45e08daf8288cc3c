#pragma once
// A data context: a walk over a data source's records in print order, as
// the page formatter, a subreport's formatted section and the export
// routing make one. It stands on one record at a time, knows the record
// before it, the group marks of the record it stands on, and evaluates the
// formulas that are computed while records are printed.
//
// What totalling needs of it so far; the data source's own context
// implements it.
#include <cstdint>
#include <memory>

class DSRecord;
class RDFieldDefinition;

// Where groups start and end at a record: the outermost level (1 is the
// first group) that starts or ends there.
struct DSRecordGroupMarks {
    bool groupStart = false;
    uint16_t groupStartLevel = 0;
    bool groupEnd = false;
    uint16_t groupEndLevel = 0;
};

class DSDataContext {
public:
    virtual ~DSDataContext() = default;

    // The record the context stands on; none past the end.
    virtual DSRecord* getCurrentRecord() = 0;
    // The record before it; none on the first record.
    virtual DSRecord* getPreviousRecord() = 0;
    // No record before the current one.
    virtual bool isFirstRecord() const = 0;
    // No record after the current one.
    virtual bool isLastRecord() const = 0;
    // Moves to the next record; a status.
    [[nodiscard]] virtual uint32_t readNextRecord() = 0;
    virtual DSRecordGroupMarks getGroupMarks() const = 0;
    // Brings a formula evaluated while printing up to date for the current
    // record, so that the record answers its value; a status.
    [[nodiscard]] virtual uint32_t evaluateFormula(RDFieldDefinition* formula) = 0;
    // A second context over the same records standing where this one
    // stands, for reading ahead without moving this one. 14594.
    [[nodiscard]] virtual uint32_t openAtCurrentPosition(std::unique_ptr<DSDataContext>& made) = 0;
};
