/*
 * Checks the functions behind a report's condition formulas, from looking up an attribute's
 * category and name to creating, evaluating, attaching and storing a formula. The fixture supplies
 * a report, a services double and a data context. An evaluation test scripts a result for a
 * formula text, calls an evaluator, then compares the status, the converted value and the last
 * value kept on the formula. Numbers are scripted in hundredths, so 300 converts to the index 3. A
 * created formula holds one use, and the test must give it back with releaseUse.
 */
#include "fields/formulas/ConditionFormulas.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <cstdint>
#include <functional>
#include <string>

using namespace reporttest;

namespace {

class ConditionFormulasTest : public ReportTest {
protected:
    // A condition formula of the report with `text`, holding one use.
    RDFormulaFieldDefinition* conditionFormula(const char16_t* text, int32_t id = 15, uint32_t valueKind = 21)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        // ASSERT_EQ returns from a void function and cannot be used in one with a result, so a
        // failed creation is recorded here and the helper still returns. The pointer starts as
        // null so that it has a defined value in that case.
        EXPECT_EQ(CreateConditionFormulaField(m_report.fields, CString(text), valueKind, id, nullptr, formula),
            Status::Ok);
        return formula;
    }

    // A default value that answers a fixed number (x 100).
    class FixedDefault final : public FormulaDefaultValue {
    public:
        explicit FixedDefault(double hundredths) : m_hundredths(hundredths) {}
        // Counting references does nothing because the object is a local of the test, which must
        // outlive the calls it is passed to.
        void addRef() override {}
        void release() override {}
        uint32_t getValue(std::vector<uint8_t>& bytes) const override
        {
            // The number is passed on in the same byte form that a formula's last value has, still
            // in hundredths: FixedDefault(300) ends up as the index 3.
            bytes = FormulaNumberBytes(m_hundredths);
            return 0;
        }

    private:
        double m_hundredths;
    };

    // Members are destroyed in reverse order, so the report outlives both the services and the
    // context.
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
    // Category 0 is the answer for an attribute that belongs to no category. Its row holds the
    // gaps between 1 and 90, such as 46 and 54, and values outside that range on both sides.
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
    // Rows 1 to 12 list 81 attributes and the row of category 0 adds nine more in range (36 to 40,
    // 46, 54, 80 and 88), which makes 90. The range check below keeps -1, 0, 91, 92 and 200 out of
    // the count.
    int32_t seen = 0;
    for (const Row& row : rows) {
        for (int32_t attribute : row.attributes) {
            SCOPED_TRACE(attribute);
            EXPECT_EQ(GetFormatFormulaCategory(attribute), row.category);
            if (attribute >= 1 && attribute <= 90)
                ++seen;
        }
    }
    EXPECT_EQ(seen, 90) << "each of the ninety attributes is listed once";
}

TEST_F(ConditionFormulasTest, FormulaNamesComeFromTheFormatFormulaTable)
{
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
        // Both sides are turned into strings so that their text is compared; two character
        // pointers would be compared by address.
        EXPECT_EQ(std::u16string(GetFormatFormulaName(id)), std::u16string(name));
    }
}

