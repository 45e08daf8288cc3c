#pragma once
// The designer's default field formats, one per class of value types, that
// new field objects start from, and the formats the user's locale
// describes. The process-wide object is made on first use:
// 1. the user's stored defaults are read over the formats' own defaults
//    (section "NewObject", DefaultFieldFormatProfile.h);
// 2. the locale formats are read (LocaleFieldFormats.h): the short-date
//    holder's numeric, currency, date and time sub-formats, the long-date
//    holder's date sub-format, the measurement units;
// 3. every default that follows the locale ("use system defaults", which a
//    new format has) takes the locale's values (`refresh`), so new fields
//    show numbers, amounts, dates and times as the user's locale does;
// 4. the older option group "Field Formats" of the profile is laid over
//    them: subkeys "Integer", "Number" and "Currency" hold the numeric
//    options by their automation names ("DecimalPlaces", "RoundingType",
//    "NegativeType", "CurrencySymbolType", "CurrencyPositionType",
//    "ThousandsSeparators", "UseLeadingZero" as numbers; "ThousandSymbol",
//    "DecimalSymbol", "CurrencySymbol" as texts), subkey "Boolean"
//    "OutputType" by its stored name ("TrueFalse", "TF", "YesNo", "YN",
//    "10"; an unknown name keeps the default).
// At shut-down the defaults are written to "NewObject" and the object is
// deleted; the next use makes it again.
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/nls/Locale.h"

#include <memory>

class RDCommonFieldFormat;

class VDefaultFieldFormatSettings {
public:
    // The formats' own defaults, nothing read; the user's default locale
    // as it is now.
    VDefaultFieldFormatSettings();
    // The same for `locale` in place of the user's default, also for the
    // currency symbol the locale formats take from the user's locale.
    explicit VDefaultFieldFormatSettings(LCID locale);
    VDefaultFieldFormatSettings(const VDefaultFieldFormatSettings&) = delete;
    VDefaultFieldFormatSettings& operator=(const VDefaultFieldFormatSettings&) = delete;

    // Steps 1 to 4: what the process-wide object is made with.
    void initialise();
    // Step 4 alone.
    void readOlderOptionGroup();
    // The locale formats and the measurement units of the locale (which the
    // settings take only when refreshed).
    void readLocaleFormats();
    // Step 1: the user's stored defaults over the current ones.
    void readStoredDefaults();
    // The locale's measurement units; the defaults that follow the locale
    // take its values again, in the order number, currency, boolean, text,
    // date, time, date-time; the integer default becomes the number default
    // without decimals (rounding to the unit).
    void refresh();
    // Steps 2 and 4, with only the time and date-time defaults' time
    // taking the locale's.
    void load();
    // Writes the seven stored defaults in the order number, currency,
    // boolean, date-time, date, time, text.
    void saveDefaults() const;

    // The default holder of a value type's class (0 to 5 integers, 6
    // number, 7 currency, 8 boolean, 9 date, 10 time, 11 to 13 string, 15
    // date-time); none for other types.
    const RDFieldFormat* getSettingsForValueType(int32_t valueType) const;
    // The locale formats: holders whose date sub-format is the locale's
    // short or long date; the short-date one also holds the locale's
    // number, currency and time.
    const RDFieldFormat& getShortDateFormat() const { return m_shortDate; }
    const RDFieldFormat& getLongDateFormat() const { return m_longDate; }
    // The user's default locale when the settings were made: the locale of
    // the dates' localised Gregorian calendar.
    LCID getUserLocale() const { return m_userLocale; }
    // The unit the designer's dialogs show lengths in: 2 inches (the
    // default), any other value centimetres.
    static constexpr int32_t InchUnit = 2;
    int32_t getMeasurementUnit() const { return m_measurementUnit; }
    void setMeasurementUnit(int32_t unit) { m_measurementUnit = unit; }
    // Copies the default sub-formats of `valueType` into `format`
    // (CopyDefaultFieldFormat), then the default's common sub-format; nothing
    // for a type without a default.
    void applyDefaults(RDFieldFormat& format, int32_t valueType) const;
    // The whole of `format` becomes the default of `valueType`'s class; a
    // type without one is ignored.
    void storeDefaults(const RDFieldFormat& format, int32_t valueType);
    // Puts the locale's values into `format`'s sub-formats of `valueType`
    // and sets its "use system defaults"; the format's own rounding, zero
    // handling, clipping and symbol choice stay where the locale has no say.
    // The common sub-format of `format`; none when `format` is incomplete.
    RDCommonFieldFormat* getOrInitTypeFormat(RDFieldFormat& format, int32_t valueType) const;
    // Fits `format` to a field whose value type changed from `oldType` to
    // `newType`: between integers, numbers and currency amounts the numeric
    // options pass across, a date or time gains the date-time default's
    // other parts; 0, or 14596 (Not supported) for any other change, which
    // leaves the format as it was.
    uint32_t adaptToValueType(RDFieldFormat& format, int32_t oldType, int32_t newType) const;

    // The stored name of a boolean output type, and back (-1 for a name
    // that is none).
    static const char16_t* outputTypeName(int32_t outputType);
    static int32_t outputTypeOfName(const CString& name);

private:
    RDFieldFormat* defaultOf(int32_t valueType);

    RDFieldFormat m_number;
    RDFieldFormat m_integer;
    RDFieldFormat m_currency;
    RDFieldFormat m_boolean;
    RDFieldFormat m_dateTime;
    RDFieldFormat m_date;
    RDFieldFormat m_time;
    RDFieldFormat m_text;
    RDFieldFormat m_shortDate;
    RDFieldFormat m_longDate;
    int32_t m_measurementUnit = InchUnit;
    int32_t m_localeMeasurementUnit = InchUnit;
    LCID m_userLocale;
    LCID m_symbolLocale = LOCALE_USER_DEFAULT;
};

// The process-wide settings, made on first use; none only when they cannot
// be made.
VDefaultFieldFormatSettings* GetDefaultFieldFormatSettings();
// The same, made for `locale` when they are not made yet.
VDefaultFieldFormatSettings* GetDefaultFieldFormatSettings(LCID locale);
// The locale the process-wide settings have, or would have if they were made
// now (the user's default locale); they are not made.
LCID DefaultFieldFormatSettingsLocale();
// Shut-down: writes the process-wide defaults when they were made, then
// deletes them.
void saveDefaultFieldFormats();
void deleteDefaultFieldFormats();

// Copies the sub-formats of `valueType` of `defaults` into `target`: 0 to 6
// the numeric one, 7 currency, 8 boolean, 9 date, 10 time, 11 to 13 string, 15 date,
// time and date-time; nothing for other types.
void CopyDefaultFieldFormat(const RDFieldFormat& defaults, RDFieldFormat& target, int32_t valueType);
