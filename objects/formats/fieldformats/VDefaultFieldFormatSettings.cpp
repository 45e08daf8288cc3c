/*
 * Keeps one default field format per class of value type and fills it from three sources in turn:
 * the user's stored defaults, the locale's formats and the older "Field Formats" options. Two
 * further holders, for the short and the long date, carry what the locale describes; defaults that
 * follow the locale copy from them, and so do single formats passed to getOrInitTypeFormat(). New
 * fields take their formats through applyDefaults(), and adaptToValueType() refits a format whose
 * field changes type. One process-wide object, guarded by a recursive mutex, is made and filled on
 * first use. At shut-down it has to be saved before it is deleted, because deleting writes
 * nothing.
 */
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/DefaultFieldFormatProfile.h"
#include "objects/formats/fieldformats/LocaleFieldFormats.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/nls/Locale.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <mutex>
#include <new>

namespace {

// Indexed by output type, so the order is part of the stored form: type 1 is "TF" and type 3 is
// "YN". outputTypeOfName() loops to a fixed 5, which has to match the length of this table.
constexpr const char16_t* OutputTypeNames[] = {u"TrueFalse", u"TF", u"YesNo", u"YN", u"10"};

// A number of the section, or `fallback` when it is not set.
int32_t number(const CString& section, const char16_t* name, int32_t fallback)
{
    // The fallback travels as an unsigned number and is cast back, so a negative one survives: -1
    // goes in as 0xFFFFFFFF and returns as -1.
    return static_cast<int32_t>(GetProfileNumber(section, name, static_cast<uint32_t>(fallback)));
}

CString text(const CString& section, const char16_t* name, const CString& fallback)
{
    CString value;
    GetProfileText(section, name, fallback, value);
    return value;
}

// Each option is read with the format's current value as its fallback, so a name missing from the
// section keeps what the stored defaults or the locale put there.
void loadNumeric(RDNumericFieldFormat& format, const char16_t* subkey, const CString& localeSymbol)
{
    const CString section = CString(u"Field Formats\\") + subkey;
    format.setNegativeType(number(section, u"NegativeType", format.getNegativeType()));
    format.setUseThousandsSeparators(
        static_cast<uint16_t>(number(section, u"ThousandsSeparators", format.getUseThousandsSeparators())));
    format.setUseLeadingZero(static_cast<uint16_t>(number(section, u"UseLeadingZero", format.getUseLeadingZero())));
    // Rounding first: the decimals have the last word.
    const int32_t decimals = number(section, u"DecimalPlaces", format.getDecimalPlaces());
    // The wanted count is already held in `decimals`. Reading it after this line would make the
    // temporary 10 the fallback when "DecimalPlaces" is not set.
    format.setDecimalPlaces(10);
    format.setRoundingType(number(section, u"RoundingType", format.getRoundingType()));
    // Negative counts become 0 before the cast to 16 bits; -1 would otherwise turn into 65535.
    format.setDecimalPlaces(static_cast<uint16_t>(decimals < 0 ? 0 : decimals));
    format.setCurrencySymbolType(number(section, u"CurrencySymbolType", format.getCurrencySymbolType()));
    format.setCurrencyPositionType(number(section, u"CurrencyPositionType", format.getCurrencyPositionType()));
    format.setThousandSymbol(text(section, u"ThousandSymbol", format.getThousandSymbol()));
    format.setDecimalSymbol(text(section, u"DecimalSymbol", format.getDecimalSymbol()));
    format.setCurrencySymbol(text(section, u"CurrencySymbol", format.getCurrencySymbol()));
    // A symbol turned on without one of its own is the locale's currency.
    if (format.getCurrencySymbolType() != 0 && format.getCurrencySymbol().IsEmpty())
        format.setCurrencySymbol(localeSymbol);
}

using Field = RDFieldDefinitionInterface;

constexpr int32_t UnitRounding = 11;

// With the number type at 6, types 0 to 5 are integers. 6 itself and negative values are not.
bool isInteger(int32_t valueType)
{
    return valueType >= 0 && valueType < Field::NumberType;
}

// An integer shows no decimals and rounds to the unit.
void makeInteger(RDNumericFieldFormat& format)
{
    format.setDecimalPlaces(0);
    format.setRoundingType(UnitRounding);
}

// The locale's numeric values with `own`'s rounding, zero handling,
// clipping and, when it shows one, the locale's currency symbol; `own`'s
// formulas stay.
void initNumeric(RDNumericFieldFormat& own, const RDNumericFieldFormat& locale,
    const RDNumericFieldFormat& localeCurrency, int32_t valueType)
{
    // Works on a copy because `own` is still read below for its rounding, clipping and symbol
    // choice; it is overwritten only at the end, when nothing more is needed from it.
    RDNumericFieldFormat copy(own);
    // Assigning through the instance type replaces the option values alone. The formulas belong to
    // the derived class, so the ones copied from `own` remain.
    static_cast<RDNumericFieldFormatInstance&>(copy) = locale;
    // Three cases: an integer loses its decimals; a format whose decimals are just those its
    // rounding keeps gets a rounding derived from the locale's decimals; one that rounds
    // differently keeps its own rounding type. So if `own` shows 2 decimals, its rounding keeps 2
    // and the locale has 3, the rounding follows the 3.
    if (isInteger(valueType))
        makeInteger(copy);
    else if (own.getDecimalPlaces() == RDNumericFieldFormatInstance::decimalsKeptBy(own.getRoundingType()))
        copy.setRoundingFromDecimals(copy.getDecimalPlaces());
    else
        copy.setRoundingType(own.getRoundingType());
    // The assignment from the locale overwrote these options too, so they are put back from `own`.
    copy.setSuppressIfZero(own.getSuppressIfZero());
    copy.setAllowFieldClipping(own.getAllowFieldClipping());
    copy.setUseOneSymbolPerPage(own.getUseOneSymbolPerPage());
    copy.setExtraFlag(own.getExtraFlag());
    copy.setExtraTextA(own.getExtraTextA());
    copy.setExtraTextB(own.getExtraTextB());
    // A currency format needs no symbol copied here, since its caller passes the locale's currency
    // format as `locale` as well. A number that shows no symbol keeps the symbol settings of the
    // locale's numeric format.
    if (valueType != Field::CurrencyType && own.getCurrencySymbolType() != 0) {
        copy.setCurrencySymbolType(localeCurrency.getCurrencySymbolType());
        copy.setCurrencySymbol(localeCurrency.getCurrencySymbol());
        copy.setCurrencyPositionType(localeCurrency.getCurrencyPositionType());
    }
    own = copy;
}

} // namespace

