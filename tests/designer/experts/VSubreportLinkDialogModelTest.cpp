// The subreport links as the link dialog makes them: the link parameter and
// the selection condition it writes, a select field's move between the two
// selection formulas, the parameter name that clashes, the value types that
// may be linked, and the removal of a link with its parameter.
#include "designer/experts/SubreportLinkConditions.h"
#include "designer/experts/VSubreportLinkDialogModel.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Works on a main report with customers and a subreport with orders. A test makes its links
// through the dialog model, runs the resulting command on the main report's document, and then
// looks at the subreport's parameters and selection formulas. Undo and redo also go through
// `main`, although the changes show in the subreport.
class VSubreportLinkDialogModelTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        subreport = insertOrders();
        ASSERT_NE(subreport, nullptr);
        customerId = subreportField(*subreport, u"orders.customer_id");
        ASSERT_NE(customerId, nullptr);
        // orders.rpt selects by a year; the links start from no selection.
        setRecordSelection(u"");
    }
    // A dialog on the new subreport, opened.
    void openModel(VSubreportLinkDialogModel& model)
    {
        // The container and the subreport to show are set before open(), and the check below makes
        // sure the model really came up on that subreport. A failed ASSERT leaves this helper but
        // not the test that called it.
        model.setContainerDefinition(main->getReportDefinition());
        model.setInitialSubreport(subreport);
        model.open();
        ASSERT_EQ(model.getSubreports()[static_cast<size_t>(model.getShownSubreport())].object, subreport);
    }
    // Links `containerName` with the select field `select` and runs the
    // dialog's command; the command's undo name.
    CString link(const char16_t* containerName, RDFieldDefinitionInterface* select)
    {
        // The model lives for this one call, so a later test step that needs the links opens a new
        // model and reads them back from the report.
        VSubreportLinkDialogModel model;
        openModel(model);
        EXPECT_TRUE(model.addLink(mainField(containerName)));
        if (select) {
            const auto& choices = model.getFieldChoices();
            // chooseSelectField takes a position in the list of choices, not a field, so the field
            // has to be looked up first.
            for (size_t i = 0; i < choices.size(); ++i)
                if (choices[i].field == select)
                    model.chooseSelectField(static_cast<int32_t>(i));
        }
        // The loop above does nothing when the field isn't offered, so this is what catches a
        // select field missing from the choices.
        EXPECT_EQ(model.selectedItem()->getSelectField(), select);
        // apply() hands back a command without changing the report; the link is made when `main`
        // executes it, which also makes it undoable.
        CSCommand* command = model.apply();
        EXPECT_NE(command, nullptr);
        if (!command)
            return CString();
        EXPECT_EQ(main->executeCommand(command), 0u);
        CString undo;
        (void)main->getUndoCommandName(undo);
        return undo;
    }
    // Gives null when the subreport has no parameter of that name. The name is written without the
    // question mark that formula text puts before it. Undo and removal can delete the parameter,
    // so tests ask again after such steps and don't rely on an earlier pointer.
    RDPromptingVarFieldDefinition* parameter(const char16_t* name) const
    {
        return static_cast<RDFieldManager*>(subreport->getSubreportDefinition()->getFieldManager())
            ->findPromptingVarFieldByName(name);
    }
    std::string recordSelection() const
    {
        return selectionText(*subreport, RDFieldDefinitionInterface::RecordSelection).ToUtf8();
    }
    std::string groupSelection() const
    {
        return selectionText(*subreport, RDFieldDefinitionInterface::GroupSelection).ToUtf8();
    }
    // Writes the text straight into the formula and not through a command, so it adds no step for
    // undoCommand to take back.
    void setRecordSelection(const char16_t* text)
    {
        RDReportDefinition* definition = subreport->getSubreportDefinition();
        // A subreport without a record selection gives null here, so an empty formula is created
        // first to hold the text.
        if (!definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection)) {
            ASSERT_EQ(definition->createEmptySelectionFormula(RDFieldDefinitionInterface::RecordSelection), 0u);
        }
        definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection)->setFormulaText(text, 0);
    }

    RDSubreportObject* subreport = nullptr;
    // The subreport's own orders.customer_id, the select field in most of the tests; it is not the
    // customers field of the main report.
    RDFieldDefinition* customerId = nullptr;
};

