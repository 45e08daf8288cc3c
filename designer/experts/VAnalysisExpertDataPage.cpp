/*
 * Decides which layout and placement level are in force and keeps the option dialogs, buttons,
 * combo and the sheet's OK in step with them. initialize picks the starting state without needing
 * a window, OnInitDialog creates the child dialogs and shows that state, and OnCmdMsg then turns
 * clicks into selectLayout, selectPlacement and setInFooter. These share m_layout,
 * m_placementLevel and the availability flags, so the flags are recomputed after a level change
 * and before the buttons and OK are updated. At the end getResult lets the active layout build the
 * definition.
 */
#include "designer/experts/VAnalysisExpertDataPage.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "designer/experts/ChartExpertStrings.h"
#include "designer/experts/VAnalysisExpertDataCrosstabOptions.h"
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"
#include "designer/experts/VAnalysisExpertDataGroupOptions.h"
#include "designer/experts/VAnalysisExpertSheet.h"
#include "designer/experts/VChartExpertDataOlapOptions.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(VAnalysisExpertDataPage, CSPropertyPage)

namespace {

// The position in this array is the layout number, which showLayoutButtons and OnCmdMsg rely on.
// The control ids do not run in that order: 17455 is layout 0 and 17454 is layout 1.
constexpr int dataPageLayoutButtons[] = {VAnalysisExpertDataPage::AdvancedButton,
    VAnalysisExpertDataPage::GroupButton, VAnalysisExpertDataPage::CrossTabButton,
    VAnalysisExpertDataPage::OlapButton};

// One read-only section is enough to make the whole area count as read-only, even if the area's
// own option is off. A missing area counts as writable.
bool dataPageAreaReadOnly(const RDArea* area)
{
    if (!area)
        return false;
    if (area->getAreaOptions().isReadOnly())
        return true;
    for (int32_t i = 0; i < area->getSectionCount(); ++i)
        if (RDSection* section = area->getSection(i); section && section->isReadOnly())
            return true;
    return false;
}

} // namespace

VAnalysisExpertDataPage::VAnalysisExpertDataPage(VAnalysisExpertSheet& sheet)
    : CSPropertyPage(TemplateId), m_sheet(sheet)
{
}

// Defined here because the header only forward-declares the option classes, and unique_ptr needs
// their complete types to delete them.
VAnalysisExpertDataPage::~VAnalysisExpertDataPage() = default;

VAnalysisExpertDataOptionsBase* VAnalysisExpertDataPage::optionsOf(int32_t layout) const
{
    switch (layout) {
    case VAnalysisExpertDataOptionsBase::AdvancedLayout:
        return m_detailOptions.get();
    case VAnalysisExpertDataOptionsBase::GroupLayout:
        return m_groupOptions.get();
    case VAnalysisExpertDataOptionsBase::CrossTabLayout:
        return m_crossTabOptions.get();
    case VAnalysisExpertDataOptionsBase::OlapLayout:
        return m_olapOptions.get();
    default:
        return nullptr;
    }
}

VAnalysisExpertDataOptionsBase* VAnalysisExpertDataPage::activeOptions() const
{
    return optionsOf(m_layout);
}

RDAreaPair* VAnalysisExpertDataPage::pairAt(uint16_t level) const
{
    return m_reportDefinition ? m_reportDefinition->getAreaPairByLevel(level) : nullptr;
}

// getArea takes true for the header, hence the negation. A level without an area pair is reported
// as not read-only, so it does not block a layout.
bool VAnalysisExpertDataPage::isAreaReadOnly(uint16_t level, bool footer) const
{
    RDAreaPair* pair = pairAt(level);
    return pair && dataPageAreaReadOnly(pair->getArea(!footer));
}

// A pair with one writable area still leaves the user a choice between header and footer, so the
// grid layouts are ruled out only when both are closed.
bool VAnalysisExpertDataPage::isPairReadOnlyInBoth(uint16_t level) const
{
    return isAreaReadOnly(level, false) && isAreaReadOnly(level, true);
}

bool VAnalysisExpertDataPage::isChosenAreaReadOnly() const
{
    return isAreaReadOnly(m_placementLevel, m_inFooter != 0);
}