VDefaultFieldFormatSettings::VDefaultFieldFormatSettings() : VDefaultFieldFormatSettings(GetUserDefaultLCID())
{
    // The delegated constructor stored the concrete locale id here. It is replaced by the system's
    // placeholder for the user's default locale, which readLocaleFormats() passes on for the
    // currency symbol, while m_userLocale keeps the concrete id.
    m_symbolLocale = LOCALE_USER_DEFAULT;
}

VDefaultFieldFormatSettings::VDefaultFieldFormatSettings(LCID locale) : m_userLocale(locale), m_symbolLocale(locale)
{
    // Marks only the long-date holder. getOrInitTypeFormat() looks for the same mark in a format
    // to decide which of the two holders supplies its date.
    if (m_longDate.isComplete())
        m_longDate.getDateFormat().setWindowsDefaultType(RDDateFieldFormatInstance::UseWindowsLongDate);
}

// The order matters: refresh() needs the "use system defaults" flags that come with the stored
// defaults and the values in the locale holders. The older options come last, or refresh() would
// overwrite them with the locale's.
void VDefaultFieldFormatSettings::initialise()
{
    readStoredDefaults();
    readLocaleFormats();
    refresh();
    readOlderOptionGroup();
}

void VDefaultFieldFormatSettings::readLocaleFormats()
{
    // Both holders are needed. Without them the locale's unit keeps its earlier value, inches at
    // first.
    if (m_shortDate.isComplete() && m_longDate.isComplete())
        m_localeMeasurementUnit = ReadLocaleFieldFormats(m_userLocale, m_shortDate, m_longDate, m_symbolLocale);
}

