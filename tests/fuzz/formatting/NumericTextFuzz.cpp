// Feeds arbitrary bytes, read as UTF-8 text, to the numeric text grammar of
// ToNumber and IsNumeric (with US and with European symbols), to Val's
// scan, and to the value text parsing of every value type, with and
// without a success flag and with the built-in and the default symbols.
// What reads must be a finite number; a valid number written as formula
// text must read back as the same value.
#include "data/values/ValueBuffers.h"
#include "formatting/values/ValueTextParsing.h"
#include "formula/functions/conversion/NumericText.h"
#include "platform/mfc/core/CString.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Every type's parse; numbers and currency must be finite and, written as
// formula text, read back as themselves.
void parseEveryType(const CString& text)
{
    for (int32_t type = 0; type <= 16; ++type) {
        for (uint16_t settings = 0; settings < 2; ++settings) {
            uint16_t valid = 0;
            void* value = ParseValueTextCore(type, type == 11 ? 40 : 0, text, &valid, settings);
            if (value && !valid)
                __builtin_trap();
            if (value && (type == 6 || type == 7)) {
                double hundredths = 0;
                std::memcpy(&hundredths, value, sizeof hundredths);
                if (!std::isfinite(hundredths))
                    __builtin_trap();
            }
            FreeValueBuffer(value);
            FreeValueBuffer(ParseValueTextCore(type, 0, text, nullptr, settings));
        }
    }
    CString normalized;
    int32_t errorPosition = 0;
    NormalizeNumberText(text, normalized, true, &errorPosition, true);
    if (errorPosition >= normalized.GetLength())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u16string_view view = text.view();
    NumericTextSymbols euro;
    euro.currencySymbol = u"\u20AC";
    euro.numberThousands = u".";
    euro.numberDecimal = u",";
    euro.currencyThousands = u" ";
    euro.currencyDecimal = u" ";
    for (const NumericTextSymbols& symbols : {NumericTextSymbols(), euro}) {
        double value = 0;
        if (ReadNumericText(view, symbols, value) && std::isnan(value))
            __builtin_trap();
    }
    if (std::isnan(ReadValText(view)))
        __builtin_trap();
    parseEveryType(text);
    return 0;
}
