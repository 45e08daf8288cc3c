/*
 * Checks the default formats kept for each value type: where their values come from, how they are
 * copied into a field's format, and how a format is adapted when the value type changes. Values
 * come from the user's locale, from the profile groups "Field Formats" and "NewObject", and from
 * defaults stored by the program. Profile entries and the locale have to be in place before load,
 * initialise or the first GetDefaultFieldFormatSettings, as the settings take them in at that
 * point. The process-wide settings are shared state, so tests that use them delete them before
 * they start and again at the end.
 */
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/LocaleFieldFormats.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "tests/objects/formats/FormatTestSupport.h"
#include "tests/support/TemporaryFolder.h"

using namespace objectstest;

namespace {

class DefaultFieldFormatSettingsTest : public FormatTest {
protected:
    // The key is set in the constructor, so it stands before the test body makes its first profile
    // call.
    DefaultFieldFormatSettingsTest() { m_module.SetRegistryKey(u"Orvanta"); }
};

TEST_F(DefaultFieldFormatSettingsTest, WithoutSettingsTheFormatsOwnDefaultsHold)
{
    VDefaultFieldFormatSettings settings;
    settings.load();
    RDNumericFieldFormat plain;
    // Types 0, 5 and 6 keep their options in the numeric sub-format, while type 7 uses the
    // currency one. Both have the same class, so one untouched numeric format serves as the
    // yardstick for all four.
    for (int32_t type : {0, 5, 6, 7}) {
        SCOPED_TRACE(type);
        const RDFieldFormat* defaults = settings.getSettingsForValueType(type);
        ASSERT_NE(defaults, nullptr);
        const RDNumericFieldFormat& numeric
            = type == 7 ? defaults->getCurrencyFormat() : defaults->getNumericFormat();
        // Going through the option masks covers each option listed there, without naming them one
        // by one.
        for (uint32_t mask : RDNumericFieldFormatInstance::OptionMasks)
            EXPECT_FALSE(numeric.isOptionDifferent(mask, plain)) << std::hex << mask;
    }
    ASSERT_NE(settings.getSettingsForValueType(8), nullptr);
    EXPECT_EQ(settings.getSettingsForValueType(8)->getBooleanFormat().getOutputType(), 0);
    // Types with no default answer with null, whether they lie below the range, inside it (14) or
    // above it. Callers have to test the pointer before they use it.
    for (int32_t type : {-1, 14, 16, 20})
        EXPECT_EQ(settings.getSettingsForValueType(type), nullptr) << type;
    for (int32_t type : {9, 10, 11, 12, 13, 15})
        EXPECT_NE(settings.getSettingsForValueType(type), nullptr) << type;
}

TEST_F(DefaultFieldFormatSettingsTest, TheDesignersOptionGroupOverlaysTheDefaults)
{
    // These entries are written before load, which lays them over the built-in defaults. Options
    // without an entry keep their built-in value.
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Number", u"DecimalPlaces", 0));
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Number", u"NegativeType", 3));
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Number", u"DecimalSymbol", u","));
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Currency", u"CurrencySymbolType", 1));
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Currency", u"CurrencySymbol", u"\u20ac"));
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Boolean", u"OutputType", u"YN"));
    VDefaultFieldFormatSettings settings;
    settings.load();
    const RDNumericFieldFormat& number = settings.getSettingsForValueType(6)->getNumericFormat();
    EXPECT_EQ(number.getDecimalPlaces(), 0);
    // No rounding was written to the profile. It is derived as 11 minus the decimal places, so 0
    // decimals give 11, and 2 decimals would give 9.
    EXPECT_EQ(number.getRoundingType(), 11) << "the rounding follows the decimals";
    EXPECT_EQ(number.getNegativeType(), 3);
    EXPECT_EQ(number.getDecimalSymbol(), CString(u","));
    // Type 2 has a default of its own, so the "Number" group, which changed type 6 to 0 decimals,
    // leaves it at 2.
    EXPECT_EQ(settings.getSettingsForValueType(2)->getNumericFormat().getDecimalPlaces(), 2) << "integers apart";
    const RDNumericFieldFormat& currency = settings.getSettingsForValueType(7)->getCurrencyFormat();
    EXPECT_EQ(currency.getCurrencySymbolType(), 1);
    EXPECT_EQ(currency.getCurrencySymbol(), CString(u"\u20ac"));
    EXPECT_EQ(settings.getSettingsForValueType(8)->getBooleanFormat().getOutputType(), 3);

    RDFieldFormat target;
    settings.applyDefaults(target, 7);
    EXPECT_EQ(target.getCurrencyFormat().getCurrencySymbol(), CString(u"\u20ac"));
    // The numeric sub-format also has a currency symbol. Its unchanged "$" shows that applying
    // type 7 did not spill over into it.
    EXPECT_EQ(target.getNumericFormat().getCurrencySymbol(), CString(u"$")) << "only the currency sub-format";
    settings.applyDefaults(target, 8);
    EXPECT_EQ(target.getBooleanFormat().getOutputType(), 3);
}

TEST_F(DefaultFieldFormatSettingsTest, OutputTypesAreStoredByName)
{
    // The position of a name is its output type, so "YN" at index 3 is the type 3 that the overlay
    // test expects. Reordering the names would change the meaning of stored settings.
    const char16_t* names[] = {u"TrueFalse", u"TF", u"YesNo", u"YN", u"10"};
    for (int32_t type = 0; type < 5; ++type) {
        EXPECT_EQ(text(CString(VDefaultFieldFormatSettings::outputTypeName(type))), std::u16string(names[type]));
        EXPECT_EQ(VDefaultFieldFormatSettings::outputTypeOfName(CString(names[type])), type);
    }
    // Names are matched with regard to case, and a name that is not in the list gives -1.
    EXPECT_EQ(VDefaultFieldFormatSettings::outputTypeOfName(CString(u"yesno")), -1);
    EXPECT_EQ(VDefaultFieldFormatSettings::outputTypeOfName(CString(u"")), -1);
    // An unknown name in the profile must not reach the format as -1; the built-in type 0 stays.
    ASSERT_TRUE(WriteProfileText(u"Field Formats\\Boolean", u"OutputType", u"Maybe"));
    VDefaultFieldFormatSettings settings;
    settings.load();
    EXPECT_EQ(settings.getSettingsForValueType(8)->getBooleanFormat().getOutputType(), 0);
}

// Each sub-format of a holder marked by one option, to tell which were copied.
struct DefaultSettingsMarks {
    // The order matters: the function that reads the marks and the table of cases both fill these
    // by position, and as all are bool, a swap would compile without complaint.
    bool numeric, currency, boolean, date, time, dateTime, string;
};

// Sets one option in each sub-format to a value that a new format does not have.
// defaultSettingsMarksOf looks for exactly these values, so the two functions must be changed
// together.
void defaultSettingsMark(RDFieldFormat& format)
{
    format.getNumericFormat().setThousandSymbol(CString(u"'"));
    format.getCurrencyFormat().setCurrencySymbol(CString(u"EUR"));
    format.getBooleanFormat().setOutputType(3);
    format.getDateFormat().setDateOrder(RDDateFieldFormatInstance::DayMonthYear);
    format.getTimeFormat().setTimeBase(RDTimeFieldFormatInstance::TwentyFourHour);
    format.getDateTimeFormat().setDateTimeOrder(3);
    format.getStringFormat().setMaxNumberOfLines(4);
}

// Reads the marks back from a format. A member is true when that sub-format came from a marked
// holder.
DefaultSettingsMarks defaultSettingsMarksOf(const RDFieldFormat& format)
{
    return {format.getNumericFormat().getThousandSymbol() == CString(u"'"),
        format.getCurrencyFormat().getCurrencySymbol() == CString(u"EUR"), format.getBooleanFormat().getOutputType() == 3,
        format.getDateFormat().getDateOrder() == RDDateFieldFormatInstance::DayMonthYear,
        format.getTimeFormat().getTimeBase() == RDTimeFieldFormatInstance::TwentyFourHour,
        format.getDateTimeFormat().getDateTimeOrder() == 3, format.getStringFormat().getMaxNumberOfLines() == 4};
}

TEST_F(DefaultFieldFormatSettingsTest, CopyingADefaultTakesTheSubFormatsOfTheType)
{
    struct Case {
        int32_t type;
        DefaultSettingsMarks copied;
    };
    // The columns are numeric, currency, boolean, date, time, dateTime and string. Type 15 takes
    // three sub-formats, as it needs a date, a time and the way they are joined; type 14 takes
    // none.
    const Case cases[] = {
        {0, {true, false, false, false, false, false, false}},
        {5, {true, false, false, false, false, false, false}},
        {6, {true, false, false, false, false, false, false}},
        {7, {false, true, false, false, false, false, false}},
        {8, {false, false, true, false, false, false, false}},
        {9, {false, false, false, true, false, false, false}},
        {10, {false, false, false, false, true, false, false}},
        {11, {false, false, false, false, false, false, true}},
        {13, {false, false, false, false, false, false, true}},
        {14, {false, false, false, false, false, false, false}},
        {15, {false, false, false, true, true, true, false}},
    };
    RDFieldFormat defaults;
    defaultSettingsMark(defaults);
    // A second numeric option beside the mark shows that the copy takes more of the sub-format
    // than the one marked option.
    defaults.getNumericFormat().setDecimalPlaces(5);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.type);
        // A new target for each case, as marks copied for one type would otherwise still be found
        // in the next.
        RDFieldFormat target;
        CopyDefaultFieldFormat(defaults, target, entry.type);
        const DefaultSettingsMarks marks = defaultSettingsMarksOf(target);
        EXPECT_EQ(marks.numeric, entry.copied.numeric);
        EXPECT_EQ(marks.currency, entry.copied.currency);
        EXPECT_EQ(marks.boolean, entry.copied.boolean);
        EXPECT_EQ(marks.date, entry.copied.date);
        EXPECT_EQ(marks.time, entry.copied.time);
        EXPECT_EQ(marks.dateTime, entry.copied.dateTime);
        EXPECT_EQ(marks.string, entry.copied.string);
        if (marks.numeric) {
            EXPECT_EQ(target.getNumericFormat().getDecimalPlaces(), 5);
        }
    }
}

