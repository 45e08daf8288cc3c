// The records of an older report's stored-procedure parameters: the two
// constructions, the name, the stored values and ranges (lengths checked
// against the bytes given), the option words' default pattern, making a
// parameter null and its value type from its ODBC SQL type.
#include "database/parameters/PhysDbParam.h"

#include "database/engine/OdbcSqlTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Six bytes here and three below. The refusal test asks for 7 and 4, one past each end.
const std::vector<uint8_t> StoredParamBytes = {1, 2, 3, 4, 5, 6};
const std::vector<uint8_t> StoredEndBytes = {9, 8, 7};

// A u16string must not be built from a null pointer, so a missing name is shown as a marker text.
std::u16string physParamNameOf(const PhysDbParam& parameter)
{
    return parameter.getName() ? std::u16string(parameter.getName()) : std::u16string(u"(none)");
}

// A null pointer gives an empty vector whatever the length, so no range is formed from null. Tests
// that must tell null from empty check the pointer themselves.
std::vector<uint8_t> storedBytesOf(const uint8_t* bytes, uint16_t length)
{
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// The short form fills in the option words and the last attribute itself; the long form takes them
// from the caller.
TEST(PhysDbParamTest, TheShortFormHasTheDefaultOptionsAndTheLongFormItsOwn)
{
    // 0x10000 needs more than 16 bits, so the check on the first attribute below also shows that
    // it is not cut.
    const PhysDbParam brief(12, 0x10000, 3, u"@Region", 11, 1, 0);
    EXPECT_EQ(brief.getErrorFlag(), 0);
    EXPECT_EQ(brief.getSqlDataType(), 12);
    EXPECT_EQ(physParamNameOf(brief), u"@Region");
    EXPECT_EQ(brief.getFirstAttribute(), 0x10000u);
    EXPECT_EQ(brief.getSecondAttribute(), 3);
    EXPECT_EQ(brief.getValueType(), 11);
    EXPECT_EQ(brief.getNullAllowed(), 1u);
    EXPECT_EQ(brief.getNullValue(), 0u);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(brief.getOptionWords(), (PhysDbParam::OptionWords{0, 1, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(brief.getLastAttribute(), 0u);
    EXPECT_TRUE(brief.hasDefaultOptions());
    EXPECT_EQ(brief.getValues().getSize(), 0);

    // Eight different words, so that a changed order would be noticed.
    const PhysDbParam full(4, 1, 2, u"@Count", 6, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 77);
    EXPECT_EQ(full.getOptionWords(), (PhysDbParam::OptionWords{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(full.getLastAttribute(), 77u);
    EXPECT_FALSE(full.hasDefaultOptions());

    // A null name does not stop the construction: the object exists with its error flag at 1 and
    // no name.
    const PhysDbParam unnamed(4, 0, 0, nullptr, 6, 0, 0);
    EXPECT_EQ(unnamed.getErrorFlag(), 1) << "a name that cannot be taken sets the error flag";
    EXPECT_EQ(unnamed.getName(), nullptr);
}

TEST(PhysDbParamTest, TheNameIsACopyAndNoTextKeepsIt)
{
    std::u16string text = u"@First";
    PhysDbParam parameter(4, 0, 0, text.c_str(), 6, 0, 0);
    // Changing the source text after the construction tells a copy from a kept pointer.
    text[1] = u'X';
    EXPECT_EQ(physParamNameOf(parameter), u"@First");
    EXPECT_FALSE(parameter.setName(nullptr));
    EXPECT_EQ(physParamNameOf(parameter), u"@First") << "no text leaves the name";
    EXPECT_TRUE(parameter.setName(u"@Second"));
    EXPECT_EQ(physParamNameOf(parameter), u"@Second");
    // An empty text is a valid name and replaces the old one, whereas null is refused and leaves
    // it.
    EXPECT_TRUE(parameter.setName(u""));
    EXPECT_EQ(physParamNameOf(parameter), u"");
}

TEST(PhysDbParamTest, ValuesAndRangesKeepTheirStoredBytes)
{
    PhysDbParam parameter(4, 0, 0, u"@Span", 6, 0, 0);
    // The length may be smaller than the bytes given: 4 of 6 keeps the first four.
    ASSERT_TRUE(parameter.addValue(StoredParamBytes, 4, {}, 0, 0, 3));
    ASSERT_TRUE(parameter.addValue(StoredParamBytes, 6, StoredEndBytes, 3, 1, 2));
    ASSERT_TRUE(parameter.addValue({}, 0, {}, 0, 0, 0));
    // Bytes are given for both ends but the lengths are 0. The length decides, so nothing is
    // stored, yet the entry itself is still added.
    ASSERT_TRUE(parameter.addValue(StoredParamBytes, 0, StoredEndBytes, 0, 0, 0));
    const ParamValueList& values = parameter.getValues();
    ASSERT_EQ(values.getSize(), 4);

    const PhysDbParamValue* single = values.getValue(0);
    EXPECT_EQ(storedBytesOf(single->getValue(), single->getValueLength()), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(single->getEndValue(), nullptr);
    EXPECT_EQ(single->getEndValueLength(), 0);
    EXPECT_EQ(single->getValueKind(), 0);
    EXPECT_EQ(single->getRangeFlags(), 3);

    const PhysDbParamValue* range = values.getValue(1);
    EXPECT_EQ(storedBytesOf(range->getValue(), range->getValueLength()), StoredParamBytes);
    EXPECT_EQ(storedBytesOf(range->getEndValue(), range->getEndValueLength()), StoredEndBytes);
    EXPECT_EQ(range->getValueKind(), 1);
    EXPECT_EQ(range->getRangeFlags(), 2);

    // Without bytes and with a zero length come out alike: a null pointer and length 0.
    for (const int32_t index : {2, 3}) {
        const PhysDbParamValue* empty = values.getValue(index);
        EXPECT_EQ(empty->getValue(), nullptr) << index;
        EXPECT_EQ(empty->getValueLength(), 0) << index;
        EXPECT_EQ(empty->getEndValueLength(), 0) << index;
    }
    // Four values have the indexes 0 to 3; an index on either side of that gives null instead of
    // reading outside the list.
    EXPECT_EQ(values.getValue(4), nullptr);
    EXPECT_EQ(values.getValue(-1), nullptr);
}

TEST(PhysDbParamTest, ALengthPastTheBytesGivenIsRefusedAndChangesNothing)
{
    PhysDbParam parameter(4, 0, 0, u"@Damaged", 6, 0, 0);
    ASSERT_TRUE(parameter.addValue(StoredParamBytes, 2, {}, 0, 0, 0));
    EXPECT_FALSE(parameter.addValue(StoredParamBytes, 7, {}, 0, 0, 0)) << "a value length past its bytes";
    // The first value is valid here, but a bad end length refuses the entry as a whole, so no
    // half-filled range is left in the list.
    EXPECT_FALSE(parameter.addValue(StoredParamBytes, 2, StoredEndBytes, 4, 1, 0)) << "an end length past its bytes";
    // The span covers one byte of a longer vector. The length is checked against the span, not
    // against the memory behind it.
    EXPECT_FALSE(parameter.addValue(std::span<const uint8_t>(StoredParamBytes.data(), 1), 0xFFFF, {}, 0, 0, 0));
    EXPECT_EQ(parameter.getValues().getSize(), 1);
}

// Words 1 and 5 must be non-zero, with any value, and the other six must be zero. After the two
// matching rows, each row breaks exactly one of the eight conditions.
TEST(PhysDbParamTest, TheOptionWordsHaveTheirDefaultPattern)
{
    struct Case {
        PhysDbParam::OptionWords words;
        bool isDefault;
    };
    const Case cases[] = {
        {{0, 1, 0, 0, 0, 1, 0, 0}, true},
        {{0, 7, 0, 0, 0, 0xFFFF, 0, 0}, true},
        {{0, 0, 0, 0, 0, 1, 0, 0}, false},
        {{0, 1, 0, 0, 0, 0, 0, 0}, false},
        {{1, 1, 0, 0, 0, 1, 0, 0}, false},
        {{0, 1, 1, 0, 0, 1, 0, 0}, false},
        {{0, 1, 0, 1, 0, 1, 0, 0}, false},
        {{0, 1, 0, 0, 1, 1, 0, 0}, false},
        {{0, 1, 0, 0, 0, 1, 1, 0}, false},
        {{0, 1, 0, 0, 0, 1, 0, 1}, false},
    };
    for (const Case& test : cases) {
        const PhysDbParam parameter(4, 0, 0, u"@P", 6, 0, 0, test.words, 0);
        EXPECT_EQ(parameter.hasDefaultOptions(), test.isDefault)
            << test.words[0] << test.words[1] << test.words[2] << test.words[3] << test.words[4] << test.words[5]
            << test.words[6] << test.words[7];
    }
}

// setNullValue works in steps: a non-zero argument first allows null where it was not allowed,
// then a parameter that allows null loses its values and gets its null flag set. Row {0, 1} goes
// from one value to none, with both flags at 1; row {0, 0} changes nothing.
TEST(PhysDbParamTest, ANullValueIsGivenWhereNullIsAllowed)
{
    struct Case {
        uint32_t nullAllowed;
        uint16_t allowNull;
        uint32_t nullAllowedAfter;
        int32_t valuesAfter;
        uint32_t nullValueAfter;
        int32_t pairSetAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0}, // may not be null: values and flags stay
        {0, 1, 1, 0, 1, 1}, // allowed first, then made null
        {1, 0, 1, 0, 1, 1},
        {5, 0, 5, 0, 1, 1}, // a set null-allowed flag keeps its value
        {5, 1, 5, 0, 1, 1},
    };
    for (const Case& test : cases) {
        PhysDbParam parameter(4, 0, 0, u"@P", 6, test.nullAllowed, 0);
        // One value is stored beforehand, so that the list being emptied can be seen.
        ASSERT_TRUE(parameter.addValue(StoredParamBytes, 2, {}, 0, 0, 0));
        EXPECT_EQ(isPairSet(parameter), 0);
        parameter.setNullValue(test.allowNull);
        EXPECT_EQ(parameter.getNullAllowed(), test.nullAllowedAfter) << test.nullAllowed << "/" << test.allowNull;
        EXPECT_EQ(parameter.getValues().getSize(), test.valuesAfter) << test.nullAllowed << "/" << test.allowNull;
        EXPECT_EQ(parameter.getNullValue(), test.nullValueAfter) << test.nullAllowed << "/" << test.allowNull;
        EXPECT_EQ(isPairSet(parameter), test.pairSetAfter) << test.nullAllowed << "/" << test.allowNull;
    }
}

TEST(PhysDbParamTest, APairIsSetOnlyWhenBothNullFlagsAre)
{
    // {7, 3} shows that any non-zero flags count and that the answer is still 1, not one of the
    // flags.
    const uint32_t flags[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {7, 3}};
    for (const auto& [allowed, value] : flags) {
        const PhysDbParam parameter(4, 0, 0, u"@P", 6, allowed, value);
        EXPECT_EQ(isPairSet(parameter), allowed && value ? 1 : 0) << allowed << "/" << value;
    }
}

// SQL types without a value type of their own fall to 250, and so do codes outside the named ones,
// tried up to both ends of the 16-bit range.
TEST(PhysDbParamTest, TheValueTypeFollowsTheSqlType)
{
    struct Case {
        OdbcSqlType sqlType;
        uint16_t valueType;
    };
    const Case cases[] = {
        {OdbcSqlType::Guid, 250}, {OdbcSqlType::WLongVarChar, 250}, {OdbcSqlType::WVarChar, 250},
        {OdbcSqlType::WChar, 250}, {OdbcSqlType::Bit, 8}, {OdbcSqlType::TinyInt, 6}, {OdbcSqlType::BigInt, 11},
        {OdbcSqlType::LongVarBinary, 250}, {OdbcSqlType::VarBinary, 250}, {OdbcSqlType::Binary, 250},
        {OdbcSqlType::LongVarChar, 11}, {OdbcSqlType::UnknownType, 250}, {OdbcSqlType::Char, 11},
        {OdbcSqlType::Numeric, 6}, {OdbcSqlType::Decimal, 6}, {OdbcSqlType::Integer, 6},
        {OdbcSqlType::SmallInt, 6}, {OdbcSqlType::Float, 6}, {OdbcSqlType::Real, 6}, {OdbcSqlType::Double, 6},
        {OdbcSqlType::Date, 9}, {OdbcSqlType::Time, 10}, {OdbcSqlType::Timestamp, 15},
        {OdbcSqlType::VarChar, 11}, {OdbcSqlType::TypeDate, 250}, {OdbcSqlType::TypeTime, 250},
        {OdbcSqlType::TypeTimestamp, 250}, {OdbcSqlType::IntervalYear, 250},
        {OdbcSqlType::IntervalDayToSecond, 250}, {OdbcSqlType::IntervalMinuteToSecond, 250},
        {static_cast<OdbcSqlType>(13), 250}, {static_cast<OdbcSqlType>(-12), 250},
        {static_cast<OdbcSqlType>(-32768), 250}, {static_cast<OdbcSqlType>(32767), 250},
    };
    for (const Case& test : cases) {
        // SQL type codes are signed but the constructor takes an unsigned word. For example, -12
        // is handed over as 65524 and has to be read as signed again to be matched.
        const auto code = static_cast<int16_t>(test.sqlType);
        // The value type starts at 0, which no case expects, so the result can only come from the
        // call below.
        PhysDbParam parameter(static_cast<uint16_t>(code), 0, 0, u"@P", 0, 0, 0);
        parameter.setValueTypeFromSqlType();
        EXPECT_EQ(parameter.getValueType(), test.valueType) << "SQL type " << code;
    }
}

TEST(PhysDbParamTest, DestroyingFreesTheNameAndTheValues)
{
    PhysDbParam parameter(4, 0, 0, u"@Gone", 6, 0, 0);
    ASSERT_TRUE(parameter.addValue(StoredParamBytes, 3, StoredEndBytes, 3, 1, 0));
    // The destructor still runs at the end of the test, so destroy() has to leave a state that can
    // be destroyed again.
    parameter.destroy();
    EXPECT_EQ(parameter.getName(), nullptr);
    EXPECT_EQ(parameter.getValues().getSize(), 0);
}

} // namespace
