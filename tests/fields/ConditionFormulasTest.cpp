/*
 * Checks how condition formulas are classified, named, created, evaluated, attached and written to
 * the legacy archive form. The fixture makes formulas in a test report, and the services double is
 * scripted by formula text, so a formula with the text "scripted" yields whatever the test set
 * last. Whole-number evaluators take results in hundredths: 300 becomes 3. Where a test evaluates
 * a result that does not fit, the evaluator returns an error status and sets its output to zero. A
 * formula comes from the fixture with one use, which the test has to give back at its end.
 */
#include "fields/ConditionFormulas.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

using namespace reporttest;

namespace {

class ConditionFormulasTest : public ReportTest {
protected:
    // A condition formula of the report with `text`, holding one use.
    RDFormulaFieldDefinition* conditionFormula(const char16_t* text, int32_t id = 15, uint32_t valueKind = 21)
    {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. If
        // creation fails, the caller gets whatever the call left in the pointer, which starts as
        // null. The default id 15 matters too: it names the formula Boolean_Output_Type, and the
        // error message test looks for that name.
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(m_report.fields, CString(text), valueKind, id, nullptr, formula),
            Status::Ok);
        return formula;
    }

    // A default value that answers a fixed number (x 100).
    class FixedDefault final : public FormulaDefaultValue {
    public:
        // Takes the number already multiplied by 100, so FixedDefault(300) stands for 3.
        explicit FixedDefault(double hundredths) : m_hundredths(hundredths) {}
        // Counting does nothing because the tests keep these defaults on the stack. A release that
        // deleted the object would free memory that was never allocated on the heap.
        void addRef() override {}
        void release() override {}
        uint32_t getValue(std::vector<uint8_t>& bytes) const override
        {
            bytes = FormulaNumberBytes(m_hundredths);
            return 0;
        }

    private:
        double m_hundredths;
    };

    TestReport m_report;
    FormulaServicesDouble m_services;
    TestDataContext m_context;
};

TEST_F(ConditionFormulasTest, EveryAttributeBelongsToTheCategoryOfItsFormatClass)
{
    struct Row {
        int32_t category;
        std::vector<int32_t> attributes;
    };
    // Category 0 collects the ids that belong to no category. Some of them lie inside 1 to 90,
    // such as 46 and 54, and others probe beyond both ends, such as -1 and 91.
    const Row rows[] = {
        {1, {59, 60, 61, 62, 63, 64, 65, 66, 67, 68}},
        {2, {41, 42, 43, 44, 45, 47, 48, 49, 50, 51}},
        {3, {69, 81, 82, 83, 84, 85}},
        {4, {52, 53, 55, 56, 57, 58, 76, 87, 89}},
        {5, {70, 86}},
        {6, {1}},
        {7, {77, 90}},
        {8, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 79}},
        {9, {15}},
        {10, {16, 17, 18, 19, 20, 21, 22, 23, 24, 71, 72, 73, 74, 75, 78}},
        {11, {25, 26, 27, 28, 29, 30, 31, 32, 33}},
        {12, {34, 35}},
        {0, {-1, 0, 36, 37, 38, 39, 40, 46, 54, 80, 88, 91, 92, 200}},
    };
    int32_t seen = 0;
    for (const Row& row : rows) {
        for (int32_t attribute : row.attributes) {
            SCOPED_TRACE(attribute);
            EXPECT_EQ(GetFormatFormulaCategory(attribute), row.category);
            // The probes outside 1 to 90 are not counted, so the total shows whether an id was
            // dropped from the table above. Adding an attribute means changing this bound, the
            // expected total and a row.
            if (attribute >= 1 && attribute <= 90)
                ++seen;
        }
    }
    EXPECT_EQ(seen, 90) << "each of the ninety attributes is listed once";
}

TEST_F(ConditionFormulasTest, FormulaNamesComeFromTheFormatFormulaTable)
{
    // An id before the first name, after the last or far outside gives an empty string. It must
    // not give a null pointer, since the comparison below builds a string from the result.
    const std::pair<int32_t, const char16_t*> names[] = {
        {0, u""},
        {1, u"Suppress_If_Duplicate"},
        {2, u"Suppress_If_Zero"},
        {3, u"Negative_Type"},
        {15, u"Boolean_Output_Type"},
        {41, u"Left_Line_Style"},
        {51, u"Fill_Style"},
        {69, u"Font_Color"},
        {77, u"Text_Interpretation"},
        {79, u"Use_Reverse_Sign_For_Display"},
        {85, u"Font_Name"},
        {90, u"Text_ReadingOrder"},
        {91, u""},
        {93, u""},
    };
    for (const auto& [id, name] : names) {
        SCOPED_TRACE(id);
        EXPECT_EQ(std::u16string(GetFormatFormulaName(id)), std::u16string(name));
    }
}

