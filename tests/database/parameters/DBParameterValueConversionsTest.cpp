// The values of parameters between the report's representation and the
// engine's VARIANTs: each type both ways, a value that does not convert,
// several values as an array, ranges as the engine's range objects made by
// the data interface's engine, and a value set of one type handed to a
// parameter of another.
#include "database/parameters/DBParameterValueConversions.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "tests/database/MemoryEngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ItemValue = DBPromptingVarValueItem::Value;

// Clears isNull because a default-made value counts as null. Dates, times, booleans and integers
// all travel in the integer; a date with time also needs timePart, the seconds of the day.
ItemValue integerValue(int32_t integer, int32_t timePart = 0)
{
    ItemValue value;
    value.isNull = false;
    value.integer = integer;
    value.timePart = timePart;
    return value;
}

// The argument is already scaled: 1234 stands for 12.34.
ItemValue hundredths(double number)
{
    ItemValue value;
    value.isNull = false;
    value.number = number;
    return value;
}

ItemValue textItem(const char16_t* text)
{
    ItemValue value;
    value.isNull = false;
    value.text = text;
    return value;
}

// Each test gets its own data interface, which the conversions need for making range objects.
class ParameterValueConversions : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        // The interface comes back as a raw pointer and the unique_ptr takes it over at once. If
        // creation fails, the assertion leaves SetUp and m_data stays empty.
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
    }
    void TearDown() override
    {
        // Released first, while the base fixture's set-up is still in place.
        m_data.reset();
        MemoryEngineFixture::TearDown();
    }
    std::unique_ptr<DBDataInterface> m_data;
};

TEST_F(ParameterValueConversions, EachTypeGoesToItsVariantAndBack)
{
    // The variant's content is compared as a double in asNumber, which is ignored for texts.
    struct Case {
        int32_t type;
        ItemValue value;
        VARTYPE variant;
        double asNumber;
    };
    // A date is a day number: 2415019 - 2415018 = 1.0. A time is seconds over 86400: 43200 gives
    // 0.5, and both together give 1.5. True is -1 in a VARIANT, hence -1 for the boolean. 65000
    // fits an unsigned 16-bit integer but not a signed one.
    const Case cases[] = {
        {0, integerValue(-7), VT_I1, -7},
        {3, integerValue(65000), VT_UI2, 65000},
        {4, integerValue(-7), VT_I4, -7},
        {RDFieldDefinition::NumberType, hundredths(1234), VT_R8, 12.34},
        {RDFieldDefinition::CurrencyType, hundredths(150), VT_CY, 1.5},
        {RDFieldDefinition::BooleanType, integerValue(1), VT_BOOL, -1},
        {RDFieldDefinition::DateType, integerValue(2415019), VT_DATE, 1.0},
        {RDFieldDefinition::TimeType, integerValue(43200), VT_DATE, 0.5},
        {RDFieldDefinition::DateTimeType, integerValue(2415019, 43200), VT_DATE, 1.5},
        {RDFieldDefinition::StringType, textItem(u"West"), VT_BSTR, 0},
        {13, textItem(u"A long note"), VT_BSTR, 0},
    };
    for (const Case& test : cases) {
        VARIANT out;
        VariantInit(&out);
        ASSERT_EQ(PromptValueToVariant(test.value, test.type, u"P", out), Status::Ok) << test.type;
        EXPECT_EQ(out.vt, test.variant) << test.type;
        if (test.variant != VT_BSTR) {
            VARIANT number;
            VariantInit(&number);
            // The number goes to a separate VARIANT, so out keeps its own type for the way back.
            ASSERT_EQ(VariantChangeType(&number, &out, 0, VT_R8), S_OK);
            EXPECT_DOUBLE_EQ(number.dblVal, test.asNumber) << test.type;
        }
        ItemValue back;
        ASSERT_EQ(VariantToPromptValue(out, test.type, u"P", back), Status::Ok) << test.type;
        // The whole item is compared, so the null flag and the time part must survive the round
        // trip as well.
        EXPECT_EQ(back, test.value) << test.type;
        VariantClear(&out);
    }
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    // Starts as a real value, so the null found afterwards must have been set by the conversion.
    ItemValue none = integerValue(3);
    ASSERT_EQ(VariantToPromptValue(null, 6, u"P", none), Status::Ok);
    EXPECT_TRUE(none.isNull);
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(PromptValueToVariant(ItemValue(), 6, u"P", out), Status::Ok);
    EXPECT_EQ(out.vt, VT_NULL) << "a null value is handed over as null";
}

