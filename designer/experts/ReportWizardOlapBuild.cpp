// The OLAP report's part of a wizard build: one OLAP grid per group tied
// to a dimension, else one in the report header, on a view of the report's
// cube laid out as the OLAP report flow says; the dimensions bound to
// parameters become conditions of the record selection.
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "automation/designer/ReportWizardInfo.h"
#include "commands/analysis/RDChangeOlapGridMultipleCommand.h"
#include "commands/analysis/RDInsertOlapGridObjectCommand.h"
#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "database/olap/OlapMemberDrill.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The gap above a new grid and the size it is handed before its layout.
constexpr int32_t GridGap = 240;
constexpr int32_t GridWidth = 1460;
constexpr int32_t GridHeight = 220;

VARIANT orientationNumber(int orientation)
{
    VARIANT value{};
    value.vt = VT_I2;
    value.iVal = static_cast<int16_t>(orientation);
    return value;
}

// Moves one named dimension of the view to a place on an axis; layOutView passes one-based
// positions. The lookup can succeed and still find nothing, so the null pointer is tested apart
// from the status and gets its own error.
uint32_t moveDimension(IOlapView* view, const CString& name, int orientation, LONG position)
{
    ComPtr<IOlapDimension> dimension;
    if (uint32_t status = FindOlapViewDimension(view, name, dimension))
        return status;
    if (!dimension)
        return ReportError(OlapStatus::DimensionNotFound);
    VARIANT object{};
    object.vt = VT_UNKNOWN;
    // The variant borrows the pointer without a reference of its own, so `dimension` must live
    // until the call returns and the variant must not be cleared.
    object.punkVal = dimension.get();
    if (FAILED(view->moveDimension(object, orientationNumber(orientation), position)))
        return ReportError(OlapStatus::MetaDataFailed);
    return 0;
}

// Every dimension the layout does not name goes to the slicer first, so the
// rows and columns hold exactly the named ones, in order.
uint32_t layOutView(IOlapView* view, const OlapReportWizardInfo& olap)
{
    for (int orientation : {OlapRows, OlapColumns}) {
        ComPtr<IOlapDimensionList> list = GetOlapOrientationDimensionList(view, orientation);
        LONG count = 0;
        if (!list || FAILED(list->getCount(&count)))
            return ReportError(OlapStatus::MetaDataFailed);
        // A move can take an entry out of the list being walked, so the walk runs from last to
        // first. With three dimensions the indexes 3, 2 and 1 each still name an unmoved one;
        // counting up, the old item 2 would slip to index 1 and be skipped, and index 3 would lie
        // past the end.
        for (LONG i = count; i >= 1; --i) {
            VARIANT index{};
            index.vt = VT_I4;
            index.lVal = i;
            ComPtr<IOlapDimension> dimension;
            if (FAILED(list->getItem(index, dimension.out())) || !dimension)
                return ReportError(OlapStatus::MetaDataFailed);
            VARIANT object{};
            object.vt = VT_UNKNOWN;
            object.punkVal = dimension.get();
            if (FAILED(view->moveDimension(object, orientationNumber(OlapSlicer), -1)))
                return ReportError(OlapStatus::MetaDataFailed);
        }
    }
    // List index 0 becomes position 1. Going up in order puts each dimension right behind those
    // already moved, on an axis the loop above has emptied.
    for (size_t i = 0; i < olap.rowDimensions.size(); ++i) {
        if (uint32_t status = moveDimension(view, olap.rowDimensions[i], OlapRows, static_cast<LONG>(i + 1)))
            return status;
    }
    for (size_t i = 0; i < olap.columnDimensions.size(); ++i) {
        if (uint32_t status = moveDimension(view, olap.columnDimensions[i], OlapColumns, static_cast<LONG>(i + 1)))
            return status;
    }
    return 0;
}

// A view of the cube laid out for a new grid: 31776 when the cube does not
// open, 31779 (or 31796 for a dimension it lacks) when it cannot be laid out.
uint32_t makeViewpoint(RDOlapCubeInfo& cube, const OlapReportWizardInfo& olap, ComPtr<IOlapView>& view)
{
    // The order matters: the cube is connected before its source is fetched, and the source is
    // attached before the layout, which works on the dimensions the view then has. `view` may
    // already be set when a later step fails, so callers must go by the status.
    if (uint32_t status = CreateOlapQueryView(view))
        return status;
    ComPtr<IUnknown> connection;
    if (uint32_t status = cube.connect(connection.out()))
        return status;
    ComPtr<IUnknown> source;
    // No status is taken from this call, so an empty pointer is the sign of failure.
    cube.getCube(source.out());
    if (!source)
        return ReportError(OlapStatus::OpenCubeFailed);
    if (uint32_t status = AttachOlapViewSource(source.get(), view.get()))
        return status;
    return layOutView(view.get(), olap);
}

