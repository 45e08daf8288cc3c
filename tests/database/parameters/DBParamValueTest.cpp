// The engine's values of command parameters in the data engine's raw
// forms: every VARIANT type's form, a missing value as 0, the day of a date
// and of a time alone, values and ranges read from the engine's value
// objects, and the infos that own their lists of values.
#include "database/parameters/DBParamValue.h"

#include "database/engine/VariantDates.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "platform/com/ComPtr.h"
#include "tests/support/DateDayNumbers.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Form = DBParamRawValue::Form;

double paramHundredthsIn(const DBParamRawValue& value)
{
    double number = 0;
    EXPECT_EQ(value.bytes.size(), sizeof number);
    if (value.bytes.size() == sizeof number)
        std::memcpy(&number, value.bytes.data(), sizeof number);
    return number;
}

std::vector<int32_t> paramDayAndSecondsIn(const DBParamRawValue& value)
{
    std::vector<int32_t> parts(2, -99);
    EXPECT_EQ(value.bytes.size(), 2 * sizeof(int32_t));
    if (value.bytes.size() == 2 * sizeof(int32_t))
        std::memcpy(parts.data(), value.bytes.data(), 2 * sizeof(int32_t));
    return parts;
}

VARIANT paramTestVariant(VARTYPE type, int64_t bits)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    value.llVal = bits;
    return value;
}

VARIANT paramTestDate(DATE date)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DATE;
    value.date = date;
    return value;
}

VARIANT paramTestDouble(double number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

class DBParamValueTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetYearShift(); }
    void TearDown() override { ForgetYearShift(); }
    ScratchRegistry m_registry;
};

TEST_F(DBParamValueTest, NumbersAreKeptAsTheirHundredthsAndAMissingValueAsZero)
{
    struct Case {
        const char* what;
        VARIANT value;
        double hundredths;
    };
    LONG seven = 7;
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &seven;
    const Case cases[] = {
        {"VT_I4 7", paramTestVariant(VT_I4, 7), 700},
        {"VT_I2 -3", paramTestVariant(VT_I2, static_cast<uint16_t>(-3)), -300},
        {"VT_R8 1.25", paramTestDouble(1.25), 125},
        {"VT_EMPTY", paramTestVariant(VT_EMPTY, 0), 0},
        {"VT_ERROR, a missing value", paramTestVariant(VT_ERROR, 0x80020004u), 0},
        {"a reference to VT_I4 7", reference, 700},
    };
    for (const Case& test : cases) {
        const DBParamRawValue raw = VariantToParamValue(test.value, 6);
        EXPECT_EQ(raw.form, Form::Number) << test.what;
        EXPECT_EQ(paramHundredthsIn(raw), test.hundredths) << test.what;
    }
}

TEST_F(DBParamValueTest, TextsBooleansAndOtherTypesTakeTheirOwnForms)
{
    VARIANT empty;
    VariantInit(&empty);
    empty.vt = VT_BSTR;
    empty.bstrVal = SysAllocString(u"");
    const DBParamRawValue none = VariantToParamValue(empty, 11);
    EXPECT_EQ(none.form, Form::Text);
    EXPECT_EQ(none.bytes, std::vector<uint8_t>(2, 0)) << "an empty text is one zero unit";
    VariantClear(&empty);
    VARIANT word;
    VariantInit(&word);
    word.vt = VT_BSTR;
    word.bstrVal = SysAllocString(u"ab");
    const DBParamRawValue text = VariantToParamValue(word, 11);
    ASSERT_EQ(text.bytes.size(), 6u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text.bytes.data())), u"ab");
    VariantClear(&word);

    const DBParamRawValue truth = VariantToParamValue(paramTestVariant(VT_BOOL, static_cast<uint16_t>(-1)), 8);
    EXPECT_EQ(truth.form, Form::Boolean);
    int16_t flag = 0;
    ASSERT_EQ(truth.bytes.size(), sizeof flag);
    std::memcpy(&flag, truth.bytes.data(), sizeof flag);
    EXPECT_EQ(flag, VARIANT_TRUE) << "the VARIANT_BOOL as it is";

    for (const VARTYPE other : {VT_UI1, VT_CY, VT_I8, VT_NULL, VT_DISPATCH}) {
        const DBParamRawValue raw = VariantToParamValue(paramTestVariant(other, 0), 6);
        EXPECT_FALSE(raw.hasValue()) << "vt " << other;
        EXPECT_TRUE(raw.bytes.empty()) << "vt " << other;
    }
}

