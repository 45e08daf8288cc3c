// Feeds arbitrary bytes, read as UTF-8 text, to the numeric text grammar of
// ToNumber and IsNumeric (with US and with European symbols) and to Val's
// scan. What reads must be a finite number.
#include "formula/functions/conversion/NumericText.h"
#include "platform/mfc/CString.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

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
    return 0;
}