// Later steps override earlier ones: the definition's kind, then Group for a new chart, then
// Cross-Tab or OLAP if the expert was started from such a grid. A new chart on a cross-tab
// therefore ends on Cross-Tab even when Group is available, provided the pair around it is not
// read-only in both areas.
void VAnalysisExpertDataPage::initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
    RDReportDefinition* report)
{
    m_reportDefinition = report;
    // The definition's kind is used directly as the layout number, so the two numberings must stay
    // equal. Without a definition the start is 0, Advanced.
    m_layout = definition ? static_cast<int32_t>(definition->getKind()) : 0;
    m_groupNames.clear();
    const int32_t groups = report ? report->getNGroups() : 0;
    for (int32_t g = 0; g < groups; ++g) {
        RDGroupAreaPair* pair = report->getGroupAreaPair(g);
        auto* field = pair ? dynamic_cast<RDFieldDefinition*>(pair->getGroupOptions().getConditionField()) : nullptr;
        if (field)
            m_groupNames.push_back(field->getFormulaName());
    }
    if (m_groupOptions) {
        // The page is set before the dialog's initialize, so a notifySelectionChanged during
        // loading would already find it.
        m_groupOptions->setDataPage(this);
        m_groupOptions->initialize(object, definition, report);
        if (m_groupOptions->isAvailable()) {
            m_groupLayoutAvailable = 1;
            if (!definition)
                m_layout = VAnalysisExpertDataOptionsBase::GroupLayout;
        }
    }
    if (m_detailOptions) {
        m_detailOptions->setDataPage(this);
        m_detailOptions->initialize(object, definition, report);
    }
    if (m_crossTabOptions) {
        m_crossTabOptions->setDataPage(this);
        m_crossTabOptions->initialize(object, definition, report);
        if (m_crossTabOptions->isAvailable()) {
            m_crossTabLayoutAvailable = 1;
            if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(object)) {
                // A negative group number means no containing group here and becomes level 0; cast
                // unclamped, -1 would turn into 65535.
                m_placementLevel = static_cast<uint16_t>(std::max(0, crossTab->getContainingGroupNumber()));
                if (!isPairReadOnlyInBoth(m_placementLevel))
                    m_layout = VAnalysisExpertDataOptionsBase::CrossTabLayout;
                else
                    m_crossTabLayoutAvailable = 0;
            }
        }
    }
    if (m_olapOptions) {
        m_olapOptions->setDataPage(this);
        m_olapOptions->initialize(object, definition, report);
        if (m_olapOptions->isAvailable())
            m_olapLayoutAvailable = 1;
        // A report created as an OLAP report starts on this layout whatever was chosen above, even
        // if no grid object was passed in.
        if (report && report->getCreationWizardKind() == OlapReportKind)
            m_layout = VAnalysisExpertDataOptionsBase::OlapLayout;
        if (auto* grid = dynamic_cast<RDOlapGridObject*>(object)) {
            m_placementLevel = VAnalysisExpertDataOlapOptions::placementLevelOf(*grid);
            if (!isPairReadOnlyInBoth(m_placementLevel))
                m_layout = VAnalysisExpertDataOptionsBase::OlapLayout;
            else
                m_olapLayoutAvailable = 0;
        }
    }
    auto* chart = dynamic_cast<RDChartObject*>(object);
    RDSection* section = chart ? chart->getSection() : nullptr;
    RDArea* area = section ? section->getArea() : nullptr;
    // An existing chart keeps its place: level and header or footer come from the area it sits in,
    // replacing a level set from a grid above.
    if (definition && area && area->getOwner()) {
        const int32_t level = area->getOwner()->getLevel();
        // Levels outside 1 to the group count fall back to 0, once per report. With two groups,
        // level 2 stays 2 and level 3 becomes 0.
        m_placementLevel = static_cast<uint16_t>(level > 0 && level <= groups ? level : 0);
        m_inFooter = area->isHeader() ? 0 : 1;
    }
    m_selectedLayoutButton = m_layout;
}

// On failure inHeader is left untouched, while placementLevel is already written and out starts as
// null. Callers must check the status before using inHeader.
uint32_t VAnalysisExpertDataPage::getResult(RDValueGridDefinitionBase*& out, uint16_t& placementLevel,
    int16_t& inHeader)
{
    out = nullptr;
    placementLevel = m_placementLevel;
    VAnalysisExpertDataOptionsBase* options = activeOptions();
    if (!options)
        return ReportError(Status::NotSupported);
    const uint32_t status = options->buildDefinition(out);
    if (status == 0) {
        inHeader = m_inFooter == 0 ? 1 : 0;
        // The level is stamped on the definition for the other layouts; a cross-tab definition
        // keeps whatever level its dialog gave it.
        if (out && m_layout != VAnalysisExpertDataOptionsBase::CrossTabLayout)
            out->setLevel(m_placementLevel);
    }
    return status;
}

