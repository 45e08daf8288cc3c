// The formula expert's model on a small report under the formula language:
// the binding rules of the call's text (required arguments, values after
// an optional one, no function), literal texts in both syntaxes, the
// choices a Value cell offers, bindings remembered per function (a
// repository function apart from the report's of the same name), typed
// constants refused, applying as one command that is not run again when
// nothing changed after reopening, a repository function added to the
// report when applied, and a constant from the Supply Value dialog or a
// field from Choose Other Field... bound to its row.
#include "designer/formula/FormulaExpertModel.h"

#include "designer/formula/ComplexTypeEditorModel.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "tests/designer/formula/FormulaExpertTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ChoiceKind = FormulaExpertModel::ChoiceKind;

class FormulaExpertModelTest : public formulaexperttest::ExpertReportTest {
protected:
    void SetUp() override
    {
        ExpertReportTest::SetUp();
        both = function(u"Both", u"Function (optional numberVar a := 1, optional numberVar b := 2) a + b");
        pair = function(u"Pair", u"Function (numberVar n, stringVar s) s & ToText (n)");
        flag = function(u"Flag", u"Function (booleanVar on) on");
    }
    static size_t choiceOf(const FormulaExpertModel& model, size_t row, ChoiceKind kind, const char16_t* text = nullptr)
    {
        const std::vector<FormulaExpertModel::Choice> choices = model.getChoices(row);
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i].kind == kind && (!text || choices[i].text == CString(text)))
                return i;
        }
        ADD_FAILURE() << "no such choice in row " << row;
        return 0;
    }
    static void choose(FormulaExpertModel& model, size_t row, ChoiceKind kind, const char16_t* text = nullptr)
    {
        model.choose(row, model.getChoices(row)[choiceOf(model, row, kind, text)]);
    }
    static std::string built(const FormulaExpertModel& model, uint32_t& message)
    {
        return model.buildFormulaText(message).ToUtf8();
    }

    RDCustomFunctionFieldDefinition* both = nullptr;
    RDCustomFunctionFieldDefinition* pair = nullptr;
    RDCustomFunctionFieldDefinition* flag = nullptr;
};

TEST_F(FormulaExpertModelTest, TheCallIsBuiltOnlyFromBindingsACallCouldHave)
{
    FormulaExpertModel model(*report.fields, *report.document, *target);
    uint32_t message = 0;
    EXPECT_EQ(built(model, message), "");
    EXPECT_EQ(message, FormulaExpertModel::SelectFunctionMessage);

    // The optional second argument starts unbound on its optional value.
    model.selectFunction(scaled);
    ASSERT_EQ(model.getRows().size(), 2u);
    EXPECT_EQ(model.getValueText(0), CString(u"Select Field or Enter Value"));
    EXPECT_EQ(model.getValueText(1).ToUtf8(), "Use Optional Value:3");
    EXPECT_EQ(built(model, message), "");
    EXPECT_EQ(message, FormulaExpertModel::RequiredValuesMessage);
    ASSERT_EQ(model.enterText(0, u"5"), 0u);
    EXPECT_EQ(built(model, message), "Scaled (5)\r\n");
    EXPECT_EQ(message, 0u);
    choose(model, 1, ChoiceKind::Field, u"Orders.Price");
    EXPECT_EQ(built(model, message), "Scaled (5, {Orders.Price})\r\n");

    // A value after an optional one has no place in a call.
    model.selectFunction(both);
    EXPECT_EQ(built(model, message), "Both ()\r\n");
    choose(model, 1, ChoiceKind::Field, u"Orders.Price");
    EXPECT_EQ(built(model, message), "");
    EXPECT_EQ(message, FormulaExpertModel::OptionalOrderMessage);
    ASSERT_EQ(model.enterText(0, u"1.5"), 0u);
    EXPECT_EQ(built(model, message), "Both (1.50, {Orders.Price})\r\n");

    // A string's double quotes are doubled; the Basic syntax assigns the call.
    model.selectFunction(pair);
    ASSERT_EQ(model.enterText(0, u"2"), 0u);
    ASSERT_EQ(model.enterText(1, u"a\"b"), 0u);
    EXPECT_EQ(built(model, message), "Pair (2, \"a\"\"b\")\r\n");
    target->setFormulaText(u"", 1);
    EXPECT_EQ(built(model, message), "formula = Pair (2, \"a\"\"b\")\r\n");
}

