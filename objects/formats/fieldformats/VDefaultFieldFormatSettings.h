#pragma once
// The designer's default field formats, one per value class, that new
// field objects and the percent command start from. They are the formats'
// own defaults, overlaid by what the designer's option group "Field
// Formats" of the user's profile holds, so that a new report formats as
// the formats say when nothing is set there:
// - subkeys "Integer", "Number" and "Currency": the numeric options by
//   their automation names ("DecimalPlaces", "RoundingType",
//   "NegativeType", "CurrencySymbolType", "CurrencyPositionType",
//   "ThousandsSeparators", "UseLeadingZero" as numbers; "ThousandSymbol",
//   "DecimalSymbol", "CurrencySymbol" as texts);
// - subkey "Boolean": "OutputType" by its stored name ("TrueFalse", "TF",
//   "YesNo", "YN", "10"); an unknown name keeps the default.
// The date, date-time and string defaults are their formats' own; the time
// default follows the locale's time picture when the time format takes the
// whole of it.
// Beside them stand the default short and long date formats, which a date
// format's Windows-default formula chooses: read from the locale's short
// and long date pictures ("yy-MM-dd" and "dddd, MMMM d, yyyy" when those
// cannot be read), with the Windows-default types 1 and 0.
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <memory>

class VDefaultFieldFormatSettings {
public:
    // The formats' own defaults, nothing read; the user's default locale
    // as it is now.
    VDefaultFieldFormatSettings();
    VDefaultFieldFormatSettings(const VDefaultFieldFormatSettings&) = delete;
    VDefaultFieldFormatSettings& operator=(const VDefaultFieldFormatSettings&) = delete;

    // Reads the option group over the defaults.
    void load();

    // The default holder of a value type's class (0 to 5 integers, 6
    // number, 7 currency, 8 boolean, 9 date, 10 time, 11 to 13 string, 15
    // date-time); none for other types.
    const RDFieldFormat* getSettingsForValueType(int32_t valueType) const;
    // Holders whose date sub-format is the default short or long date.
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
    // Copies the default sub-format of `valueType` into `format`; nothing
    // for a type without one.
    void applyDefaults(RDFieldFormat& format, int32_t valueType) const;

    // The stored name of a boolean output type, and back (-1 for a name
    // that is none).
    static const char16_t* outputTypeName(int32_t outputType);
    static int32_t outputTypeOfName(const CString& name);

private:
    RDFieldFormat m_integer;
    RDFieldFormat m_number;
    RDFieldFormat m_currency;
    RDFieldFormat m_other;
    RDFieldFormat m_shortDate;
    RDFieldFormat m_longDate;
    LCID m_userLocale;
    int32_t m_measurementUnit = InchUnit;
};

// The process-wide settings, made and read on first use; none only when
// they cannot be made.
VDefaultFieldFormatSettings* GetDefaultFieldFormatSettings();

// Copies the sub-format of `valueType` of `defaults` into `target` by
// assignment (value type 9: the date sub-format).
void CopyDefaultFieldFormat(const RDFieldFormat& defaults, RDFieldFormat& target, int32_t valueType);