// With no text to join to, the condition stands alone, without an "and". One undo takes back
// parameter, link and condition together, and one redo restores them, including the mark that the
// parameter was made for a link.
TEST_F(VSubreportLinkDialogModelTest, AnEmptySelectionGetsTheLinkParameterAndItsConditionAndUndoTakesBothBack)
{
    ASSERT_EQ(recordSelection(), "");
    EXPECT_EQ(link(u"customers.customer_id", customerId).ToUtf8(), "Change Subreport Links");
    RDPromptingVarFieldDefinition* made = parameter(u"Pm-customers.customer_id");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isCreatedForLink());
    EXPECT_EQ(made->getValueType(), RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(recordSelection(), "{orders.customer_id} = {?Pm-customers.customer_id}");
    // Links are keyed by parameter number, and find() takes the address of the key, hence the
    // local variable.
    const uint16_t number = made->getParameterNumber();
    const RDPromptingVarLinkItem* item = subreport->getLinkObject()->getLinks().find(&number);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getMainField(), mainField(u"customers.customer_id"));
    EXPECT_EQ(item->getSubreportField(), customerId);

    ASSERT_EQ(main->undoCommand(), 0u);
    EXPECT_EQ(parameter(u"Pm-customers.customer_id"), nullptr) << "the parameter goes with the link";
    EXPECT_EQ(recordSelection(), "");
    ASSERT_EQ(main->redoCommand(), 0u);
    ASSERT_NE(parameter(u"Pm-customers.customer_id"), nullptr);
    EXPECT_TRUE(parameter(u"Pm-customers.customer_id")->isCreatedForLink());
    EXPECT_EQ(recordSelection(), "{orders.customer_id} = {?Pm-customers.customer_id}");
}

// The text already there stays in front, and the condition follows after "and" on a line of its
// own.
TEST_F(VSubreportLinkDialogModelTest, AFormulaWithTextIsJoinedWithAnd)
{
    setRecordSelection(u"{orders.freight} > 10");
    (void)link(u"customers.customer_id", customerId);
    EXPECT_EQ(recordSelection(), "{orders.freight} > 10\r\nand\r\n{orders.customer_id} = {?Pm-customers.customer_id}");
}

// A summary is worked out while records print, so its condition belongs in the group selection.
// Choosing the database field freight instead takes the condition out of the group selection and
// writes it to the record selection. Both edits are in one command, so a single undo reverses
// them.
TEST_F(VSubreportLinkDialogModelTest, ASummaryGoesToTheGroupSelectionAndMovesBackInOneStep)
{
    auto* fields = static_cast<RDFieldManager*>(subreport->getSubreportDefinition()->getFieldManager());
    ASSERT_GT(fields->getNSummaryFields(), 0);
    RDFieldDefinition* summary = fields->getSummaryField(0);
    ASSERT_TRUE(summary->isWhilePrintingRecords());
    const CString summaryForm = summary->getFormulaForm();
    RDFieldDefinition* freight = subreportField(*subreport, u"orders.freight");
    const char16_t* container = u"customers.credit_limit";
    // The container field and the summary must have the same value type for the summary to be
    // among the choices that link() searches.
    ASSERT_EQ(mainField(container)->getValueType(), summary->getValueType());
    (void)link(container, summary);
    EXPECT_EQ(groupSelection(), (summaryForm + u" = {?Pm-customers.credit_limit}").ToUtf8());
    EXPECT_EQ(recordSelection(), "");

    VSubreportLinkDialogModel model;
    openModel(model);
    // A newly opened model shows the link made before, so the choice below changes that link and
    // does not add a second one.
    ASSERT_EQ(model.shownItems().size(), 1u);
    const auto& choices = model.getFieldChoices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].field == freight)
            model.chooseSelectField(static_cast<int32_t>(i));
    CSCommand* command = model.apply();
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(main->executeCommand(command), 0u);
    EXPECT_EQ(groupSelection(), "");
    EXPECT_EQ(recordSelection(), "{orders.freight} = {?Pm-customers.credit_limit}");
    ASSERT_EQ(main->undoCommand(), 0u);
    EXPECT_EQ(groupSelection(), (summaryForm + u" = {?Pm-customers.credit_limit}").ToUtf8()) << "one undo takes the move back";
    EXPECT_EQ(recordSelection(), "");
}

TEST_F(VSubreportLinkDialogModelTest, ANameLinkedToAnotherFieldGivesTheNextFreeName)
{
    auto* fields = static_cast<RDFieldManager*>(subreport->getSubreportDefinition()->getFieldManager());
    RDPromptingVarFieldDefinition* taken = nullptr;
    ASSERT_EQ(fields->findOrCreatePromptingVarField(u"Pm-customers.customer_id", taken,
                  RDFieldDefinitionInterface::NumberType, CString()),
        0u);
    // The null is the subreport field: this link feeds the parameter but has no select field, so
    // it brings no condition of its own.
    ASSERT_EQ(main->getReportDefinition()->setSubreportLink(taken, mainField(u"customers.company"), nullptr,
                  subreport),
        0u);
    (void)link(u"customers.customer_id", customerId);
    ASSERT_NE(parameter(u"Pm-customers.customer_id??01"), nullptr);
    EXPECT_EQ(recordSelection(), "{orders.customer_id} = {?Pm-customers.customer_id??01}");
}

