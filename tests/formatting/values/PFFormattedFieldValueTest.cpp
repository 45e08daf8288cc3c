// A formatted value's main text and first line for dates, times and
// date-times, the reported status of a date that cannot be made, and the
// one-step fresh formatting against reset and formatting.
#include "formatting/values/PFFormattedFieldValue.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The current error that these tests read lives outside the fixture, so it is cleared before and
// after each test; a code left by one test would otherwise pass for the result of the next. The
// format and the value are built anew for each test, so options set in one test do not reach
// another.
class PFFormattedFieldValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // A fatal assertion in SetUp keeps the test body from running, so no test formats with an
        // incomplete format.
        ASSERT_TRUE(m_format.isComplete());
    }
    void TearDown() override { ClearCurrentError(); }

    // Declared first, so it is constructed before the format and the value and destroyed after
    // them.
    TestModule m_module;
    const uint32_t m_march1 = static_cast<uint32_t>(DateToDayNumber(1999, 3, 1));
    RDFieldFormat m_format;
    PFFormattedFieldValue m_value{DateTextSystem{1033, &offersEveryCalendar}};
};

// One value is formatted three times without a reset in between, so each check also shows that the
// new text replaces the one before it.
TEST_F(PFFormattedFieldValueTest, TheTextsGoIntoTheMainText)
{
    EXPECT_EQ(m_value.getHasValue(), 1);
    ASSERT_EQ(m_value.formatDate(m_march1, m_format), 0u);
    EXPECT_EQ(m_value.getMainText().ToUtf8(), "99-03-01");
    EXPECT_EQ(m_value.getFirstLineText().ToUtf8(), "99-03-01");
    EXPECT_EQ(m_value.getText().ToUtf8(), "99-03-01");
    // The time is in seconds since midnight: 46800 + 300 + 9 = 47109, which reads 01:05:09 PM on
    // the 12-hour clock.
    ASSERT_EQ(m_value.formatTime(13 * 3600 + 5 * 60 + 9, m_format), 0u);
    EXPECT_EQ(m_value.getFirstLineText().ToUtf8(), "01:05:09 PM");
    // These options are changed only after the time check above, which relies on the 12-hour base
    // the format starts with.
    m_format.getDateTimeFormat().setDateTimeSeparator(u" ");
    m_format.getTimeFormat().setTimeBase(RDTimeFieldFormatInstance::TwentyFourHour);
    ASSERT_EQ(m_value.formatDateTime(m_march1, 0, m_format), 0u);
    EXPECT_EQ(m_value.getFirstLineText().ToUtf8(), "99-03-01 00:00:00");
    m_value.clearTexts();
    EXPECT_TRUE(m_value.getText().IsEmpty());
}

// A failure is reported twice, as the returned status and as the current error with the same code,
// and both are checked.
TEST_F(PFFormattedFieldValueTest, ADatePartThatCannotBeMadeIsReported)
{
    // With this year type the year part cannot be made, so a real date fails whether it is
    // formatted alone or with a time.
    m_format.getDateFormat().setYearType(9);
    EXPECT_EQ(m_value.formatDate(m_march1, m_format), FormattingStatus::DatePartNotMade);
    ASSERT_TRUE(GetCurrentError());
    EXPECT_EQ(GetCurrentError()->getCode(), FormattingStatus::DatePartNotMade);
    // Cleared so that the next check sees the error formatDateTime reports itself, not the one
    // formatDate left.
    ClearCurrentError();
    EXPECT_EQ(m_value.formatDateTime(m_march1, 0, m_format), FormattingStatus::DatePartNotMade);
    ASSERT_TRUE(GetCurrentError());
    EXPECT_EQ(GetCurrentError()->getCode(), FormattingStatus::DatePartNotMade);
    ClearCurrentError();
    // The failing year type is still set. 0xFFFFFFFF marks a null date, which is answered with
    // status 0 and an empty text before the type matters.
    EXPECT_EQ(m_value.formatDate(0xFFFFFFFF, m_format), 0u) << "the null date reads no option";
    EXPECT_TRUE(m_value.getText().IsEmpty());
    EXPECT_FALSE(GetCurrentError());
}

