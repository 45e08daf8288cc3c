/*
 * Lets the user chart numeric summaries that report groups already hold, by choosing a grouping
 * and then one summary. initialize reads the report's groups and, when given a group definition,
 * the choices stored in it. refreshOnChange turns a placement into the grouping entries and passes
 * on to refreshShow, which lists the chosen group's summaries and records the two group numbers.
 * Those numbers, together with the Show index, are what buildDefinition turns into a new
 * definition. The state lives in members rather than in the combos, so apart from the dialog
 * handlers the code also works before a window exists.
 */
#include "designer/experts/VAnalysisExpertDataGroupOptions.h"

#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "designer/experts/ChartExpertStrings.h"
#include "designer/experts/VAnalysisExpertDataPage.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

IMPLEMENT_DYNAMIC(VAnalysisExpertDataGroupOptions, VAnalysisExpertDataOptionsBase)
IMPLEMENT_DYNAMIC(VChartExpertDataGroupOptions, VAnalysisExpertDataGroupOptions)

namespace {

// Replaces the combo's content and selection. An empty list selects -1, which clears the
// selection. CB_SETCURSEL sends no CBN_SELCHANGE, so a refill does not come back through OnCmdMsg.
void fillGroupOptionsCombo(HWND combo, const std::vector<CString>& texts, int32_t selected)
{
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& text : texts)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(texts.empty() ? -1 : selected), 0);
}

} // namespace

// Group numbers are 0-based here. An out-of-range number or a missing report gives null, which
// lets callers probe the group after the last one without a check of their own.
RDGroupAreaPair* VAnalysisExpertDataGroupOptions::groupPair(int32_t g) const
{
    if (!m_reportDefinition || g < 0 || g >= m_reportDefinition->getNGroups())
        return nullptr;
    return m_reportDefinition->getGroupAreaPair(g);
}

// Scans all summary fields of the report and keeps those that belong to this group's area pair,
// are numeric and have a use count above zero. A group that does not exist yields an empty list.
std::vector<RDFieldDefinition*> VAnalysisExpertDataGroupOptions::numericSummaries(int32_t g) const
{
    std::vector<RDFieldDefinition*> summaries;
    RDGroupAreaPair* pair = groupPair(g);
    auto* manager = pair ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!manager)
        return summaries;
    for (int32_t i = 0; i < manager->getNSummaryFields(); ++i) {
        RDFieldDefinition* summary = manager->getSummaryField(i);
        if (summary && summary->getAreaPair() == pair && summary->isNumericField() && summary->getUseCount() > 0)
            summaries.push_back(summary);
    }
    return summaries;
}

bool VAnalysisExpertDataGroupOptions::hasNumericSummaries(int32_t g) const
{
    return !numericSummaries(g).empty();
}

// Fills two parallel vectors: m_showNames[i] is the text for m_showSummaries[i], so one Show index
// serves both. The index itself is left alone, and callers must keep it in range.
void VAnalysisExpertDataGroupOptions::fillShowEntries(int32_t g)
{
    m_showSummaries = numericSummaries(g);
    m_showNames.clear();
    for (RDFieldDefinition* summary : m_showSummaries)
        m_showNames.push_back(summary->getDisplayName());
}