// The integer default is neither read here nor written by saveDefaults(); refresh() derives it
// from the number default.
void VDefaultFieldFormatSettings::readStoredDefaults()
{
    ReadDefaultFieldFormat(DefaultFieldFormatKind::Number, m_number);
    ReadDefaultFieldFormat(DefaultFieldFormatKind::Currency, m_currency);
    ReadDefaultFieldFormat(DefaultFieldFormatKind::Boolean, m_boolean);
    ReadDefaultFieldFormat(DefaultFieldFormatKind::DateTime, m_dateTime);
    ReadDefaultFieldFormat(DefaultFieldFormatKind::Date, m_date);
    ReadDefaultFieldFormat(DefaultFieldFormatKind::Time, m_time);
    ReadDefaultFieldFormat(DefaultFieldFormatKind::Text, m_text);
}

void VDefaultFieldFormatSettings::refresh()
{
    // A unit chosen through setMeasurementUnit() is replaced here by the locale's.
    m_measurementUnit = m_localeMeasurementUnit;
    const std::pair<RDFieldFormat*, int32_t> defaults[] = {{&m_number, Field::NumberType},
        {&m_currency, Field::CurrencyType}, {&m_boolean, Field::BooleanType}, {&m_text, Field::StringType},
        {&m_date, Field::DateType}, {&m_time, Field::TimeType}, {&m_dateTime, Field::DateTimeType}};
    for (const auto& [format, valueType] : defaults) {
        // Defaults with the flag off keep the user's own values. For boolean and text the call
        // changes no option, as the locale has none for them.
        if (format->isComplete() && format->getCommonFormat().getUseSystemDefaults())
            (void)getOrInitTypeFormat(*format, valueType);
        // Runs in the number's own turn, after it has taken the locale's values, and also when it
        // does not follow the locale. What the integer default held before is lost, including the
        // older group's "Integer" options, which initialise() reads again afterwards.
        if (format == &m_number && m_number.isComplete() && m_integer.isComplete()) {
            m_integer = m_number;
            makeInteger(m_integer.getNumericFormat());
        }
    }
}

void VDefaultFieldFormatSettings::load()
{
    if (!m_integer.isComplete() || !m_number.isComplete() || !m_currency.isComplete() || !m_boolean.isComplete())
        return;
    readLocaleFormats();
    for (RDFieldFormat* format : {&m_time, &m_dateTime}) {
        // Only the time's option values are replaced; its formulas and the date part of the
        // date-time default stay as they are.
        if (format->isComplete() && format->getCommonFormat().getUseSystemDefaults())
            static_cast<RDTimeFieldFormatInstance&>(format->getTimeFormat()) = m_shortDate.getTimeFormat();
    }
    readOlderOptionGroup();
}

void VDefaultFieldFormatSettings::readOlderOptionGroup()
{
    // All or nothing: if one of the four holders is incomplete, none of the older options is
    // applied.
    if (!m_integer.isComplete() || !m_number.isComplete() || !m_currency.isComplete() || !m_boolean.isComplete())
        return;
    const CString localeSymbol = m_shortDate.isComplete() ? m_shortDate.getCurrencyFormat().getCurrencySymbol()
                                                          : CString();
    loadNumeric(m_integer.getNumericFormat(), u"Integer", localeSymbol);
    loadNumeric(m_number.getNumericFormat(), u"Number", localeSymbol);
    loadNumeric(m_currency.getCurrencyFormat(), u"Currency", localeSymbol);
    CString name;
    GetProfileText(u"Field Formats\\Boolean", u"OutputType", u"", name);
    // A name outside the table gives -1 and leaves the output type alone; "YesNo" gives 2.
    if (const int32_t type = outputTypeOfName(name); type >= 0)
        m_boolean.getBooleanFormat().setOutputType(type);
}

