/*
 * Writes default field formats to the "NewObject" profile section and reads them back, checking
 * both the options and the stored texts. The usual path is to set options on an RDFieldFormat,
 * write it for one kind, then read into a fresh format or look at the stored value directly. Other
 * tests put texts into the section by hand to see which ones reading accepts. The section is the
 * state shared between writing and reading, so a name expected to be missing must not have been
 * left there by an earlier step.
 */
#include "objects/formats/fieldformats/DefaultFieldFormatProfile.h"

#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;

namespace {

using Kind = DefaultFieldFormatKind;

class DefaultFieldFormatProfileTest : public FormatTest {
protected:
    // Done in the constructor, so the key is set before a test body makes its first profile call.
    DefaultFieldFormatProfileTest() { m_module.SetRegistryKey(u"Orvanta"); }

    // The fallback text separates a name that is not stored from one stored as empty text. The
    // last test relies on this: an invalid flag gives "<missing>", an invalid choice gives "".
    static std::u16string stored(const char16_t* name)
    {
        CString value;
        GetProfileText(u"NewObject", name, u"<missing>", value);
        return text(value);
    }
};

// Every option of every kind set away from its default.
void profileTestUnusualFormat(RDFieldFormat& format)
{
    format.getCommonFormat().setSuppressIfDuplicated(1);
    format.getCommonFormat().setUseSystemDefaults(0);
    // Number and currency get the same values, so both kinds can be compared with the same written
    // format.
    for (RDNumericFieldFormat* numeric : {&format.getNumericFormat(), &format.getCurrencyFormat()}) {
        numeric->setAccountingFormat(1);
        numeric->setSuppressIfZero(1);
        numeric->setNegativeType(3);
        numeric->setDisplayReverseSign(1);
        numeric->setUseThousandsSeparators(0);
        numeric->setUseLeadingZero(0);
        numeric->setDecimalPlaces(4);
        // Type 8 is stored as "0.001", coarser than the four decimals set above, so the pair also
        // shows that a rounding short of the decimals survives the trip.
        numeric->setRoundingType(8);
        numeric->setCurrencySymbolType(1);
        numeric->setUseOneSymbolPerPage(1);
        // Trailing and outside the sign. The second argument is stored in the opposite sense:
        // false here becomes "Yes" under CurrencyCurrencyOutsideNegative.
        numeric->setCurrencyPosition(false, false);
        numeric->setThousandSymbol(CString(u"'"));
        numeric->setDecimalSymbol(CString(u","));
        numeric->setCurrencySymbol(CString(u"CHF"));
        numeric->setAllowFieldClipping(0);
        numeric->setZeroValueString(CString(u"nil"));
    }
    format.getBooleanFormat().setOutputType(4);
    RDDateFieldFormat& date = format.getDateFormat();
    date.setWindowsDefaultType(2);
    date.setDateOrder(1);
    date.setCalendarType(3);
    date.setEraType(1);
    date.setYearType(1);
    date.setMonthType(3);
    date.setDayType(1);
    date.setDayOfWeekType(1);
    // The separators are all different, so a mix-up between two of them would show. The prefix is
    // stored as DateSeparator0 and the suffix as DateSeparator3.
    date.setPrefixSeparator(CString(u"<"));
    date.setFirstSeparator(CString(u"."));
    date.setSecondSeparator(CString(u"/"));
    date.setSuffixSeparator(CString(u">"));
    date.setDayOfWeekSeparator(CString(u"; "));
    date.setDayOfWeekPosition(1);
    RDTimeFieldFormat& time = format.getTimeFormat();
    time.setTimeBase(1);
    time.setAmPmType(1);
    time.setHourType(1);
    time.setMinuteType(2);
    time.setSecondType(2);
    time.setPmString(CString(u"pm"));
    time.setAmString(CString(u"am"));
    time.setMinuteSecondSeparator(CString(u"'"));
    time.setHourMinuteSeparator(CString(u"h"));
    // Order 3 is stored as "TimeOnly"; the separator is still written and read back.
    format.getDateTimeFormat().setDateTimeOrder(3);
    format.getDateTimeFormat().setDateTimeSeparator(CString(u" @ "));
    RDStringFieldFormat& string = format.getStringFormat();
    string.setWordWrap(0);
    // Three different indents, so that one read into another's place fails the test.
    string.setFirstLineIndent(144);
    string.setLeftIndent(288);
    string.setRightIndent(432);
    string.setMaxNumberOfLines(7);
    string.setTextInterpretation(2);
}

// The options a kind stores that differ between the formats, by mask.
template <typename Format, size_t N>
void profileTestExpectSame(const Format& read, const Format& written, const uint32_t (&masks)[N])
{
    for (uint32_t mask : masks)
        EXPECT_FALSE(read.isOptionDifferent(mask, written)) << std::hex << mask;
}

TEST_F(DefaultFieldFormatProfileTest, EveryKindReadsBackWhatItWrote)
{
    RDFieldFormat written;
    profileTestUnusualFormat(written);
    const Kind kinds[] = {Kind::Number, Kind::Currency, Kind::Boolean, Kind::DateTime, Kind::Date, Kind::Time,
        Kind::Text};
    for (Kind kind : kinds) {
        SCOPED_TRACE(CString(DefaultFieldFormatPrefix(kind)).ToUtf8());
        WriteDefaultFieldFormat(kind, written);
        // Starts from defaults for each kind, so a value that matches must have come from the
        // store and not from the kind read before.
        RDFieldFormat read;
        ReadDefaultFieldFormat(kind, read);
        // The common options are stored for each kind under its own prefix, as
        // TextSuppressIfDuplicate and NumericUseSystemDefaults below show, so they are checked in
        // every round.
        EXPECT_EQ(read.getCommonFormat().getSuppressIfDuplicated(), 1);
        EXPECT_EQ(read.getCommonFormat().getUseSystemDefaults(), 0);
        if (kind == Kind::Number || kind == Kind::Currency) {
            const bool currency = kind == Kind::Currency;
            const RDNumericFieldFormat& numeric = currency ? read.getCurrencyFormat() : read.getNumericFormat();
            profileTestExpectSame(numeric, currency ? written.getCurrencyFormat() : written.getNumericFormat(),
                RDNumericFieldFormatInstance::OptionMasks);
            // Both sub-formats were written from formats holding "CHF", so a "$" here shows that
            // this one kept its default.
            EXPECT_EQ((currency ? read.getNumericFormat() : read.getCurrencyFormat()).getCurrencySymbol(), CString(u"$"))
                << "the other numeric sub-format is not this kind's";
        }
        if (kind == Kind::Boolean) {
            EXPECT_EQ(read.getBooleanFormat().getOutputType(), 4);
        }
        // The combined kind must bring back the date options, the time options and its own order
        // and separator, so it passes through three of these blocks.
        if (kind == Kind::Date || kind == Kind::DateTime) {
            profileTestExpectSame(read.getDateFormat(), written.getDateFormat(), RDDateFieldFormatInstance::OptionMasks);
        }
        if (kind == Kind::Time || kind == Kind::DateTime) {
            profileTestExpectSame(read.getTimeFormat(), written.getTimeFormat(), RDTimeFieldFormatInstance::OptionMasks);
        }
        if (kind == Kind::DateTime) {
            profileTestExpectSame(read.getDateTimeFormat(), written.getDateTimeFormat(),
                RDDateTimeFieldFormatInstance::OptionMasks);
        }
        if (kind == Kind::Text) {
            const RDStringFieldFormat& string = read.getStringFormat();
            EXPECT_EQ(string.getWordWrap(), 0);
            EXPECT_EQ(string.getFirstLineIndent(), 144);
            EXPECT_EQ(string.getLeftIndent(), 288);
            EXPECT_EQ(string.getRightIndent(), 432);
            EXPECT_EQ(string.getMaxNumberOfLines(), 7);
            EXPECT_EQ(string.getTextInterpretation(), 2);
        }
    }
    // The registry layout users see: prefix and option, choices by name.
    const std::pair<const char16_t*, const char16_t*> names[] = {{u"NumericNegativeType", u"Bracketed"},
        {u"NumericRoundingType", u"0.001"}, {u"CurrencySymbolType", u"Fixed"}, {u"CurrencyLeftCurrency", u"No"},
        {u"CurrencyCurrencyOutsideNegative", u"Yes"}, {u"CurrencySymbol", u"CHF"}, {u"BooleanOutputType", u"10"},
        {u"DateTimeDateTimeOrder", u"TimeOnly"}, {u"DateTimeSeparatorString", u" @ "},
        {u"DateCalendarType", u"Japanese"}, {u"DateSeparator0", u"<"}, {u"DateSeparator3", u">"},
        {u"DateDayOfWeekPosition", u"Trailing"}, {u"TimeTimeBase", u"24Hour"}, {u"TimeMinuteType", u"None"},
        {u"TextWordWrap", u"Off"}, {u"TextTextInterpretation", u"HTML"}, {u"TextSuppressIfDuplicate", u"Yes"},
        {u"NumericUseSystemDefaults", u"No"}};
    // Runs after the loop, when every kind has been written, so names with different prefixes can
    // be checked together.
    for (const auto& [name, value] : names)
        EXPECT_EQ(stored(name), std::u16string(value)) << CString(name).ToUtf8();
    // These two are stored as numbers, not texts. The fallback 99 differs from both expected
    // values, so a missing name fails.
    EXPECT_EQ(GetProfileNumber(u"NewObject", u"NumericDecimalPlaces", 99), 4u);
    EXPECT_EQ(GetProfileNumber(u"NewObject", u"TextMaxNLines", 99), 7u);
    EXPECT_EQ(stored(u"IntegerDecimalPlaces"), u"<missing>") << "integers are not stored";
}

TEST_F(DefaultFieldFormatProfileTest, ReadingKeepsWhatIsNotOneOfTheTexts)
{
    struct Case {
        const char16_t* name;
        const char16_t* value;
        int32_t expected;
    };
    // Texts match only when spelled exactly, case included. ".1" is a rounding text and gives 10;
    // "0.1" is not, so the 9 of a new format stays. In the same way "trailing" leaves 1, "no" and
    // the empty text leave 1, and "Floating" leaves 0.
    const Case cases[] = {
        {u"CurrencyRoundingType", u".1", 10},
        {u"CurrencyRoundingType", u"0.1", 9},
        {u"CurrencyNegativeType", u"Trailing", 2},
        {u"CurrencyNegativeType", u"trailing", 1},
        {u"CurrencyLeadingZero", u"No", 0},
        {u"CurrencyLeadingZero", u"no", 1},
        {u"CurrencyLeadingZero", u"", 1},
        {u"CurrencySymbolType", u"Float", 2},
        {u"CurrencySymbolType", u"Floating", 0},
    };
    // Picks the getter that belongs to the stored name. Any name not tested for falls through to
    // the symbol type, so a case for a further option needs its own branch.
    auto option = [](const RDNumericFieldFormat& currency, const std::u16string& name) -> int32_t {
        if (name == u"CurrencyRoundingType")
            return currency.getRoundingType();
        if (name == u"CurrencyNegativeType")
            return currency.getNegativeType();
        if (name == u"CurrencyLeadingZero")
            return currency.getUseLeadingZero();
        return currency.getCurrencySymbolType();
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE((CString(entry.name) + u"=" + entry.value).ToUtf8());
        ASSERT_TRUE(WriteProfileText(u"NewObject", entry.name, entry.value));
        RDFieldFormat read;
        ReadDefaultFieldFormat(Kind::Currency, read);
        EXPECT_EQ(option(read.getCurrencyFormat(), entry.name), entry.expected);
        // Writing null removes the name, so each case reads a section without the value of the
        // case before.
        ASSERT_TRUE(WriteProfileText(u"NewObject", entry.name, nullptr));
    }
    // Profile numbers are unsigned, so -1 is stored as 4294967295 and becomes negative again only
    // when read as a signed count.
    ASSERT_TRUE(WriteProfileNumber(u"NewObject", u"NumericDecimalPlaces", static_cast<uint32_t>(-1)));
    RDFieldFormat read;
    ReadDefaultFieldFormat(Kind::Number, read);
    EXPECT_EQ(read.getNumericFormat().getDecimalPlaces(), 2) << "a negative count is ignored";
    ASSERT_TRUE(WriteProfileNumber(u"NewObject", u"NumericDecimalPlaces", 0));
    // Reads into the same format, which still holds 2, so the 0 must come from the store: a stored
    // zero counts as a value. It also moves the rounding to 11.
    ReadDefaultFieldFormat(Kind::Number, read);
    EXPECT_EQ(read.getNumericFormat().getDecimalPlaces(), 0);
    EXPECT_EQ(read.getNumericFormat().getRoundingType(), 11) << "the rounding keeps no more than is shown";
}

TEST_F(DefaultFieldFormatProfileTest, TheOlderDayOfWeekNamesAreReadButNotWritten)
{
    // Only the older names are stored at this point, so the values read below can have come from
    // nowhere else.
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"DateLeadingDayType", u"Long"));
    ASSERT_TRUE(WriteProfileText(u"NewObject", u"DateLeadingDaySeparator", u" - "));
    RDFieldFormat read;
    ReadDefaultFieldFormat(Kind::Date, read);
    EXPECT_EQ(read.getDateFormat().getDayOfWeekType(), RDDateFieldFormatInstance::LongDayOfWeek);
    EXPECT_EQ(read.getDateFormat().getDayOfWeekSeparator(), CString(u" - "));

    // Both values now differ from those under the older names, so the checks can tell which set of
    // names was written and, further down, which was read.
    read.getDateFormat().setDayOfWeekType(RDDateFieldFormatInstance::ShortDayOfWeek);
    read.getDateFormat().setDayOfWeekSeparator(CString(u", "));
    WriteDefaultFieldFormat(Kind::Date, read);
    EXPECT_EQ(stored(u"DateDayOfWeekType"), u"Short");
    EXPECT_EQ(stored(u"DateDayOfWeekSeparator"), u", ");
    EXPECT_EQ(stored(u"DateLeadingDayType"), u"Long") << "left as it was";
    EXPECT_EQ(stored(u"DateLeadingDaySeparator"), u" - ");

    RDFieldFormat again;
    ReadDefaultFieldFormat(Kind::Date, again);
    EXPECT_EQ(again.getDateFormat().getDayOfWeekType(), RDDateFieldFormatInstance::ShortDayOfWeek)
        << "the new name wins once it is there";
    EXPECT_EQ(again.getDateFormat().getDayOfWeekSeparator(), CString(u", "));
}