void VAnalysisExpertDataGroupOptions::initialize(RDReportObject*, RDValueGridDefinitionBase* definition,
    RDReportDefinition* reportDefinition)
{
    setContext(reportDefinition, definition);
    m_available = 1;
    m_groupNames.clear();
    const int32_t groups = reportDefinition ? reportDefinition->getNGroups() : 0;
    for (int32_t g = 0; g < groups; ++g) {
        RDGroupAreaPair* pair = groupPair(g);
        auto* field = pair ? dynamic_cast<RDFieldDefinition*>(pair->getGroupOptions().getConditionField()) : nullptr;
        if (field && acceptsGroup(field))
            m_groupNames.push_back(field->getDisplayName());
    }
    if (m_groupNames.empty()) {
        m_available = 0;
        return;
    }
    auto* group = dynamic_cast<RDGroupValueGridDefinition*>(definition);
    if (group && group->getKind() == RDValueGridDefinitionBase::GroupKind) {
        m_placementLevel = group->getLevel();
        // getLevel() counts from 1 while the group numbers here count from 0, so a pair at level 2
        // becomes group 1. Without a pair the number is taken from the placement level plus k.
        const auto groupNumber = [&](int32_t k) -> int16_t {
            RDGroupAreaPair* pair = group->getGroupAreaPair(k);
            return static_cast<int16_t>(pair ? pair->getLevel() - 1 : m_placementLevel + k);
        };
        m_onChangeGroup = group->getGroupCount() > 0 ? groupNumber(0) : 0;
        // A definition with one group charts the summaries of that same group. Equal numbers are
        // how the rest of the class recognizes a chart that is not subdivided.
        m_chartedGroup = group->getGroupCount() > 1 ? groupNumber(1) : m_onChangeGroup;
        const std::vector<RDFieldDefinition*> summaries = numericSummaries(m_chartedGroup);
        RDFieldDefinition* charted = group->getSummaryCount() > 0 ? group->getSummaryField(0) : nullptr;
        // A charted field that is no longer among the group's summaries leaves the first entry
        // selected.
        m_showIndex = 0;
        for (size_t i = 0; i < summaries.size(); ++i)
            if (summaries[i] == charted)
                m_showIndex = static_cast<int32_t>(i);
        if (summaries.empty())
            m_available = 0;
        fillShowEntries(m_chartedGroup);
        return;
    }
    // With no group definition to read, the current charted group is tried first, then the one
    // after it. If group 0 has no numeric summary but group 1 has, the charted group becomes 1
    // while the on-change group stays 0, which gives a subdivided chart.
    if (hasNumericSummaries(m_chartedGroup)) {
        fillShowEntries(m_chartedGroup);
    } else if (hasNumericSummaries(m_chartedGroup + 1)) {
        ++m_chartedGroup;
        fillShowEntries(m_chartedGroup);
    } else {
        m_available = 0;
    }
}

// Offers at most two entries, each only if the group it charts has summaries. With three groups
// and placement 1, the entries chart group 1 and group 2; with placement 2 only group 2 remains,
// since 3 is past the end.
void VAnalysisExpertDataGroupOptions::refreshOnChange(uint16_t placement)
{
    m_placement = placement;
    m_available = 0;
    m_onChangeTexts.clear();
    m_onChangeData.clear();
    const int32_t p = placement;
    const auto groupCount = static_cast<int32_t>(m_groupNames.size());
    if (p < groupCount && hasNumericSummaries(p)) {
        m_onChangeTexts.push_back(m_groupNames[static_cast<size_t>(p)]);
        // Holds the charted group of each entry, because the entry's position does not tell it:
        // when group p has no summaries, the pair moves up to position 0 but still charts p + 1.
        m_onChangeData.push_back(static_cast<int16_t>(p));
        m_available = 1;
    }
    if (p + 1 < groupCount && hasNumericSummaries(p + 1)) {
        m_onChangeTexts.push_back(ChartExpertString(GroupAndNextString,
            {m_groupNames[static_cast<size_t>(p)], m_groupNames[static_cast<size_t>(p + 1)]}));
        m_onChangeData.push_back(static_cast<int16_t>(p + 1));
        m_available = 1;
    }
    // The new placement may offer fewer entries than the last, so the index is pulled back to the
    // last one, or to 0 for an empty list.
    if (m_onChangeIndex >= static_cast<int32_t>(m_onChangeTexts.size()))
        m_onChangeIndex = std::max<int32_t>(0, static_cast<int32_t>(m_onChangeTexts.size()) - 1);
    if (m_hWnd)
        fillGroupOptionsCombo(GetDlgItem(OnChangeCombo), m_onChangeTexts, m_onChangeIndex);
    refreshShow();
}

void VAnalysisExpertDataGroupOptions::refreshShow()
{
    if (!m_available || m_onChangeData.empty())
        return;
    const int16_t g = m_onChangeData[static_cast<size_t>(m_onChangeIndex)];
    fillShowEntries(g);
    if (m_showNames.empty())
        m_available = 0;
    if (m_showIndex >= static_cast<int32_t>(m_showNames.size()))
        m_showIndex = std::max<int32_t>(0, static_cast<int32_t>(m_showNames.size()) - 1);
    if (m_hWnd)
        fillGroupOptionsCombo(GetDlgItem(ShowCombo), m_showNames, m_showIndex);
    // The numbers are equal for a single group and differ for a pair; getOnChangeCount and
    // buildDefinition depend on this.
    m_onChangeGroup = static_cast<int16_t>(m_placement);
    m_chartedGroup = g;
}

