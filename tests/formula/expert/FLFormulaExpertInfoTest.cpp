// The compiler describes a formula field that is one custom-function call
// with constant or field arguments for the formula expert; the expert's
// call text, compiled again, gives the same description, in both syntaxes.
// Any other shape of formula has no description.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/expert/FLFormulaExpertInfo.h"
#include "formula/expert/FormulaExpertRangeValue.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

#include <string>

namespace compilertest {
namespace {

// The report environment that also finds the custom functions that
// formulas call.
class CallingEnvironment : public CompilerEnvironment {
public:
    // Both pointers go to the base; the field manager is also kept here for the name lookup.
    // Nothing is owned here, so the report must outlive the environment.
    CallingEnvironment(RDFieldManagerInterface* fields, RDReportDefinition* definition)
        : CompilerEnvironment(fields, definition), m_manager(fields)
    {
    }

    // Sets field on both paths. A name that is not found, or whose field has no field definition
    // behind it, gives null and 29134, "This field name is not known."; a hit gives 0.
    uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override
    {
        RDFieldDefinitionInterface* found = FindFieldForFormulaLexer(m_manager, name);
        field = found ? found->asFieldDefinition() : nullptr;
        return field ? 0 : 29134;
    }

private:
    RDFieldManagerInterface* m_manager;
};

class FLFormulaExpertInfoTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // The services are built on a raw pointer to their environment, so they go before that
        // environment is replaced and are built anew on the new one.
        services.reset();
        environment = std::make_unique<CallingEnvironment>(m_report.fields, m_report.definition);
        services = std::make_unique<CompilerServicesDouble>(environment.get());
        ASSERT_EQ(environment->init(0), Status::Ok);
        ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Scale", m_scale), 0u);
        // Nine parameters, each of another kind, so that one call shows how each kind of value is
        // written.
        m_scale->setFormulaText(u"Function (numberVar n, stringVar s, dateVar d, currencyVar c, booleanVar b, "
                                u"numberVar range r, numberVar array a, timeVar t, dateTimeVar dt) n",
            0);
        ASSERT_EQ(m_scale->compile(), 0u);
        ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", m_twice), 0u);
        // The second parameter is a currency, so a plain number passed to it needs a conversion: 4
        // is written back as $4.00.
        m_twice->setFormulaText(u"Function (numberVar x, currencyVar y) x * 2", 0);
        ASSERT_EQ(m_twice->compile(), 0u);
        m_formula = addFormula(u"Call", u"");
    }

    // The description the compile of `text` in `syntax` attaches to the
    // formula field; none when it attaches none.
    const FLFormulaExpertInfo* describe(const std::u16string& text, uint32_t syntax)
    {
        m_formula->setFormulaText(CString(text), syntax);
        // A formula without a description is still a valid formula, so the compile has to succeed
        // in both cases.
        EXPECT_EQ(m_formula->compile(), 0u);
        ClearCurrentError();
        // Null when nothing is attached or the attachment is of another type. The description is
        // reached through the formula and the next compile may replace it, so a caller must finish
        // with one result before asking for another.
        return dynamic_cast<const FLFormulaExpertInfo*>(m_formula->getCompilerAttachment());
    }

    static std::string callText(const FLFormulaExpertInfo& info, uint32_t syntax)
    {
        CString text;
        info.buildCallText(text, syntax);
        return text.ToUtf8();
    }

    RDCustomFunctionFieldDefinition* m_scale = nullptr;
    RDCustomFunctionFieldDefinition* m_twice = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
};

