#pragma once
// The format records of a field's format (one per sub-format, each option
// followed by the text of its condition formula) and the display records
// of a field object (the format as the object shows it), the rounding
// coding they share, and writing them back into a computed format.
#include "export/records/ExportRecord.h"

#include <cstdint>
#include <memory>

class RDBooleanFieldFormatInstance;
class RDCommonFieldFormatInstance;
class RDDateFieldFormatInstance;
class RDDateTimeFieldFormatInstance;
class RDFieldFormat;
class RDFieldFormatInstance;
class RDNumericFieldFormatInstance;
class RDReportObject;
class RDStringFieldFormatInstance;
class RDTimeFieldFormatInstance;

// The rounding of a sub-format in the records' coding: 1..5 give 17..13,
// 6..17 give 1..12, others 0.
uint16_t ExportRoundingType(int32_t rounding);
// Back: 0 gives 1, 1..12 give 6..17, 13..17 give 5..1; false for 18 and
// above (not applied).
bool RoundingTypeOfExport(uint32_t exported, int32_t& rounding);

// The typed format record a value type takes in a field's format record:
// 0 to 7 number, 8 boolean, 9 date, 10 time, 11 to 13 string, 15 date-time;
// -1 for a blob and any other type.
enum class ExportFormatKind : int32_t { None = -1, Number, Boolean, Date, Time, DateTime, String };
ExportFormatKind ExportFormatKindOf(int32_t valueType);

// Fill a format record from a sub-format. Every text is copied again;
// formula fields are filled only `withFormulas` (a format with condition
// formulas, not a computed one) and are otherwise left as they are. 0, or
// 2 when memory runs out.
[[nodiscard]] uint32_t FillCommonFormatRecord(
    ExportRecord& record, const RDCommonFieldFormatInstance& format, bool withFormulas);
[[nodiscard]] uint32_t FillNumberFormatRecord(
    ExportRecord& record, const RDNumericFieldFormatInstance& format, bool withFormulas);
[[nodiscard]] uint32_t FillBooleanFormatRecord(
    ExportRecord& record, const RDBooleanFieldFormatInstance& format, bool withFormulas);
[[nodiscard]] uint32_t FillDateFormatRecord(
    ExportRecord& record, const RDDateFieldFormatInstance& format, bool withFormulas);
[[nodiscard]] uint32_t FillTimeFormatRecord(
    ExportRecord& record, const RDTimeFieldFormatInstance& format, bool withFormulas);
[[nodiscard]] uint32_t FillDateTimeFormatRecord(
    ExportRecord& record, const RDDateTimeFieldFormatInstance& format, bool withFormulas);
[[nodiscard]] uint32_t FillStringFormatRecord(
    ExportRecord& record, const RDStringFieldFormatInstance& format, bool withFormulas);

// The field-format record: for a format, the common record and the typed
// record of `valueType` (the currency sub-format's for type 7), with their
// formulas; for none, the default record: all seven, zero but the number
// record's negative type 1. 0 or 2 (out stays null).
[[nodiscard]] uint32_t CreateFieldFormatRecord(
    std::unique_ptr<ExportRecord>& out, const RDFieldFormat* format, int32_t valueType);
// Refills the typed records present from a computed format: values only.
[[nodiscard]] uint32_t FillFieldFormatRecord(
    ExportRecord& record, const RDFieldFormatInstance& format, int32_t valueType);

// Writing a library's format record (a handle in `table`) into a computed
// sub-format; formula fields are ignored. False for a damaged record,
// which changes nothing. A field element's number record applies every
// negative type 0 to 3, the reverse sign and the zero-value text; a field
// object's applies negative types 1 to 3 only.
enum class NumberRecordTarget { FieldObject, FieldElement };
bool ApplyNumberFormatRecord(
    const XRObjectTable* table, uint32_t record, RDNumericFieldFormatInstance& format, NumberRecordTarget target);
bool ApplyBooleanFormatRecord(const XRObjectTable* table, uint32_t record, RDBooleanFieldFormatInstance& format);
bool ApplyDateFormatRecord(const XRObjectTable* table, uint32_t record, RDDateFieldFormatInstance& format);
bool ApplyTimeFormatRecord(const XRObjectTable* table, uint32_t record, RDTimeFieldFormatInstance& format);
bool ApplyDateTimeFormatRecord(const XRObjectTable* table, uint32_t record, RDDateTimeFieldFormatInstance& format);
bool ApplyStringFormatRecord(const XRObjectTable* table, uint32_t record, RDStringFieldFormatInstance& format);

// The display record of a report object from its own field format: by
// its field's value type for a field object (number, boolean, date for
// dates and times, string), a string record for a text object; none (0
// with out null) for a blob, another type or another object. 5 for a null
// object, 2 when memory runs out.
[[nodiscard]] uint32_t CreateDisplayRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object);
bool ApplyNumberDisplayRecord(const XRObjectTable* table, uint32_t record, RDNumericFieldFormatInstance& format);
bool ApplyBooleanDisplayRecord(const XRObjectTable* table, uint32_t record, RDBooleanFieldFormatInstance& format);
bool ApplyDateDisplayRecord(const XRObjectTable* table, uint32_t record, RDDateFieldFormatInstance& format);
bool ApplyStringDisplayRecord(const XRObjectTable* table, uint32_t record, RDStringFieldFormatInstance& format);
