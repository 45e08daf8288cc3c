// A parameter field's automation object read as a host reads it: the
// default values and range limits of each value type as VARIANTs, the
// prompt, the kinds of value and the report name of a subreport's field.
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/report/ReportTestSupport.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using StoredParameterValue = RDPromptingVarFieldDefinition::Value;

// Builds a non-null stored value. Which member counts depends on the field's type: numbers and
// currency use number in hundredths (199700 goes out as 1997, 1250 as 12.5), dates, times and
// booleans use integer, a date with a time adds timePart, and strings use text.
StoredParameterValue storedParameterValue(int32_t integer, double number = 0, int32_t timePart = 0,
    const CString& text = CString())
{
    StoredParameterValue value;
    value.isNull = false;
    value.integer = integer;
    value.number = number;
    value.timePart = timePart;
    value.text = text;
    return value;
}

// VariantInit sets only the type, so the payload is undefined until the caller fills it in.
// VT_EMPTY has no payload and can be used as it is.
VARIANT parameterVariant(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    return value;
}

VARIANT parameterDouble(double number)
{
    VARIANT value = parameterVariant(VT_R8);
    value.dblVal = number;
    return value;
}

// Takes the raw flag and not a bool, so that a row can expect 1, which differs from VARIANT_TRUE
// (-1).
VARIANT parameterBoolean(VARIANT_BOOL flag)
{
    VARIANT value = parameterVariant(VT_BOOL);
    value.boolVal = flag;
    return value;
}

VARIANT parameterLong(LONG number)
{
    VARIANT value = parameterVariant(VT_I4);
    value.lVal = number;
    return value;
}

// The value of the variants' one type; texts are compared as strings.
bool sameParameterVariant(const VARIANT& one, const VARIANT& other)
{
    // The types must match first, because the payload is a union and reading it by the wrong type
    // would compare unrelated bytes.
    if (one.vt != other.vt)
        return false;
    switch (one.vt) {
    case VT_EMPTY:
        return true;
    // Exact comparison is enough here, since 1997, 12.5 and 2 all have exact binary forms.
    case VT_R8:
        return one.dblVal == other.dblVal;
    case VT_DATE:
        return one.date == other.date;
    case VT_BOOL:
        return one.boolVal == other.boolVal;
    case VT_I4:
        return one.lVal == other.lVal;
    case VT_BSTR:
        // Reads each text up to its first zero character, so neither pointer may be null.
        return std::u16string(one.bstrVal) == std::u16string(other.bstrVal);
    // A type not listed counts as different even when both sides have it, so an unexpected type
    // fails the test instead of passing unchecked.
    default:
        return false;
    }
}

class ParameterFieldProxyTest : public ::testing::Test {
protected:
    // Runs before each test body, so the proxy support is installed before any field is asked for
    // its automation interface.
    void SetUp() override { RDPromptingVarFieldDefinitionProxy::install(); }

    // Makes a field with a fixed prompt that the prompt test reads back. A failed creation is only
    // recorded here, and the null pointer goes to the caller, which must check it before use.
    RDPromptingVarFieldDefinition* make(const char16_t* name, int32_t type)
    {
        RDPromptingVarFieldDefinition* field = nullptr;
        EXPECT_EQ(report.fields->findOrCreatePromptingVarField(name, field, type, u"Which one?"), Status::Ok);
        return field;
    }
    // Asks the field itself for its automation interface. Being static, it does not depend on the
    // fixture's report and serves a subreport's field just as well.
    static ComPtr<IParameterFieldDefinition> faceOf(RDPromptingVarFieldDefinition* field)
    {
        ComPtr<IParameterFieldDefinition> face;
        EXPECT_EQ(field->queryProxyInterface(IID_IParameterFieldDefinition, reinterpret_cast<void**>(face.out())),
            S_OK);
        return face;
    }

    reporttest::TestReport report;
};