TEST_F(ParameterValueConversions, AValueThatDoesNotConvertNamesItsParameter)
{
    struct Case {
        const char* why;
        VARIANT in;
        int32_t type;
    };
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"nineteen");
    VARIANT large;
    VariantInit(&large);
    large.vt = VT_I4;
    large.lVal = 300;
    // The cases copy the VARIANT structs bit by bit, so the string is shared with text. It is
    // therefore freed once, through text, after the loop.
    const Case cases[] = {
        {"a word for a number", text, RDFieldDefinition::NumberType},
        {"300 for an 8-bit integer", large, 1},
        {"anything for a blob", large, 14},
    };
    for (const Case& test : cases) {
        // A failed conversion must not leave the old 5 behind; the value ends up null.
        ItemValue value = integerValue(5);
        EXPECT_EQ(VariantToPromptValue(test.in, test.type, u"Year", value), Status::ParameterValueWrongType)
            << test.why;
        EXPECT_TRUE(value.isNull) << test.why;
        EXPECT_EQ(GetCurrentError().getCode(), Status::ParameterValueWrongType) << test.why;
        // Without this the next case could find the previous case's error and pass wrongly.
        ClearCurrentError();
    }
    VariantClear(&text);
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(PromptValueToVariant(integerValue(1), 14, u"Picture", out), Status::ParameterValueWrongType)
        << "a blob has no parameter form";
    // 1e30 hundredths are 1e28, while a currency VARIANT ends near 9.2e14. Both refused calls
    // leave out as it was initialised, which the last check confirms.
    EXPECT_EQ(PromptValueToVariant(hundredths(1e30), RDFieldDefinition::CurrencyType, u"Amount", out),
        Status::ParameterValueWrongType)
        << "an amount beyond the currency range is refused, not wrapped";
    EXPECT_EQ(out.vt, VT_EMPTY);
}

