#pragma once
// What the data engine and the totals need of value texts: the display
// text of a typed value, the reading of a value text, the date-time
// literals, the period value of a grouped date or time, and the group-name
// text of a field value. Page formatting owns the formats and installs the
// implementation (the data engine never includes it); while none is
// installed every call answers 14593 "Not implemented.".
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DSDataValue;
class RDFieldFormat;

class DSValueTextServices {
public:
    virtual ~DSValueTextServices() = default;

    // The display text of the value of `type` at `value` in the user's
    // locale; `made` false (and the text empty) for a null value or a type
    // that has no text. A status.
    [[nodiscard]] virtual uint32_t formatValueText(int32_t type, const void* value, CString& text, bool& made) = 0;
    // `text` read as a value of `type` into a new value buffer
    // (ValueBuffers.h) that the caller owns: integers in base 10 within the
    // type's range, booleans against the boolean texts, numbers and
    // currency (kept in hundredths) by the default number symbols, strings
    // as they are, dates and times as date-time literals or in the default
    // short date's order and separators and the default time's. None (and
    // 0) when the text is no value of the type.
    [[nodiscard]] virtual uint32_t parseValueText(int32_t type, const CString& text, void*& value) = 0;
    // The literal forms Date (...), Time (...), DateTime (...) and their
    // conversion forms CDate, CTime and CDateTime: `parsed` true with the
    // type (9, 10 or 15) and the day number and seconds (-1 for a part the
    // form has not).
    [[nodiscard]] virtual uint32_t parseDateTimeLiteral(const CString& text, bool& parsed, int32_t& type,
        int32_t& date, int32_t& time) = 0;
    // The value of a date (9), time (10) or date-time (15) turned into the
    // first member of its period under group condition `condition` (as
    // CompareDataValues groups them), in place; the other types unchanged.
    [[nodiscard]] virtual uint32_t groupDateValue(int32_t type, int32_t condition, int32_t& date, int32_t& time) = 0;
    // The group-name text of a field value: a date, time or date-time
    // first grouped under `condition`, then formatted by `format` (none:
    // the default format of the field's type); empty for a null value.
    [[nodiscard]] virtual uint32_t formatGroupValueText(DSDataValue& value, int32_t condition,
        const RDFieldFormat* format, CString& text) = 0;
};

// The installed services (not owned; the installer keeps them alive; none
// uninstalls); returns the previous installation.
DSValueTextServices* SetDSValueTextServices(DSValueTextServices* services);
DSValueTextServices* GetDSValueTextServices();

// The calls through the installed services; 14593 while none is installed
// (outputs cleared).
[[nodiscard]] uint32_t FormatValueText(int32_t type, const void* value, CString& text, bool& made);
[[nodiscard]] uint32_t ParseValueText(int32_t type, const CString& text, void*& value);
[[nodiscard]] uint32_t ParseDateTimeLiteral(const CString& text, bool& parsed, int32_t& type, int32_t& date,
    int32_t& time);
[[nodiscard]] uint32_t GroupDateValue(int32_t type, int32_t condition, int32_t& date, int32_t& time);
[[nodiscard]] uint32_t FormatGroupValueText(DSDataValue& value, int32_t condition, const RDFieldFormat* format,
    CString& text);