TEST_F(ConditionFormulasTest, ANewConditionFormulaIsNamedAfterItsIdAndTypedByItsValueKind)
{
    // The id and the value kind work independently: id 6 supplies the name, while value kind 24
    // makes the formula a number. Further down, value kind 23 makes a string.
    RDFormulaFieldDefinition* formula = conditionFormula(u"1", 6, 24);
    EXPECT_EQ(formula->getName(), CString(u"N_Decimal_Places"));
    EXPECT_EQ(formula->getUseKind(), RDFormulaFieldDefinition::FormatFormula);
    EXPECT_EQ(formula->getValueType(), RDFieldDefinition::NumberType);
    EXPECT_EQ(formula->getFormulaText(), CString(u"1"));
    EXPECT_EQ(formula->getUseCount(), 1);
    // An id without a name keeps the provisional one.
    RDFormulaFieldDefinition* unnamed = conditionFormula(u"", 92, 23);
    EXPECT_EQ(unnamed->getName(), CString(u"???"));
    EXPECT_EQ(unnamed->getValueType(), RDFieldDefinition::StringType);
    formula->releaseUse();
    unnamed->releaseUse();
}

TEST_F(ConditionFormulasTest, IndexesMustBeWholeAndInsideTheRange)
{
    struct Case {
        double result;
        uint16_t count;
        int16_t low;
        uint32_t status;
        int32_t value;
    };
    // A result is accepted when it is whole after division by 100 and lies from `low` to `low +
    // count - 1`. With count 17 and low -6 that is -6 to 10, so 1000 gives 10 while 1100 is
    // refused. With count 5 and low 0, 500 is already one past the end, and 250 is refused because
    // 2.5 is not whole.
    const Case cases[] = {
        {200, 5, 0, 0, 2},
        {250, 5, 0, 28931, 0},
        {700, 5, 0, 28931, 0},
        {500, 5, 0, 28931, 0},
        {400, 5, 0, 0, 4},
        {-100, 5, 0, 28931, 0},
        {-600, 17, -6, 0, -6},
        {1000, 17, -6, 0, 10},
        {1100, 17, -6, 28931, 0},
        {-700, 17, -6, 28931, 0},
    };
    RDFormulaFieldDefinition* formula = conditionFormula(u"scripted");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        m_services.yieldsNumber(u"scripted", c.result);
        // Starts at a value no case expects, so a refused result has to be seen setting the output
        // to 0.
        int32_t value = 99;
        EXPECT_EQ(evaluateAsEnumeration(*formula, &m_context, c.count, c.low, value, nullptr, 0, 0), c.status);
        EXPECT_EQ(value, c.value);
        if (c.status) {
            EXPECT_EQ(currentErrorCode(), c.status);
        }
        // The error of one case must not remain current, or the next failing case could pass on an
        // old code.
        ClearCurrentError();
    }
    EXPECT_EQ(m_services.lastContext, &m_context);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, ABadResultSaysSoAndNamesTheFormula)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"scripted");
    m_services.yieldsNumber(u"scripted", 250);
    int32_t value = 0;
    ASSERT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, nullptr, 0, 0), FormulaStatus::BadFormulaResult);
    CString text;
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), FormulaStatus::BadFormulaResult);
    // Copied into a standard string so that find can be used. The message must hold both the
    // general sentence and the name of the formula that failed.
    const std::u16string message(static_cast<const char16_t*>(text));
    // The narrowed copy is just for the failure output, since a 16-bit string would not print as
    // readable text.
    EXPECT_NE(message.find(u"Bad formula result."), std::u16string::npos) << std::string(message.begin(), message.end());
    EXPECT_NE(message.find(u"Boolean_Output_Type"), std::u16string::npos);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, WithoutAValueTheDefaultSourceOrZeroIsTaken)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"nothing");
    m_services.yieldsNothing(u"nothing");
    // Starts at 7 so that the 0 below proves the evaluator wrote it. No result and no default
    // source together count as success, not as an error.
    int32_t value = 7;
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(value, 0);
    FixedDefault three(300);
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, &three, 0, 0), Status::Ok);
    EXPECT_EQ(value, 3);
    // The default value is range-tested as any result.
    FixedDefault nine(900);
    // 900 means 9, which lies outside 0 to 4. The default gets no exemption from the range, and
    // the 3 left by the call before is overwritten with 0.
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, &nine, 0, 0), 28931u);
    EXPECT_EQ(value, 0);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, EachEvaluatorConvertsItsKindOfResult)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"scripted");
    // 6553500 is 65535 in hundredths, the largest 16-bit word. The next step, 6553600, would be
    // 65536 and is refused rather than wrapped round to 0 with a success status.
    m_services.yieldsNumber(u"scripted", 6553500);
    uint16_t word = 0;
    EXPECT_EQ(evaluateAsWord(*formula, &m_context, word, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(word, 65535);
    m_services.yieldsNumber(u"scripted", 6553600);
    EXPECT_EQ(evaluateAsWord(*formula, &m_context, word, nullptr, 0, 0), 28931u);
    EXPECT_EQ(word, 0);
    // The lowest 32-bit value in hundredths: -214748364800 / 100 = -2147483648. The scaled figure
    // itself does not fit in 32 bits, so the division has to come before the narrowing.
    m_services.yieldsNumber(u"scripted", -214748364800.0);
    int32_t whole = 0;
    EXPECT_EQ(evaluateAsLong(*formula, &m_context, whole, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(whole, INT32_MIN);
    // 429496729500 / 100 = 4294967295, the largest unsigned 32-bit value. A detour through a
    // signed 32-bit integer would lose it.
    m_services.yieldsNumber(u"scripted", 429496729500.0);
    uint32_t dword = 0;
    EXPECT_EQ(evaluateAsDword(*formula, &m_context, dword, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(dword, 4294967295u);
    // evaluateAsNumber hands the result on without dividing by 100, so 12.5 stays 12.5. The
    // whole-number evaluators would refuse the same result.
    m_services.yieldsNumber(u"scripted", 12.5);
    double number = 0;
    EXPECT_EQ(evaluateAsNumber(*formula, &m_context, number, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(number, 12.5);
    m_services.yieldsFlag(u"scripted", 1);
    uint16_t flag = 0;
    EXPECT_EQ(evaluateAsFlag(*formula, &m_context, flag, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(flag, 1);
    uint8_t byte = 0;
    EXPECT_EQ(evaluateAsByte(*formula, &m_context, byte, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(byte, 1);
    m_services.yieldsText(u"scripted", u"\u20ac");
    CString text;
    EXPECT_EQ(evaluateAsString(*formula, &m_context, text, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(text, CString(u"\u20ac"));
    // A text or a boolean where a number is expected does not fit.
    EXPECT_EQ(evaluateAsNumber(*formula, &m_context, number, nullptr, 0, 0), 28931u);
    EXPECT_EQ(number, 0);
    // The script still yields text at this point, so the boolean has to be set again to test the
    // second kind that does not fit.
    m_services.yieldsFlag(u"scripted", 1);
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, whole, nullptr, 0, 0), 28931u);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, AFormulaWithoutValidCodeIsABadFormulaCode)
{
    // Not in use: a changed text leaves no code.
    RDFormulaFieldDefinition* formula = conditionFormula(u"old");
    formula->releaseUse();
    formula = conditionFormula(u"old");
    // The order matters: the hold is taken before the last use is given back, so the formula
    // outlives that use and can still be changed and evaluated. It is dropped at the end of the
    // test.
    formula->addHold();
    formula->releaseUse();
    formula->setFormulaText(CString(u"new"), 0);
    int32_t value = 5;
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, nullptr, 0, 0), FormulaStatus::BadFormulaCode);
    EXPECT_EQ(value, 0);
    // The formula is turned down before the services are asked to evaluate it, so no evaluation is
    // counted.
    EXPECT_EQ(m_services.evaluations, 0);
    formula->releaseHold();
}

TEST_F(ConditionFormulasTest, AttachingToNoObjectClearsTheOwnerAndKeepsTheCurrentField)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"1");
    RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    EXPECT_EQ(AttachConditionFormulaToField(formula, field), Status::Ok);
    // Gives the formula an owner first. Otherwise the null owner checked below would prove
    // nothing.
    formula->setOwnerObject(m_report.fields);
    EXPECT_EQ(AttachConditionFormula(formula, nullptr), Status::Ok);
    EXPECT_EQ(formula->getOwnerObject(), nullptr);
    EXPECT_EQ(formula->getCurrentField(), field);
    // A null formula is accepted and answers Ok, so callers may pass an optional formula without
    // testing it. A null field is accepted as well and leaves the current field as it was.
    EXPECT_EQ(AttachConditionFormula(nullptr, nullptr), Status::Ok);
    EXPECT_EQ(AttachConditionFormulaToField(formula, nullptr), Status::Ok);
    EXPECT_EQ(formula->getCurrentField(), field);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, AnOptionalFormulaRoundTripsThroughTheLegacyForm)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"{@Total} > 3", 1, 22);
    // Writes a formula followed by an absent one. The second write runs only if the first returned
    // 0, so the first failure is the status that comes back.
    LegacyBytes bytes([&](CSArchive& archive) {
        uint32_t status = WriteOptionalObject(archive, formula);
        return status ? status : WriteOptionalObject(archive, nullptr);
    });
    RDFieldDefinition* first = nullptr;
    RDFieldDefinition* second = nullptr;
    // Reads in the order of writing. The absent object has to take up its own place in the archive
    // and come back as null without disturbing the one before it.
    EXPECT_EQ(bytes.read([&](CSArchive& archive) {
        uint32_t status = ReadOptionalObject(archive, first, m_report.fields, nullptr);
        return status ? status : ReadOptionalObject(archive, second, m_report.fields, nullptr);
    }),
        Status::Ok);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFormulaText(), CString(u"{@Total} > 3"));
    EXPECT_EQ(first->getUseKind(), RDFormulaFieldDefinition::FormatFormula);
    EXPECT_EQ(second, nullptr);
    // Assigning null gives up the reference that reading placed in `first`.
    AssignFieldDefinitionRef(first, static_cast<RDFieldDefinition*>(nullptr), nullptr, 0);
    formula->releaseUse();
}

} // namespace