TEST_F(DefaultFieldFormatSettingsTest, ApplyingADefaultAlsoGivesItsCommonOptions)
{
    VDefaultFieldFormatSettings settings;
    RDFieldFormat defaults;
    // Both common options are set away from what a new format has (0 for the suppression, 1 for
    // the system defaults), so the checks below cannot pass by accident.
    defaults.getCommonFormat().setSuppressIfDuplicated(1);
    defaults.getCommonFormat().setUseSystemDefaults(0);
    defaults.getBooleanFormat().setOutputType(2);
    settings.storeDefaults(defaults, 8);
    RDFieldFormat format;
    settings.applyDefaults(format, 8);
    EXPECT_EQ(format.getBooleanFormat().getOutputType(), 2);
    EXPECT_EQ(format.getCommonFormat().getSuppressIfDuplicated(), 1);
    EXPECT_EQ(format.getCommonFormat().getUseSystemDefaults(), 0);
    RDFieldFormat blob;
    settings.applyDefaults(blob, 14);
    EXPECT_EQ(blob.getCommonFormat().getSuppressIfDuplicated(), 0) << "no default for BLOBs";
    // Storing under a type that has no default is ignored and creates no entry, so asking for it
    // still gives null.
    settings.storeDefaults(defaults, 16);
    EXPECT_EQ(settings.getSettingsForValueType(16), nullptr);
}

