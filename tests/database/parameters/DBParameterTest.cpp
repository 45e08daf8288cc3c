/*
 * Runs DBParameter, and the prompt values built from it, against parameters kept in memory. The
 * tests add a parameter to one stored procedure, give it a type, direction, options or default
 * value, then wrap it in a DBParameter and read the same facts back. Two tests go a step further:
 * a DBDatabaseTable collects the procedure's parameters into a list and BuildPromptParameterValues
 * turns that list into prompt descriptions. The procedure is shared within a test, so parameters
 * added earlier are still there when the list is collected.
 */
#include "database/parameters/DBParameter.h"

#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBDatabaseTable.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <cstring>

namespace {

// The implicit upcast hands DBParameter's constructor an IQEParameter pointer instead of the
// concrete test type.
IQEParameter* asParameter(MemoryParameter* parameter)
{
    return parameter;
}

// Gives a test one procedure with the alias S. The fixture keeps a plain pointer and does not free
// the table.
class DBParameterTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_procedure = makeConnection()->addTableNamed(u"SalesBy");
        m_procedure->setAlias(u"S");
    }
    MemoryTable* m_procedure = nullptr;
};

TEST_F(DBParameterTest, IntegerParametersAreNumbers)
{
    const int32_t integerTypes[] = {0, 1, 2, 3, 4, 5};
    // Integer types 0 to 5 all come back as 6, the number type. The name @n is added six times, so
    // the table must accept repeated names.
    for (int32_t type : integerTypes)
        EXPECT_EQ(DBParameter(asParameter(m_procedure->addParameter(u"@n", type, QEParameterInput)), nullptr).getValueType(), 6);
    EXPECT_EQ(DBParameter(asParameter(m_procedure->addParameter(u"@d", 9, QEParameterInput)), nullptr).getValueType(), 9);
}

struct DirectionCase {
    LONG direction;
    bool input;
    bool output;
};

// Direction 3 is both input and output, 0 is neither, and 4 and 5 count as outputs although they
// differ from 2.
TEST_F(DBParameterTest, TheDirectionTellsInputsFromOutputs)
{
    const DirectionCase cases[] = {
        {0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, true}, {5, false, true},
    };
    for (const DirectionCase& direction : cases) {
        DBParameter parameter(asParameter(m_procedure->addParameter(u"@p", 6, direction.direction)), nullptr);
        EXPECT_EQ(parameter.isInput(), direction.input) << direction.direction;
        EXPECT_EQ(parameter.isOutput(), direction.output) << direction.direction;
    }
}

TEST_F(DBParameterTest, OptionsAndTextsComeFromTheEngine)
{
    MemoryParameter* engineParameter = m_procedure->addParameter(u"@From", 9, QEParameterInput);
    MemoryParameter::Options options;
    options.allowsNull = true;
    options.allowsMultipleValues = true;
    options.allowsRange = true;
    options.allowsDiscrete = false;
    options.inGroup = true;
    options.exclusiveGroup = true;
    // 0x10003 has a bit set above the low 16, so a group number read at full width would give
    // 65539 instead of 3.
    options.groupNumber = 0x10003;
    engineParameter->setOptions(options);
    engineParameter->setParameterText(u"from date");
    engineParameter->setPrompt(u"Sales from");
    DBParameter parameter(asParameter(engineParameter), nullptr);

    EXPECT_TRUE(parameter.allowsNullValue());
    EXPECT_TRUE(parameter.allowsMultipleValues());
    EXPECT_TRUE(parameter.allowsRangeValues());
    EXPECT_FALSE(parameter.allowsDiscreteValues());
    EXPECT_TRUE(parameter.isPlacedInGroup());
    EXPECT_TRUE(parameter.isExclusiveGroup());
    EXPECT_EQ(parameter.getGroupNumber(), 3) << "the low 16 bits";
    EXPECT_EQ(parameter.getName(), u"@From");
    EXPECT_EQ(parameter.getParameterText(), u"from date");
    EXPECT_EQ(parameter.getDescription(), u"Sales from");
    // The alias was set on the procedure in SetUp, so it is reached through the parameter's table.
    EXPECT_EQ(parameter.getTableAlias(), u"S");
}

TEST_F(DBParameterTest, AParameterWithoutAnEngineParameterAnswersNothing)
{
    DBParameter parameter(nullptr);
    EXPECT_FALSE(parameter.isInput());
    EXPECT_FALSE(parameter.isOutput());
    EXPECT_FALSE(parameter.allowsNullValue());
    EXPECT_EQ(parameter.getGroupNumber(), 0);
    EXPECT_EQ(parameter.getName(), u"");
    EXPECT_EQ(parameter.getTableAlias(), u"");
    EXPECT_EQ(parameter.getLength(), 0);
    uint8_t buffer[8] = {};
    // Starts as false, so the later check shows that the call sets it even when it returns false.
    bool noValue = false;
    EXPECT_FALSE(parameter.getDefaultValue(buffer, sizeof buffer, noValue));
    EXPECT_TRUE(noValue);
    // A table is an engine object but not a parameter, so the wrapper must end up holding null
    // rather than a wrongly typed pointer.
    MemoryTable* notAParameter = m_procedure;
    EXPECT_EQ(DBParameter(static_cast<IQETable*>(notAParameter), nullptr).get(), nullptr);
}

