// The extraction's model on a small report under the formula language, its
// formulas used by no object: the fields of a formula as arguments in order,
// the checks OK makes in their order with the place each sends the user to,
// reordering, a formula that cannot be extracted, and the function added
// with the formula rewritten as one undoable step.
#include "designer/formula/ExtractCustomFunctionModel.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reporttest;

namespace {

// Runs the model with real formula language services, installed for the length of one test.
// Formulas made here may use {Orders.Price} and {Orders.Quantity}, both numbers.
class ExtractCustomFunctionModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before anything else is set up, and the services in place until now are kept
        // for TearDown.
        m_previous = SetFormulaServices(&m_services);
        report.definition->setChangingStructure(false);
        ASSERT_EQ(report.document->createDefaultFormulaInterface(), 0u);
        report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::NumberType);
        report.addDatabaseField(u"Orders", u"Quantity", RDFieldDefinition::NumberType);
    }
    void TearDown() override
    {
        // m_services dies with the fixture, so the earlier services must go back first or the
        // installed pointer would dangle. GoogleTest calls TearDown even when an ASSERT in SetUp
        // fails.
        SetFormulaServices(m_previous);
        ClearCurrentError();
    }
    RDFormulaFieldDefinition* formula(const char16_t* name, const char16_t* text)
    {
        RDFormulaFieldDefinition* made = report.addFormula(name);
        made->setFormulaText(text, 0);
        return made;
    }
    // Gives one "name=field" string per row, such as "v1=Price", so a single comparison covers the
    // number of arguments, their names and their order.
    std::vector<std::string> argumentNames(const ExtractCustomFunctionModel& model) const
    {
        std::vector<std::string> names;
        for (size_t row = 0; row < model.getArguments().size(); ++row)
            names.push_back(model.getArgumentName(row).ToUtf8() + "=" + model.getArguments()[row].fieldName.ToUtf8());
        return names;
    }

    // Members are destroyed in reverse order: the report goes first, while the services and the
    // module still exist.
    TestModule module;
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    TestReport report;
};

TEST_F(ExtractCustomFunctionModelTest, OkChecksInOrderAndSendsTheUserWhereToCorrect)
{
    RDFormulaFieldDefinition* total = formula(u"Total", u"{Orders.Price} * {Orders.Quantity}");
    ExtractCustomFunctionModel model(*report.fields, *report.document, u"Line", CString());
    // With no formula selected, check() asks for one, even though the function name is already
    // valid.
    EXPECT_EQ(model.check().status, ExtractCustomFunctionModel::SelectFormulaMessage);
    model.selectFormula(total);
    ASSERT_TRUE(model.canExtract()) << model.getProblemText().ToUtf8();
    // Arguments start with the names v1, v2 and so on, in the order the formula uses the fields.
    EXPECT_EQ(argumentNames(model), (std::vector<std::string>{"v1=Price", "v2=Quantity"}));

    using Focus = ExtractCustomFunctionModel::Focus;
    struct Case {
        const char16_t* name;
        const char16_t* first;
        const char16_t* second;
        uint32_t status;
        Focus focus;
        size_t row;
    };
    // Each row but the last has a single fault. Names are compared without letter case: "line"
    // clashes with the function Line, and "total" with the argument Total, where the later row
    // gets the focus. A leading digit has one status for the function name and another for an
    // argument, while "If" has the same for both.
    const Case cases[] = {
        {u"", u"a", u"b", 18101, Focus::Name, 0},
        {u"2x", u"a", u"b", 18102, Focus::Name, 0},
        {u"If", u"a", u"b", 18103, Focus::Name, 0},
        {u"Line", u"", u"b", 25893, Focus::Argument, 0},
        {u"Line", u"a", u"line", 25895, Focus::Argument, 1},
        {u"Line", u"a", u"2b", 25894, Focus::Argument, 1},
        {u"Line", u"If", u"b", 18103, Focus::Argument, 0},
        {u"Line", u"Total", u"total", 25883, Focus::Argument, 1},
        {u"Line", u"unitPrice", u"pieces", 0, Focus::Formula, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.name).ToUtf8() + " " + CString(each.first).ToUtf8() + " "
            + CString(each.second).ToUtf8());
        // One model serves all rows, so all three names are set each time and nothing is left over
        // from the row before.
        model.name = each.name;
        model.setArgumentName(0, each.first);
        model.setArgumentName(1, each.second);
        const ExtractCustomFunctionModel::Refusal refusal = model.check();
        EXPECT_EQ(refusal.status, each.status);
        // The last row passes, and its focus and row are only fillers, so they are not compared.
        if (each.status) {
            EXPECT_EQ(refusal.focus, each.focus);
            EXPECT_EQ(refusal.row, each.row);
        }
        ClearCurrentError();
    }
}

