#pragma once
// How ToText formats a value by a field format. The formula language
// installs its plain formatter (FLPlainValueFormatter.h) with its services;
// a higher subsystem may install another. While none is installed, ToText
// of a value that needs one fails with 14593 "Not implemented." instead of
// guessing a text.
#include "formula/values/FLEvalValue.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldFormat;

class FLValueFormatter {
public:
    virtual ~FLValueFormatter() = default;
    // The first line of `value` formatted by `format` as a field of
    // `valueType` (6 number, 7 currency, 8 boolean, 9 date, 10 time, 15
    // date-time); 0 with the text, else a status.
    [[nodiscard]] virtual uint32_t formatValue(const FLEvalValue& value, const RDFieldFormat& format,
                                               int32_t valueType, CString& text) = 0;
};

// The installed formatter, which the caller keeps alive while installed;
// null uninstalls.
void SetFLValueFormatter(FLValueFormatter* formatter);
FLValueFormatter* GetFLValueFormatter();