// Everything a caller can read of a formatted value, and the error the
// formatting left.
struct SeenValue {
    // The returned status and the code of the current error are kept apart, so two formattings
    // that agree on one but differ on the other do not compare equal.
    uint32_t status = 0;
    uint32_t error = 0;
    std::string text, mainText, fixedLeading, floatingLeading, floatingTrailing, fixedTrailing;
    std::string reserves;
    uint16_t leadingOutside = 0, trailingOutside = 0;
    uint32_t alignment = 0;
    uint16_t canGrow = 0, showCurrencySymbol = 0, allowFieldClipping = 0, hasValue = 0, rotation = 0;
    bool mainTextAlone = false;
    size_t lines = 0;

    // The defaulted comparison takes in each member. A member added here must also be filled in
    // seen(), or both sides hold its default and the comparison proves nothing about it.
    bool operator==(const SeenValue&) const = default;
};

// Takes the value by reference and the status by value. A formatting call written as the second
// argument has finished before the body runs, so the fields read here are those it left.
SeenValue seen(const PFFormattedFieldValue& value, uint32_t status)
{
    const NumberTextParts& parts = value.getParts();
    const auto utf8 = [](const std::u16string& text) { return CString(text).ToUtf8(); };
    SeenValue s;
    s.status = status;
    s.error = GetCurrentError() ? GetCurrentError()->getCode() : 0;
    s.text = value.getText().ToUtf8();
    s.mainText = utf8(parts.mainText);
    s.fixedLeading = utf8(parts.fixedLeadingText);
    s.floatingLeading = utf8(parts.floatingLeadingText);
    s.floatingTrailing = utf8(parts.floatingTrailingText);
    s.fixedTrailing = utf8(parts.fixedTrailingText);
    // The bars keep the four reserves apart: a text "x" in the first gives "x|||" and in the
    // second "|x||", so a reserve in the wrong place shows.
    s.reserves = utf8(parts.fixedLeadingReserve + u"|" + parts.floatingLeadingReserve + u"|"
        + parts.floatingTrailingReserve + u"|" + parts.fixedTrailingReserve);
    s.leadingOutside = parts.fixedLeadingOutsideSign;
    s.trailingOutside = parts.fixedTrailingOutsideSign;
    s.alignment = value.getAlignment();
    s.canGrow = value.getCanGrow();
    s.showCurrencySymbol = value.getShowCurrencySymbol();
    s.allowFieldClipping = value.getAllowFieldClipping();
    s.hasValue = value.getHasValue();
    s.rotation = value.getTextRotation();
    s.mainTextAlone = value.isMainTextAlone();
    s.lines = value.getLines().size();
    // The error has been copied by now; clearing it lets the next formatting start without one, so
    // its code cannot be mistaken for a later result.
    ClearCurrentError();
    return s;
}

// One value's bytes as its type lays them out.
struct TypedBytes {
    int32_t type;
    std::vector<uint8_t> bytes;
};

// The number of bytes follows from T, which is why integer literals are passed with an explicit
// type: typed<int8_t>(0, -128) gives one byte, while a plain -128 would give four.
template <typename T> TypedBytes typed(int32_t type, T value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return {type, bytes};
}

// The buffer is zeroed and one unit longer than the text, so the copy leaves a terminating zero:
// "a memo" has 6 units and takes 14 bytes.
TypedBytes text(int32_t type, const std::u16string& value)
{
    std::vector<uint8_t> bytes(2 * (value.size() + 1), 0);
    std::memcpy(bytes.data(), value.data(), 2 * value.size());
    return {type, bytes};
}