bool VAnalysisExpertDataPage::isComplete() const
{
    // Level 0 is the whole report and level n needs n group names: with three names, level 3
    // passes and level 4 keeps OK disabled. The area check depends on both the level and the
    // header or footer choice, so setInFooter has to re-evaluate too.
    if (m_placementLevel > m_groupNames.size() || isChosenAreaReadOnly())
        return false;
    VAnalysisExpertDataOptionsBase* options = activeOptions();
    if (!options)
        return false;
    switch (m_layout) {
    case VAnalysisExpertDataOptionsBase::GroupLayout:
        return m_groupLayoutAvailable && options->isComplete();
    case VAnalysisExpertDataOptionsBase::CrossTabLayout:
        return m_crossTabLayoutAvailable && options->isComplete();
    case VAnalysisExpertDataOptionsBase::OlapLayout:
        return m_olapLayoutAvailable && options->isComplete();
    // Advanced has no availability flag, so its own completeness decides.
    default:
        return options->isComplete();
    }
}

// The grid layouts depend on the current level through the read-only check, so this must run again
// whenever m_placementLevel changes. The Group layout depends on its dialog alone.
void VAnalysisExpertDataPage::updateLayoutAvailability()
{
    m_groupLayoutAvailable = m_groupOptions && m_groupOptions->isAvailable() ? 1 : 0;
    const bool pairOpen = !isPairReadOnlyInBoth(m_placementLevel);
    m_crossTabLayoutAvailable = m_crossTabOptions && m_crossTabOptions->isAvailable() && pairOpen ? 1 : 0;
    m_olapLayoutAvailable = m_olapOptions && m_olapOptions->isAvailable() && pairOpen ? 1 : 0;
}

// Summaries at the level itself or at the next one make it usable. For level 1 this asks about 1
// and then, if that has none, about 2.
bool VAnalysisExpertDataPage::isGroupLevelUsable(int32_t level) const
{
    return m_groupOptions && (m_groupOptions->hasNumericSummaries(level) || m_groupOptions->hasNumericSummaries(level + 1));
}

// Re-checks the state after something outside the page's own controls may have changed it. The
// layout moves before the dialogs and buttons are redrawn, so they show the new one.
void VAnalysisExpertDataPage::refreshLayouts()
{
    updateLayoutAvailability();
    const bool fallBack = (m_layout == VAnalysisExpertDataOptionsBase::GroupLayout && !m_groupLayoutAvailable)
        || (m_layout == VAnalysisExpertDataOptionsBase::CrossTabLayout && !m_crossTabLayoutAvailable);
    const bool toOlap = m_reportDefinition && m_reportDefinition->getCreationWizardKind() == OlapReportKind
        && m_layout != VAnalysisExpertDataOptionsBase::OlapLayout;
    if (fallBack || toOlap) {
        // The fallback wins when both conditions hold, so an unavailable Group or Cross-Tab layout
        // goes to Advanced first.
        m_layout = fallBack ? VAnalysisExpertDataOptionsBase::AdvancedLayout : VAnalysisExpertDataOptionsBase::OlapLayout;
        m_selectedLayoutButton = m_layout;
        // Before OnInitDialog has finished, just the state changes; OnInitDialog draws it later.
        if (m_initialised) {
            fillPlacementCombo();
            showOptionDialogs();
        }
    }
    if (m_initialised) {
        showLayoutButtons();
        reevaluateFinish();
    }
}