TEST_F(ExtractCustomFunctionModelTest, TheFunctionAndTheRewrittenFormulaAreOneStep)
{
    RDFormulaFieldDefinition* total = formula(u"Total", u"{Orders.Price} * {Orders.Quantity}");
    ExtractCustomFunctionModel model(*report.fields, *report.document, u"Line", CString());
    model.selectFormula(total);
    ASSERT_TRUE(model.canExtract()) << model.getProblemText().ToUtf8();
    model.setArgumentName(0, u"price2");
    // The description belongs to the argument, not the row: set at row 0, it is found at entry 1
    // after the move.
    model.setDescription(0, u"Unit price");
    // Passing false moves an argument down. Row 1 is then the last, so the second call returns
    // false and changes nothing.
    ASSERT_TRUE(model.moveArgument(0, false));
    EXPECT_FALSE(model.moveArgument(1, false));
    EXPECT_EQ(argumentNames(model), (std::vector<std::string>{"v2=Quantity", "price2=Price"}));
    model.summary = u"Price times quantity.\r\nPer line.";
    ASSERT_EQ(model.check().status, 0u);
    ASSERT_EQ(model.apply(), 0u);

    RDCustomFunctionFieldDefinition* line = report.fields->findCustomFunctionField(u"Line");
    ASSERT_NE(line, nullptr);
    // Parameters follow the new argument order, while the body keeps the formula's own order with
    // each field replaced by its argument name.
    EXPECT_EQ(line->getFormulaText(), CString(u"Function  (numberVar v2, numberVar price2)\r\nprice2 * v2"));
    // The fields are passed in the same order as the parameters: Quantity goes to v2 and Price to
    // price2, so the product is the one the formula had before.
    EXPECT_EQ(total->getFormulaText(), CString(u"Line ({Orders.Quantity}, {Orders.Price})"));
    EXPECT_EQ(line->getProperties().synopsis, CString(u"Price times quantity.\nPer line."));
    EXPECT_EQ(line->getProperties().author, CString());
    ASSERT_EQ(line->getProperties().arguments.getSize(), 2);
    EXPECT_EQ(line->getProperties().arguments.entry(1)->description, CString(u"Unit price"));

    // One undo takes both back.
    ASSERT_EQ(report.document->undoCommand(), 0u);
    // The function is looked up again by name because the pointer obtained before the undo may no
    // longer be used.
    EXPECT_EQ(report.fields->findCustomFunctionField(u"Line"), nullptr);
    EXPECT_EQ(total->getFormulaText(), CString(u"{Orders.Price} * {Orders.Quantity}"));
}

TEST_F(ExtractCustomFunctionModelTest, AFormulaThatCannotBeExtractedSaysWhy)
{
    struct Case {
        const char16_t* text;
        std::u16string problems;
    };
    // Reasons follow one heading, separated by blank lines, and a formula with several problems
    // lists them all, as in the second row. The text is compared whole, so double spaces and the
    // space at the end count.
    const Case cases[] = {
        {u"shared numberVar s := 1; s",
            u"A custom function can not be extracted from this formula.\r\n\r\nThe formula uses shared variables.  "
            u"Shared variables can not be used in custom functions."},
        {u"global numberVar g := 1; shared numberVar s := 2; g + s",
            u"A custom function can not be extracted from this formula.\r\n\r\nThe formula uses global variables.  "
            u"Global variables can not be used in custom functions.\r\n\r\nThe formula uses shared variables.  "
            u"Shared variables can not be used in custom functions."},
        {u"// a comment only",
            u"A custom function can not be extracted from this formula.\r\n\r\nThe formula does not contain any "
            u"code.  Custom functions can not be extracted from empy formulas or formulas only containing "
            u"comments. "},
    };
    int made = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.text).ToUtf8());
        // The rows share one report, so the formulas are named F0, F1 and F2 to keep them
        // distinct.
        const CString name = CString(u"F") + CString::FromUtf8(std::to_string(made++));
        RDFormulaFieldDefinition* source = formula(name, each.text);
        ExtractCustomFunctionModel model(*report.fields, *report.document, u"Line", CString());
        model.selectFormula(source);
        EXPECT_FALSE(model.canExtract());
        EXPECT_EQ(std::u16string(model.getProblemText().GetString()), each.problems);
        EXPECT_TRUE(model.getArguments().empty());
        // The formula is selected and the name is valid, yet OK is still refused, with a different
        // status from the one for no selection.
        EXPECT_EQ(model.check().status, ExtractCustomFunctionModel::CannotExtractMessage);
        ClearCurrentError();
    }
}

} // namespace