// Two values go through the same history. One is then reset and formatted, the other only
// formatted afresh, and what a caller can read of them must agree. With 5 formats before, 5 after
// and 32 values in each place, that makes 25,600 comparisons.
TEST_F(PFFormattedFieldValueTest, AFreshPlainValueIsTheResetAndThePlainFormattingOfIt)
{
    const uint32_t day = m_march1;
    const uint32_t dateTime[2] = {day, 13 * 3600 + 7};
    // Types 0 to 15 each occur, and -1 and 16 lie just outside that run. Limits and signs are
    // mixed in; -0.0 keeps its sign bit because the bytes are copied, not the number converted.
    std::vector<TypedBytes> values = {typed<int8_t>(0, -128), typed<int8_t>(0, 0), typed<uint8_t>(1, 255),
        typed<int16_t>(2, -1), typed<uint16_t>(3, 1000), typed<int32_t>(4, std::numeric_limits<int32_t>::min()),
        typed<int32_t>(4, 999), typed<int32_t>(4, -1234567), typed<uint32_t>(5, 4294967295u), typed(6, 0.0),
        typed(6, -0.0), typed(6, 15755.0), typed(6, -12345.5), typed(6, 0.5), typed(6, 1e22), typed(7, 99999.5),
        typed(7, -100000.0), typed(7, 0.0), typed<int16_t>(8, 1), typed<int16_t>(8, 0), typed(9, day),
        typed(9, 0xFFFFFFFFu), typed<uint32_t>(10, 45296), typed(15, dateTime), text(11, u"Cultured Butter"),
        text(11, u""), text(13, u"a memo"), typed<int32_t>(12, 5), typed<int32_t>(14, 5), typed<int32_t>(-1, 5),
        typed<int32_t>(16, 5)};
    values.push_back(typed<uint32_t>(9, 0)); // a day the calendar cannot show
    // Formats whose parts go beyond the main text, so that a value after
    // one of them starts from parts that are not clear.
    std::vector<RDFieldFormat> formats(5);
    // formats[0] is left as constructed, so the default options are compared too.
    formats[1].getNumericFormat().setUseThousandsSeparators(1);
    formats[1].getNumericFormat().setNegativeType(3);
    formats[1].getCurrencyFormat().setUseThousandsSeparators(1);
    formats[2].getNumericFormat().setCurrencySymbolType(1);
    formats[2].getNumericFormat().setDecimalPlaces(3);
    formats[2].getCurrencyFormat().setCurrencySymbolType(2);
    formats[2].getCurrencyFormat().setCurrencyPositionType(3);
    formats[3].getNumericFormat().setExtraTextA(u"about ");
    formats[3].getNumericFormat().setExtraTextB(u" units");
    formats[3].getCurrencyFormat().setNegativeType(2);
    formats[3].getCurrencyFormat().setZeroValueString(u"none");
    // The year type that makes dates fail brings error results into the comparison, not just
    // finished texts.
    formats[4].getDateFormat().setYearType(9);
    formats[4].getBooleanFormat().setOutputType(7);
    formats[4].getNumericFormat().setRoundingType(14);
    const DateTextSystem system{1033, &offersEveryCalendar};
    // Both values outlive the loops and are never rebuilt, so the fresh formatting must itself
    // overwrite whatever earlier rounds left behind.
    PFFormattedFieldValue general{system};
    PFFormattedFieldValue fresh{system};
    for (const RDFieldFormat& before : formats) {
        for (const RDFieldFormat& format : formats) {
            for (const TypedBytes& earlier : values) {
                for (const TypedBytes& value : values) {
                    const void* data = value.bytes.data();
                    // The value before, then a changed rotation and no
                    // value, as a drawing caller may leave them.
                    for (PFFormattedFieldValue* each : {&general, &fresh}) {
                        (void)each->formatPlain(earlier.type, earlier.bytes.data(), before);
                        // Formatting afresh has to undo this rotation and the cleared flag below
                        // as reset() does; a field it forgot would differ in the comparison.
                        each->setTextRotation(900);
                        each->setHasValue(0);
                    }
                    // The earlier formatting may have failed; its error must not be counted as the
                    // result of the one under test.
                    ClearCurrentError();
                    general.reset();
                    const uint32_t generalStatus = general.formatPlain(value.type, data, format);
                    const SeenValue expected = seen(general, generalStatus);
                    // No reset comes before this call, which is the point of the test. The error
                    // was already cleared when the expected state was read.
                    const SeenValue got = seen(fresh, fresh.formatPlainAfresh(value.type, data, format));
                    // Stops at the first difference, since one fault could otherwise be reported
                    // thousands of times.
                    ASSERT_EQ(got, expected) << "type " << value.type << " after type " << earlier.type
                                             << ", text " << expected.text << " against " << got.text;
                }
            }
        }
    }
    // Null data is the one input outside the table. Both ways must again agree, and the error left
    // must be ValueNotFormatted.
    const SeenValue none = seen(fresh, fresh.formatPlainAfresh(4, nullptr, formats[0]));
    general.reset();
    EXPECT_EQ(none, seen(general, general.formatPlain(4, nullptr, formats[0])));
    EXPECT_EQ(none.error, FormattingStatus::ValueNotFormatted);
}

} // namespace