TEST_F(DefaultFieldFormatSettingsTest, AChangeOfValueTypeAdaptsTheFormatWhereItCan)
{
    VDefaultFieldFormatSettings settings;
    RDFieldFormat currencyDefault;
    currencyDefault.getCurrencyFormat().setCurrencySymbol(CString(u"EUR"));
    // The default says 0 while the number in each case says 1, so the later check can tell an
    // option kept from the number from one taken from the default.
    currencyDefault.getCurrencyFormat().setSuppressIfZero(0);
    settings.storeDefaults(currencyDefault, 7);
    RDFieldFormat dateTimeDefault;
    defaultSettingsMark(dateTimeDefault);
    settings.storeDefaults(dateTimeDefault, 15);

    // Each value names what may differ from the starting format after the change. Options that a
    // value does not mention are still checked and have to keep their starting state.
    enum class Expect { Unchanged, SystemDefaultsOff, CurrencyDefault, Integer, NumberFromCurrency, IntegerFromCurrency,
        TimeAndDateTime, DateAndDateTime };
    struct Case {
        int32_t from, to;
        uint32_t status;
        Expect expect;
    };
    // Integers changing among themselves need nothing, and a date-time already holds the date or
    // time it turns into. Changes between unrelated kinds are refused, and so is 7 to 7; a refused
    // change has to leave the format as it was.
    const Case cases[] = {
        {2, 4, 0, Expect::Unchanged},
        {2, 6, 0, Expect::SystemDefaultsOff},
        {6, 7, 0, Expect::CurrencyDefault},
        {3, 7, 0, Expect::CurrencyDefault},
        {6, 2, 0, Expect::Integer},
        {7, 6, 0, Expect::NumberFromCurrency},
        {7, 1, 0, Expect::IntegerFromCurrency},
        {9, 15, 0, Expect::TimeAndDateTime},
        {10, 15, 0, Expect::DateAndDateTime},
        {15, 9, 0, Expect::Unchanged},
        {15, 10, 0, Expect::Unchanged},
        {11, 6, Status::NotSupported, Expect::Unchanged},
        {8, 11, Status::NotSupported, Expect::Unchanged},
        {9, 10, Status::NotSupported, Expect::Unchanged},
        {6, 9, Status::NotSupported, Expect::Unchanged},
        {7, 7, Status::NotSupported, Expect::Unchanged},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.from) + " to " + std::to_string(entry.to));
        RDFieldFormat format;
        // This reference is taken before the change and read after it, so adaptToValueType has to
        // write into the sub-formats in place and not replace them.
        RDNumericFieldFormat& number = format.getNumericFormat();
        number.setSuppressIfZero(1);
        number.setDisplayReverseSign(1);
        number.setAllowFieldClipping(0);
        // The number has 3 decimals and the currency format 1, so the decimals found afterwards
        // tell where they came from.
        number.setDecimalPlaces(3);
        format.getCurrencyFormat().setCurrencySymbol(CString(u"CHF"));
        format.getCurrencyFormat().setDecimalPlaces(1);
        EXPECT_EQ(settings.adaptToValueType(format, entry.from, entry.to), entry.status);
        const RDNumericFieldFormat& currency = format.getCurrencyFormat();
        const DefaultSettingsMarks marks = defaultSettingsMarksOf(format);
        EXPECT_EQ(format.getCommonFormat().getUseSystemDefaults(), entry.expect == Expect::SystemDefaultsOff ? 0 : 1);
        EXPECT_EQ(currency.getCurrencySymbol(), CString(entry.expect == Expect::CurrencyDefault ? u"EUR" : u"CHF"));
        // A number that becomes a currency takes the stored currency default, yet keeps three
        // choices of its own: suppression of zeros, the reversed sign and field clipping.
        if (entry.expect == Expect::CurrencyDefault) {
            EXPECT_EQ(currency.getSuppressIfZero(), 1) << "kept from the number";
            EXPECT_EQ(currency.getDisplayReverseSign(), 1);
            EXPECT_EQ(currency.getAllowFieldClipping(), 0);
        }
        const bool fromCurrency = entry.expect == Expect::NumberFromCurrency || entry.expect == Expect::IntegerFromCurrency;
        EXPECT_EQ(number.getCurrencySymbol(), CString(fromCurrency ? u"CHF" : u"$"));
        const bool integer = entry.expect == Expect::Integer || entry.expect == Expect::IntegerFromCurrency;
        // Three outcomes are possible: 0 for an integer, 1 when the currency format was copied
        // into the number, and 3 when the number was left alone. For 7 to 1 the currency's symbol
        // arrives, but its 1 decimal is then cut to 0.
        EXPECT_EQ(number.getDecimalPlaces(), integer ? 0 : entry.expect == Expect::NumberFromCurrency ? 1 : 3);
        if (integer) {
            EXPECT_EQ(number.getRoundingType(), 11);
        }
        // A date or time that becomes a date-time keeps its own part and takes the missing one
        // from the default. For 9 to 15 the time is marked and the date is not.
        EXPECT_EQ(marks.date, entry.expect == Expect::DateAndDateTime);
        EXPECT_EQ(marks.time, entry.expect == Expect::TimeAndDateTime);
        EXPECT_EQ(marks.dateTime,
            entry.expect == Expect::TimeAndDateTime || entry.expect == Expect::DateAndDateTime);
    }
}

