#pragma once
// The field formats the user's locale describes, read through the
// platform's locale data (platform/nls/LocaleInfo.h): decimals, separators
// and grouping, the sign of negative numbers and amounts, the currency
// symbol and its place, the short and long date pictures, the time picture
// with its AM and PM texts, and the measurement units.
//
// Numbers and the texts separators, grouping, symbol and AM/PM are read for
// the locale asked, then for the system's, then a built-in default is taken;
// the monetary separators and the pictures for the locale asked only.
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/base/WinTypes.h"
#include "platform/nls/Locale.h"
#include "platform/mfc/core/CString.h"

class RDNumericFieldFormat;

// The measurement units of the designer's dialogs: inches (1440 twips a
// unit) or centimetres (567 twips a unit).
constexpr int32_t InchMeasurementUnits = 2;
constexpr int32_t CentimetreMeasurementUnits = 3;

// Puts the locale's values into `shortDate` (its numeric, currency, date
// and time sub-formats: the short date) and `longDate` (its date
// sub-format: the long date); both get "use system defaults" set. Returns
// the locale's measurement units. The currency symbol is that of
// `symbolLocale` (the user's default locale as it is now, unless given)
// when the client's symbol is not asked for.
int32_t ReadLocaleFieldFormats(LCID locale, RDFieldFormat& shortDate, RDFieldFormat& longDate,
    LCID symbolLocale = LOCALE_USER_DEFAULT);

// Sets on `currency` what the platform's negative currency code (0 "($1.1)"
// to 15 "(1.1 $)") says: the symbol's side and whether it stands outside
// the sign, the kind of negative, and floating (codes below 8, without a
// blank between symbol and amount) or fixed symbols.
void ApplyNegativeCurrencyCode(RDNumericFieldFormat& currency, int32_t code);

// Whether a grouping text of the locale ("3;0", "3;2;0") means groups of
// three digits, the only grouping the formats show: exactly "3;0".
bool GroupsByThousands(const CString& grouping);

// Whether the user asked for the currency symbol of the locale the report
// is formatted in rather than that of the user's own locale: the per-user
// text value "UseCurrencySymbolFromClient" of the engine's "Locale" key is
// "yes" in any letter case.
bool UsesClientCurrencySymbol();