TEST_F(ConditionFormulasTest, ANewConditionFormulaIsNamedAfterItsIdAndTypedByItsValueKind)
{
    // The id picks the name and the value kind picks the type: id 6 gives N_Decimal_Places, kind
    // 24 a number and kind 23, used below, a string.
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

// Each evaluator hands its formula's result to the conversion for its
// option (whose rules the report tests' table gives) and keeps the result
// as the formula's last value.
struct EvaluatorCase {
    const char* what;
    // One signature serves all evaluators: a numeric one answers through the double and leaves the
    // string alone, the string one does the opposite. A double holds each 32-bit integer exactly,
    // so the comparison loses nothing.
    std::function<uint32_t(RDFormulaFieldDefinition&, FormulaDataSource*, double&, CString&)> evaluate;
    FormulaValue result;
    uint32_t status;
    double number;
    const char16_t* text;
};

// Adapts an evaluator with a typed output to the common signature of EvaluatorCase, widening its
// result to a double.
template <typename Out, typename Evaluate> auto intoNumber(Evaluate evaluate)
{
    return [evaluate](RDFormulaFieldDefinition& formula, FormulaDataSource* context, double& number, CString&) {
        // Starts at a value that no case expects. The refused cases expect 0, so they pass only if
        // the evaluator itself resets its output on failure.
        Out out = 99;
        const uint32_t status = evaluate(formula, context, out);
        number = static_cast<double>(out);
        return status;
    };
}

TEST_F(ConditionFormulasTest, EachEvaluatorConvertsTheResultForItsOption)
{
    // The bounds are 17 and -6. A result of -600 gives -6, the low end, while 1100 gives 11, which
    // is -6 + 17 and the first value past the top.
    const auto enumeration = intoNumber<int32_t>([](auto& formula, auto* context, int32_t& out) {
        return evaluateAsEnumeration(formula, context, 17, -6, out, nullptr, 0, 0);
    });
    const auto index = intoNumber<int32_t>([](auto& formula, auto* context, int32_t& out) {
        return evaluateAsIndex(formula, context, 5, out, nullptr, 0, 0);
    });
    const auto word = intoNumber<uint16_t>([](auto& formula, auto* context, uint16_t& out) {
        return evaluateAsWord(formula, context, out, nullptr, 0, 0);
    });
    const auto whole = intoNumber<int32_t>([](auto& formula, auto* context, int32_t& out) {
        return evaluateAsLong(formula, context, out, nullptr, 0, 0);
    });
    const auto dword = intoNumber<uint32_t>([](auto& formula, auto* context, uint32_t& out) {
        return evaluateAsDword(formula, context, out, nullptr, 0, 0);
    });
    const auto number = intoNumber<double>([](auto& formula, auto* context, double& out) {
        return evaluateAsNumber(formula, context, out, nullptr, 0, 0);
    });
    const auto flag = intoNumber<uint16_t>([](auto& formula, auto* context, uint16_t& out) {
        return evaluateAsFlag(formula, context, out, nullptr, 0, 0);
    });
    const auto byte = intoNumber<uint8_t>([](auto& formula, auto* context, uint8_t& out) {
        return evaluateAsByte(formula, context, out, nullptr, 0, 0);
    });
    const auto string = [](RDFormulaFieldDefinition& formula, FormulaDataSource* context, double&, CString& text) {
        // Filled beforehand so that the refused case, which expects an empty text, shows that the
        // evaluator clears it.
        text = u"preset";
        return evaluateAsString(formula, context, text, nullptr, 0, 0);
    };
    const FormulaValue yes = FormulaValue::ofBoolean(true);
    const FormulaValue euro = FormulaValue::ofText(u"\u20ac");
    // The cases sit on the edges of each type: 6553500 is 65535, the largest 16-bit word, and
    // 6553600 is one too many. evaluateAsNumber does not divide, so 12.5 stays 12.5. A text for a
    // number and a number for a text are both refused with 28931.
    const EvaluatorCase cases[] = {
        {"enumeration from its low", enumeration, FormulaValue::ofNumber(-600), 0, -6, u""},
        {"enumeration above", enumeration, FormulaValue::ofNumber(1100), 28931, 0, u""},
        {"index", index, FormulaValue::ofNumber(400), 0, 4, u""},
        {"index at its count", index, FormulaValue::ofNumber(500), 28931, 0, u""},
        {"word", word, FormulaValue::ofNumber(6553500), 0, 65535, u""},
        {"word above", word, FormulaValue::ofNumber(6553600), 28931, 0, u""},
        {"long", whole, FormulaValue::ofNumber(-214748364800.0), 0, INT32_MIN, u""},
        {"dword", dword, FormulaValue::ofNumber(429496729500.0), 0, 4294967295.0, u""},
        {"negative dword", dword, FormulaValue::ofNumber(-100), 28931, 0, u""},
        {"number", number, FormulaValue::ofNumber(12.5), 0, 12.5, u""},
        {"a text for a number", number, euro, 28931, 0, u""},
        {"flag", flag, yes, 0, 1, u""},
        {"byte", byte, yes, 0, 1, u""},
        {"string", string, euro, 0, 0, u"\u20ac"},
        {"a number for a string", string, FormulaValue::ofNumber(100), 28931, 0, u""},
    };
    RDFormulaFieldDefinition* formula = conditionFormula(u"scripted");
    for (const EvaluatorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Results are scripted by formula text, so one formula serves all cases and each round
        // replaces the result of the round before.
        m_services.evaluatesTo(u"scripted", c.result);
        double value = 0;
        CString text;
        EXPECT_EQ(c.evaluate(*formula, &m_context, value, text), c.status);
        EXPECT_EQ(value, c.number);
        EXPECT_EQ(text, CString(c.text));
        EXPECT_EQ(m_services.lastContext, &m_context);
        ASSERT_NE(formula->getLastValue(), nullptr);
        // The last value is the raw result, before conversion. It is kept even when the conversion
        // refuses it, as with 6553600 for a word.
        EXPECT_EQ(*formula->getLastValue(), FormulaValueBytes(c.result));
        // A refused case leaves an error behind, which must not carry over into the next round.
        ClearCurrentError();
    }
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, ABadResultSaysSoAndNamesTheFormula)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"scripted");
    // 250 stands for 2.5. That lies below the count of 5, so it is the fraction and not the range
    // that makes it a bad result.
    m_services.yieldsNumber(u"scripted", 250);
    int32_t value = 0;
    ASSERT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, nullptr, 0, 0), FormulaStatus::BadFormulaResult);
    CString text;
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), FormulaStatus::BadFormulaResult);
    const std::u16string message(static_cast<const char16_t*>(text));
    // The message is narrowed to plain characters just for the failure output.
    EXPECT_NE(message.find(u"Bad formula result."), std::u16string::npos) << std::string(message.begin(), message.end());
    EXPECT_NE(message.find(u"Boolean_Output_Type"), std::u16string::npos);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, WithoutAValueTheDefaultSourceOrZeroIsTaken)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"nothing");
    m_services.yieldsNothing(u"nothing");
    // A value other than 0 shows that the evaluator writes its output even when the formula yields
    // nothing.
    int32_t value = 7;
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, nullptr, 0, 0), Status::Ok);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(formula->getLastValue(), nullptr);
    FixedDefault three(300);
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, &three, 0, 0), Status::Ok);
    EXPECT_EQ(value, 3);
    // The formula reads the same default as DefaultAttribute.
    EXPECT_EQ(m_services.defaultsSeen[u"nothing"].number, 300);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, AFailedEvaluationLeavesNoLastValue)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"scripted");
    // A successful evaluation comes first so that there is a last value for the failing one to
    // clear. Otherwise the null check at the end would hold from the start.
    m_services.yieldsNumber(u"scripted", 300);
    ASSERT_EQ(EvaluateConditionFormula(*formula, &m_context, nullptr, 0, 0), Status::Ok);
    ASSERT_NE(formula->getLastValue(), nullptr);
    EXPECT_EQ(*formula->getLastValue(), FormulaNumberBytes(300));
    m_services.failsToEvaluate(u"scripted", 28930);
    EXPECT_EQ(EvaluateConditionFormula(*formula, &m_context, nullptr, 0, 0), 28930u);
    EXPECT_EQ(formula->getLastValue(), nullptr);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, AFormulaWithoutValidCodeIsABadFormulaCode)
{
    // Not in use: a changed text leaves no code.
    RDFormulaFieldDefinition* formula = conditionFormula(u"old");
    formula->releaseUse();
    formula = conditionFormula(u"old");
    // The hold is taken before the use is given back, so the formula can still be called while
    // nothing uses it. The final releaseHold ends that.
    formula->addHold();
    formula->releaseUse();
    formula->setFormulaText(CString(u"new"), 0);
    int32_t value = 5;
    EXPECT_EQ(evaluateAsIndex(*formula, &m_context, 5, value, nullptr, 0, 0), FormulaStatus::BadFormulaCode);
    EXPECT_EQ(value, 0);
    // The evaluator stops before it asks the services for a result, yet it still sets its output
    // to 0.
    EXPECT_EQ(m_services.evaluations, 0);
    formula->releaseHold();
}