TEST_F(DefaultFieldFormatSettingsTest, TheProcessDefaultsStartFromTheUsersLocale)
{
    struct Row {
        const char* locale;
        const char16_t* decimal;
        const char16_t* thousands;
        const char16_t* currency;
        int32_t dateOrder;
        int32_t units;
    };
    const Row rows[] = {
        {"en_US.UTF-8", u".", u",", u"$", RDDateFieldFormatInstance::MonthDayYear, VDefaultFieldFormatSettings::InchUnit},
        {"de_DE.UTF-8", u",", u".", u"\u20ac", RDDateFieldFormatInstance::DayMonthYear, CentimetreMeasurementUnits},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        // The locale is set before the old settings are deleted and new ones requested, because
        // the settings are built from the locale in force at that moment. With settings left from
        // an earlier row the new locale would have no effect.
        ScopedEnvironment user("LC_ALL", row.locale);
        deleteDefaultFieldFormats();
        const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
        ASSERT_NE(settings, nullptr);
        // One field serves all types in turn, as each call changes the sub-formats of its own
        // type. The integer step therefore replaces the decimals that the number step had set.
        RDFieldFormat field;
        settings->applyDefaults(field, 6);
        EXPECT_EQ(field.getNumericFormat().getDecimalSymbol(), CString(row.decimal)) << "a new number field";
        EXPECT_EQ(field.getNumericFormat().getThousandSymbol(), CString(row.thousands));
        EXPECT_EQ(field.getNumericFormat().getUseThousandsSeparators(), 1);
        settings->applyDefaults(field, 2);
        EXPECT_EQ(field.getNumericFormat().getDecimalPlaces(), 0) << "an integer shows no decimals";
        EXPECT_EQ(field.getNumericFormat().getRoundingType(), 11);
        settings->applyDefaults(field, 7);
        // This is a copy, since TrimLeft and TrimRight change the string they are called on.
        CString symbol = field.getCurrencyFormat().getCurrencySymbol();
        EXPECT_EQ(symbol.TrimLeft().TrimRight(), CString(row.currency)) << "the blank the locale puts beside it aside";
        EXPECT_EQ(field.getCurrencyFormat().getDecimalSymbol(), CString(row.decimal));
        settings->applyDefaults(field, 9);
        EXPECT_EQ(field.getDateFormat().getDateOrder(), row.dateOrder);
        EXPECT_EQ(settings->getMeasurementUnit(), row.units);
    }
    // Removes the settings built under the last row's locale, so that a later test does not start
    // from them.
    deleteDefaultFieldFormats();
}