TEST_F(VSubreportLinkDialogModelTest, CurrencyLinksOnlyToCurrencyAndIntegersToNumbers)
{
    // `currency` tells whether the fields offered for the container field have to be currency:
    // true for credit_limit, false for customer_id.
    struct Case {
        const char16_t* container;
        bool currency;
    };
    for (const Case& c : {Case{u"customers.credit_limit", true}, Case{u"customers.customer_id", false}}) {
        VSubreportLinkDialogModel model;
        openModel(model);
        ASSERT_TRUE(model.addLink(mainField(c.container)));
        int offered = 0;
        for (const SubreportLinkChoice& choice : model.getFieldChoices()) {
            // A choice can be without a field; it has no type to compare.
            if (!choice.field)
                continue;
            ++offered;
            const int32_t type = choice.field->getValueType();
            EXPECT_EQ(type == RDFieldDefinitionInterface::CurrencyType, c.currency)
                << CString(c.container).ToUtf8() << " offers " << choice.text.ToUtf8();
            // For the integer container field the types offered must not lie above NumberType in
            // the order of the type constants.
            EXPECT_TRUE(c.currency || type <= RDFieldDefinitionInterface::NumberType) << choice.text.ToUtf8();
        }
        // Without this count a list with no fields would pass, since the checks in the loop would
        // never run.
        EXPECT_GT(offered, 0) << CString(c.container).ToUtf8();
    }
}

// The first addLink takes the field out of the available ones, so their number drops by one. The
// second returns false and leaves a single link shown.
TEST_F(VSubreportLinkDialogModelTest, TheSameFieldTwiceForOneSubreportAddsNothing)
{
    VSubreportLinkDialogModel model;
    openModel(model);
    RDFieldDefinitionInterface* field = mainField(u"customers.customer_id");
    const size_t available = model.availableFields().size();
    EXPECT_TRUE(model.addLink(field));
    EXPECT_EQ(model.availableFields().size(), available - 1) << "the tree lets the field go";
    EXPECT_FALSE(model.addLink(field));
    EXPECT_EQ(model.shownItems().size(), 1u);
}

TEST_F(VSubreportLinkDialogModelTest, RemovingALinkDeletesItsParameterOnlyWhenNothingElseUsesIt)
{
    // The order of the rounds matters. The first ends with two undos that leave neither parameter
    // nor condition, which is the state the second starts from.
    for (const bool usedElsewhere : {false, true}) {
        // This text names the parameter before it exists. The link then creates it under that very
        // name, and its own condition is joined on. Removing the link cuts out the joined
        // condition, while the order_id comparison still needs the parameter.
        if (usedElsewhere)
            setRecordSelection(u"{orders.order_id} > {?Pm-customers.customer_id}");
        (void)link(u"customers.customer_id", customerId);
        ASSERT_NE(parameter(u"Pm-customers.customer_id"), nullptr);
        VSubreportLinkDialogModel model;
        openModel(model);
        ASSERT_EQ(model.shownItems().size(), 1u);
        model.removeLink();
        EXPECT_TRUE(model.shownItems().empty());
        CSCommand* command = model.apply();
        ASSERT_NE(command, nullptr);
        ASSERT_EQ(main->executeCommand(command), 0u);
        EXPECT_EQ(parameter(u"Pm-customers.customer_id") != nullptr, usedElsewhere);
        EXPECT_EQ(recordSelection(), usedElsewhere ? "{orders.order_id} > {?Pm-customers.customer_id}" : "");
        // The number is needed to look for the link. When the parameter is gone, 0 is used in its
        // place.
        const uint16_t number = parameter(u"Pm-customers.customer_id")
            ? parameter(u"Pm-customers.customer_id")->getParameterNumber()
            : 0;
        // The subreport may have no link object once its last link is removed, so that is checked
        // before searching.
        EXPECT_EQ(subreport->getLinkObject() ? subreport->getLinkObject()->getLinks().find(&number) : nullptr,
            nullptr);
        if (usedElsewhere)
            continue;
        // The first undo reverses the removal and the second reverses the making of the link,
        // after which the parameter is gone again.
        ASSERT_EQ(main->undoCommand(), 0u);
        EXPECT_NE(parameter(u"Pm-customers.customer_id"), nullptr) << "undo brings the parameter back";
        EXPECT_EQ(recordSelection(), "{orders.customer_id} = {?Pm-customers.customer_id}");
        ASSERT_EQ(main->undoCommand(), 0u);
        ASSERT_EQ(parameter(u"Pm-customers.customer_id"), nullptr);
    }
}