TEST_F(ParameterFieldProxyTest, DefaultValuesAndLimitsGoOutAsTheVariantsOfTheirValueType)
{
    const int32_t day = DateToDayNumber(2005, 1, 1);
    // The Region row copies this variant member by member, so both share one string. It is freed
    // once, after the loop, and the rows are never cleared.
    VARIANT text = parameterVariant(VT_BSTR);
    text.bstrVal = SysAllocString(u"North");
    const struct {
        const char16_t* name;
        int32_t type;
        StoredParameterValue stored;
        VARIANT expected;
        // What the limits set in the loop should give: 2 for numbers, currency and strings, the
        // first half of the matching pair for dates and times, 0 for a boolean and no value for
        // type 4.
        VARIANT minimum;
    } cases[] = {
        {u"Year", RDFieldDefinition::NumberType, storedParameterValue(0, 199700), parameterDouble(1997),
            parameterDouble(2)},
        {u"Amount", RDFieldDefinition::CurrencyType, storedParameterValue(0, 1250), parameterDouble(12.5),
            parameterDouble(2)},
        {u"Region", RDFieldDefinition::StringType, storedParameterValue(0, 0, 0, u"North"), text, parameterDouble(2)},
        // A boolean goes out as it is kept.
        {u"Shipped", RDFieldDefinition::BooleanType, storedParameterValue(1), parameterBoolean(1),
            parameterBoolean(0)},
        {u"Since", RDFieldDefinition::DateType, storedParameterValue(day), DateToVariant(day), DateToVariant(day)},
        {u"At", RDFieldDefinition::TimeType, storedParameterValue(43200), TimeToVariant(43200),
            TimeToVariant(43200)},
        {u"When", RDFieldDefinition::DateTimeType, storedParameterValue(day, 0, 60), DateTimeToVariant(day, 60),
            DateTimeToVariant(day, 60)},
        {u"Count", 4, storedParameterValue(-7), parameterLong(-7), parameterVariant(VT_EMPTY)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        RDPromptingVarFieldDefinition* field = make(entry.name, entry.type);
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->addDefaultValue(entry.stored, u""), Status::Ok);
        // A default-constructed value is null. It takes position 2, behind the real one, and
        // should go out as an empty variant.
        ASSERT_EQ(field->addDefaultValue(StoredParameterValue(), u""), Status::Ok);
        // The 2 comes back as the minimum for numbers, currency and strings; the date and time
        // types take theirs from the array below.
        field->setRangeLimit(1, 2, 9);
        // The date pair comes first, then the time pair, then the two date-times as day and time:
        // day with 60 up to the next day with 120. The minimum is therefore day, 43200 or day with
        // 60, depending on the field's type.
        const int32_t limits[8] = {day, day + 1, 43200, 43260, day, 60, day + 1, 120};
        field->setLimits(limits);
        ComPtr<IParameterFieldDefinition> face = faceOf(field);
        ASSERT_TRUE(face);

        SHORT count = 0;
        ASSERT_EQ(face->get_NumberOfDefaultValues(&count), S_OK);
        EXPECT_EQ(count, 2);
        VARIANT value;
        VariantInit(&value);
        ASSERT_EQ(face->GetNthDefaultValue(1, &value), S_OK);
        EXPECT_TRUE(sameParameterVariant(value, entry.expected));
        // Cleared between reads because the string row returns an allocated text, which the next
        // getter would otherwise overwrite and leak.
        VariantClear(&value);
        ASSERT_EQ(face->get_DefaultValue(&value), S_OK);
        EXPECT_EQ(value.vt, entry.expected.vt) << "the first default value";
        VariantClear(&value);
        ASSERT_EQ(face->GetNthDefaultValue(2, &value), S_OK);
        EXPECT_EQ(value.vt, VT_EMPTY) << "a null default value";
        // Positions run from 1 to 2 here, so 0 and 3 are the nearest ones outside on either side.
        // The variant is empty from the read before and must still be empty after the refusal.
        for (const SHORT outside : {SHORT(0), SHORT(3)}) {
            EXPECT_EQ(face->GetNthDefaultValue(outside, &value), DISP_E_BADINDEX);
            EXPECT_EQ(value.vt, VT_EMPTY);
        }
        ASSERT_EQ(face->get_MinimumValue(&value), S_OK);
        EXPECT_TRUE(sameParameterVariant(value, entry.minimum));
        VariantClear(&value);
        VARIANT_BOOL limited = VARIANT_FALSE;
        ASSERT_EQ(face->get_EnableRangeLimit(&limited), S_OK);
        EXPECT_EQ(limited, VARIANT_TRUE);
    }
    // Frees the string shared with the Region row, now that no row needs it.
    VariantClear(&text);
}