TEST_F(DefaultFieldFormatSettingsTest, AtStartTheOlderGroupAndTheUsersOwnDefaultsStandOverTheLocale)
{
    ScopedEnvironment user("LC_ALL", "en_US.UTF-8");
    ASSERT_TRUE(WriteProfileNumber(u"Field Formats\\Number", u"DecimalPlaces", 4));
    // Without this "No" the locale would take precedence and the symbol "CHF" below would be
    // passed over. The date entries work in the same way.
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"CurrencyUseSystemDefaults", u"No"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"CurrencySymbol", u"CHF"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"DateUseSystemDefaults", u"No"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"DateOrder", u"YMD"));
    deleteDefaultFieldFormats();
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    const RDNumericFieldFormat& number = settings->getSettingsForValueType(6)->getNumericFormat();
    EXPECT_EQ(number.getDecimalPlaces(), 4);
    EXPECT_EQ(number.getThousandSymbol(), CString(u",")) << "the rest from the locale";
    EXPECT_EQ(settings->getSettingsForValueType(7)->getCurrencyFormat().getCurrencySymbol(), CString(u"CHF"));
    EXPECT_EQ(settings->getSettingsForValueType(9)->getDateFormat().getDateOrder(),
        RDDateFieldFormatInstance::YearMonthDay);
    // The date-time default has a date part of its own, so the order "YMD" stored for dates does
    // not reach it.
    EXPECT_EQ(settings->getSettingsForValueType(15)->getDateFormat().getDateOrder(),
        RDDateFieldFormatInstance::MonthDayYear) << "the date-time default follows the locale";
    deleteDefaultFieldFormats();
}