// Each row goes round twice: text to description to written text, then the written text back
// through the compiler. The written form is normalized, so it may differ from the input: "Twice(2
// + 3, 4)" comes out as "Twice (5, $4.00)" with a line end.
TEST_F(FLFormulaExpertInfoTest, TheCallTextOfADescriptionCompilesToTheSameDescription)
{
    struct Row {
        uint32_t syntax;
        const char16_t* text;
        const char* callText;
    } rows[] = {
        {0, u"Scale (5, \"It\"\"s\", CDate (2024, 03, 01), $1.50, True, 1 To 10, [1, 2, 3], CTime (7, 05, 00), "
            u"CDateTime (2024, 03, 01, 07, 05, 09))",
            "Scale (5, \"It\"\"s\", CDate (2024, 03, 01), $1.50, True, 1 To 10, [1, 2, 3], CTime (7, 05, 00), "
            "CDateTime (2024, 03, 01, 07, 05, 09))\r\n"},
        // Constant expressions are folded first, conversions looked through.
        {0, u"Twice(2 + 3, 4)", "Twice (5, $4.00)\r\n"},
        {0, u"Twice ({Orders.Amount}, {Orders.Price})", "Twice ({Orders.Amount}, {Orders.Price})\r\n"},
        {0, u"Scale (-1.25, {Orders.Region}, {Orders.Ordered}, 0, False, upTo_ 3, [0.5], {Orders.Packed}, "
            u"{Orders.Shipped})",
            "Scale (-1.25, {Orders.Region}, {Orders.Ordered}, $0.00, False, upTo_ 3, [0.50], {Orders.Packed}, "
            "{Orders.Shipped})\r\n"},
        {1, u"formula = Twice (5, {Orders.Price})", "formula = Twice (5, {Orders.Price})\r\n"},
        {1, u"Formula = Scale (5, \"x\", CDate (2024, 03, 01), CCur (1.50), True, 2 _To 4, Array (1, 2), "
            u"CTime (7, 05, 00), CDateTime (2024, 03, 01, 07, 05, 09))",
            "formula = Scale (5, \"x\", CDate (2024, 03, 01), CCur (1.50), True, 2 _To 4, Array (1, 2), "
            "CTime (7, 05, 00), CDateTime (2024, 03, 01, 07, 05, 09))\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const FLFormulaExpertInfo* info = describe(row.text, row.syntax);
        ASSERT_NE(info, nullptr);
        // Copied to a string before the next describe, which recompiles the same field and can end
        // the life of info.
        const std::string written = callText(*info, row.syntax);
        EXPECT_EQ(written, row.callText);
        // The text written compiles to a description that writes it again.
        const FLFormulaExpertInfo* again = describe(CString::FromUtf8(written).GetString(), row.syntax);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(callText(*again, row.syntax), written);
    }
}

TEST_F(FLFormulaExpertInfoTest, BindingsSayWhereEachArgumentComesFrom)
{
    const FLFormulaExpertInfo* info = describe(u"formula = Twice (5, {Orders.Price})", 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getCustomFunction(), m_twice);
    ASSERT_EQ(info->getBindings().getSize(), 2);
    const FormulaExpertBinding* entered = info->getBindings().binding(0);
    const FormulaExpertBinding* field = info->getBindings().binding(1);
    // A constant argument is at once a value binding and an entered value; the two broad kinds,
    // value and field, exclude each other.
    EXPECT_TRUE(entered->isValueBinding());
    EXPECT_TRUE(entered->isEnteredValue());
    EXPECT_FALSE(entered->isFieldBinding());
    EXPECT_TRUE(field->isFieldBinding());
    EXPECT_FALSE(field->isValueBinding());
    // The kind was checked above, which is what makes this downcast fit the object.
    EXPECT_EQ(static_cast<const FormulaExpertFieldBinding*>(field)->getField()->getFormulaForm().ToUtf8(),
        "{Orders.Price}");
    const auto* value = static_cast<const FormulaExpertValueBinding*>(entered)->getValue();
    EXPECT_EQ(value->getValueType(), FLType::Number);
}

TEST_F(FLFormulaExpertInfoTest, OtherFormulasHaveNoDescription)
{
    const char16_t* texts[] = {
        u"Twice ({Orders.Amount} + 1, 2)", // an expression over a field
        u"Twice (1, 2) + 1",                // more than the call
        u"Abs (-1)",                        // a built-in function
        u"Twice (Rnd (), 2)",               // an argument that cannot be folded
        u"1 + 2",
    };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(CString(text).ToUtf8());
        EXPECT_EQ(describe(text, 0), nullptr);
    }
    // A Basic formula that does more than assign the call to its result.
    EXPECT_EQ(describe(u"Dim x As Number\r\nx = 1\r\nformula = Twice (x, 2)", 1), nullptr);
    // A description goes when the text changes into another shape.
    ASSERT_NE(describe(u"Twice (1, 2)", 0), nullptr);
    // The same field had a description a moment ago, so null here shows that the compile removed
    // the old one and did not merely add none.
    EXPECT_EQ(describe(u"Twice (1, 2) * 2", 0), nullptr);
}

TEST_F(FLFormulaExpertInfoTest, ValueBindingsShowTheirValuesAndCopyThemselves)
{
    // The number is given in hundredths: 500 is shown as 5.
    FormulaExpertOptionalValueBinding optional(std::make_unique<FormulaExpertNumberValue>(500));
    FormulaExpertDefaultValueBinding byDefault(std::make_unique<FormulaExpertStringValue>(u"n/a"));
    CString text;
    optional.getDisplayText(text);
    EXPECT_EQ(text.ToUtf8(), "Use Optional Value:5");
    // The formula text leaves out the words that the display text puts before the value, as they
    // would not be part of a formula.
    optional.getFormulaText(text, 1);
    EXPECT_EQ(text.ToUtf8(), "5");
    byDefault.getDisplayText(text);
    EXPECT_EQ(text.ToUtf8(), "n/a");
    // For a string the difference is the quotes: n/a is shown bare but needs quotes to be a
    // literal in a formula.
    byDefault.getFormulaText(text, 0);
    EXPECT_EQ(text.ToUtf8(), "\"n/a\"");
    // The caller owns what clone returns, hence the smart pointers around both copies.
    std::unique_ptr<FormulaExpertBinding> copies[] = {
        std::unique_ptr<FormulaExpertBinding>(optional.clone()),
        std::unique_ptr<FormulaExpertBinding>(byDefault.clone()),
    };
    EXPECT_TRUE(copies[0]->isOptionalValue() && copies[0]->isValueBinding() && !copies[0]->isDefaultValue());
    EXPECT_TRUE(copies[1]->isDefaultValue() && !copies[1]->isEnteredValue() && !copies[1]->isOptionalValue());
    copies[0]->getDisplayText(text);
    EXPECT_EQ(text.ToUtf8(), "Use Optional Value:5");
}

} // namespace
} // namespace compilertest
