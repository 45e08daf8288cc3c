#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/DatePictureParser.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/nls/Locale.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

namespace {

constexpr const char16_t* OutputTypeNames[] = {u"TrueFalse", u"TF", u"YesNo", u"YN", u"10"};

// A number of the section, or `fallback` when it is not set.
int32_t number(const CString& section, const char16_t* name, int32_t fallback)
{
    return static_cast<int32_t>(GetProfileNumber(section, name, static_cast<uint32_t>(fallback)));
}

CString text(const CString& section, const char16_t* name, const CString& fallback)
{
    CString value;
    GetProfileText(section, name, fallback, value);
    return value;
}

void loadNumeric(RDNumericFieldFormat& format, const char16_t* subkey)
{
    const CString section = CString(u"Field Formats\\") + subkey;
    format.setNegativeType(number(section, u"NegativeType", format.getNegativeType()));
    format.setUseThousandsSeparators(
        static_cast<uint16_t>(number(section, u"ThousandsSeparators", format.getUseThousandsSeparators())));
    format.setUseLeadingZero(static_cast<uint16_t>(number(section, u"UseLeadingZero", format.getUseLeadingZero())));
    // Rounding first: the decimals have the last word.
    const int32_t decimals = number(section, u"DecimalPlaces", format.getDecimalPlaces());
    format.setDecimalPlaces(10);
    format.setRoundingType(number(section, u"RoundingType", format.getRoundingType()));
    format.setDecimalPlaces(static_cast<uint16_t>(decimals < 0 ? 0 : decimals));
    format.setCurrencySymbolType(number(section, u"CurrencySymbolType", format.getCurrencySymbolType()));
    format.setCurrencyPositionType(number(section, u"CurrencyPositionType", format.getCurrencyPositionType()));
    format.setThousandSymbol(text(section, u"ThousandSymbol", format.getThousandSymbol()));
    format.setDecimalSymbol(text(section, u"DecimalSymbol", format.getDecimalSymbol()));
    format.setCurrencySymbol(text(section, u"CurrencySymbol", format.getCurrencySymbol()));
}

// The locale's date picture of `type`, read into `format`, or `fallback`
// when it cannot be; then the Windows-default type.
void loadDate(RDDateFieldFormat& format, LCTYPE type, const char16_t* fallback, int32_t windowsDefaultType)
{
    char16_t picture[100] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, picture, 100) <= 0 || !setFromDatePicture(format, picture))
        (void)setFromDatePicture(format, fallback);
    format.setWindowsDefaultType(windowsDefaultType);
}

// The locale's time picture, when the time format understands all of it.
void loadTime(RDTimeFieldFormat& format)
{
    char16_t picture[100] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, picture, 100) <= 0)
        return;
    RDTimeFieldFormat read(format);
    if (read.setFromTimePicture(picture))
        format = read;
}

} // namespace

VDefaultFieldFormatSettings::VDefaultFieldFormatSettings()
    : m_userLocale(GetUserDefaultLCID())
{
    if (m_longDate.isComplete())
        m_longDate.getDateFormat().setWindowsDefaultType(RDDateFieldFormatInstance::UseWindowsLongDate);
}

void VDefaultFieldFormatSettings::load()
{
    if (!m_integer.isComplete() || !m_number.isComplete() || !m_currency.isComplete() || !m_other.isComplete())
        return;
    loadTime(m_other.getTimeFormat());
    if (m_shortDate.isComplete())
        loadDate(m_shortDate.getDateFormat(), LOCALE_SSHORTDATE, u"yy-MM-dd", RDDateFieldFormatInstance::UseWindowsShortDate);
    if (m_longDate.isComplete())
        loadDate(m_longDate.getDateFormat(), LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy",
            RDDateFieldFormatInstance::UseWindowsLongDate);
    loadNumeric(m_integer.getNumericFormat(), u"Integer");
    loadNumeric(m_number.getNumericFormat(), u"Number");
    loadNumeric(m_currency.getCurrencyFormat(), u"Currency");
    CString name;
    GetProfileText(u"Field Formats\\Boolean", u"OutputType", u"", name);
    if (const int32_t type = outputTypeOfName(name); type >= 0)
        m_other.getBooleanFormat().setOutputType(type);
}

const RDFieldFormat* VDefaultFieldFormatSettings::getSettingsForValueType(int32_t valueType) const
{
    if (valueType >= 0 && valueType <= 5)
        return &m_integer;
    switch (valueType) {
    case RDFieldDefinitionInterface::NumberType:
        return &m_number;
    case RDFieldDefinitionInterface::CurrencyType:
        return &m_currency;
    case RDFieldDefinitionInterface::BooleanType:
    case RDFieldDefinitionInterface::DateType:
    case RDFieldDefinitionInterface::TimeType:
    case RDFieldDefinitionInterface::StringType:
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
    case RDFieldDefinitionInterface::DateTimeType:
        return &m_other;
    default:
        return nullptr;
    }
}

void VDefaultFieldFormatSettings::applyDefaults(RDFieldFormat& format, int32_t valueType) const
{
    if (const RDFieldFormat* defaults = getSettingsForValueType(valueType))
        CopyDefaultFieldFormat(*defaults, format, valueType);
}

const char16_t* VDefaultFieldFormatSettings::outputTypeName(int32_t outputType)
{
    return OutputTypeNames[RDBooleanFieldFormatInstance::clampOutputType(outputType)];
}

int32_t VDefaultFieldFormatSettings::outputTypeOfName(const CString& name)
{
    for (int32_t type = 0; type < 5; ++type) {
        if (name == CString(OutputTypeNames[type]))
            return type;
    }
    return -1;
}

VDefaultFieldFormatSettings* GetDefaultFieldFormatSettings()
{
    static const std::unique_ptr<VDefaultFieldFormatSettings> settings = [] {
        std::unique_ptr<VDefaultFieldFormatSettings> made(new (std::nothrow) VDefaultFieldFormatSettings);
        if (made)
            made->load();
        return made;
    }();
    return settings.get();
}

void CopyDefaultFieldFormat(const RDFieldFormat& defaults, RDFieldFormat& target, int32_t valueType)
{
    if (!defaults.isComplete() || !target.isComplete())
        return;
    if (valueType >= 0 && valueType <= RDFieldDefinitionInterface::NumberType) {
        target.getNumericFormat() = defaults.getNumericFormat();
        return;
    }
    switch (valueType) {
    case RDFieldDefinitionInterface::CurrencyType:
        target.getCurrencyFormat() = defaults.getCurrencyFormat();
        break;
    case RDFieldDefinitionInterface::BooleanType:
        target.getBooleanFormat() = defaults.getBooleanFormat();
        break;
    case RDFieldDefinitionInterface::DateType:
        target.getDateFormat() = defaults.getDateFormat();
        break;
    case RDFieldDefinitionInterface::TimeType:
        target.getTimeFormat() = defaults.getTimeFormat();
        break;
    case RDFieldDefinitionInterface::StringType:
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
        target.getStringFormat() = defaults.getStringFormat();
        break;
    case RDFieldDefinitionInterface::DateTimeType:
        target.getDateTimeFormat() = defaults.getDateTimeFormat();
        break;
    default:
        break;
    }
}