class DefaultFieldFormatLocaleTest : public DefaultFieldFormatSettingsTest {
protected:
    // Being a member, this is set before the test body runs and lasts as long as the test, so
    // expected symbols do not depend on the machine's own locale.
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

TEST_F(DefaultFieldFormatLocaleTest, DefaultsThatFollowTheLocaleTakeItsValuesOverStoredOnes)
{
    // There is no matching "No" for the numeric group, so this "#" loses to the locale, while the
    // same entry for the currency wins because of the line after it.
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"NumericDecimalSymbol", u"#"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"CurrencyDecimalSymbol", u"#"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"CurrencyUseSystemDefaults", u"No"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"TextWordWrap", u"Off"));
    VDefaultFieldFormatSettings settings;
    settings.initialise();
    const RDNumericFieldFormat& number = settings.getSettingsForValueType(6)->getNumericFormat();
    EXPECT_EQ(number.getDecimalSymbol(), CString(u".")) << "the number default follows the locale";
    EXPECT_EQ(number.getThousandSymbol(), CString(u","));
    EXPECT_EQ(number.getUseThousandsSeparators(), 1);
    EXPECT_EQ(number.getDecimalPlaces(), 2);
    EXPECT_EQ(number.getNegativeType(), 1);
    EXPECT_EQ(settings.getSettingsForValueType(7)->getCurrencyFormat().getDecimalSymbol(), CString(u"#"))
        << "the currency default is the user's own";
    const RDNumericFieldFormat& integer = settings.getSettingsForValueType(3)->getNumericFormat();
    EXPECT_EQ(integer.getDecimalPlaces(), 0);
    // Again 11 minus the decimals: 0 decimals give 11.
    EXPECT_EQ(integer.getRoundingType(), 11);
    EXPECT_EQ(integer.getDecimalSymbol(), CString(u"."));
    EXPECT_EQ(settings.getSettingsForValueType(12)->getStringFormat().getWordWrap(), 0) << "texts have no locale part";
    EXPECT_EQ(settings.getMeasurementUnit(), VDefaultFieldFormatSettings::InchUnit);
    {
        // The German locale holds inside this block alone. The outer settings were filled earlier
        // and keep their United States values.
        ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
        VDefaultFieldFormatSettings metric;
        metric.initialise();
        EXPECT_EQ(metric.getMeasurementUnit(), CentimetreMeasurementUnits);
    }
    EXPECT_EQ(settings.getShortDateFormat().getDateFormat().getDateOrder(), RDDateFieldFormatInstance::MonthDayYear);
}