TEST_F(DefaultFieldFormatProfileTest, FlagsBeyondOneAndChoicesBeyondTheirListAreNotWrittenAsSuch)
{
    RDFieldFormat format;
    // A flag is written only for 0 or 1; with 2 the name is left out. The orders and calendar
    // types below lie beyond their lists and are written as empty text instead.
    format.getCommonFormat().setSuppressIfDuplicated(2);
    format.getDateFormat().setDateOrder(7);
    format.getDateFormat().setCalendarType(5);
    WriteDefaultFieldFormat(Kind::Date, format);
    EXPECT_EQ(stored(u"DateSuppressIfDuplicate"), u"<missing>");
    // Not touched above, so this is the default 1, and it shows that one invalid flag does not
    // stop the other from being written.
    EXPECT_EQ(stored(u"DateUseSystemDefaults"), u"Yes");
    EXPECT_EQ(stored(u"DateOrder"), u"");
    EXPECT_EQ(stored(u"DateCalendarType"), u"");
    RDFieldFormat read;
    // Set before reading, so that the check knows which value the empty text must leave in place.
    read.getDateFormat().setDateOrder(RDDateFieldFormatInstance::MonthDayYear);
    ReadDefaultFieldFormat(Kind::Date, read);
    EXPECT_EQ(read.getDateFormat().getDateOrder(), RDDateFieldFormatInstance::MonthDayYear) << "an empty choice keeps";
}

} // namespace
