// A detail value as a cell of its type: the sheet's serial of a date
// (its 1900 calendar with the 29 February that never was), a time's
// fraction of its day, numbers from their hundredths, and the number
// formats a field's format gives.
#include "engines/exportlibs/xlsx/ValueCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace held = lmxfrecords::ExportValueType;
using lmxfxlsx::ValueCellKind;

// A value's bytes as the engine holds them.
template <typename... Parts> std::vector<uint8_t> heldBytes(Parts... parts)
{
    // The fold runs left to right and adds no padding, so two int32_t parts make eight bytes with
    // the second at offset 4. The width comes from each argument's type, which is why the callers
    // spell out int8_t or uint16_t.
    std::vector<uint8_t> bytes;
    (
        [&] {
            const size_t at = bytes.size();
            bytes.resize(at + sizeof parts);
            std::memcpy(bytes.data() + at, &parts, sizeof parts);
        }(),
        ...);
    return bytes;
}

// Day numbers count from 1 January 4713 BC (a Julian day number less one).
constexpr int32_t DayOf1899December31 = 2415019;
// Serial 1, being one day after DayOf1899December31; the serials below are counted from that day.
constexpr int32_t DayOf1900January1 = 2415020;
// 2415078 - 2415019 = 59, the last serial that is the plain difference.
constexpr int32_t DayOf1900February28 = 2415078;
// The difference is 60, but that serial belongs to the 29 February that never was, so this day and
// later ones get one more: 61 here.
constexpr int32_t DayOf1900March1 = 2415079;
constexpr int32_t DayOf2000January1 = 2451544;
// 5373483 - 2415019 + 1 = 2958465, the highest serial accepted.
constexpr int32_t DayOf9999December31 = 5373483;

TEST(ValueCellsTest, EachValueTypeHasTheCellOfItsKind)
{
    // Several types share a kind, yet their values are scaled differently: type 0 is taken as it
    // stands while held::Number is in hundredths. That is why ValueCellNumber is given the type
    // and not the kind.
    const struct {
        uint16_t type;
        ValueCellKind kind;
    } cases[] = {
        {0, ValueCellKind::Number},
        {4, ValueCellKind::Number},
        {5, ValueCellKind::Number},
        {held::Number, ValueCellKind::Number},
        {held::Currency, ValueCellKind::Number},
        {held::Boolean, ValueCellKind::Boolean},
        {held::Date, ValueCellKind::Date},
        {held::Time, ValueCellKind::Time},
        {held::DateTime, ValueCellKind::DateTime},
        {held::String, ValueCellKind::Text},
        {held::Memo, ValueCellKind::Text},
        {14, ValueCellKind::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lmxfxlsx::ValueCellKindOf(c.type), c.kind) << c.type;
}

TEST(ValueCellsTest, ValuesBecomeTheSheetsNumbersOrStayTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        uint16_t type;
        std::vector<uint8_t> held;
        // Whether the conversion succeeds; expected is compared just when it does.
        bool number;
        double expected;
    } cases[] = {
        {"a signed byte", 0, heldBytes(int8_t{-5}), true, -5},
        {"an unsigned 32-bit number", 5, heldBytes(uint32_t{4000000000u}), true, 4000000000.0},
        {"a number in hundredths", held::Number, heldBytes(11400.0), true, 114},
        {"a currency in hundredths", held::Currency, heldBytes(-1250.5), true, -12.505},
        {"a number that is not one", held::Number, heldBytes(nan), false, 0},
        {"true", held::Boolean, heldBytes(uint16_t{0xFFFF}), true, 1},
        {"false", held::Boolean, heldBytes(uint16_t{0}), true, 0},
        {"the sheet's first day", held::Date, heldBytes(DayOf1900January1), true, 1},
        {"the last day before the day that never was", held::Date, heldBytes(DayOf1900February28), true, 59},
        {"the first day after it", held::Date, heldBytes(DayOf1900March1), true, 61},
        {"a day of this era", held::Date, heldBytes(DayOf2000January1), true, 36526},
        {"the sheet's last day", held::Date, heldBytes(DayOf9999December31), true, 2958465},
        {"a day before the sheet's", held::Date, heldBytes(DayOf1899December31), false, 0},
        {"a day after the sheet's", held::Date, heldBytes(DayOf9999December31 + 1), false, 0},
        {"no date", held::Date, heldBytes(int32_t{-1}), false, 0},
        {"noon", held::Time, heldBytes(int32_t{43200}), true, 0.5},
        {"midnight", held::Time, heldBytes(int32_t{0}), true, 0},
        {"a time past its day", held::Time, heldBytes(int32_t{86400}), false, 0},
        {"a time before its day", held::Time, heldBytes(int32_t{-1}), false, 0},
        {"a date and a time", held::DateTime, heldBytes(DayOf2000January1, int32_t{21600}), true, 36526.25},
        {"a date and a time past its day", held::DateTime, heldBytes(DayOf2000January1, int32_t{90000}), false, 0},
        {"a date-time before the sheet's days", held::DateTime, heldBytes(DayOf1899December31, int32_t{0}), false, 0},
        {"a text", held::String, heldBytes(u'1', u'\0'), false, 0},
    };
    // A time is its seconds over 86400, so 43200 gives 0.5, and 86400 itself is refused because it
    // belongs to the next day. A date-time adds that fraction to the day's serial: 36525 + 1 +
    // 21600 / 86400 = 36526.25. If either part is out of range, the whole value is refused.
    for (const auto& c : cases) {
        // No case expects -99, so a call that reports success without storing a number fails the
        // comparison.
        double number = -99;
        EXPECT_EQ(lmxfxlsx::ValueCellNumber(c.type, c.held.data(), number), c.number) << c.name;
        if (c.number) {
            EXPECT_DOUBLE_EQ(number, c.expected) << c.name;
        }
    }
    double number = 0;
    EXPECT_FALSE(lmxfxlsx::ValueCellNumber(held::Number, nullptr, number)) << "no value";
}