// The level of `field` among the condition's level fields (0 the top; -1
// when it lists no such field) and the deepest level of its other fields
// (-1 when it has none).
int32_t levelOfField(const RDOlapGridQualifyDimCondition& condition, const RDFieldDefinitionInterface* field,
    int32_t& deepestOther)
{
    // For fields A, B, C, asking for B gives level 1 and deepest other 2; asking for C gives 2 and
    // 1. A sole field gives 0 and -1. Only the first match sets the level: a second entry of the
    // same field counts among the others, so A, A gives 0 and 1.
    const RDDependencyUseFieldDefinitionList& fields = condition.getMemberFields();
    int32_t level = -1;
    deepestOther = -1;
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        if (fields.field(i) == field && level < 0)
            level = i;
        else
            deepestOther = i;
    }
    return level;
}

// Every member of the view's rows, columns and slicer collapsed back to its
// dimension's top.
uint32_t resetAxisMembers(IOlapView* view)
{
    for (int orientation : {OlapRows, OlapColumns, OlapSlicer}) {
        ComPtr<IOlapDimensionList> list = GetOlapOrientationDimensionList(view, orientation);
        LONG count = 0;
        if (!list || FAILED(list->getCount(&count)))
            return ReportError(OlapStatus::MetaDataFailed);
        // Counting up is enough here, since a reset leaves each dimension on its axis, unlike the
        // moves in layOutView.
        for (LONG i = 1; i <= count; ++i) {
            VARIANT index{};
            index.vt = VT_I4;
            index.lVal = i;
            ComPtr<IOlapDimension> dimension;
            ComPtr<IOlapSelection> selection;
            if (FAILED(list->getItem(index, dimension.out())) || !dimension
                || FAILED(dimension->getSelection(selection.out())) || !selection || FAILED(selection->reset()))
                return ReportError(OlapStatus::MetaDataFailed);
        }
    }
    return 0;
}

// The condition's dimension opened from the members of its preferred (or
// default) member down to `level`, one level at a time.
uint32_t drillDimension(IOlapView* view, const RDOlapGridQualifyDimCondition& condition, int32_t level)
{
    ComPtr<IOlapDimension> dimension;
    if (uint32_t status = FindOlapViewDimension(view, condition.getDimensionPreferredName(), dimension))
        return status;
    if (!dimension)
        return ReportError(OlapStatus::DimensionNotFound);
    std::vector<ComPtr<IOlapMember>> members;
    if (uint32_t status = CollectOlapMembers(dimension.get(), condition.getPreferredOrDefault(), members))
        return status;
    return DrillOlapMembers(dimension.get(), members, level);
}