TEST_F(FormulaExpertModelTest, AValueCellOffersWhatItsArgumentTakes)
{
    FormulaExpertModel model(*report.fields, *report.document, *target);
    model.selectFunction(scaled);
    std::vector<std::string> offered;
    for (const FormulaExpertModel::Choice& choice : model.getChoices(1))
        offered.push_back(choice.text.ToUtf8());
    // A number: the number field, not the string one nor the formula being
    // written, the optional value, a typed constant and another field.
    EXPECT_EQ(offered, (std::vector<std::string>{"Orders.Price", "Use Optional Value:3", "Enter Constant Value",
                           "Choose Other Field..."}));

    model.selectFunction(pair);
    offered.clear();
    for (const FormulaExpertModel::Choice& choice : model.getChoices(1))
        offered.push_back(choice.text.ToUtf8());
    EXPECT_EQ(offered, (std::vector<std::string>{"Orders.Customer", "Enter Constant Value", "Choose Other Field..."}));

    model.selectFunction(flag);
    offered.clear();
    for (const FormulaExpertModel::Choice& choice : model.getChoices(0))
        offered.push_back(choice.text.ToUtf8());
    EXPECT_EQ(offered, (std::vector<std::string>{"True", "False", "Choose Other Field..."}));
    choose(model, 0, ChoiceKind::BooleanWord, u"False");
    uint32_t message = 0;
    EXPECT_EQ(built(model, message), "Flag (False)\r\n");

    // Dates, ranges and arrays are entered in the Supply Value dialog.
    const struct {
        const char16_t* text;
        std::vector<std::string> offered;
    } complexCases[] = {
        {u"Function (dateVar d) 1", {"Enter Constant Value...", "Choose Other Field..."}},
        {u"Function (numberVar range r) 1", {"Orders.Price", "Enter Constant Value...", "Choose Other Field..."}},
        {u"Function (stringVar array a) 1", {"Orders.Customer", "Enter Constant Value...", "Choose Other Field..."}},
    };
    for (const auto& c : complexCases) {
        RDCustomFunctionFieldDefinition* other = function(u"Other", c.text);
        model.selectFunction(other);
        offered.clear();
        for (const FormulaExpertModel::Choice& choice : model.getChoices(0))
            offered.push_back(choice.text.ToUtf8());
        EXPECT_EQ(offered, c.offered) << CString(c.text).ToUtf8();
        model.selectFunction(nullptr);
        (void)report.fields->removeCustomFunctionField(other);
    }
}

TEST_F(FormulaExpertModelTest, ASupplyValueOrOtherFieldAnswerBindsTheRow)
{
    FormulaExpertModel model(*report.fields, *report.document, *target);
    RDCustomFunctionFieldDefinition* within = function(u"Within", u"Function (numberVar range r) 1");
    model.selectFunction(within);
    EXPECT_EQ(model.getEnterValueCaption(0), CString(u"Enter value for r (Number Range)"));
    EXPECT_EQ(model.getEnteredValue(0), nullptr);
    // As the Supply Value dialog reads 1 up to 5, 5 left out.
    const ComplexTypeEditorModel supplied(FLType::NumberRange, true, false);
    model.enterValue(0, supplied.readEditors(8, u"1", u"5"));
    ASSERT_NE(model.getEnteredValue(0), nullptr) << "the dialog starts again from the row's constant";
    uint32_t message = 0;
    EXPECT_EQ(built(model, message), "Within (1 To_ 5)\r\n");

    // A field the list did not offer joins it; a field of another type binds nothing.
    model.selectFunction(scaled);
    const CString unbound = model.getValueText(0);
    RDFieldDefinition* customer = report.fields->findDatabaseField(u"Orders", u"Customer");
    ASSERT_NE(customer, nullptr);
    model.chooseOtherField(0, customer);
    EXPECT_EQ(model.getValueText(0), unbound) << "a string is no number";
    RDFormulaFieldDefinition* number = report.addFormula(u"Number");
    number->setFormulaText(u"2", 0);
    ASSERT_EQ(number->compile(), 0u);
    const auto listed = [&model, number] {
        return std::find(model.getFields().begin(), model.getFields().end(), number) != model.getFields().end();
    };
    ASSERT_FALSE(listed());
    model.chooseOtherField(0, number);
    EXPECT_TRUE(listed());
    EXPECT_EQ(built(model, message), "Scaled ({@Number})\r\n");
}

TEST_F(FormulaExpertModelTest, BindingsAreRememberedPerFunctionAndResetValuesStartsAfresh)
{
    FormulaExpertModel model(*report.fields, *report.document, *target);
    model.selectFunction(pair);
    ASSERT_EQ(model.enterText(0, u"7"), 0u);
    choose(model, 1, ChoiceKind::Field, u"Orders.Customer");
    model.selectFunction(scaled);
    EXPECT_EQ(model.getValueText(0), CString(u"Select Field or Enter Value"));
    model.selectFunction(pair);
    EXPECT_EQ(model.getValueText(0), CString(u"7"));
    EXPECT_EQ(model.getValueText(1), CString(u"Orders.Customer"));

    model.resetValues();
    EXPECT_EQ(model.getValueText(0), CString(u"Select Field or Enter Value"));
    EXPECT_EQ(model.getValueText(1), CString(u"Select Field or Enter Value"));
    // What was reset is remembered too.
    model.selectFunction(scaled);
    model.selectFunction(pair);
    EXPECT_EQ(model.getValueText(0), CString(u"Select Field or Enter Value"));
}