void VAnalysisExpertDataGroupOptions::selectOnChange(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_onChangeTexts.size()))
        return;
    m_onChangeIndex = index;
    // The old index referred to another group's summaries, so the choice starts again at the
    // first.
    m_showIndex = 0;
    refreshShow();
    notifySelectionChanged();
}

void VAnalysisExpertDataGroupOptions::selectShow(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_showNames.size()))
        return;
    m_showIndex = index;
    notifySelectionChanged();
}

CString VAnalysisExpertDataGroupOptions::getOnChangeName(int32_t k) const
{
    // The page's current placement wins; without a page, the placement last given to
    // refreshOnChange is used.
    const int32_t g = (m_dataPage ? m_dataPage->getPlacementLevel() : m_placement) + k;
    RDGroupAreaPair* pair = groupPair(g);
    auto* field = pair ? dynamic_cast<RDFieldDefinition*>(pair->getGroupOptions().getConditionField()) : nullptr;
    return field ? field->getDisplayName() : CString();
}

CString VAnalysisExpertDataGroupOptions::getValueName() const
{
    if (m_showIndex < 0 || m_showIndex >= static_cast<int32_t>(m_showNames.size()))
        return CString();
    return m_showNames[static_cast<size_t>(m_showIndex)];
}

bool VAnalysisExpertDataGroupOptions::isComplete() const
{
    if (m_hWnd)
        return ::SendMessageW(GetDlgItem(OnChangeCombo), CB_GETCOUNT, 0, 0) > 0
            && ::SendMessageW(GetDlgItem(ShowCombo), CB_GETCOUNT, 0, 0) > 0;
    return !m_groupNames.empty() && !m_showNames.empty();
}

// On success the caller receives a newly allocated definition; on any failure out stays null and
// the partly built grid is deleted.
uint32_t VAnalysisExpertDataGroupOptions::buildDefinition(RDValueGridDefinitionBase*& out)
{
    out = nullptr;
    if (m_groupNames.empty())
        return ReportError(Status::NotSupported);
    auto* grid = new (std::nothrow) RDGroupValueGridDefinition(m_reportDefinition);
    if (!grid)
        return ReportError(Status::MemoryFull);
    RDGroupAreaPair* onChange = groupPair(m_onChangeGroup);
    RDGroupAreaPair* charted = groupPair(m_chartedGroup);
    uint32_t status = onChange ? grid->addGroup(onChange->getGroupOptions()) : ReportError(Status::NotSupported);
    if (status == 0 && charted && m_chartedGroup != m_onChangeGroup)
        status = grid->addGroup(charted->getGroupOptions());
    // This also catches a charted group that no longer exists: it was skipped above without an
    // error, but its summary list is empty, so the build ends with NotSupported.
    const std::vector<RDFieldDefinition*> summaries = numericSummaries(m_chartedGroup);
    if (status == 0 && (summaries.empty() || m_showIndex >= static_cast<int32_t>(m_showSummaries.size())))
        status = ReportError(Status::NotSupported);
    if (status) {
        delete grid;
        return status;
    }
    grid->addSummaryField(m_showSummaries[static_cast<size_t>(m_showIndex)]);
    out = grid;
    return 0;
}

BOOL VAnalysisExpertDataGroupOptions::OnInitDialog()
{
    const BOOL focus = VAnalysisExpertDataOptionsBase::OnInitDialog();
    // Position 1 is the pair entry when both entries are offered. If only one is, the limit in
    // refreshOnChange brings the index back to 0.
    m_onChangeIndex = m_chartedGroup != m_onChangeGroup ? 1 : 0;
    showControls();
    return focus;
}

void VAnalysisExpertDataGroupOptions::showControls()
{
    fillGroupOptionsCombo(GetDlgItem(OnChangeCombo), m_onChangeTexts, m_onChangeIndex);
    fillGroupOptionsCombo(GetDlgItem(ShowCombo), m_showNames, m_showIndex);
}

BOOL VAnalysisExpertDataGroupOptions::OnCmdMsg(UINT id, int code)
{
    if (code == CBN_SELCHANGE && (id == OnChangeCombo || id == ShowCombo)) {
        // With nothing selected this is CB_ERR, which is -1, and both select methods ignore it.
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(static_cast<int>(id)), CB_GETCURSEL, 0, 0));
        if (id == OnChangeCombo)
            selectOnChange(index);
        else
            selectShow(index);
        return TRUE;
    }
    return VAnalysisExpertDataOptionsBase::OnCmdMsg(id, code);
}