// The number of values decides the form: none gives VT_EMPTY, one a plain VARIANT and three an
// array. The field holds strings while the parameter wants numbers, so each text is converted on
// the way.
TEST_F(ParameterValueConversions, ASetOfValuesIsOneVariantOrAnArrayAndIsConvertedToTheParametersType)
{
    RDPromptingVarFieldDefinition field;
    field.setName(u"Codes");
    ASSERT_EQ(field.setValueType(RDFieldDefinition::StringType), Status::Ok);
    field.setEnableMultipleValues(1);
    // The value set is given the field's address, so the field is declared first and is destroyed
    // last.
    DSPromptingVarValue values(&field);
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(ParameterValueToVariant(m_data.get(), values, RDFieldDefinition::NumberType, out), Status::Ok);
    EXPECT_EQ(out.vt, VT_EMPTY) << "no value";
    const ItemValue first = textItem(u"3");
    ASSERT_EQ(values.addValue(&first), Status::Ok);
    ASSERT_EQ(ParameterValueToVariant(m_data.get(), values, RDFieldDefinition::NumberType, out), Status::Ok);
    EXPECT_EQ(out.vt, VT_R8) << "one value is one VARIANT";
    EXPECT_DOUBLE_EQ(out.dblVal, 3.0);
    for (const char16_t* code : {u"5", u"8"}) {
        const ItemValue value = textItem(code);
        ASSERT_EQ(values.addValue(&value), Status::Ok);
    }
    ASSERT_EQ(ParameterValueToVariant(m_data.get(), values, RDFieldDefinition::NumberType, out), Status::Ok);
    ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
    // The bounds start at -1, which neither check accepts, so a failed bound call cannot go
    // unnoticed although its result is not looked at.
    LONG lower = -1;
    LONG upper = -1;
    SafeArrayGetLBound(out.parray, 1, &lower);
    SafeArrayGetUBound(out.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    ASSERT_EQ(upper, 2) << "three values, three elements";
    // Index 2 is the third and last value, the text 8, which also shows that the order of adding
    // is kept.
    LONG last = 2;
    VARIANT element;
    ASSERT_EQ(SafeArrayGetElement(out.parray, &last, &element), S_OK);
    EXPECT_EQ(element.vt, VT_R8);
    EXPECT_DOUBLE_EQ(element.dblVal, 8.0) << "texts handed to a number parameter become numbers";
    // The element is a copy taken out of the array, so it is cleared separately from it.
    VariantClear(&element);
    VariantClear(&out);

    const ItemValue letters = textItem(u"abc");
    // The letters cannot become a number, so the conversion fails and out, cleared just before,
    // stays empty.
    ASSERT_EQ(values.setValue(&letters), Status::Ok);
    EXPECT_EQ(ParameterValueToVariant(m_data.get(), values, RDFieldDefinition::NumberType, out),
        Status::ParameterValueWrongType);
    EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST_F(ParameterValueConversions, ARangeBecomesARangeObjectOfTheDataInterfacesEngine)
{
    // Open means that the side has no bound at all; included means that the bound itself belongs
    // to the range. A side without a bound is never expected to be included.
    struct Case {
        uint8_t flags;
        bool lowerOpen;
        bool upperOpen;
        bool lowerIncluded;
        bool upperIncluded;
    };
    const Case cases[] = {
        {DBPromptingVarValueItem::IncludeLowerBound | DBPromptingVarValueItem::IncludeUpperBound, false, false, true,
            true},
        {DBPromptingVarValueItem::IncludeUpperBound, false, false, false, true},
        {DBPromptingVarValueItem::NoLowerBound | DBPromptingVarValueItem::IncludeUpperBound, true, false, false, true},
        {DBPromptingVarValueItem::IncludeLowerBound | DBPromptingVarValueItem::NoUpperBound, false, true, true, false},
    };
    // In hundredths, so the range object must show 10.0 and 20.0.
    const double low = 1000;
    const double high = 2000;
    for (const Case& test : cases) {
        VARIANT out;
        VariantInit(&out);
        ASSERT_EQ(RangeToVariant(m_data.get(), &low, &high, test.flags, RDFieldDefinition::NumberType, out),
            Status::Ok);
        ASSERT_EQ(out.vt, VT_DISPATCH);
        QERangeEnds ends;
        ASSERT_EQ(ReadQERange(out, ends), S_OK);
        EXPECT_EQ(ends.lowerOpen(), test.lowerOpen) << int(test.flags);
        EXPECT_EQ(ends.upperOpen(), test.upperOpen) << int(test.flags);
        EXPECT_EQ(ends.lowerIncluded, test.lowerIncluded) << int(test.flags);
        EXPECT_EQ(ends.upperIncluded, test.upperIncluded) << int(test.flags);
        // Both numbers are passed in every case, even where the flags say there is no bound. The
        // end is compared only when the flags leave it closed.
        if (!test.lowerOpen) {
            EXPECT_DOUBLE_EQ(ends.lower.dblVal, 10.0);
        }
        if (!test.upperOpen) {
            EXPECT_DOUBLE_EQ(ends.upper.dblVal, 20.0);
        }
        // Lets go of the range object before the next pass starts with a fresh VARIANT.
        VariantClear(&out);
    }
    VARIANT out;
    VariantInit(&out);
    // The flags are 0 and so do not ask for an open side; the null pointer alone opens it.
    ASSERT_EQ(RangeToVariant(m_data.get(), nullptr, &high, 0, RDFieldDefinition::NumberType, out), Status::Ok);
    QERangeEnds ends;
    ASSERT_EQ(ReadQERange(out, ends), S_OK);
    EXPECT_TRUE(ends.lowerOpen()) << "no lower value, no lower bound";
    VariantClear(&out);

    EXPECT_NE(RangeToVariant(nullptr, &low, &high, 0, RDFieldDefinition::NumberType, out), Status::Ok)
        << "without an engine no range is made";
    EXPECT_EQ(out.vt, VT_EMPTY);
    // Drops the error left by the refused call before the next failure is tried.
    ClearCurrentError();
    const double tooMuch = 1e30;
    // The upper bound would convert, as 2000 hundredths are 20.00. One bad bound is still enough
    // to refuse the range and leave out empty.
    EXPECT_NE(RangeToVariant(m_data.get(), &tooMuch, &high, 0, RDFieldDefinition::CurrencyType, out), Status::Ok)
        << "a bound that does not convert fails the range";
    EXPECT_EQ(out.vt, VT_EMPTY);
}

// Two ranges come out as two array elements, in the order in which they were added.
TEST_F(ParameterValueConversions, SeveralRangesAreAnArrayOfRangeObjectsInTheirOrder)
{
    RDPromptingVarFieldDefinition field;
    field.setName(u"Amounts");
    ASSERT_EQ(field.setValueType(RDFieldDefinition::NumberType), Status::Ok);
    field.setEnableMultipleValues(1);
    field.setDiscreteOrRangeKind(0, 1, 0);
    DSPromptingVarValue values(&field);
    const ItemValue bounds[] = {hundredths(100), hundredths(200), hundredths(500), hundredths(900)};
    // The first range includes its lower end and the second its upper end, so swapped elements or
    // mixed-up flags would show in the loop below.
    ASSERT_EQ(values.addRange(&bounds[0], &bounds[1], DBPromptingVarValueItem::IncludeLowerBound), Status::Ok);
    ASSERT_EQ(values.addRange(&bounds[2], &bounds[3], DBPromptingVarValueItem::IncludeUpperBound), Status::Ok);
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(ParameterValueToVariant(m_data.get(), values, RDFieldDefinition::NumberType, out), Status::Ok);
    ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
    for (LONG index = 0; index < 2; ++index) {
        VARIANT element;
        ASSERT_EQ(SafeArrayGetElement(out.parray, &index, &element), S_OK);
        QERangeEnds ends;
        ASSERT_EQ(ReadQERange(element, ends), S_OK) << index;
        // The bounds 100 to 200 and 500 to 900 are hundredths, giving 1.0 to 2.0 and 5.0 to 9.0.
        EXPECT_DOUBLE_EQ(ends.lower.dblVal, index == 0 ? 1.0 : 5.0);
        EXPECT_DOUBLE_EQ(ends.upper.dblVal, index == 0 ? 2.0 : 9.0);
        EXPECT_EQ(ends.lowerIncluded, index == 0);
        EXPECT_EQ(ends.upperIncluded, index == 1);
        // Each element taken out holds its own reference to a range object, which is released
        // apart from the array's.
        VariantClear(&element);
    }
    VariantClear(&out);
}

} // namespace