TEST_F(FormulaExpertModelTest, ATypedTextThatIsNoValueOfTheTypeIsRefused)
{
    FormulaExpertModel model(*report.fields, *report.document, *target);
    model.selectFunction(scaled);
    ASSERT_EQ(model.enterText(0, u"4"), 0u);
    EXPECT_EQ(model.enterText(0, u"abc"), FormulaExpertModel::NumberMessage);
    EXPECT_EQ(model.getValueText(0), CString(u"4"));
}

TEST_F(FormulaExpertModelTest, ApplyingRunsOneCommandAndReopeningWithoutAChangeRunsNone)
{
    const int32_t steps = undoSteps();
    {
        FormulaExpertModel model(*report.fields, *report.document, *target);
        EXPECT_FALSE(model.isModified());
        model.selectFunction(scaled);
        ASSERT_EQ(model.enterText(0, u"5"), 0u);
        choose(model, 1, ChoiceKind::Field, u"Orders.Price");
        uint32_t message = 0;
        ASSERT_EQ(model.apply(message), 0u);
        EXPECT_EQ(message, 0u);
        EXPECT_FALSE(model.isModified());
    }
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (5, {Orders.Price})\r\n"));
    EXPECT_EQ(undoSteps(), steps + 1);
    ASSERT_TRUE(FormulaExpertModel::CanExpressFormula(target));

    // Reopened, the call is shown as it was written.
    FormulaExpertModel again(*report.fields, *report.document, *target);
    EXPECT_EQ(again.getFunction(), scaled);
    EXPECT_EQ(again.getValueText(0), CString(u"5"));
    EXPECT_EQ(again.getValueText(1), CString(u"Orders.Price"));
    EXPECT_FALSE(again.isModified());
    uint32_t message = 0;
    ASSERT_EQ(again.apply(message), 0u);
    EXPECT_EQ(undoSteps(), steps + 1);
    // Bound to its optional value again, the argument leaves the call.
    choose(again, 1, ChoiceKind::OptionalValue);
    ASSERT_EQ(again.apply(message), 0u);
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (5)\r\n"));
    EXPECT_EQ(undoSteps(), steps + 2);

    // A formula that is more than one call is no expert's.
    RDFormulaFieldDefinition* sum = report.addFormula(u"Sum");
    sum->setFormulaText(u"Scaled (5) + 1", 0);
    EXPECT_FALSE(FormulaExpertModel::CanExpressFormula(sum));
    EXPECT_TRUE(FormulaExpertModel::CanExpressFormula(report.addFormula(u"Empty")));
}

TEST_F(FormulaExpertModelTest, ARepositoryFunctionKeepsItsOwnBindingsAndIsAddedToTheReportWhenApplied)
{
    repositorytest::InstalledRepository installed;
    formulaexperttest::storeOneArgumentFunction(*installed.handle(), u"Scaled", u"Function (numberVar x) x / 2");
    FLRepositoryConnection connection(nullptr);
    RDCustomFunctionFieldDefinition* read = nullptr;
    ASSERT_EQ(connection.loadCustomFunction(*report.fields, u"key:Central", u"Scaled", read, true), 0u);
    const std::unique_ptr<RDCustomFunctionFieldDefinition> shared(read);

    FormulaExpertModel model(*report.fields, *report.document, *target);
    model.selectFunction(scaled);
    ASSERT_EQ(model.enterText(0, u"1"), 0u);
    model.selectFunction(shared.get(), u"key:Central");
    EXPECT_TRUE(model.isFromRepository());
    ASSERT_EQ(model.getRows().size(), 1u);
    EXPECT_EQ(model.getValueText(0), CString(u"Select Field or Enter Value"));
    ASSERT_EQ(model.enterText(0, u"8"), 0u);
    model.selectFunction(scaled);
    EXPECT_EQ(model.getValueText(0), CString(u"1"));
    model.selectFunction(shared.get(), u"key:Central");
    EXPECT_EQ(model.getValueText(0), CString(u"8"));

    uint32_t message = 0;
    ASSERT_EQ(model.apply(message), 0u);
    EXPECT_EQ(message, 0u);
    // The report's Scaled is now the repository's, and the formula calls it.
    EXPECT_FALSE(model.isFromRepository());
    EXPECT_EQ(model.getFunction(), scaled);
    EXPECT_EQ(scaled->getFormulaText(), CString(u"Function (numberVar x) x / 2"));
    EXPECT_EQ(scaled->getProperties().fromRepository, 1);
    EXPECT_EQ(target->getFormulaText(), CString(u"Scaled (8)\r\n"));
    // The history starts after the addition: only the formula's edit is there.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(report.document->IsModified());
}

} // namespace