TEST(ValueCellsTest, NumberFormatsFollowTheFieldsFormat)
{
    using Format = lmxfrecords::ReportNumberFormat;
    // The format's parts are the decimals, whether thousands are grouped, the symbol, and whether
    // the symbol stands before the number. Each character of the symbol gets its own backslash so
    // that the sheet shows it literally; U+1F600 is two UTF-16 units but gets one backslash, so
    // the pair has to be joined first. Forty decimals are cut to fifteen.
    const struct {
        ValueCellKind kind;
        Format number;
        // Empty for Boolean and Text, which have no number format of their own.
        std::string code;
    } cases[] = {
        {ValueCellKind::Number, Format{}, "#,##0.00"},
        {ValueCellKind::Number, Format{0, true, u"", true}, "#,##0"},
        {ValueCellKind::Number, Format{3, false, u"", true}, "0.000"},
        {ValueCellKind::Number, Format{2, true, u"$", true}, "\\$#,##0.00"},
        {ValueCellKind::Number, Format{2, true, u" \u20ac", false}, "#,##0.00\\ \\\u20ac"},
        {ValueCellKind::Number, Format{1, true, u"\"\U0001F600", true}, "\\\"\\\U0001F600#,##0.0"},
        {ValueCellKind::Number, Format{40, false, u"", true}, "0.000000000000000"},
        {ValueCellKind::Date, Format{}, "yyyy-mm-dd"},
        {ValueCellKind::Time, Format{}, "hh:mm:ss"},
        {ValueCellKind::DateTime, Format{}, "yyyy-mm-dd hh:mm:ss"},
        {ValueCellKind::Boolean, Format{}, ""},
        {ValueCellKind::Text, Format{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lmxfxlsx::ValueCellFormat(c.kind, c.number), c.code);
}

} // namespace
