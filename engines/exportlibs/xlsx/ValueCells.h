#pragma once
// A detail value as a cell of its own type: numbers and currencies as
// numbers under the number format their field object shows them by,
// Booleans as Booleans, dates, times and date-times as the sheet's serial
// numbers under a date or time format; every other value stays the text
// the report shows. A value's bytes are read as the field's value type
// lays them out (numbers and currencies in hundredths, dates as day
// numbers, times as seconds since midnight).
#include "engines/exportlibs/records/RecordExportLibrary.h"

#include <cstdint>
#include <string>

namespace lmxfxlsx {

enum class ValueCellKind : uint8_t { Text, Number, Boolean, Date, Time, DateTime };

// The cell that keeps a value of export value type `type` as its type.
ValueCellKind ValueCellKindOf(uint16_t type);

// The cell's number for a value of `type` held at `value`: a number's
// value, a Boolean's 1 or 0, a date's serial (days from 30 December 1899,
// as the sheet's 1900 calendar counts them), a time's fraction of its day.
// False for a value a cell of its kind cannot hold (a date before 1900 or
// after 9999, a time outside its day, a number that is not finite), which
// then stays a text.
bool ValueCellNumber(uint16_t type, const void* value, double& number);

// The number format of a cell of `kind` for a field shown by `number`, in
// the sheet's format codes; empty for a Boolean or a text, which take
// none.
std::string ValueCellFormat(ValueCellKind kind, const lmxfrecords::ReportNumberFormat& number);

} // namespace lmxfxlsx