TEST_F(DBParameterTest, TheDefaultValueIsHeldAsTheReportHoldsItsType)
{
    MemoryParameter* engineParameter = m_procedure->addParameter(u"@Rate", 6, QEParameterInput);
    DBParameter parameter(asParameter(engineParameter), nullptr);
    double amount = 0;
    bool noValue = false;
    // A parameter without a default is a successful read with noValue set. That differs from a
    // wrapper with no engine parameter, where the call returns false.
    ASSERT_TRUE(parameter.getDefaultValue(&amount, sizeof amount, noValue));
    EXPECT_TRUE(noValue) << "no default value";

    VARIANT rate;
    VariantInit(&rate);
    rate.vt = VT_R8;
    rate.dblVal = 1.25;
    engineParameter->setDefaultValue(rate);
    // The same variables are used again, so noValue has to be reset to false here. The amount is
    // 1.25 * 100 = 125.
    ASSERT_TRUE(parameter.getDefaultValue(&amount, sizeof amount, noValue));
    EXPECT_FALSE(noValue);
    EXPECT_DOUBLE_EQ(amount, 125.0) << "numbers are held in hundredths";

    MemoryParameter* named = m_procedure->addParameter(u"@Region", 11, QEParameterInput);
    VARIANT north = textValue(u"North");
    named->setDefaultValue(north);
    // The local string is freed before the default is read, so the read cannot lean on this
    // VARIANT.
    VariantClear(&north);
    // Four characters take 8 bytes: room for three letters and the terminator. The x filling makes
    // a missing terminator visible, as nothing in the array is zero beforehand.
    char16_t text[4] = {u'x', u'x', u'x', u'x'};
    ASSERT_TRUE(DBParameter(asParameter(named), nullptr).getDefaultValue(text, sizeof text, noValue));
    EXPECT_EQ(std::u16string(text), u"Nor") << "cut to the buffer and terminated";
}

TEST_F(DBParameterTest, PromptDescriptionsCarryTheDefaultValueAndItsText)
{
    MemoryParameter* withDefault = m_procedure->addParameter(u"@Year", 4, QEParameterInput);
    VARIANT year;
    VariantInit(&year);
    year.vt = VT_I4;
    year.lVal = 2024;
    withDefault->setDefaultValue(year);
    withDefault->setPrompt(u"Which year?");
    MemoryParameter* without = m_procedure->addParameter(u"@Region", 11, QEParameterInput);
    MemoryParameter::Options nullable;
    nullable.allowsNull = true;
    without->setOptions(nullable);
    DBParameterList parameters;
    // The temporary table object is gone after this statement, while the list is still used below.
    ASSERT_EQ(DBDatabaseTable(nullptr, m_procedure).getParameters(parameters, true), 0u);

    PromptParameterValueList values;
    ASSERT_EQ(BuildPromptParameterValues(parameters, values), 0u);
    ASSERT_EQ(values.getSize(), 2);
    const PromptParameterValue& first = *values.getValue(0);
    EXPECT_EQ(first.name, u"@Year");
    EXPECT_EQ(first.promptText, u"Which year?");
    EXPECT_EQ(first.valueType, 6);
    EXPECT_TRUE(first.hasDefault);
    // The text shows the plain year, while the held bytes below carry 2024 * 100 = 202400.
    EXPECT_EQ(first.defaultText, u"2024");
    double held = 0;
    // The default is stored as raw bytes, so it is copied into a double instead of being read
    // through a cast pointer.
    std::memcpy(&held, first.defaultValue.data(), sizeof held);
    EXPECT_DOUBLE_EQ(held, 202400.0);
    const PromptParameterValue& second = *values.getValue(1);
    EXPECT_FALSE(second.hasDefault);
    EXPECT_TRUE(second.allowsNull);
    DeletePromptParameterValues(values);
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(DBParameterTest, AStringDefaultLongerThanTheBufferIsReadWhole)
{
    // 70000 characters exceed what a 16-bit count can hold, 65534 plus a terminator makes exactly
    // 65535, and 3 is the short case.
    const struct {
        size_t length;
    } cases[] = {{70000}, {65534}, {3}};
    for (const auto& each : cases) {
        const std::u16string text(each.length, u'x');
        MemoryParameter* parameter = m_procedure->addParameter(u"@Note", 11, QEParameterInput);
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
        parameter->setDefaultValue(value);
        VariantClear(&value);
        DBParameterList parameters;
        ASSERT_EQ(DBDatabaseTable(nullptr, m_procedure).getParameters(parameters, true), 0u);
        PromptParameterValueList values;
        ASSERT_EQ(BuildPromptParameterValues(parameters, values), 0u);
        // The procedure gains one more parameter in each pass, so the list grows from one to three
        // entries and the newest is the last.
        const PromptParameterValue& read = *values.getValue(values.getSize() - 1);
        ASSERT_TRUE(read.hasDefault) << each.length;
        EXPECT_EQ(read.defaultText.GetLength(), static_cast<int>(each.length));
        // The string is built from a bare pointer and finds its end by the terminator, so the
        // stored bytes must include one.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(read.defaultValue.data())), text) << each.length;
        EXPECT_TRUE(read.inUse);
    }
}

} // namespace