void VDefaultFieldFormatSettings::saveDefaults() const
{
    WriteDefaultFieldFormat(DefaultFieldFormatKind::Number, m_number);
    WriteDefaultFieldFormat(DefaultFieldFormatKind::Currency, m_currency);
    WriteDefaultFieldFormat(DefaultFieldFormatKind::Boolean, m_boolean);
    WriteDefaultFieldFormat(DefaultFieldFormatKind::DateTime, m_dateTime);
    WriteDefaultFieldFormat(DefaultFieldFormatKind::Date, m_date);
    WriteDefaultFieldFormat(DefaultFieldFormatKind::Time, m_time);
    WriteDefaultFieldFormat(DefaultFieldFormatKind::Text, m_text);
}

const RDFieldFormat* VDefaultFieldFormatSettings::getSettingsForValueType(int32_t valueType) const
{
    // The cast lets one switch serve both const and non-const callers; defaultOf() only picks a
    // member and changes nothing.
    return const_cast<VDefaultFieldFormatSettings*>(this)->defaultOf(valueType);
}

// Callers must expect null, for example for type 14. The two locale holders are never returned, so
// storeDefaults() cannot overwrite them.
RDFieldFormat* VDefaultFieldFormatSettings::defaultOf(int32_t valueType)
{
    if (isInteger(valueType))
        return &m_integer;
    switch (valueType) {
    case Field::NumberType:
        return &m_number;
    case Field::CurrencyType:
        return &m_currency;
    case Field::BooleanType:
        return &m_boolean;
    case Field::DateType:
        return &m_date;
    case Field::TimeType:
        return &m_time;
    case Field::StringType:
    case Field::TransientMemoType:
    case Field::PersistentMemoType:
        return &m_text;
    case Field::DateTimeType:
        return &m_dateTime;
    default:
        return nullptr;
    }
}

void VDefaultFieldFormatSettings::applyDefaults(RDFieldFormat& format, int32_t valueType) const
{
    const RDFieldFormat* defaults = getSettingsForValueType(valueType);
    if (!defaults || !defaults->isComplete() || !format.isComplete())
        return;
    CopyDefaultFieldFormat(*defaults, format, valueType);
    // CopyDefaultFieldFormat() leaves the common sub-format out, so it is copied here. It carries
    // the "use system defaults" flag, so the format follows the locale just when its default does.
    format.getCommonFormat() = defaults->getCommonFormat();
}

void VDefaultFieldFormatSettings::storeDefaults(const RDFieldFormat& format, int32_t valueType)
{
    // The whole holder is replaced for the entire class: storing a format for type 3 changes the
    // default of types 0 to 5.
    if (RDFieldFormat* defaults = defaultOf(valueType))
        *defaults = format;
}