std::vector<VAnalysisExpertDataPage::Placement> VAnalysisExpertDataPage::placementEntries() const
{
    std::vector<Placement> entries;
    // Group names are stored from index 0 but levels start at 1, so level 1 reads m_groupNames[0].
    // Level 0 must not be passed.
    const auto forEach = [this](uint16_t level) {
        return ChartExpertString(ForEachString, {m_groupNames[static_cast<size_t>(level - 1)]});
    };
    const auto groupCount = static_cast<uint16_t>(m_groupNames.size());
    switch (m_layout) {
    case VAnalysisExpertDataOptionsBase::AdvancedLayout:
        entries.push_back({ChartExpertString(OncePerReportString), 0});
        for (uint16_t level = 1; level <= groupCount; ++level)
            entries.push_back({forEach(level), level});
        break;
    case VAnalysisExpertDataOptionsBase::GroupLayout:
        if (m_groupOptions && (m_groupOptions->hasNumericSummaries(0) || m_groupOptions->hasNumericSummaries(1)))
            entries.push_back({ChartExpertString(OncePerReportString), 0});
        // The innermost group is not offered, because the loop stops before groupCount: with three
        // groups, levels 1 and 2 are tested and 3 is not. Unusable levels are skipped, so an
        // entry's position can differ from its level.
        for (uint16_t level = 1; level < groupCount; ++level)
            if (isGroupLevelUsable(level))
                entries.push_back({forEach(level), level});
        break;
    default:
        // The grid layouts get a single entry, for the level they are tied to. A level beyond the
        // known groups shows the once per report text but keeps its number.
        if (m_placementLevel == 0 || m_placementLevel > groupCount)
            entries.push_back({ChartExpertString(OncePerReportString), m_placementLevel});
        else
            entries.push_back({forEach(m_placementLevel), m_placementLevel});
        break;
    }
    return entries;
}

// Besides filling the combo this can change m_placementLevel, when the current layout does not
// offer it. That correction happens even without a window.
void VAnalysisExpertDataPage::fillPlacementCombo()
{
    const std::vector<Placement> entries = placementEntries();
    int32_t selected = 0;
    if (m_layout == VAnalysisExpertDataOptionsBase::AdvancedLayout) {
        // Advanced offers every level from 0 without gaps, so the level doubles as the combo
        // index. With two groups the last entry is level 2, and a level of 4 is lowered to 2.
        if (!entries.empty() && m_placementLevel > entries.back().level)
            m_placementLevel = entries.back().level;
        selected = m_placementLevel;
    } else if (m_layout == VAnalysisExpertDataOptionsBase::GroupLayout) {
        // Here the entries may have gaps, so the level is searched for: with levels 0 and 2 on
        // offer, level 2 is index 1. If it is not found the first entry is taken, and with no
        // entries -1 leaves the combo without a selection.
        selected = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].level == m_placementLevel)
                selected = static_cast<int32_t>(i);
        if (selected < 0 && !entries.empty()) {
            selected = 0;
            m_placementLevel = entries.front().level;
        }
    }
    if (!m_hWnd)
        return;
    ::SendMessageW(GetDlgItem(HeaderRadio), BM_SETCHECK, m_inFooter ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageW(GetDlgItem(FooterRadio), BM_SETCHECK, m_inFooter ? BST_CHECKED : BST_UNCHECKED, 0);
    HWND combo = GetDlgItem(PlacementCombo);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // The rows must keep the order of placementEntries, because OnCmdMsg uses the selected row as
    // an index into a freshly built list.
    for (const Placement& entry : entries)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // A chart on a grid follows the grid's level, so the user cannot change it here.
    const bool fixed = m_layout == VAnalysisExpertDataOptionsBase::CrossTabLayout
        || m_layout == VAnalysisExpertDataOptionsBase::OlapLayout;
    ::EnableWindow(combo, fixed ? FALSE : TRUE);
}

// selectLayout asks this too, so a disabled layout cannot be chosen by calling it directly.
bool VAnalysisExpertDataPage::isLayoutEnabled(int32_t index) const
{
    switch (index) {
    case VAnalysisExpertDataOptionsBase::AdvancedLayout: {
        const bool olapReport = m_reportDefinition && m_reportDefinition->getCreationWizardKind() == OlapReportKind;
        // Advanced is closed for OLAP reports, and also while an available OLAP layout is active.
        return !olapReport && !(m_layout == VAnalysisExpertDataOptionsBase::OlapLayout && m_olapLayoutAvailable);
    }
    case VAnalysisExpertDataOptionsBase::GroupLayout:
        return m_groupLayoutAvailable != 0;
    case VAnalysisExpertDataOptionsBase::CrossTabLayout:
        return m_crossTabLayoutAvailable != 0;
    case VAnalysisExpertDataOptionsBase::OlapLayout:
        return m_olapLayoutAvailable != 0;
    default:
        return false;
    }
}

void VAnalysisExpertDataPage::showLayoutButtons()
{
    if (!m_hWnd)
        return;
    // BM_SETSTATE only changes how a button is drawn, so the active layout looks pressed without a
    // click being sent back to OnCmdMsg.
    for (int32_t i = 0; i < 4; ++i) {
        HWND button = GetDlgItem(dataPageLayoutButtons[i]);
        ::EnableWindow(button, isLayoutEnabled(i) ? TRUE : FALSE);
        ::SendMessageW(button, BM_SETSTATE, m_selectedLayoutButton == i ? TRUE : FALSE, 0);
    }
}