TEST_F(DefaultFieldFormatLocaleTest, InitialisingATypeFormatKeepsTheFormatsOwnChoices)
{
    VDefaultFieldFormatSettings settings;
    // Reads in the locale's formats that getOrInitTypeFormat lays over a format below.
    settings.readLocaleFormats();
    RDFieldFormat format;
    format.getCommonFormat().setUseSystemDefaults(0);
    RDNumericFieldFormat& number = format.getNumericFormat();
    number.setDecimalPlaces(4);
    // 7 is 11 minus the 4 decimals, so this rounding counts as following the decimals. The locale
    // brings 2 decimals, and the rounding moves along to 9.
    number.setRoundingType(7);
    number.setSuppressIfZero(1);
    number.setDecimalSymbol(CString(u"#"));
    number.setCurrencySymbolType(1);
    // The result points at the common options inside the format that was passed in, so it lives no
    // longer than that format. The call also turns the use of system defaults back on.
    ASSERT_EQ(settings.getOrInitTypeFormat(format, 6), &format.getCommonFormat());
    EXPECT_EQ(format.getCommonFormat().getUseSystemDefaults(), 1);
    EXPECT_EQ(number.getDecimalSymbol(), CString(u"."));
    EXPECT_EQ(number.getDecimalPlaces(), 2);
    EXPECT_EQ(number.getRoundingType(), 9) << "a rounding that followed the decimals follows the locale's";
    EXPECT_EQ(number.getSuppressIfZero(), 1);
    EXPECT_EQ(number.getCurrencySymbol(), CString(u"$")) << "a shown symbol is the locale's currency symbol";
    EXPECT_EQ(number.getCurrencySymbolType(), 2);

    number.setDecimalPlaces(2);
    // With 2 decimals a rounding that follows them would be 9. As 10 differs, it counts as the
    // format's own choice and has to survive.
    number.setRoundingType(10);
    // Type 0 shows no symbol, so the symbol is taken from the locale's number part and the "X" set
    // next is replaced.
    number.setCurrencySymbolType(0);
    number.setCurrencySymbol(CString(u"X"));
    (void)settings.getOrInitTypeFormat(format, 6);
    EXPECT_EQ(number.getRoundingType(), 10) << "a rounding of its own stays";
    EXPECT_EQ(number.getCurrencySymbol(), CString()) << "no symbol shown: the locale's number part";

    RDDateTimeFieldFormat& dateTime = format.getDateTimeFormat();
    dateTime.setDateTimeOrder(1);
    dateTime.setDateTimeSeparator(CString(u" at "));
    // This choice is read, not overwritten: it makes the locale's long date, with its long month
    // name, the source for the date part.
    format.getDateFormat().setWindowsDefaultType(RDDateFieldFormatInstance::UseWindowsLongDate);
    // The clock, unlike the order and the separator, belongs to the locale, so the 24-hour setting
    // gives way to the 12-hour one.
    format.getTimeFormat().setTimeBase(RDTimeFieldFormatInstance::TwentyFourHour);
    (void)settings.getOrInitTypeFormat(format, 15);
    EXPECT_EQ(dateTime.getDateTimeOrder(), 1);
    EXPECT_EQ(dateTime.getDateTimeSeparator(), CString(u" at "));
    EXPECT_EQ(format.getDateFormat().getMonthType(),
        settings.getLongDateFormat().getDateFormat().getMonthType()) << "the long date";
    EXPECT_EQ(format.getDateFormat().getMonthType(), RDDateFieldFormatInstance::LongMonth);
    EXPECT_EQ(format.getTimeFormat().getTimeBase(), RDTimeFieldFormatInstance::TwelveHour) << "the locale's clock";
}

TEST_F(DefaultFieldFormatLocaleTest, StoredDefaultsOutliveTheShutDown)
{
    deleteDefaultFieldFormats();
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    // Works on a copy, so the default changes when storeDefaults is called and not before.
    RDFieldFormat format(*settings->getSettingsForValueType(6));
    // Needed for the stored values to last: while a default follows the locale, its "#" would be
    // replaced by the locale's symbol on the next start.
    format.getCommonFormat().setUseSystemDefaults(0);
    format.getNumericFormat().setDecimalSymbol(CString(u"#"));
    format.getNumericFormat().setDecimalPlaces(3);
    settings->storeDefaults(format, 6);
    settings->refresh();
    // Saving has to come before the delete, as the changed defaults exist in memory alone until
    // then.
    saveDefaultFieldFormats();
    deleteDefaultFieldFormats();
    CString stored;
    // Looks in the profile directly, which shows that the value was written there and not merely
    // kept in memory.
    GetProfileText(u"NewObject", u"NumericDecimalSymbol", u"", stored);
    EXPECT_EQ(stored, CString(u"#"));

    // The old pointer ended with the delete, so the settings are fetched again. They are now built
    // from the profile, as at a new start of the program.
    settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getSettingsForValueType(6)->getNumericFormat().getDecimalSymbol(), CString(u"#"));
    EXPECT_EQ(settings->getSettingsForValueType(6)->getNumericFormat().getDecimalPlaces(), 3);
    EXPECT_EQ(settings->getSettingsForValueType(6)->getCommonFormat().getUseSystemDefaults(), 0);
    deleteDefaultFieldFormats();
}

} // namespace
