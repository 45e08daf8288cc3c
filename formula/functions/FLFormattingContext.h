#pragma once
// What the functions of a format formula read of the object being
// formatted. The formatting code that runs a format formula hands one to the
// interpreter, which carries it on every call; each part is absent (null)
// where the object has none, and all of it outside format formulas.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FormulaObjectQueries;

// A field data value as the report hands it over, typed by the internal
// field value types: 0 to 5 integers (in `number`, as they are), 6 number
// and 7 currency (in `number`, in hundredths), 8 boolean, 9 date, 10 time,
// 11 to 13 string and memo texts, 15 date-time.
struct FLFieldDataValue {
    int32_t valueType = -1;
    double number = 0;
    bool boolean = false;
    uint32_t date = 0;
    uint32_t time = 0;
    CString text;
};

// The object whose attribute a format formula computes.
class FLFormatTarget {
public:
    // The attribute's default value (types 6, 8 and 11 are expected):
    // 0 with `hasValue` telling whether there is one, else a status.
    [[nodiscard]] virtual uint32_t getDefaultAttribute(FLFieldDataValue& value, bool& hasValue) = 0;

protected:
    ~FLFormatTarget() = default;
};

// The field value being formatted.
class FLGridContext {
public:
    // 0 with `hasValue` telling whether there is one, else a status.
    [[nodiscard]] virtual uint32_t getFieldValue(FLFieldDataValue& value, bool& hasValue) = 0;
    // True, with the name of the group, when the value is that of a grid
    // group (a row or column heading of the cell being formatted).
    virtual bool comesFromGridGroup(CString& groupName) = 0;

protected:
    ~FLGridContext() = default;
};

struct FLFormattingContext {
    FLFormatTarget* formatTarget = nullptr;
    FLGridContext* gridContext = nullptr;
    // The grid whose cell is being formatted, as the report environment
    // takes it for its grid group questions.
    FormulaObjectQueries* gridSelector = nullptr;
};