void VAnalysisExpertDataPage::showOptionDialogs()
{
    if (!m_hWnd)
        return;
    for (int32_t i = 0; i < 4; ++i) {
        VAnalysisExpertDataOptionsBase* options = optionsOf(i);
        if (!options || !options->m_hWnd)
            continue;
        // If the active layout is unavailable, its dialog is hidden as well and the frame stays
        // empty. This reads the availability flags, so they must be up to date before the call.
        bool visible = i == m_layout;
        if (i == VAnalysisExpertDataOptionsBase::GroupLayout)
            visible = visible && m_groupLayoutAvailable;
        else if (i == VAnalysisExpertDataOptionsBase::CrossTabLayout)
            visible = visible && m_crossTabLayoutAvailable;
        else if (i == VAnalysisExpertDataOptionsBase::OlapLayout)
            visible = visible && m_olapLayoutAvailable;
        ::ShowWindow(options->m_hWnd, visible ? SW_SHOW : SW_HIDE);
    }
}

void VAnalysisExpertDataPage::reevaluateFinish()
{
    m_sheet.enableFinish(isComplete());
}

void VAnalysisExpertDataPage::selectLayout(int32_t index)
{
    // Choosing the current layout again is ignored, which also avoids resetting the placement
    // level to the grid's.
    if (index == m_selectedLayoutButton || index < 0 || index > 3 || !isLayoutEnabled(index))
        return;
    m_selectedLayoutButton = index;
    m_layout = index;
    // A grid layout brings its own level, and it must be in place before the calls below, which
    // use it for the Group dialog, the availability flags and the combo.
    if (index == VAnalysisExpertDataOptionsBase::CrossTabLayout && m_crossTabOptions)
        m_placementLevel = m_crossTabOptions->getPlacementLevel();
    else if (index == VAnalysisExpertDataOptionsBase::OlapLayout && m_olapOptions)
        m_placementLevel = m_olapOptions->getPlacementLevel();
    if (m_groupOptions)
        m_groupOptions->refreshOnChange(m_placementLevel);
    updateLayoutAvailability();
    showOptionDialogs();
    fillPlacementCombo();
    showLayoutButtons();
    reevaluateFinish();
}

// Neither the combo nor the option dialogs are redrawn, since the layout stays the same. The
// buttons are, because the new level can open or close the grid layouts.
void VAnalysisExpertDataPage::selectPlacement(uint16_t level)
{
    m_placementLevel = level;
    if (m_groupOptions)
        m_groupOptions->refreshOnChange(level);
    updateLayoutAvailability();
    showLayoutButtons();
    reevaluateFinish();
}

void VAnalysisExpertDataPage::setInFooter(bool footer)
{
    m_inFooter = footer ? 1 : 0;
    reevaluateFinish();
}

int32_t VAnalysisExpertDataPage::getOnChangeCount() const
{
    VAnalysisExpertDataOptionsBase* options = activeOptions();
    return options ? options->getOnChangeCount() : 0;
}

// Layouts other than Advanced count as having one value, although getValueName returns an empty
// name for them.
int32_t VAnalysisExpertDataPage::getValueCount() const
{
    if (m_layout == VAnalysisExpertDataOptionsBase::AdvancedLayout)
        return m_detailOptions ? m_detailOptions->getValueCount() : 0;
    return 1;
}

// The result 0 is also returned when Advanced is not active, so callers that care must check
// getLayout as well.
int32_t VAnalysisExpertDataPage::getDetailMode() const
{
    if (m_layout == VAnalysisExpertDataOptionsBase::AdvancedLayout && m_detailOptions)
        return m_detailOptions->getMode();
    return 0;
}

CString VAnalysisExpertDataPage::getOnChangeName(int32_t k) const
{
    VAnalysisExpertDataOptionsBase* options = activeOptions();
    return options ? options->getOnChangeName(k) : CString();
}

CString VAnalysisExpertDataPage::getValueName(int32_t k) const
{
    if (m_layout == VAnalysisExpertDataOptionsBase::AdvancedLayout && m_detailOptions)
        return m_detailOptions->getValueName(k);
    return CString();
}

CString VAnalysisExpertDataPage::getValuesDescription() const
{
    VAnalysisExpertDataOptionsBase* options = activeOptions();
    return options ? options->getValuesDescription() : CString();
}