RDCommonFieldFormat* VDefaultFieldFormatSettings::getOrInitTypeFormat(RDFieldFormat& format, int32_t valueType) const
{
    if (!format.isComplete() || !m_shortDate.isComplete() || !m_longDate.isComplete())
        return nullptr;
    const RDNumericFieldFormat& localeCurrency = m_shortDate.getCurrencyFormat();
    // The format's own date setting chooses the source: long if it asks for the Windows long date,
    // short for anything else.
    const RDFieldFormat& localeDate
        = format.getDateFormat().getWindowsDefaultType() == RDDateFieldFormatInstance::UseWindowsLongDate
        ? m_longDate
        : m_shortDate;
    if (valueType == Field::CurrencyType) {
        initNumeric(format.getCurrencyFormat(), localeCurrency, localeCurrency, valueType);
    } else if (valueType >= 0 && valueType <= Field::NumberType) {
        initNumeric(format.getNumericFormat(), m_shortDate.getNumericFormat(), localeCurrency, valueType);
    } else if (valueType == Field::DateType || valueType == Field::DateTimeType) {
        static_cast<RDDateFieldFormatInstance&>(format.getDateFormat()) = localeDate.getDateFormat();
    }
    // A separate test, not a further else, because a date-time needs both parts: type 15 takes the
    // date above and the time here, while type 10 takes only the time.
    if (valueType == Field::TimeType || valueType == Field::DateTimeType)
        static_cast<RDTimeFieldFormatInstance&>(format.getTimeFormat()) = m_shortDate.getTimeFormat();
    if (valueType == Field::DateTimeType) {
        RDDateTimeFieldFormat& dateTime = format.getDateTimeFormat();
        // The order and the separator are the format's own choice. They are saved first because
        // the assignment below overwrites them with the locale's.
        const int32_t order = dateTime.getDateTimeOrder();
        const CString separator = dateTime.getDateTimeSeparator();
        static_cast<RDDateTimeFieldFormatInstance&>(dateTime) = m_shortDate.getDateTimeFormat();
        dateTime.setDateTimeOrder(order);
        dateTime.setDateTimeSeparator(separator);
    }
    // Set for boolean, text and unknown types too, although none of their options changed above.
    format.getCommonFormat().setUseSystemDefaults(1);
    return &format.getCommonFormat();
}

