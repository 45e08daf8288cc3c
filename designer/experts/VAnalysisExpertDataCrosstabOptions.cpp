/*
 * Turns the choices in three combos into a chart over a cross-tab: which numeric summary to plot
 * and which groups to plot it on. initialize() reads the cross-tab's fields into member lists and
 * starts from an existing chart or from defaults. The orientation and the subdivided flag are the
 * real state; arrangeChoices() derives combo entries and indexes from them, and the select methods
 * turn a picked index back into them. buildDefinition() makes the value grid from that state.
 * initialize() has to run before OnInitDialog(), which calls arrangeChoices().
 */
#include "designer/experts/VAnalysisExpertDataCrosstabOptions.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "designer/experts/ChartExpertStrings.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(VAnalysisExpertDataCrosstabOptions, VAnalysisExpertDataOptionsBase)
IMPLEMENT_DYNAMIC(VChartExpertDataCrosstabOptions, VAnalysisExpertDataCrosstabOptions)

namespace {

RDFieldDefinition* crosstabOptionsGroupField(RDGridGroup* group)
{
    return group && group->getCondition() ? group->getCondition()->getField() : nullptr;
}

// Refills one combo from scratch. An empty list selects -1, which CB_SETCURSEL takes as no
// selection; otherwise selected must be a valid position in texts.
void crosstabOptionsFill(HWND combo, const std::vector<CString>& texts, int32_t selected)
{
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& text : texts)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(texts.empty() ? -1 : selected), 0);
}

} // namespace

// m_showFields, m_showNames and m_showFieldIndexes run in parallel, one entry per numeric summary.
// The third keeps the position among all the grid's summaries, which the value grid definition
// needs: with summaries number, string, number it holds 0 and 2.
void VAnalysisExpertDataCrosstabOptions::loadCrossTab()
{
    m_showFields.clear();
    m_showNames.clear();
    m_showFieldIndexes.clear();
    m_rowFields.clear();
    m_columnFields.clear();
    const RDGridObjectDefinition* grid = m_crossTab ? m_crossTab->getDefinition() : nullptr;
    if (!grid)
        return;
    for (int32_t i = 0; i < grid->getSummaryCount(); ++i) {
        RDFieldDefinition* field = grid->getSummaryField(i);
        if (field && field->isNumericField()) {
            m_showFields.push_back(field);
            m_showNames.push_back(field->getDisplayName());
            m_showFieldIndexes.push_back(static_cast<uint16_t>(i));
        }
    }
    // Groups without a condition field are left out, so index i means the i-th group that has a
    // field, and groupName() can use its entry without a null check.
    for (int32_t i = 0; i < grid->getRowGroupingCount(); ++i)
        if (RDFieldDefinition* field = crosstabOptionsGroupField(grid->getRowGrouping(i)))
            m_rowFields.push_back(field);
    for (int32_t i = 0; i < grid->getColumnGroupingCount(); ++i)
        if (RDFieldDefinition* field = crosstabOptionsGroupField(grid->getColumnGrouping(i)))
            m_columnFields.push_back(field);
}

CString VAnalysisExpertDataCrosstabOptions::groupName(bool row, int32_t i) const
{
    const std::vector<RDFieldDefinition*>& fields = row ? m_rowFields : m_columnFields;
    return i >= 0 && i < static_cast<int32_t>(fields.size()) ? fields[static_cast<size_t>(i)]->getDisplayName()
                                                             : CString();
}

// The column group goes in first. With both kinds present, entry 0 is the column and entry 1 the
// row, and the index arithmetic in the methods below relies on that.
void VAnalysisExpertDataCrosstabOptions::fillOnChangeNames()
{
    m_onChangeNames.clear();
    if (hasColumnGroup(0))
        m_onChangeNames.push_back(groupName(false, 0));
    if (hasRowGroup(0))
        m_onChangeNames.push_back(groupName(true, 0));
}