// Goes to the Advanced dialog whichever layout is active.
void VAnalysisExpertDataPage::removeValue(int32_t k)
{
    if (m_detailOptions)
        m_detailOptions->removeValue(k);
}

// Three outcomes share status 0: a new definition with built set, the existing definition with
// built false, which the caller must not delete, or null when a grid layout or no layout is
// active.
uint32_t VAnalysisExpertDataPage::buildPreviewDefinition(RDValueGridDefinitionBase*& out, bool& built)
{
    out = nullptr;
    built = false;
    VAnalysisExpertDataOptionsBase* options = activeOptions();
    if (!options || (m_layout != VAnalysisExpertDataOptionsBase::AdvancedLayout
            && m_layout != VAnalysisExpertDataOptionsBase::GroupLayout))
        return 0;
    // Without its window the Group dialog is not asked to build either, and the stored definition
    // is returned.
    if (!options->m_hWnd || m_layout == VAnalysisExpertDataOptionsBase::AdvancedLayout) {
        // The Advanced layout builds from its working definition only once,
        // at the end; the colour expert sees the chart's own.
        out = options->getDefinition();
        return 0;
    }
    const uint32_t status = options->buildDefinition(out);
    built = status == 0;
    return status;
}

// Advanced qualifies unless its mode is for all records; the grid layouts do not.
bool VAnalysisExpertDataPage::isColourFormattable() const
{
    return isComplete()
        && (m_layout == VAnalysisExpertDataOptionsBase::GroupLayout
            || (m_layout == VAnalysisExpertDataOptionsBase::AdvancedLayout
                && getDetailMode() != VAnalysisExpertDataDetailOptions::ForAllRecordsMode));
}

BOOL VAnalysisExpertDataPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    (void)m_placementCombo.SubclassDlgItem(PlacementCombo, this);
    for (size_t i = 0; i < m_layoutButtons.size(); ++i)
        (void)m_layoutButtons[i].subclassDlgItem(static_cast<UINT>(dataPageLayoutButtons[i]), this);
    RECT frame{};
    // The frame's rectangle comes in screen coordinates, while child windows are placed in the
    // page's client coordinates, so it is mapped before use.
    if (HWND frameWindow = GetDlgItem(OptionsFrame)) {
        ::GetWindowRect(frameWindow, &frame);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    }
    for (int32_t i = 0; i < 4; ++i) {
        VAnalysisExpertDataOptionsBase* options = optionsOf(i);
        // A layout without a dialog, or whose window could not be created, is skipped, and the
        // others still work.
        if (!options || !options->createWindow(this) || !options->m_hWnd)
            continue;
        ::SetWindowPos(options->m_hWnd, HWND_TOP, frame.left, frame.top, frame.right - frame.left,
            frame.bottom - frame.top, 0);
    }
    showOptionDialogs();
    if (m_groupOptions)
        m_groupOptions->refreshOnChange(m_placementLevel);
    updateLayoutAvailability();
    fillPlacementCombo();
    showLayoutButtons();
    reevaluateFinish();
    // Set last, so that refreshLayouts leaves the controls alone until they have all been created
    // and filled.
    m_initialised = 1;
    return focus;
}

BOOL VAnalysisExpertDataPage::OnSetActive()
{
    // The visit is recorded first: for a new chart enableFinish forces OK off until then, so the
    // opposite order would leave OK disabled even with complete data.
    m_sheet.setVisitedDataPage();
    reevaluateFinish();
    return CSPropertyPage::OnSetActive();
}

BOOL VAnalysisExpertDataPage::OnCmdMsg(UINT id, int code)
{
    for (int32_t i = 0; i < 4; ++i)
        if (static_cast<int>(id) == dataPageLayoutButtons[i] && code == BN_CLICKED) {
            selectLayout(i);
            return TRUE;
        }
    if (id == PlacementCombo && code == CBN_SELCHANGE) {
        // With nothing selected the message returns -1, which becomes a huge unsigned index and
        // fails the range check below, so the level is kept.
        const auto index = static_cast<size_t>(::SendMessageW(GetDlgItem(PlacementCombo), CB_GETCURSEL, 0, 0));
        const std::vector<Placement> entries = placementEntries();
        if (index < entries.size())
            selectPlacement(entries[index].level);
        return TRUE;
    }
    if ((id == HeaderRadio || id == FooterRadio) && code == BN_CLICKED) {
        setInFooter(id == FooterRadio);
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
