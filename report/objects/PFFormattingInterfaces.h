#pragma once
// What report objects rely on of page formatting, in the least form the
// objects need: the formatting context of one record, the source of a
// field's value, and the formatted objects that the objects make and fill
// (field objects) or have made (pictures and subreports).
// Page formatting implements these interfaces; the report never includes
// it.
#include "foundation/object/CSObject.h"

#include <cstdint>

class DSFieldDataValue;
class FormulaDataSource;
class RDFieldDefinitionInterface;
class RDReportObject;
class RDUseCountedFormat;

// The current value of one field, read between lock and unlock.
class PFFieldValueSource {
public:
    virtual ~PFFieldValueSource() = default;
    [[nodiscard]] virtual uint32_t lock() = 0;
    // The value in the layout of `valueType` (a double for number and
    // currency, the integer of the type's width, a null-terminated UTF-16
    // string, two 32-bit halves for a date-time); none when the record has
    // no value. A status.
    [[nodiscard]] virtual uint32_t read(int32_t valueType, const void*& value) = 0;
    virtual void unlock() = 0;
};

// Something page formatting lays out.
class PFFormattedReportObject {
public:
    virtual ~PFFormattedReportObject() = default;
};

// The formatted object of a field object: which class page formatting
// makes for it, its effective field format and, when it is not empty, its
// value.
class PFFormattedFieldObject : public PFFormattedReportObject {
public:
    enum class Kind : uint8_t { StringField, OtherField, StringFieldInGrid, OtherFieldInGrid };

    // Takes one use of the effective format for as long as it keeps it.
    virtual void setEffectiveFormat(RDUseCountedFormat* format) = 0;
    // The value to show, in the layout of PFFieldValueSource::read.
    virtual void setValue(int32_t valueType, const void* value) = 0;
};

// The formatted object of a subreport object.
class PFFormattedSubreportObject : public PFFormattedReportObject {
public:
    // Clears the first of its flags, which says that the subreport can be
    // formatted without the values the main report reads with its records.
    virtual void clearFirstFlag() = 0;
};

class PFFormattingContext {
public:
    virtual ~PFFormattingContext() = default;
    // The formula context of the record being formatted.
    virtual FormulaDataSource* getFormulaDataSource() = 0;
    // The 16-bit setting that the value source request passes on.
    virtual uint16_t getValueSourceSetting() const = 0;
    // The source of the field's value (none when the record gives none,
    // owned by the context); a status.
    [[nodiscard]] virtual uint32_t getValueSource(RDFieldDefinitionInterface* field, uint16_t setting,
        const RDUseCountedFormat* fieldFormat, PFFieldValueSource*& source) = 0;
    // Whether the duplicate test is switched off for this pass.
    virtual bool isDuplicateTestDisabled() const = 0;
    // Whether the field's current value repeats the previous one.
    [[nodiscard]] virtual uint32_t isDuplicate(RDFieldDefinitionInterface* field, bool& duplicate) = 0;
    // A new formatted object of `kind` for `object`; none when memory is
    // short. The caller owns it.
    virtual PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind kind,
        RDReportObject& object) = 0;

    // The value of `field` in the record being formatted, lent by the
    // context (a formatted object that keeps it takes a use of its own);
    // none for a record without one. A status.
    [[nodiscard]] virtual uint32_t fetchFieldValue(RDFieldDefinitionInterface* field, DSFieldDataValue*& value) = 0;
    // Whether a subreport's formatted object is to know that a link passes
    // it a value read with the main report's records.
    virtual bool asksForRecordLevelLinks() const = 0;
    // The subreport test of the data-reading decision: with it, a
    // subreport linked by a value read with the records is hidden from it.
    virtual bool answersSubreportTest() const = 0;
    // New formatted objects for an OLE object (its own crop and scale at 0
    // and 1000), for a BLOB field object showing `value` (none: no
    // picture) and for a subreport object; none when memory is short. The
    // caller owns them.
    virtual PFFormattedReportObject* makeFormattedOleObject(RDReportObject& object) = 0;
    virtual PFFormattedReportObject* makeFormattedBlobFieldObject(RDReportObject& object, DSFieldDataValue* value) = 0;
    virtual PFFormattedSubreportObject* makeFormattedSubreportObject(RDReportObject& object) = 0;
    // A new formatted object for a text object, reading its embedded
    // fields through this context; none when the context makes none (the
    // text object then has nothing to show) or memory is short. The caller
    // owns it.
    virtual PFFormattedReportObject* makeFormattedTextObject(RDReportObject&) { return nullptr; }
    // A new formatted object for a chart: until the chart engine draws
    // charts on pages, the placeholder picture of the chart's size; none
    // when the context makes none or memory is short. The caller owns it.
    virtual PFFormattedReportObject* makeFormattedChartObject(RDReportObject&) { return nullptr; }
    // A new formatted object for a cross-tab, which formats its cells and
    // labels through this context; none when the context makes none (the
    // cross-tab then has nothing to show) or memory is short. The caller
    // owns it.
    virtual PFFormattedReportObject* makeFormattedGridObject(RDReportObject&) { return nullptr; }
    // Polls the run for a cancel, as long loops over a record's values do;
    // true when cancelled. A context without a run is never cancelled.
    virtual bool checkCancel() { return false; }
    // A new formatted object for a map; none when the context makes none or
    // memory is short. The caller owns it.
    virtual PFFormattedReportObject* makeFormattedMapObject(RDReportObject&) { return nullptr; }
    // A new formatted object for an OLAP grid's section heading; none when
    // the context makes none or memory is short. The caller owns it.
    virtual PFFormattedReportObject* makeFormattedOlapSectionHeading(RDReportObject&) { return nullptr; }
};