TEST_F(DBParamValueTest, ADateKeepsItsCalendarDayAndATimeAloneHasDayZero)
{
    struct Case {
        const char* what;
        DATE date;
        int32_t valueType;
        int32_t day;
        int32_t seconds;
    };
    const Case cases[] = {
        {"noon of the zero date, a time", 0.5, 10, 0, 43200},
        {"noon of 30 December 1899, a date-time", 0.5, 15, 2415018, 43200},
        {"30 December 1899, a date", 0.0, 9, 2415018, 0},
        {"1 January 2000 06:00", 36526.25, 15, dayNumberOf(2000, 1, 1), 21600},
        {"29 December 1899 06:00", -1.25, 15, dayNumberOf(1899, 12, 29), 21600},
        {"no date", NoVariantDate, 15, -1, 0},
    };
    for (const Case& test : cases) {
        const DBParamRawValue raw = VariantToParamValue(paramTestDate(test.date), test.valueType);
        EXPECT_EQ(raw.form, Form::DayTime) << test.what;
        EXPECT_EQ(paramDayAndSecondsIn(raw), (std::vector<int32_t>{test.day, test.seconds})) << test.what;
    }
}

// An engine value object whose every call fails.
class FailingCommandParameterValue final : public IQECommandParameterValue {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT getValue(VARIANT* value) override
    {
        // A failing engine may leave a value behind; it is not taken.
        value->vt = VT_I4;
        value->lVal = 42;
        return E_FAIL;
    }
    HRESULT setValue(const VARIANT&) override { return E_FAIL; }
    HRESULT getEndValue(VARIANT*) override { return E_FAIL; }
    HRESULT setEndValue(const VARIANT&) override { return E_FAIL; }
    HRESULT isRange(VARIANT_BOOL*) override { return E_FAIL; }
    HRESULT setRange(VARIANT_BOOL) override { return E_FAIL; }
    HRESULT getRangeFlags(BYTE*) override { return E_FAIL; }
    HRESULT setRangeFlags(BYTE) override { return E_FAIL; }
};

ComPtr<IQECommandParameterValue> engineParamValue(const VARIANT& value, bool range, BYTE flags, const VARIANT& end)
{
    ComPtr<IQECommandParameterValue> made;
    EXPECT_EQ(CreateQECommandParameterValue(made.out()), S_OK);
    EXPECT_EQ(made->setValue(value), S_OK);
    EXPECT_EQ(made->setEndValue(end), S_OK);
    EXPECT_EQ(made->setRange(range ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    EXPECT_EQ(made->setRangeFlags(flags), S_OK);
    return made;
}

TEST_F(DBParamValueTest, AValueIsReadFromTheEnginesValueObject)
{
    const auto single = engineParamValue(paramTestVariant(VT_I4, 7), false, 0, paramTestVariant(VT_I4, 9));
    const DBParamValue value(single.get(), 6);
    EXPECT_EQ(paramHundredthsIn(value.getValue()), 700);
    EXPECT_FALSE(value.isRange());
    EXPECT_FALSE(value.getEndValue().hasValue()) << "no range, no end value, whatever the engine holds";
    EXPECT_EQ(value.getRangeFlags(), 0);

    const auto range = engineParamValue(paramTestDouble(1.25), true, 2 | 4, paramTestDouble(9.5));
    const DBParamValue spanned(range.get(), 6);
    EXPECT_TRUE(spanned.isRange());
    EXPECT_EQ(spanned.getRangeFlags(), 6);
    EXPECT_EQ(paramHundredthsIn(spanned.getValue()), 125);
    EXPECT_EQ(paramHundredthsIn(spanned.getEndValue()), 950);

    FailingCommandParameterValue failing;
    const DBParamValue fallback(&failing, 6);
    EXPECT_EQ(fallback.getValue().form, Form::Number);
    EXPECT_EQ(paramHundredthsIn(fallback.getValue()), 0) << "a value the engine does not give is 0";
    EXPECT_FALSE(fallback.isRange());
}

TEST_F(DBParamValueTest, AnInfoOwnsItsValuesAndAnyKeyFindsTheFirst)
{
    DBParamValueInfo info(u"@Region");
    EXPECT_EQ(info.getName(), CString(u"@Region"));
    EXPECT_EQ(info.getValues(), nullptr);
    auto* values = new DBParamValueList;
    for (const LONG number : {3, 5}) {
        const auto engine = engineParamValue(paramTestVariant(VT_I4, number), false, 0, VARIANT{});
        ASSERT_TRUE(values->add(new DBParamValue(engine.get(), 6)));
    }
    info.setValues(values);
    ASSERT_EQ(info.getValues(), values);
    EXPECT_EQ(values->find(u"anything"), values->getValue(0));
    int32_t index = -1;
    EXPECT_EQ(values->findWithIndex(u"", index), values->getValue(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(paramHundredthsIn(values->getValue(1)->getValue()), 500);
    EXPECT_EQ(values->getValue(2), nullptr);
    EXPECT_EQ(values->getValue(-1), nullptr);
    EXPECT_TRUE(info.matchesKey(u"other"));
}

} // namespace