uint32_t VDefaultFieldFormatSettings::adaptToValueType(RDFieldFormat& format, int32_t oldType, int32_t newType) const
{
    if (!format.isComplete())
        return Status::NotSupported;
    const bool oldInteger = isInteger(oldType);
    const bool newInteger = isInteger(newType);
    // A reference into `format`, so the changes made through it below alter the caller's format
    // directly.
    RDNumericFieldFormat& number = format.getNumericFormat();
    if (oldInteger && newInteger)
        return 0;
    if (oldInteger && newType == Field::NumberType) {
        // The numeric options stay, so the number goes on showing the integer's decimals and
        // rounding; it merely stops counting as following the locale.
        format.getCommonFormat().setUseSystemDefaults(0);
        return 0;
    }
    if ((oldInteger || oldType == Field::NumberType) && newType == Field::CurrencyType) {
        RDNumericFieldFormat& currency = format.getCurrencyFormat();
        // Symbol, decimals and rounding come from the currency default. Only the three options set
        // below are carried over from the number.
        currency = m_currency.getCurrencyFormat();
        currency.setSuppressIfZero(number.getSuppressIfZero());
        currency.setAllowFieldClipping(number.getAllowFieldClipping());
        currency.setDisplayReverseSign(number.getDisplayReverseSign());
        return 0;
    }
    if (oldType == Field::NumberType && newInteger) {
        makeInteger(number);
        return 0;
    }
    if (oldType == Field::CurrencyType && (newInteger || newType == Field::NumberType)) {
        number = format.getCurrencyFormat();
        if (newInteger)
            makeInteger(number);
        return 0;
    }
    // If the date-time default is incomplete, there is nothing to supply the missing parts, and
    // the change ends as not supported.
    if (oldType == Field::DateType && newType == Field::DateTimeType && m_dateTime.isComplete()) {
        format.getTimeFormat() = m_dateTime.getTimeFormat();
        format.getDateTimeFormat() = m_dateTime.getDateTimeFormat();
        return 0;
    }
    if (oldType == Field::TimeType && newType == Field::DateTimeType && m_dateTime.isComplete()) {
        format.getDateFormat() = m_dateTime.getDateFormat();
        format.getDateTimeFormat() = m_dateTime.getDateTimeFormat();
        return 0;
    }
    // Nothing to convert: a date-time already uses the format's date and time sub-formats, and the
    // narrower type goes on using its own.
    if (oldType == Field::DateTimeType && (newType == Field::DateType || newType == Field::TimeType))
        return 0;
    // An unchanged type that is not an integer also ends here: 6 to 6 gives this status, while 2
    // to 2 gives 0.
    return Status::NotSupported;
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

namespace {

// Recursive, so that a format made while the settings are made may ask for them.
std::recursive_mutex g_settingsMutex;
// Owns the object whose plain pointer callers receive. Such a pointer ends with
// deleteDefaultFieldFormats() and must not be kept beyond it.
std::unique_ptr<VDefaultFieldFormatSettings> g_settings;

// Under the lock; the user's default locale as it is now without one.
VDefaultFieldFormatSettings* settingsMadeFor(const LCID* locale)
{
    // The object is stored before it is initialised, so a request made on the same thread during
    // initialise() finds it, partly filled, and does not start making a second one. If memory runs
    // out the pointer stays null, and the next request tries again.
    g_settings.reset(locale ? new (std::nothrow) VDefaultFieldFormatSettings(*locale)
                            : new (std::nothrow) VDefaultFieldFormatSettings);
    if (g_settings)
        g_settings->initialise();
    return g_settings.get();
}

} // namespace

VDefaultFieldFormatSettings* GetDefaultFieldFormatSettings()
{
    std::lock_guard<std::recursive_mutex> lock(g_settingsMutex);
    return g_settings ? g_settings.get() : settingsMadeFor(nullptr);
}

VDefaultFieldFormatSettings* GetDefaultFieldFormatSettings(LCID locale)
{
    std::lock_guard<std::recursive_mutex> lock(g_settingsMutex);
    // The locale counts only for the call that makes the settings. If they were made for 1033, a
    // later call with 1031 still gets those.
    return g_settings ? g_settings.get() : settingsMadeFor(&locale);
}

LCID DefaultFieldFormatSettingsLocale()
{
    std::lock_guard<std::recursive_mutex> lock(g_settingsMutex);
    return g_settings ? g_settings->getUserLocale() : GetUserDefaultLCID();
}

void saveDefaultFieldFormats()
{
    std::lock_guard<std::recursive_mutex> lock(g_settingsMutex);
    // Settings that were never made are not made just to be written.
    if (g_settings)
        g_settings->saveDefaults();
}

void deleteDefaultFieldFormats()
{
    std::lock_guard<std::recursive_mutex> lock(g_settingsMutex);
    // Nothing is written here, so changes since the last saveDefaultFieldFormats() are lost; the
    // next request builds the settings afresh.
    g_settings.reset();
}

void CopyDefaultFieldFormat(const RDFieldFormat& defaults, RDFieldFormat& target, int32_t valueType)
{
    if (!defaults.isComplete() || !target.isComplete())
        return;
    // Integers and numbers share the numeric sub-format, so a default made for 6 can be copied for
    // type 2 as well.
    if (valueType >= 0 && valueType <= Field::NumberType) {
        target.getNumericFormat() = defaults.getNumericFormat();
        return;
    }
    switch (valueType) {
    case Field::CurrencyType:
        target.getCurrencyFormat() = defaults.getCurrencyFormat();
        break;
    case Field::BooleanType:
        target.getBooleanFormat() = defaults.getBooleanFormat();
        break;
    case Field::DateType:
        target.getDateFormat() = defaults.getDateFormat();
        break;
    case Field::TimeType:
        target.getTimeFormat() = defaults.getTimeFormat();
        break;
    case Field::StringType:
    case Field::TransientMemoType:
    case Field::PersistentMemoType:
        target.getStringFormat() = defaults.getStringFormat();
        break;
    // A date-time is shown through three sub-formats, its date, its time and the way they are
    // joined, so all three have to be copied together.
    case Field::DateTimeType:
        target.getDateFormat() = defaults.getDateFormat();
        target.getTimeFormat() = defaults.getTimeFormat();
        target.getDateTimeFormat() = defaults.getDateTimeFormat();
        break;
    default:
        break;
    }
}