void VAnalysisExpertDataCrosstabOptions::initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
    RDReportDefinition* reportDefinition)
{
    setContext(reportDefinition, definition);
    const auto onlyCrossTab = [&]() -> RDCrossTabObject* {
        if (!reportDefinition || reportDefinition->getCrossTabObjectCount() != 1)
            return nullptr;
        return dynamic_cast<RDCrossTabObject*>(reportDefinition->getCrossTabObjectAt(0));
    };
    auto* crossTabDefinition = dynamic_cast<RDCrossTabValueGridDefinition*>(definition);
    // An existing cross-tab chart brings its own level, summary and layout. m_onChangeNames is not
    // filled on this path; arrangeChoices() does that when it finds the list empty.
    if (crossTabDefinition) {
        m_placementLevel = crossTabDefinition->getLevel();
        m_crossTab = dynamic_cast<RDCrossTabObject*>(crossTabDefinition->getGridObject());
        if (m_crossTab) {
            loadCrossTab();
            m_showIndex = 0;
            const uint16_t summary = crossTabDefinition->getSummaryIndex();
            // Counts the numeric summaries before the stored one to turn its grid position into a
            // combo position. With indexes 0, 2, 3 and summary 2, one index is smaller, so
            // m_showIndex becomes 1.
            for (uint16_t index : m_showFieldIndexes)
                if (index < summary)
                    ++m_showIndex;
            m_subdivided = crossTabDefinition->getSubdivide() ? 1 : 0;
            m_chartOrientation = static_cast<int32_t>(crossTabDefinition->getStoredLayout());
        }
        m_available = 1;
        return;
    }
    // With no definition, the object passed in is tried first. If that yields no cross-tab, the
    // report's own serves, provided it has exactly one.
    RDCrossTabObject* found = nullptr;
    if (!definition)
        found = object ? dynamic_cast<RDCrossTabObject*>(object) : nullptr;
    if (!found)
        found = onlyCrossTab();
    if (found) {
        m_crossTab = found;
        loadCrossTab();
        // A negative group number becomes level 0, because the cast to an unsigned type would wrap
        // it to a large value.
        m_placementLevel = static_cast<uint16_t>(std::max(0, found->getContainingGroupNumber()));
        m_subdivided = 0;
        m_showIndex = 0;
        m_chartOrientation = 1;
        fillOnChangeNames();
        m_available = !m_showNames.empty() && !m_onChangeNames.empty() ? 1 : 0;
        return;
    }
    m_chartOrientation = 1;
    m_subdivided = 0;
    m_available = 0;
}

// Builds None, then the other kind's first group, then the second group of the on-change kind. A
// row entry with a column group and two row groups gives None, column 0, row 1. With one kind
// there is no middle entry, so position 1 means the second group.
void VAnalysisExpertDataCrosstabOptions::offerSubdivisions(bool rowEntry)
{
    m_subdividedNames.assign(1, ChartExpertString(NoneString));
    if (hasRowGroup(0) && hasColumnGroup(0)) {
        m_subdividedNames.push_back(groupName(!rowEntry, 0));
        if (rowEntry ? hasRowGroup(1) : hasColumnGroup(1))
            m_subdividedNames.push_back(groupName(rowEntry, 1));
        return;
    }
    if (rowEntry ? hasRowGroup(1) : hasColumnGroup(1))
        m_subdividedNames.push_back(groupName(rowEntry, 1));
}

void VAnalysisExpertDataCrosstabOptions::arrangeChoices()
{
    if (m_onChangeNames.empty())
        fillOnChangeNames();
    const bool rows = hasRowGroup(0);
    const bool columns = hasColumnGroup(0);
    m_subdividedNames.clear();
    // With one kind of group the orientation is forced to that kind, whatever was set before.
    if (rows != columns) {
        offerSubdivisions(rows);
        m_onChangeIndex = 0;
        m_chartOrientation = rows ? 0 : 1;
    } else if (rows) {
        // Orientations 0 and 2 start from a row, which is on-change entry 1 when both kinds exist.
        const bool rowEntry = m_chartOrientation == 0 || m_chartOrientation == 2;
        m_onChangeIndex = rowEntry ? 1 : 0;
        offerSubdivisions(rowEntry);
    } else {
        return;
    }
    // Orientations 2 and 3 subdivide by the other kind's first group, at position 1. Orientations
    // 0 and 1 use the second group of the same kind, the last entry: position 2 of three entries,
    // or 1 of two.
    if (!m_subdivided)
        m_subdividedIndex = 0;
    else if (m_chartOrientation >= 2)
        m_subdividedIndex = 1;
    else
        m_subdividedIndex = static_cast<int32_t>(m_subdividedNames.size()) - 1;
}

// With one kind of group there is a single entry and nothing to change. A new on-change group
// resets the subdivision to None, and the combos are refilled because the Subdivided entries
// depend on this choice.
void VAnalysisExpertDataCrosstabOptions::selectOnChange(int32_t index)
{
    if (!hasRowGroup(0) || !hasColumnGroup(0) || index < 0 || index > 1)
        return;
    m_onChangeIndex = index;
    const bool rowEntry = index == 1;
    offerSubdivisions(rowEntry);
    m_subdividedIndex = 0;
    m_chartOrientation = rowEntry ? 0 : 1;
    m_subdivided = 0;
    showChoices();
    notifySelectionChanged();
}