// When nothing differs from what open() read, apply() returns null, so callers must check the
// command before executing it.
TEST_F(VSubreportLinkDialogModelTest, AnUnchangedDialogGivesNoCommand)
{
    (void)link(u"customers.customer_id", customerId);
    VSubreportLinkDialogModel model;
    openModel(model);
    EXPECT_EQ(model.apply(), nullptr);
}

// The condition takes one neighbouring "and" with it: the one before it when it stands last, the
// one after it when it stands first. Alone, it leaves an empty text. Comments on either side of
// the cut are kept.
TEST_F(VSubreportLinkDialogModelTest, TheConditionIsCutOutOfTheTextAndCommentsStay)
{
    (void)link(u"customers.customer_id", customerId);
    RDPromptingVarFieldDefinition* made = parameter(u"Pm-customers.customer_id");
    ASSERT_NE(made, nullptr);
    struct Case {
        const char16_t* text;
        const char16_t* without;
    };
    const Case cases[] = {
        {u"// recent\r\n{orders.freight} > 10 and\r\n{orders.customer_id} = {?Pm-customers.customer_id}",
            u"// recent\r\n{orders.freight} > 10"},
        {u"{orders.customer_id} = {?Pm-customers.customer_id} and // kept\r\n{orders.freight} > 10",
            u"// kept\r\n{orders.freight} > 10"},
        {u"{orders.customer_id} = {?Pm-customers.customer_id}", u""},
    };
    RDFieldDefinitionInterface* formula =
        subreport->getSubreportDefinition()->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(formula, nullptr);
    for (const Case& c : cases) {
        // The text is set anew for each case, and the shortened result comes back in `text`, apart
        // from the formula.
        formula->setFormulaText(c.text, 0);
        CString text;
        ASSERT_TRUE(RemoveLinkCondition(formula, made, customerId, text)) << CString(c.text).ToUtf8();
        EXPECT_EQ(text.ToUtf8(), CString(c.without).ToUtf8()) << CString(c.text).ToUtf8();
    }
    // The same parameter is compared here with order_id, not with the link's select field
    // customerId, so nothing matches and the call returns false.
    formula->setFormulaText(u"{orders.order_id} = {?Pm-customers.customer_id}", 0);
    CString text;
    EXPECT_FALSE(RemoveLinkCondition(formula, made, customerId, text)) << "another field's condition stays";
}

// The wizard sheets remove tables as the data interface does: a table one
// of whose fields a subreport link reads stays, in the main report and in
// the subreport, and the link with it.
TEST_F(VSubreportLinkDialogModelTest, ATableWhoseFieldALinkReadsStaysInTheReportWithTheLink)
{
    (void)link(u"customers.customer_id", customerId);
    ASSERT_EQ(subreport->getLinkCount(), 1);
    const RDPromptingVarLinkItem* linked = subreport->getLinkObject()->getLinks().item(0);
    // Kept from before the removals so that the link can be compared end by end afterwards.
    const RDFieldDefinitionInterface* linkedMain = linked->getMainField();
    const RDFieldDefinitionInterface* linkedParameter = linked->getParameterField();
    struct Case {
        RDReportDefinition* definition;
        const char16_t* alias;
    };
    // The two cases cover both ends of the link: customers holds the field it reads in the main
    // report, orders the field it selects by in the subreport.
    for (const Case& each : {Case{main->getReportDefinition(), u"customers"},
             Case{subreport->getSubreportDefinition(), u"orders"}}) {
        auto* data = dynamic_cast<DBDataInterface*>(each.definition->getDataInterface());
        ASSERT_NE(data, nullptr);
        const int32_t tables = data->getNumberOfTables();
        bool askFirst = false;
        EXPECT_EQ(data->removeTable(data->findTableByAlias(each.alias), 1, askFirst), Status::TableFieldsInUse)
            << CString(each.alias).ToUtf8();
        // Drops the error of the refused removal so that it doesn't carry over into the next case.
        ClearCurrentError();
        EXPECT_EQ(data->getNumberOfTables(), tables);
        ASSERT_EQ(subreport->getLinkCount(), 1);
        EXPECT_EQ(subreport->getLinkObject()->getLinks().item(0)->getMainField(), linkedMain);
        EXPECT_EQ(subreport->getLinkObject()->getLinks().item(0)->getParameterField(), linkedParameter);
        EXPECT_EQ(subreport->getLinkObject()->getLinks().item(0)->getSubreportField(), customerId);
    }
}

} // namespace
