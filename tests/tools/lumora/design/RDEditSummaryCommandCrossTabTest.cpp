// The summary of a cross-tab cell changed through Edit Summary on the
// sample orders-crosstab.rpt (rows on customers.country, one column on the
// order date, a sum of Amount): every cell shows the new summary, the grid
// keeps it, the grid's dependants hear which summary changed, and undo
// and redo go back and forth exactly.
#include "commands/groups/RDEditSummaryCommand.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "designer/experts/SummaryDialogs.h"
#include "designer/experts/VSummaryDialog.h"
#include "designer/format/VDesignerHost.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Windows.h"
#include "tests/tools/lumora/design/ChartExpertTestSupport.h"
#include "typelib/Lumora/IDFieldObject.h"

#include <memory>
#include <sstream>
#include <vector>

namespace {

using chartexperttest::ChartExpertReportTest;

// The summary-replaced notices a grid's dependant (a chart over it) hears:
// the positions they name.
class EditSummaryGridListener : public CSObject {
public:
    // The notice carries a summary position in the pointer argument itself, not an address. The
    // hint is tested first, because that reading of the argument holds for this notice alone.
    void update(CSObject*, int32_t hint, void* data) override
    {
        if (hint == RDEditSummaryCommand::SummaryReplacedHint)
            positions.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(data)));
    }
    std::vector<int32_t> positions;
};

class RDEditSummaryCommandCrossTabTest : public ChartExpertReportTest {
protected:
    void SetUp() override { open("orders-crosstab.rpt"); }

    // Fetched from the report at each call, so the tests see the grid as it is after a command,
    // undo or redo.
    RDCrossTabDefinition& grid()
    {
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition().getCrossTabObjectAt(0));
        EXPECT_NE(crossTab, nullptr);
        return *crossTab->getCrossTabDefinition();
    }
    // The summary the object of cell `cell` shows at position 0.
    RDSummaryFieldDefinition* cellSummary(int32_t cell)
    {
        auto* object = dynamic_cast<RDFieldObject*>(grid().getCellAt(cell)->getSummaryObject(0));
        return object ? dynamic_cast<RDSummaryFieldDefinition*>(object->getFieldDefinition()) : nullptr;
    }
    RDReportObject* firstCellObject() { return grid().getCellAt(0)->getSummaryObject(0); }
    // The operation every cell shows; -1 when the cells disagree.
    int32_t cellsOperation()
    {
        // -2 means that no cell has been looked at yet and is kept apart from -1. Cells showing
        // sum, sum, average return -1 at the third; a grid without cells would return -2.
        int32_t operation = -2;
        for (int32_t c = 0; c < grid().getCellCount(); ++c) {
            const RDSummaryFieldDefinition* summary = cellSummary(c);
            const int32_t shown = summary ? summary->getOperation() : -1;
            if (operation != -2 && shown != operation)
                return -1;
            operation = shown;
        }
        return operation;
    }
    RDCrossTabObject& crossTabObject()
    {
        return *dynamic_cast<RDCrossTabObject*>(definition().getCrossTabObjectAt(0));
    }
    // The same grid seen as its base class, the type a summary's grid pointer is compared with.
    RDSummaryGrid& summaryGrid() { return grid(); }
};

// Drives the real dialog by script to obtain the command, then executes, undoes and redoes it,
// looking at cells, grid and listener as it goes.
TEST_F(RDEditSummaryCommandCrossTabTest, AnAverageChosenInTheDialogReachesEveryCellAndTheGridsDependantsAndUndoRedoAlternate)
{
    ASSERT_GT(grid().getCellCount(), 1);
    RDSummaryFieldDefinition* sum = cellSummary(0);
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(cellsOperation(), RDSummaryFieldDefinition::SumOperation);
    // Lives on the stack, so it has to be taken off the cross-tab before the test ends.
    EditSummaryGridListener listener;
    crossTabObject().addDependent(&listener);

    InputDriver driver;
    std::string error;
    std::istringstream script("pick " + std::to_string(VSummaryDialog::OperationCombo) + " Average\nclick 1\n");
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    // While the driver is the event source, the dialog takes its input from the script. The
    // previous source is put back before the first assertion that could leave the test.
    EventSource* previous = SetEventSource(&driver);
    std::unique_ptr<RDEditSummaryCommand> command(RunEditCrossTabSummaryField(definition(), firstCellObject()));
    SetEventSource(previous);
    ASSERT_NE(command, nullptr);
    // Release passes the command on to the document, which keeps it for undo and redo; the smart
    // pointer must not delete it as well.
    ASSERT_EQ(m_document->executeCommand(command.release()), 0u);

    // Operation 1 is the average.
    EXPECT_EQ(cellsOperation(), 1) << "every cell shows the average";
    RDSummaryFieldDefinition* average = cellSummary(0);
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->getGrid(), &summaryGrid()) << "the grid keeps the summary it shows";
    EXPECT_EQ(average->getAreaPair(), nullptr);
    // The grid's own list and the cell must hold the same object, not two equal ones.
    EXPECT_EQ(grid().getSummaryField(0), average);
    EXPECT_EQ(listener.positions, std::vector<int32_t>{0});
    CString name;
    ASSERT_TRUE(m_document->getUndoCommandName(name));
    EXPECT_EQ(name.ToUtf8(), "Change Summary");

    // Taken while the average still exists; after the undo, the average pointer must not be used
    // any more.
    const RDFieldDefinition* amount = average->getSummarizedField();
    // Undo lets the unused average go.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(cellsOperation(), RDSummaryFieldDefinition::SumOperation);
    EXPECT_EQ(cellSummary(0)->getSummarizedField(), amount);
    EXPECT_EQ(cellSummary(0)->getGrid(), &summaryGrid());
    ASSERT_EQ(m_document->redoCommand(), 0u);
    EXPECT_EQ(cellsOperation(), 1);
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(cellsOperation(), RDSummaryFieldDefinition::SumOperation);
    // Position 0 is announced once for each change: execute, undo, redo, undo.
    EXPECT_EQ(listener.positions, (std::vector<int32_t>{0, 0, 0, 0}));
    crossTabObject().removeDependent(&listener);
}

