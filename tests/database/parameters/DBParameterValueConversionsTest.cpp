// The values of parameters between the report's representation and the
// engine's VARIANTs: each type both ways, a value that does not convert,
// several values as an array, a range as the engine's range object, and a
// value set of one type handed to a parameter of another.
#include "database/parameters/DBParameterValueConversions.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

using ItemValue = DBPromptingVarValueItem::Value;

ItemValue integerValue(int32_t integer, int32_t timePart = 0)
{
    ItemValue value;
    value.isNull = false;
    value.integer = integer;
    value.timePart = timePart;
    return value;
}

ItemValue hundredths(double number)
{
    ItemValue value;
    value.isNull = false;
    value.number = number;
    return value;
}

class ParameterValueConversions : public ::testing::Test {
protected:
    void SetUp() override { RegisterQEParameterClasses(); }
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(ParameterValueConversions, EachTypeGoesToItsVariantAndBack)
{
    ItemValue text;
    text.isNull = false;
    text.text = u"West";
    struct Case {
        int32_t type;
        ItemValue value;
        VARTYPE variant;
        double asNumber;
    };
    const Case cases[] = {
        {4, integerValue(-7), VT_I4, -7},
        {RDFieldDefinition::NumberType, hundredths(1234), VT_R8, 12.34},
        {RDFieldDefinition::CurrencyType, hundredths(150), VT_CY, 1.5},
        {RDFieldDefinition::BooleanType, integerValue(1), VT_BOOL, -1},
        {RDFieldDefinition::DateType, integerValue(2415019), VT_DATE, 1.0},
        {RDFieldDefinition::TimeType, integerValue(43200), VT_DATE, 0.5},
        {RDFieldDefinition::DateTimeType, integerValue(2415019, 43200), VT_DATE, 1.5},
        {RDFieldDefinition::StringType, text, VT_BSTR, 0},
    };
    for (const Case& test : cases) {
        VARIANT out;
        VariantInit(&out);
        ASSERT_EQ(ValueToVariant(test.value, test.type, u"P", out), Status::Ok) << test.type;
        EXPECT_EQ(out.vt, test.variant) << test.type;
        if (test.variant != VT_BSTR) {
            VARIANT number;
            VariantInit(&number);
            ASSERT_EQ(VariantChangeType(&number, &out, 0, VT_R8), S_OK);
            EXPECT_DOUBLE_EQ(number.dblVal, test.asNumber) << test.type;
        }
        ItemValue back;
        ASSERT_EQ(VariantToValue(out, test.type, u"P", back), Status::Ok) << test.type;
        EXPECT_EQ(back, test.value) << test.type;
        VariantClear(&out);
    }
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    ItemValue none = integerValue(3);
    ASSERT_EQ(VariantToValue(null, 6, u"P", none), Status::Ok);
    EXPECT_TRUE(none.isNull);
}

TEST_F(ParameterValueConversions, AValueThatDoesNotConvertNamesItsParameter)
{
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"nineteen");
    ItemValue value;
    EXPECT_EQ(VariantToValue(text, RDFieldDefinition::NumberType, u"Year", value), Status::ParameterValueWrongType);
    VariantClear(&text);
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(ValueToVariant(integerValue(1), 14, u"Picture", out), Status::ParameterValueWrongType)
        << "a blob has no parameter form";
}

TEST_F(ParameterValueConversions, ASetOfValuesIsOneVariantOrAnArrayAndIsConvertedToTheParametersType)
{
    RDPromptingVarFieldDefinition field;
    field.setName(u"Codes");
    ASSERT_EQ(field.setValueType(RDFieldDefinition::StringType), Status::Ok);
    field.setEnableMultipleValues(1);
    DSPromptingVarValue values(&field);
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(ParameterValueToVariant(values, RDFieldDefinition::NumberType, out), Status::Ok);
    EXPECT_EQ(out.vt, VT_EMPTY) << "no value";
    for (const char16_t* code : {u"3", u"5", u"8"}) {
        ItemValue value;
        value.isNull = false;
        value.text = code;
        ASSERT_EQ(values.addValue(&value), Status::Ok);
    }
    ASSERT_EQ(ParameterValueToVariant(values, RDFieldDefinition::NumberType, out), Status::Ok);
    ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
    LONG lower = -1;
    LONG upper = -1;
    SafeArrayGetLBound(out.parray, 1, &lower);
    SafeArrayGetUBound(out.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    ASSERT_EQ(upper, 2);
    LONG last = 2;
    VARIANT element;
    ASSERT_EQ(SafeArrayGetElement(out.parray, &last, &element), S_OK);
    EXPECT_EQ(element.vt, VT_R8);
    EXPECT_DOUBLE_EQ(element.dblVal, 8.0) << "texts handed to a number parameter become numbers";
    VariantClear(&element);
    VariantClear(&out);

    ItemValue letters;
    letters.isNull = false;
    letters.text = u"abc";
    ASSERT_EQ(values.setValue(&letters), Status::Ok);
    EXPECT_EQ(ParameterValueToVariant(values, RDFieldDefinition::NumberType, out), Status::ParameterValueWrongType);
}

TEST_F(ParameterValueConversions, ARangeBecomesTheEnginesRangeObject)
{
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
    const ItemValue low = hundredths(1000);
    const ItemValue high = hundredths(2000);
    for (const Case& test : cases) {
        VARIANT out;
        VariantInit(&out);
        ASSERT_EQ(RangeToVariant(&low, &high, test.flags, RDFieldDefinition::NumberType, u"Span", out), Status::Ok);
        ASSERT_EQ(out.vt, VT_DISPATCH);
        QERangeEnds ends;
        ASSERT_EQ(ReadQERange(out, ends), S_OK);
        EXPECT_EQ(ends.lowerOpen(), test.lowerOpen) << int(test.flags);
        EXPECT_EQ(ends.upperOpen(), test.upperOpen) << int(test.flags);
        EXPECT_EQ(ends.lowerIncluded, test.lowerIncluded) << int(test.flags);
        EXPECT_EQ(ends.upperIncluded, test.upperIncluded) << int(test.flags);
        if (!test.lowerOpen) {
            EXPECT_DOUBLE_EQ(ends.lower.dblVal, 10.0);
        }
        if (!test.upperOpen) {
            EXPECT_DOUBLE_EQ(ends.upper.dblVal, 20.0);
        }
        VariantClear(&out);
    }
}

} // namespace