// Null when the area is missing or has no sections, which the caller must test for.
RDSection* lowestSection(const RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

int32_t belowLowestObject(const RDSection& section)
{
    // Starting at minus the gap makes an empty section give 0, its very top, because the gap is
    // added back at the end. With objects ending at 300 and 500 the result is 500 + 240 = 740.
    int32_t bottom = -GridGap;
    for (int32_t i = 0; i < section.getObjectCount(); ++i)
        bottom = std::max<int32_t>(bottom, section.getObject(i)->getBounds().bottom);
    return bottom + GridGap;
}

// The slicing conditions every grid takes (a named member), with, for a
// group's grid, the condition that ties its dimension to the group.
uint32_t gridConditions(const RDOlapGridQualifyDimConditionList& working, const RDOlapGridQualifyDimCondition* tied,
    RDOlapGridQualifyDimConditionList& conditions)
{
    for (int32_t i = 0; i < working.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = working.condition(i);
        // Other conditions with member fields are left out, so a group's grid is not tied to the
        // fields of a different condition. With `tied` null, as for the report header, only
        // conditions without member fields pass.
        if (!condition || (condition != tied && condition->getMemberFields().getSize() > 0))
            continue;
        RDOlapGridQualifyDimCondition* copy = nullptr;
        if (uint32_t status = condition->copy(copy))
            return status;
        // The list takes over a copy only once it is added, so a refused one is deleted here.
        // Copies added before a failure stay in the list, and the caller destroys them.
        if (!conditions.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

} // namespace

// Merges the header down to one section before a grid goes in. `pairNumber` is 0 for the report
// header and the one-based group number otherwise. Three sections take two passes. A missing
// header counts as success here; placeOlapGrid then reports it when it finds no section.
uint32_t ReportWizardBuilder::mergeOlapHeader(const ReportWizardInfo& info, RDAreaPair& pair, int32_t pairNumber)
{
    // A chart placed in this header keeps its section apart from the grid's.
    const bool chartHere = info.chart.willBePlaced() && info.chart.placementGroup <= pairNumber;
    // A chart placed at group 1 thus leaves the headers of groups 1 and up unmerged, while the
    // report header, number 0, is still merged.
    RDArea* header = pair.getHeaderArea();
    if (chartHere || !header)
        return 0;
    while (header->getSectionCount() > 1) {
        // A merge that reports success but leaves the count as it was would repeat for ever, so
        // that case ends the build with an error.
        const int32_t before = header->getSectionCount();
        if (uint32_t status = run(new (std::nothrow) RDMergeSectionCommand(&m_document, header->getSection(0), false,
                false)))
            return status;
        if (header->getSectionCount() >= before)
            return ReportError(Status::NotSupported);
    }
    return 0;
}

// Compares addresses with the grids now in the report and does not follow `object`; null is simply
// not held.
bool ReportWizardBuilder::holdsOlapGrid(const RDReportObject* object) const
{
    for (int32_t i = 0; object && i < m_definition.getOlapGridObjectCount(); ++i) {
        if (m_definition.getOlapGridObjectAt(i) == object)
            return true;
    }
    return false;
}

// Picks a grid of the earlier build to use again: first the very one the wizard was started on,
// else the first listed one that is still in the report and shows the same cube. The choice is
// struck from the list, so two groups cannot take the same grid. `info.olapReport` must be set, as
// buildOlapReport has checked.
RDOlapGridObject* ReportWizardBuilder::takeEarlierOlapGrid(ReportWizardInfo& info)
{
    if (!info.previousState)
        return nullptr;
    const OlapReportWizardInfo& olap = *info.olapReport;
    std::vector<RDReportObject*>& listed = info.previousState->olapGrids;
    auto taken = std::find_if(listed.begin(), listed.end(), [this, &olap](const RDReportObject* object) {
        return object == olap.previousGrid && holdsOlapGrid(object);
    });
    if (taken == listed.end()) {
        taken = std::find_if(listed.begin(), listed.end(), [this, &olap](const RDReportObject* object) {
            const auto* grid = dynamic_cast<const RDOlapGridObject*>(object);
            return grid && holdsOlapGrid(grid) && grid->getOlapGridDefinition()->getCubeInfo() == olap.cube;
        });
    }
    if (taken == listed.end())
        return nullptr;
    auto* grid = dynamic_cast<RDOlapGridObject*>(*taken);
    listed.erase(taken);
    return grid;
}

// Keeps the chart's present grid if the report still holds it, then tries the wizard's previous
// grid, then the last grid in the report. False means that no grid was found to chart, so the
// caller cannot count on `data` having one.
bool ReportWizardBuilder::pointAtOlapGrid(const ReportWizardInfo& info, RDOlapValueGridDefinition& data) const
{
    if (holdsOlapGrid(data.getGridObject()))
        return true;
    RDReportObject* grid = info.olapReport && holdsOlapGrid(info.olapReport->previousGrid)
        ? info.olapReport->previousGrid
        : nullptr;
    // The OLAP report's chart charts its last grid.
    if (!grid && m_definition.getOlapGridObjectCount() > 0)
        grid = m_definition.getOlapGridObjectAt(m_definition.getOlapGridObjectCount() - 1);
    data.setGridObject(dynamic_cast<RDGridObject*>(grid));
    return data.getGridObject() != nullptr;
}

uint32_t ReportWizardBuilder::placeOlapGrid(ReportWizardInfo& info, RDAreaPair& pair, int32_t pairNumber,
    IOlapView* view, const RDOlapGridQualifyDimConditionList& working, const RDOlapGridQualifyDimCondition* tied)
{
    if (uint32_t status = mergeOlapHeader(info, pair, pairNumber))
        return status;
    // Looked up after the merge, which does away with sections; a pointer taken earlier could be
    // left dangling.
    RDSection* section = lowestSection(pair.getHeaderArea());
    if (!section)
        return ReportError(Status::NotSupported);
    RDOlapGridQualifyDimConditionList conditions;
    // A failure is not returned at once, because the list may already hold copies; the status is
    // carried down to destroyAll instead. No earlier grid is taken in that case, since taking one
    // strikes it from the list.
    uint32_t status = gridConditions(working, tied, conditions);
    VGridObjectLayoutDesc layout;
    RDOlapGridObject* earlier = status ? nullptr : takeEarlierOlapGrid(info);
    if (earlier) {
        // Taken up again: the earlier build's grid comes here and shows the
        // new view.
        if (earlier->getSection() != section) {
            // The grid moves to the left edge, below what the section already holds. One that is
            // in this section already keeps its place.
            const int32_t top = belowLowestObject(*section);
            status = run(new (std::nothrow) RDMoveObjectCommand(&m_document, earlier, section, 0, top, nullptr, 0, 0,
                0, 0, 0));
        }
        RDOlapCubeInfo* cube = earlier->getOlapGridDefinition()->getCubeInfo();
        // The grid is refreshed before the change and again after it. If the first refresh fails,
        // its error is cleared and the build goes on with the grid's view unchanged; if the second
        // fails, the build fails. After a failed move neither is tried, and the move's status is
        // returned.
        if (!status && RefreshOlapGrid(cube, earlier) == 0) {
            status = run(new (std::nothrow) RDChangeOlapGridMultipleCommand(&m_document, earlier, view,
                RDOlapGridRowColumnParameterList(), conditions, &layout, nullptr, nullptr, 1));
            if (!status && RefreshOlapGrid(cube, earlier))
                status = ReportError(OlapStatus::FilterFailed);
        } else if (!status) {
            ClearCurrentError();
        }
    } else if (!status) {
        // In an empty section the new grid's top is 0 and its bottom 220; below an object ending
        // at 500 they are 740 and 960.
        const int32_t top = belowLowestObject(*section);
        status = run(new (std::nothrow) RDInsertOlapGridObjectCommand(&m_document, *info.olapReport->cube, view,
            RDOlapGridRowColumnParameterList(), conditions, layout, nullptr, section,
            RECT{0, top, GridWidth, top + GridHeight}));
    }
    conditions.destroyAll();
    return status;
}

// Numbers start at 1, so that 0 can stand for a pair that is no group's, the same number the
// report header is placed with.
int32_t ReportWizardBuilder::groupNumberOf(const RDAreaPair& pair) const
{
    for (int32_t g = 0; g < m_definition.getNGroups(); ++g) {
        if (m_definition.getGroupAreaPair(g) == &pair)
            return g + 1;
    }
    return 0;
}

uint32_t ReportWizardBuilder::buildOlapReport(ReportWizardInfo& info)
{
    OlapReportWizardInfo* olap = info.olapReport.get();
    if (!olap || !olap->cube)
        return ReportError(Status::NotSupported);
    // Existing grids are refreshed before anything is altered, so a failing one stops the build
    // with the report still as it was. The refresh's own error is cleared first, leaving only the
    // one reported here.
    for (int32_t i = 0; i < m_definition.getOlapGridObjectCount(); ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(m_definition.getOlapGridObjectAt(i));
        if (grid && RefreshOlapGrid(grid->getOlapGridDefinition()->getCubeInfo(), grid)) {
            ClearCurrentError();
            return ReportError(OlapStatus::FilterFailed);
        }
    }
    RDOlapGridQualifyDimConditionList working;
    uint32_t status = RDOlapGridQualifyDimConditionList::copyList(working, olap->conditions)
        ? 0
        : ReportError(Status::MemoryFull);
    bool placed = false;
    // The test comes before the decrement takes effect in the body, so the unsigned index is 2, 1,
    // 0 for three groups and the loop is skipped for none. Later groups come first and so have
    // first pick of the earlier build's grids.
    for (size_t g = info.groups.size(); g-- > 0 && !status;) {
        GroupWizardInfo& group = *info.groups[g];
        const RDFieldDefinitionInterface* field = group.getOptions().getConditionField();
        const RDOlapGridQualifyDimCondition* tied = nullptr;
        int32_t level = -1;
        int32_t deepestOther = -1;
        // The first condition listing the group's field wins, and the loop stops there so that
        // `level` and `deepestOther` stay those of that condition. With fields A, B, C, a group on
        // C has 2 over 1 and is drilled below; a group on B has 1 under 2 and is not. A condition
        // with one field is at its top and needs no drill.
        for (int32_t c = 0; c < working.getSize() && !tied; ++c) {
            if (working.condition(c) && (level = levelOfField(*working.condition(c), field, deepestOther)) >= 0)
                tied = working.condition(c);
        }
        // A group whose field no condition lists, or which has no area pair in the report, gets no
        // grid. If that is so for all groups, the report header gets one instead.
        RDGroupAreaPair* pair = tied ? findGroupPair(group.getOptions()) : nullptr;
        if (!pair)
            continue;
        group.showSections = 1;
        ComPtr<IOlapView> view;
        status = makeViewpoint(*olap->cube, *olap, view);
        if (!status)
            status = resetAxisMembers(view.get());
        // A group below every other level of its dimension shows its own
        // level's members; otherwise the condition's defaults slice the grid.
        if (!status && level > deepestOther && tied->getMemberFields().getSize() > 1)
            status = drillDimension(view.get(), *tied, level);
        if (!status)
            status = placeOlapGrid(info, *pair, groupNumberOf(*pair), view.get(), working, tied);
        // Set even when placing failed; the fallback below tests the status too, so a failed group
        // does not bring on a grid in the header.
        placed = true;
    }
    if (!status && !placed) {
        ComPtr<IOlapView> view;
        RDAreaPair* report = m_definition.getReportAreaPair();
        status = report ? makeViewpoint(*olap->cube, *olap, view) : ReportError(Status::NotSupported);
        if (!status)
            status = placeOlapGrid(info, *report, 0, view.get(), working, nullptr);
    }
    // Must follow the placing, because it reads the conditions from the grids in the report and
    // not from `working`.
    if (!status)
        status = insertOlapParameterConditions();
    // The wizard's own list is written only after all steps have succeeded; `working` is destroyed
    // on success and failure alike.
    if (!status && !RDOlapGridQualifyDimConditionList::copyList(olap->conditions, working))
        status = ReportError(Status::MemoryFull);
    working.destroyAll();
    return status;
}

uint32_t ReportWizardBuilder::insertOlapParameterConditions()
{
    auto* fields = dynamic_cast<RDFieldManager*>(m_definition.getFieldManager());
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* formula = m_definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    CString text = formula ? formula->getFormulaText() : CString();
    const CString original = text;
    // Collects the text in a local string over all grids, so nothing is changed until the command
    // at the end. Starting from an empty formula, two conditions X = P and Y = Q give "X = P and",
    // a line break, then "Y = Q".
    for (int32_t i = 0; i < m_definition.getOlapGridObjectCount(); ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(m_definition.getOlapGridObjectAt(i));
        if (!grid)
            continue;
        const RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
        for (int32_t c = 0; c < conditions.getSize(); ++c) {
            const RDOlapGridQualifyDimCondition* condition = conditions.condition(c);
            if (!condition || !condition->usesParameter() || !condition->getDimension())
                continue;
            RDFieldDefinitionInterface* parameter = fields->findPromptingVarFieldByName(condition->getParameterName());
            // A condition naming a parameter the report lacks ends the build step before the
            // selection formula has been touched.
            if (!parameter)
                return ReportError(Status::NotSupported);
            const CString made =
                condition->getDimension()->getFormulaName() + CString(u" = ") + parameter->getFormulaName();
            // A condition already in the text is not added again, as when several grids share a
            // parameter or the wizard is run anew on its own report.
            if (text.Find(made.GetString()) >= 0)
                continue;
            text = text.IsEmpty() ? made : text + CString(u" and\r\n") + made;
        }
    }
    // With nothing added, no command is run and no empty formula is created.
    if (text == original)
        return 0;
    // The command changes the text of an existing formula, so a report without one is first given
    // an empty one, which is then fetched again.
    if (!formula) {
        if (uint32_t status = m_definition.createEmptySelectionFormula(RDFieldDefinitionInterface::RecordSelection))
            return status;
        formula = m_definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    }
    return run(new (std::nothrow) RDChangeFormulaTextCommand(&m_document, formula, text,
        formula ? formula->getSyntax() : 0));
}