// Goes in through the field object's designer interface instead of calling the dialog function.
// The interface call both runs the dialog and executes the command, so the test can undo without
// having executed anything itself.
TEST_F(RDEditSummaryCommandCrossTabTest, TheCellsDesignerInterfaceOpensTheCrossTabsEditSummary)
{
    RegisterEditSummaryDialogs();
    // The host is a single shared instance, so the document's link and the registered dialog are
    // both undone below, ahead of the assertions, to leave nothing for later tests.
    m_document->setDesignerHost(&VDesignerHost::instance());
    auto* object = dynamic_cast<RDFieldObject*>(firstCellObject());
    ASSERT_NE(object, nullptr);
    ComPtr<IDFieldObject> designer;
    ASSERT_EQ(object->queryProxyInterface(IID_IDFieldObject, reinterpret_cast<void**>(designer.out())), S_OK);
    InputDriver driver;
    std::string error;
    // The cross-tab's dialog offers the row and column percentages.
    std::istringstream script("pick " + std::to_string(VSummaryDialog::OperationCombo) + " Maximum\nclick "
        + std::to_string(VSummaryDialog::PercentageBox) + "\nclick " + std::to_string(VSummaryDialog::ColumnRadio)
        + "\nclick 1\n");
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const HRESULT result = designer->editSummaryField();
    SetEventSource(previous);
    m_document->setDesignerHost(nullptr);
    VDesignerHost::instance().registerEditSummaryDialog({});
    ASSERT_EQ(result, S_OK);
    // Operation 4 is the maximum.
    EXPECT_EQ(cellsOperation(), 4);
    ASSERT_NE(cellSummary(0), nullptr);
    // A direction of 0 means no percentage. Being neither 0 nor the row's direction shows that the
    // column choice arrived.
    EXPECT_NE(cellSummary(0)->getCrossTabPercentageDirection(), 0u);
    EXPECT_NE(cellSummary(0)->getCrossTabPercentageDirection(), RDSummaryGrid::RowDirection) << "of the column";
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(cellsOperation(), RDSummaryFieldDefinition::SumOperation);
    EXPECT_EQ(cellSummary(0)->getCrossTabPercentageDirection(), 0u);
}

TEST_F(RDEditSummaryCommandCrossTabTest, APercentageOfTheRowKeepsItsDirectionAndUndoTakesThePlainSumBack)
{
    RDSummaryFieldDefinition* sum = cellSummary(0);
    ASSERT_NE(sum, nullptr);
    // Filled in by hand in place of the dialog. The operation stays a sum, so the percentage
    // settings are the sole difference from the summary already there.
    RDSummarySettings settings;
    settings.summarisedField = sum->getSummarizedField();
    settings.operation = RDSummaryFieldDefinition::SumOperation;
    settings.percentageGroup = 0;
    settings.percentageFlag = 1;
    // The format word carries the direction of the percentage.
    settings.formatWord = static_cast<int16_t>(RDSummaryGrid::RowDirection);
    ASSERT_EQ(m_document->executeCommand(new RDEditSummaryCommand(m_document.get(),
                  RDEditSummaryCommand::ChangeSummaryNameId, firstCellObject(), settings)),
        0u);
    // The command puts another summary object in the cells and does not alter the old one.
    ASSERT_NE(cellSummary(0), sum);
    EXPECT_EQ(cellSummary(0)->getCrossTabPercentageDirection(), RDSummaryGrid::RowDirection);
    EXPECT_TRUE(cellSummary(0)->isPercentageSummary());
    // The last and the first cell share one summary object, so the change was made for the grid
    // and not for a single cell.
    EXPECT_EQ(cellSummary(grid().getCellCount() - 1), cellSummary(0));
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(cellSummary(0)->getCrossTabPercentageDirection(), 0u);
    EXPECT_FALSE(cellSummary(0)->isPercentageSummary());
}

TEST_F(RDEditSummaryCommandCrossTabTest, AnObjectOutsideEveryCellIsRefused)
{
    // The report footer's sum of Amount is a plain field object; a field
    // object that claims a grid but stands in none of its cells is refused.
    RDSummaryFieldDefinition* sum = cellSummary(0);
    ASSERT_NE(sum, nullptr);
    // Names the cross-tab as its owner but is never placed in a cell, so a search through the
    // cells cannot find it.
    RDFieldObjectInCrossTab stranger(crossTabObject().getSection(), sum, nullptr, 0, &crossTabObject());
    RDSummarySettings settings;
    settings.summarisedField = sum->getSummarizedField();
    // An average, unlike the sum in the cells, so that a command wrongly carried out would show in
    // the check of the operation below.
    settings.operation = 1;
    EXPECT_EQ(m_document->executeCommand(new RDEditSummaryCommand(m_document.get(),
                  RDEditSummaryCommand::ChangeSummaryNameId, &stranger, settings)),
        Status::NotSupported);
    EXPECT_EQ(cellsOperation(), RDSummaryFieldDefinition::SumOperation);
}

} // namespace