TEST_F(ParameterFieldProxyTest, ThePromptTheKindsOfValueAndTheSubreportNameAreThoseOfTheField)
{
    RDPromptingVarFieldDefinition* field = make(u"Year", RDFieldDefinition::NumberType);
    ComPtr<IParameterFieldDefinition> face = faceOf(field);
    BSTR text = nullptr;
    ASSERT_EQ(face->get_Prompt(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Which one?");
    SysFreeString(text);
    ASSERT_EQ(face->get_ReportName(&text), S_OK);
    // SysStringLen gives 0 for a null string as well as for an empty one, so the check accepts
    // either.
    EXPECT_EQ(SysStringLen(text), 0u) << "a main report's field";
    SysFreeString(text);
    // Starts as true, so the false below must come from the call. No default value has been added
    // to this field.
    VARIANT_BOOL set = VARIANT_TRUE;
    ASSERT_EQ(face->get_IsDefaultValueSet(&set), S_OK);
    EXPECT_EQ(set, VARIANT_FALSE);

    // In the last row the range flag is set along with the both flag, and the both flag wins; with
    // range alone the kind is lmRangeValue.
    const struct {
        int16_t discrete;
        int16_t range;
        int16_t both;
        LMDiscreteOrRangeKind kind;
    } kinds[] = {{1, 0, 0, lmDiscreteValue}, {0, 1, 0, lmRangeValue}, {0, 1, 1, lmDiscreteAndRangeValue}};
    for (const auto& entry : kinds) {
        field->setDiscreteOrRangeKind(entry.discrete, entry.range, entry.both);
        LMDiscreteOrRangeKind kind{};
        ASSERT_EQ(face->get_DiscreteOrRangeKind(&kind), S_OK);
        EXPECT_EQ(kind, entry.kind);
    }

    // A subreport is assembled from the outside in: the document, then a definition made for it,
    // then a field manager made for that definition. Only then can a field be created that leads
    // back to the subreport's name.
    auto* sub = static_cast<RDReportDocument*>(report.document->createSubDocument(1));
    ASSERT_NE(sub, nullptr);
    sub->setSubreportName(u"Lines");
    auto* subDefinition = new RDReportDefinition(sub);
    sub->setReportDefinition(subDefinition);
    auto* subFields = new RDFieldManager(subDefinition);
    subDefinition->setFieldManager(subFields);
    RDPromptingVarFieldDefinition* subField = nullptr;
    ASSERT_EQ(subFields->findOrCreatePromptingVarField(u"Year", subField, RDFieldDefinition::NumberType, u""),
        Status::Ok);
    // The second lookup differs in letter case and asks for a string type, yet gets the existing
    // number field. Names match without regard to case, and the requested type does not cause a
    // second field to be made.
    RDPromptingVarFieldDefinition* again = nullptr;
    ASSERT_EQ(subFields->findOrCreatePromptingVarField(u"YEAR", again, RDFieldDefinition::StringType, u""),
        Status::Ok);
    EXPECT_EQ(again, subField) << "found, not made again";
    ASSERT_EQ(faceOf(subField)->get_ReportName(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Lines");
    SysFreeString(text);
}

} // namespace
