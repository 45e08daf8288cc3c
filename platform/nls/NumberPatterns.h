#pragma once
// The platform's number and currency format codes read off ICU's decimal
// patterns ("#,##0.###", "¤#,##0.00", "#,##0.00 ¤;(#,##0.00 ¤)"). A pattern
// without a negative part shows negatives with a minus sign before it.
#include <string>
#include <string_view>

// LOCALE_ICURRENCY: 0 "$1.1", 1 "1.1$", 2 "$ 1.1", 3 "1.1 $".
int CurrencyPlacement(std::u16string_view currencyPattern);
// LOCALE_INEGCURR: the platform's 16 negative currency forms, 0 "($1.1)" to
// 15 "(1.1 $)"; a form outside them is the minus sign before the positive one.
int NegativeCurrencyForm(std::u16string_view currencyPattern);
// LOCALE_INEGNUMBER: 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -";
// 1 for another form.
int NegativeNumberForm(std::u16string_view numberPattern);
// LOCALE_ILZERO: 1 when numbers below 1 show a leading zero.
int LeadingZero(std::u16string_view numberPattern);
// LOCALE_SGROUPING and LOCALE_SMONGROUPING: "3;0" for groups of three,
// "3;2;0" for a first group of three and then groups of two, "0" for none.
std::u16string GroupingText(int primary, int secondary);