TEST_F(ConditionFormulasTest, AttachingToNoObjectClearsTheOwnerAndKeepsTheCurrentField)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"1");
    RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    EXPECT_EQ(AttachConditionFormulaToField(formula, field), Status::Ok);
    // Any object will do as the owner here; it has to be set so that attaching to null has
    // something to clear.
    formula->setOwnerObject(m_report.fields);
    EXPECT_EQ(AttachConditionFormula(formula, nullptr), Status::Ok);
    EXPECT_EQ(formula->getOwnerObject(), nullptr);
    EXPECT_EQ(formula->getCurrentField(), field);
    EXPECT_EQ(AttachConditionFormula(nullptr, nullptr), Status::Ok);
    // A null field is accepted and changes nothing, unlike a null object, which clears the owner.
    EXPECT_EQ(AttachConditionFormulaToField(formula, nullptr), Status::Ok);
    EXPECT_EQ(formula->getCurrentField(), field);
    formula->releaseUse();
}

TEST_F(ConditionFormulasTest, AnOptionalFormulaRoundTripsThroughTheLegacyForm)
{
    RDFormulaFieldDefinition* formula = conditionFormula(u"{@Total} > 3", 1, 22);
    // A formula and a null are written one after the other, and must be read in the same order.
    // The null has to come back as null, which shows that its absence is stored too. The first
    // status that is not 0 ends the sequence.
    LegacyBytes bytes([&](CSArchive& archive) {
        uint32_t status = WriteOptionalObject(archive, formula);
        return status ? status : WriteOptionalObject(archive, nullptr);
    });
    RDFieldDefinition* first = nullptr;
    RDFieldDefinition* second = nullptr;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) {
        uint32_t status = ReadOptionalObject(archive, first, m_report.fields, nullptr);
        return status ? status : ReadOptionalObject(archive, second, m_report.fields, nullptr);
    }),
        Status::Ok);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFormulaText(), CString(u"{@Total} > 3"));
    EXPECT_EQ(first->getUseKind(), RDFormulaFieldDefinition::FormatFormula);
    EXPECT_EQ(second, nullptr);
    // Assigning null gives up the reference that reading handed to the test.
    AssignFieldDefinitionRef(first, static_cast<RDFieldDefinition*>(nullptr), nullptr, 0);
    formula->releaseUse();
}

} // namespace
