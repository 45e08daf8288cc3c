#pragma once
// Reading numbers written as text, as ToNumber, CCur and IsNumeric read
// them (the numeric text grammar) and as Val reads them.
//
// The grammar, on a text trimmed of white space at both ends:
//  1. The currency symbol (ignoring case) at the front, else at the end, is
//     taken off and the rest trimmed on that side.
//  2. A leading "-", else a trailing "-", else "(" at the front with ")" at
//     the end, makes the number negative; it is taken off and the rest
//     trimmed. When step 1 found no currency symbol it is tried once more,
//     so that "-$5" and "($5)" read.
//  3. The separators are the currency format's when a currency symbol was
//     found (its decimal symbol replaced by the number format's when it is
//     empty or a single space), else the number format's.
//  4. What remains is runs of digits 0 to 9 with the thousands symbol
//     between and after them (an empty thousands symbol never matches),
//     then optionally the decimal symbol and digits, and nothing else; at
//     least one digit in all. "1,234.50", ".5" and "5." read; "1e3" and
//     ",5" do not.
#include <string>
#include <string_view>

struct NumericTextSymbols {
    std::u16string currencySymbol = u"$";
    std::u16string numberThousands = u",";
    std::u16string numberDecimal = u".";
    std::u16string currencyThousands = u",";
    std::u16string currencyDecimal = u".";
};

// The symbols of the designer's default number and currency formats
// (VDefaultFieldFormatSettings); false when the settings cannot be had.
bool DefaultNumericTextSymbols(NumericTextSymbols& symbols);

// True with the value (not in hundredths) when `text` follows the grammar.
bool ReadNumericText(std::u16string_view text, const NumericTextSymbols& symbols, double& value);

// Val: after trimming, digits are collected from the start, with the first
// "." (a second ends the scan) and the first "-" anywhere making the value
// negative (a second ends the scan); spaces are passed over and any other
// character ends the scan. What was collected is read with "." as the
// decimal point; 0 when nothing was.
double ReadValText(std::u16string_view text);
