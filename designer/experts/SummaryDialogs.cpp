/*
 * Turns what the user picks in a modal summary dialog into a command, or writes it into the
 * caller's own item or summary. The two edit runs share one path: summaryOfObject() finds the
 * summary behind the report object, the dialog works on it, and buildEditCommand() packs the
 * dialog's model into an RDEditSummaryCommand. The cross-tab run also lists the grid's levels
 * first, and the host reaches both runs through the function that RegisterEditSummaryDialogs()
 * hands it. Nothing is built or written unless the dialog ends with IDOK.
 */
#include "designer/experts/SummaryDialogs.h"

#include "commands/groups/RDEditSummaryCommand.h"
#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"
#include "designer/experts/VSummaryDialog.h"
#include "designer/format/VDesignerHost.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VCrossTabGroupItem.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

namespace {

// The summary a field object shows; none for another object or field.
RDSummaryFieldDefinition* summaryOfObject(RDReportObject* object)
{
    // A null object comes out as null too, since dynamic_cast of a null pointer gives null, so
    // callers test only the result.
    auto* fieldObject = dynamic_cast<RDFieldObject*>(object);
    RDFieldDefinitionInterface* field = fieldObject ? fieldObject->getFieldDefinition() : nullptr;
    return field ? dynamic_cast<RDSummaryFieldDefinition*>(field->asFieldDefinition()) : nullptr;
}

// A grid's levels of one direction as grouping items, outermost first.
class SummaryGroupingList : public CSObArray {
public:
    // Levels count from 1, so a grid with two levels is read at 1 and 2; a null grid gives an
    // empty list. A level without a field, or one whose item cannot be allocated, is left out, so
    // an item's index need not be its level less one.
    SummaryGroupingList(const RDSummaryGrid* grid, uint32_t direction)
    {
        const int32_t count = grid ? grid->countBaseLevels(direction) : 0;
        for (int32_t level = 1; level <= count; ++level) {
            RDFieldDefinition* field = grid->getBaseLevelField(direction, level);
            if (!field)
                continue;
            if (auto* item = new (std::nothrow)
                    VCrossTabGroupItem(field->getFormulaName(), RDGroupOptions(field), 0xFFFFFFFFu, CString(), 0))
                add(item);
        }
    }
    // The list owns its items, which is why copying is ruled out: two lists would delete the same
    // items.
    ~SummaryGroupingList() override { deleteAll(); }
    SummaryGroupingList(const SummaryGroupingList&) = delete;
    SummaryGroupingList& operator=(const SummaryGroupingList&) = delete;
};

// Null when the allocation fails, which a caller cannot tell from a cancelled dialog.
RDEditSummaryCommand* buildEditCommand(RDReportDefinition& definition, RDReportObject* fieldObject,
    const VSummaryDialogModel& model, int16_t percentageMode)
{
    RDSummarySettings settings;
    settings.summarisedField = model.field;
    settings.secondField = model.secondField;
    settings.operation = model.operation;
    settings.parameter = static_cast<int16_t>(model.nValue);
    settings.hierarchical = static_cast<int16_t>(model.acrossHierarchy ? 1 : 0);
    // The percentage base counts only while the percentage is shown; otherwise -1 goes in,
    // whatever base the model still holds.
    settings.percentageGroup = model.showAsPercentage ? model.percentageBase : -1;
    settings.percentageFlag = static_cast<int16_t>(model.showAsPercentage ? 1 : 0);
    settings.formatWord = percentageMode;
    return new (std::nothrow) RDEditSummaryCommand(definition.getDocument(),
        RDEditSummaryCommand::ChangeSummaryNameId, fieldObject, settings);
}

} // namespace

RDMultipleSummaryAndGroupsCommand* RunInsertSummaryDialog(RDReportDefinition& definition, RDFieldDefinition* field)
{
    VInsertSummaryDialog dialog(definition, field, nullptr);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    // The command is built while the dialog, which holds the model, is still alive.
    return dialog.insertModel().buildCommand();
}

RDEditSummaryCommand* RunEditSummaryDialog(RDReportDefinition& definition, RDReportObject* fieldObject)
{
    const RDSummaryFieldDefinition* summary = summaryOfObject(fieldObject);
    if (!summary)
        return nullptr;
    VEditSummaryDialog dialog(definition, *summary, nullptr);
    if (dialog.DoModal() != IDOK || !dialog.editModel().isChanged())
        return nullptr;
    // The plain dialog has no percentage mode to pass on, so the format word is 0.
    return buildEditCommand(definition, fieldObject, dialog.model(), 0);
}

RDEditSummaryCommand* RunEditCrossTabSummaryField(RDReportDefinition& definition, RDReportObject* fieldObject)
{
    const RDSummaryFieldDefinition* summary = summaryOfObject(fieldObject);
    if (!summary)
        return nullptr;
    // Both lists are declared before the dialog because it is given their addresses: locals are
    // destroyed in reverse order, so the lists outlive it.
    const SummaryGroupingList rows(summary->getGrid(), RDSummaryGrid::RowDirection);
    const SummaryGroupingList columns(summary->getGrid(), RDSummaryGrid::RowDirection + 1);
    VEditCrossTabSummaryDialog dialog(definition, *summary, &rows, &columns, nullptr);
    if (dialog.DoModal() != IDOK || !dialog.editModel().isChanged(*summary))
        return nullptr;
    const auto mode = static_cast<int16_t>(dialog.editModel().percentageMode());
    return buildEditCommand(definition, fieldObject, dialog.model(), mode);
}

void RegisterEditSummaryDialogs()
{
    // The cast gives the function the base return type CSCommand*; a null command passes through
    // as null.
    VDesignerHost::instance().registerEditSummaryDialog([](RDReportDefinition& definition, RDReportObject& object) {
        RDEditSummaryCommand* command = object.isFieldObjectInCrossTab()
            ? RunEditCrossTabSummaryField(definition, &object)
            : RunEditSummaryDialog(definition, &object);
        return static_cast<CSCommand*>(command);
    });
}

bool RunCrossTabSummaryDialog(RDReportDefinition& definition, VCrossTabSummarizedFieldListItem& item,
    const CSObArray* rowGroupings, const CSObArray* columnGroupings)
{
    VCrossTabSummaryDialog dialog(definition, item, rowGroupings, columnGroupings, nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    // The downcast is unchecked and relies on this dialog's model being a
    // VCrossTabSummaryDialogModel.
    static_cast<VCrossTabSummaryDialogModel&>(dialog.model()).applyToItem();
    return true;
}

bool RunChartSummaryDialog(RDReportDefinition& definition, RDSummaryFieldDefinition& summary, bool hasGroupLevel,
    const CString& groupText)
{
    VChartSummaryDialog dialog(definition, summary, hasGroupLevel, groupText, nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    // The summary is written only here, so a cancelled dialog leaves it as it was.
    dialog.chartModel().applyTo(summary);
    return true;
}
