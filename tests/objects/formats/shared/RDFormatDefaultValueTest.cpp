/*
 * Exercises the three ways a default value is bound to a condition formula: as a number of its
 * own, as a reference to a caller's variable, or as a copy of raw bytes. Each bind function fills
 * a slot pointer, and the value is then read back as formula bytes and decoded or compared. A slot
 * that still holds a value at the end has to be released, either by ReleaseDefaultValue or by
 * binding with no formula.
 */
#include "objects/formats/shared/RDFormatDefaultValue.h"

#include "fields/formulas/ConditionFormulas.h"
#include "tests/objects/formats/FormatTestSupport.h"

using namespace objectstest;

namespace {

class FormatDefaultValueTest : public FormatTest {
protected:
    // A null value is recorded as a failure and gives empty bytes, so it is not dereferenced.
    // EXPECT is needed here because the fatal ASSERT macros return without a value and do not
    // compile in a function that returns one.
    static std::vector<uint8_t> valueOf(const RDFormatDefaultValue* value)
    {
        std::vector<uint8_t> bytes;
        EXPECT_NE(value, nullptr);
        if (value) {
            EXPECT_EQ(value->getValue(bytes), Status::Ok);
        }
        return bytes;
    }
};

TEST_F(FormatDefaultValueTest, NumbersAreKeptTimesAHundredAndFollowTheirSetter)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"1", 6, 24);
    RDFormatDefaultValue* slot = nullptr;
    ASSERT_TRUE(BindDefaultNumber(formula, 2, slot));
    double number = 0;
    ASSERT_TRUE(FormulaBytesToNumber(valueOf(slot), number));
    EXPECT_EQ(number, 200);
    RDFormatDefaultValue* bound = slot;
    ASSERT_TRUE(BindDefaultNumber(formula, 7, slot));
    EXPECT_EQ(slot, bound) << "an existing value stays";
    SetDefaultNumber(-3, slot);
    ASSERT_TRUE(FormulaBytesToNumber(valueOf(slot), number));
    EXPECT_EQ(number, -300);
    ASSERT_TRUE(BindDefaultNumber(nullptr, 0, slot));
    EXPECT_EQ(slot, nullptr) << "no formula: released";
}

TEST_F(FormatDefaultValueTest, ReferencesShowTheCurrentValue)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"1", 2);
    uint16_t flag = 0;
    RDFormatDefaultValue* flagSlot = nullptr;
    // The slot keeps the variable's address and not its contents, which is why the change to 1
    // made afterwards is seen. The variable must therefore outlive the slot or be replaced in it
    // first.
    ASSERT_TRUE(BindDefaultReference(formula, &flag, flagSlot));
    flag = 1;
    EXPECT_EQ(valueOf(flagSlot), FormulaFlagBytes(1));
    CString first(u"a");
    CString second(u"b");
    RDFormatDefaultValue* textSlot = nullptr;
    ASSERT_TRUE(BindDefaultReference(formula, &first, textSlot));
    EXPECT_EQ(FormulaBytesToString(valueOf(textSlot)), CString(u"a"));
    SetDefaultReference(&second, textSlot);
    EXPECT_EQ(FormulaBytesToString(valueOf(textSlot)), CString(u"b"));
    SetDefaultNumber(5, textSlot);
    EXPECT_EQ(FormulaBytesToString(valueOf(textSlot)), CString(u"b")) << "a reference is no number";
    ReleaseDefaultValue(flagSlot);
    ReleaseDefaultValue(textSlot);
    EXPECT_EQ(flagSlot, nullptr);
    EXPECT_EQ(textSlot, nullptr);
}

TEST_F(FormatDefaultValueTest, CopiesTakeTheSizeOfTheFormulasValueType)
{
    // Already times a hundred: the copy takes the bytes as they are, whereas BindDefaultNumber
    // multiplies, turning 2 into 200.
    const double number = 1250;
    const uint16_t flag = 1;
    const char16_t text[] = u"ok";
    struct Case {
        int32_t id;
        uint32_t valueKind;
        // The pointer carries no type, so the formula's value type decides how much is read. A
        // kind that does not fit the data would read the wrong number of bytes.
        const void* bytes;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {6, 24, &number, FormulaNumberBytes(1250)},
        {2, 22, &flag, FormulaFlagBytes(1)},
        {13, 23, text, FormulaStringBytes(CString(u"ok"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RDFormatDefaultValue* slot = nullptr;
        ASSERT_TRUE(BindDefaultCopy(conditionFormula(u"1", c.id, c.valueKind), c.bytes, slot));
        EXPECT_EQ(valueOf(slot), c.expected);
        ReleaseDefaultValue(slot);
    }
    RDFormulaFieldDefinition* formula = conditionFormula(u"1", 6, 24);
    // A date is not a type the copy accepts, so binding fails and the slot stays null, with
    // nothing to release.
    formula->setValueType(RDFieldDefinition::DateType);
    RDFormatDefaultValue* slot = nullptr;
    EXPECT_FALSE(BindDefaultCopy(formula, &number, slot));
    EXPECT_EQ(slot, nullptr);
}

} // namespace