void VAnalysisExpertDataCrosstabOptions::selectSubdivided(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_subdividedNames.size()))
        return;
    m_subdividedIndex = index;
    // When both kinds exist, position 1 is the other kind and gives orientation 2 or 3. For a row
    // entry, position 2 gives orientation 0 with the subdivided flag set, and None gives 0 with
    // the flag clear.
    const bool both = hasRowGroup(0) && hasColumnGroup(0);
    const bool rowEntry = both ? m_onChangeIndex == 1 : hasRowGroup(0);
    m_subdivided = index > 0 ? 1 : 0;
    if (both && index == 1)
        m_chartOrientation = rowEntry ? 2 : 3;
    else
        m_chartOrientation = rowEntry ? 0 : 1;
    notifySelectionChanged();
}

void VAnalysisExpertDataCrosstabOptions::selectShow(int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(m_showNames.size()))
        m_showIndex = index;
    notifySelectionChanged();
}

CString VAnalysisExpertDataCrosstabOptions::getOnChangeName(int32_t k) const
{
    // k is 0 for the on-change group and 1 for the subdividing one, which has no name while the
    // chart is not subdivided.
    if (k == 1 && !m_subdivided)
        return CString();
    switch (m_chartOrientation) {
    case 0:
        return groupName(true, k);
    case 1:
        return groupName(false, k);
    case 2:
        return k == 0 ? groupName(true, 0) : groupName(false, 0);
    case 3:
        return k == 0 ? groupName(false, 0) : groupName(true, 0);
    default:
        return CString();
    }
}

CString VAnalysisExpertDataCrosstabOptions::getValuesDescription() const
{
    return m_showIndex >= 0 && m_showIndex < static_cast<int32_t>(m_showNames.size())
        ? m_showNames[static_cast<size_t>(m_showIndex)]
        : CString();
}

bool VAnalysisExpertDataCrosstabOptions::isComplete() const
{
    return (hasRowGroup(0) || hasColumnGroup(0)) && !m_showNames.empty();
}

uint32_t VAnalysisExpertDataCrosstabOptions::buildDefinition(RDValueGridDefinitionBase*& out)
{
    // out stays null unless the allocation succeeds; the caller then owns the new grid. The combo
    // position is translated back to the grid's summary position, with 0 as the fallback.
    out = nullptr;
    const uint16_t summary = m_showIndex >= 0 && m_showIndex < static_cast<int32_t>(m_showFieldIndexes.size())
        ? m_showFieldIndexes[static_cast<size_t>(m_showIndex)]
        : 0;
    auto* grid = new (std::nothrow) RDCrossTabValueGridDefinition(m_reportDefinition, m_crossTab, summary,
        static_cast<uint32_t>(m_chartOrientation), static_cast<uint16_t>(m_subdivided));
    if (!grid)
        return ReportError(Status::MemoryFull);
    grid->setLevel(m_placementLevel);
    out = grid;
    return 0;
}

BOOL VAnalysisExpertDataCrosstabOptions::OnInitDialog()
{
    const BOOL focus = VAnalysisExpertDataOptionsBase::OnInitDialog();
    // This comes before showChoices(), which displays the entries and indexes set here.
    arrangeChoices();
    showChoices();
    return focus;
}

void VAnalysisExpertDataCrosstabOptions::showChoices()
{
    if (!m_hWnd)
        return;
    crosstabOptionsFill(GetDlgItem(ShowCombo), m_showNames, m_showIndex);
    crosstabOptionsFill(GetDlgItem(OnChangeCombo), m_onChangeNames, m_onChangeIndex);
    crosstabOptionsFill(GetDlgItem(SubdividedCombo), m_subdividedNames, m_subdividedIndex);
}

BOOL VAnalysisExpertDataCrosstabOptions::OnCmdMsg(UINT id, int code)
{
    if (code == CBN_SELCHANGE && (id == OnChangeCombo || id == SubdividedCombo || id == ShowCombo)) {
        // CB_GETCURSEL gives -1 when nothing is selected. The select methods check the range, so
        // such an index changes no choice.
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(static_cast<int>(id)), CB_GETCURSEL, 0, 0));
        if (id == OnChangeCombo)
            selectOnChange(index);
        else if (id == SubdividedCombo)
            selectSubdivided(index);
        else
            selectShow(index);
        return TRUE;
    }
    return VAnalysisExpertDataOptionsBase::OnCmdMsg(id, code);
}
