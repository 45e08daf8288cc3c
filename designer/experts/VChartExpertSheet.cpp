/*
 * Runs the chart expert's tabs over one chart style that it borrows from its caller. initialize
 * hands the style to the pages and then chooses the tabs that suit the chart type and the
 * automatic options setting. On OK the open pages store their controls, the pages commit to the
 * style, and the Data page's counts are checked against the type, in that order. If the user lets
 * the expert change the type, the pages are reloaded and the tabs chosen again.
 */
#include "designer/experts/VChartExpertSheet.h"

#include "designer/experts/ChartExpertTables.h"

#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartValidation.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <new>

IMPLEMENT_DYNAMIC(VChartExpertSheet, VAnalysisExpertSheet)

namespace {

constexpr uint32_t chartSheetLineType = 1;

} // namespace

VChartExpertSheet::VChartExpertSheet(CWnd* parent)
    : VAnalysisExpertSheet(CaptionId, parent), m_parentWindow(parent), m_pages(CreateChartExpertStylePages())
{
    m_dataPage.reset(new (std::nothrow) VChartExpertDataPage(*this));
    // This order is the tab order: Type, Data, Axes, Options, Text. updatePageSet later takes out
    // the tabs that don't apply, while m_pages goes on owning the page objects.
    for (CSPropertyPage* page : std::initializer_list<CSPropertyPage*>{m_pages.type.get(), m_dataPage.get(),
             m_pages.axes.get(), m_pages.options.get(), m_pages.text.get()})
        AddPage(page);
}

VChartExpertSheet::~VChartExpertSheet() = default;

bool VChartExpertSheet::hasAxesPage(uint32_t graphType)
{
    return graphType != 3 && graphType != 4 && graphType != 13 && graphType != 14;
}

uint32_t VChartExpertSheet::numberFormatCode(int32_t index)
{
    return ChartExpertTables::numberFormatCodeOfIndex(index);
}

int32_t VChartExpertSheet::numberFormatIndex(uint32_t code)
{
    return ChartExpertTables::numberFormatIndexOfCode(code);
}

void VChartExpertSheet::initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
    RDChartStyle& style, RDReportDefinition* reportDefinition)
{
    // No definition means a new chart, which starts with automatic options. That is set before the
    // pages read the style, so they see it from the start.
    setNewChart(definition == nullptr);
    m_style = &style;
    // These three values are kept so that commitPages can tell whether type, subtype or colour
    // mode changed.
    m_initialGraphType = style.graphType;
    m_initialGraphSubtype = style.graphSubtype;
    m_initialColourMode = style.graphColour;
    if (!definition)
        style.autoOptions = 1;
    if (m_pages.type)
        m_pages.type->initializeStyle(*this, style);
    if (m_dataPage) {
        m_dataPage->initialize(object, definition, reportDefinition);
        m_dataPage->setStyle(&style);
    }
    for (VChartExpertStylePage* page : {m_pages.axes.get(), m_pages.options.get(), m_pages.text.get()})
        if (page)
            page->initializeStyle(*this, style);
    loadNumberFormatSamples();
    updatePageSet();
}

void VChartExpertSheet::loadNumberFormatSamples()
{
    for (int32_t i = 0; i < NumberFormatCount; ++i)
        m_numberFormatSamples[static_cast<size_t>(i)] =
            ChartExpertTables::NumberFormatSamples[static_cast<size_t>(i)].text;
}

void VChartExpertSheet::fillNumberFormatCombo(HWND combo) const
{
    for (const CString& sample : m_numberFormatSamples)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sample.GetString()));
}

bool VChartExpertSheet::hasPage(CPropertyPage* page) const
{
    // GetPageIndex gives -1 for a page that is not in the sheet.
    return page && GetPageIndex(page) >= 0;
}

// Brings the tabs in line with the style. A type 0 chart with manual options shows all five, type
// 3 loses Axes, and automatic options leave Type, Data and Text. Removed pages keep their objects
// and can be added again.
void VChartExpertSheet::updatePageSet()
{
    if (!m_style)
        return;
    CPropertyPage* axes = m_pages.axes.get();
    CPropertyPage* options = m_pages.options.get();
    const bool typeHasAxes = hasAxesPage(m_style->graphType);
    // AddPage only appends, so Text is taken out first and added back at the end to stay the last
    // tab.
    if (hasPage(m_pages.text.get()))
        RemovePage(m_pages.text.get());
    if (m_style->autoOptions) {
        if (hasPage(options))
            RemovePage(options);
        if (hasPage(axes))
            RemovePage(axes);
        m_optionsPagePresent = m_axesPagePresent = 0;
    } else if (hasPage(options)) {
        if (hasPage(axes) && !typeHasAxes) {
            RemovePage(options);
            RemovePage(axes);
            AddPage(m_pages.options.get());
            m_axesPagePresent = 0;
        } else if (!hasPage(axes) && typeHasAxes) {
            // Options has to leave for a moment as well, or Axes would be appended behind it.
            RemovePage(options);
            AddPage(m_pages.axes.get());
            AddPage(m_pages.options.get());
            m_axesPagePresent = 1;
        }
    } else {
        if (typeHasAxes) {
            AddPage(m_pages.axes.get());
            m_axesPagePresent = 1;
        }
        AddPage(m_pages.options.get());
        m_optionsPagePresent = 1;
    }
    AddPage(m_pages.text.get());
}

// Needed whenever the style changed behind the pages' backs. The tabs are chosen last, from the
// style as it then stands.
void VChartExpertSheet::reloadPages()
{
    if (m_pages.type)
        m_pages.type->reloadFromStyle();
    if (m_dataPage)
        m_dataPage->refreshLayouts();
    for (VChartExpertStylePage* page : {m_pages.axes.get(), m_pages.options.get(), m_pages.text.get()})
        if (page)
            page->reloadFromStyle();
    if (m_dataPage)
        enableFinish(m_dataPage->isComplete());
    updatePageSet();
}

void VChartExpertSheet::storeOpenPages()
{
    // A page that was never opened has no window and so no controls to read.
    for (VChartExpertStylePage* page : {m_pages.type.get(), m_pages.axes.get(), m_pages.options.get(),
             m_pages.text.get()})
        if (page && page->m_hWnd)
            page->storeControls();
}

void VChartExpertSheet::commitPages()
{
    // The Type page commits last, so its values win wherever it writes the same field as another
    // page.
    for (VChartExpertStylePage* page : {m_pages.axes.get(), m_pages.options.get(), m_pages.text.get(),
             m_pages.type.get()})
        if (page)
            page->commitToStyle();
    if (!m_style)
        return;
    m_styleChanged = m_style->graphType != m_initialGraphType || m_style->graphSubtype != m_initialGraphSubtype
            || m_style->graphColour != m_initialColourMode
        ? 1
        : 0;
    m_autoOptionsAtCommit = m_style->autoOptions ? 1 : 0;
    if (!m_style->autoOptions)
        return;
    m_style->applyAutomaticOptions();
    // Done after the automatic options so that they can't undo it. A type 1 chart with two values
    // or two on-change fields gets a legend to tell its lines apart; with one of each the legend
    // setting stays.
    if (m_style->graphType == chartSheetLineType && !m_style->enableShowLegend && m_dataPage
        && (m_dataPage->getOnChangeCount() >= 2 || m_dataPage->getValueCount() >= 2))
        m_style->enableShowLegend = 1;
}

// The choice is read even when the dialog was cancelled, so the caller must look at the result
// first.
INT_PTR VChartExpertSheet::runValidation(int16_t onChange, int16_t values, int16_t eitherOr, int32_t& choice)
{
    VChartValidation dialog(onChange, values, eitherOr, this);
    const INT_PTR result = dialog.DoModal();
    choice = dialog.getChoice();
    return result;
}

// True means the sheet may go on: the data suits the type, the user continues anyway, or the type
// was changed to fit. Without a style or Data page there is nothing to check, which also counts as
// true.
bool VChartExpertSheet::validateDataForType(bool showDialog)
{
    if (!m_style || !m_dataPage)
        return true;
    const int32_t onChangeCount = m_dataPage->getOnChangeCount();
    int32_t valueCount = m_dataPage->getValueCount();
    const int32_t mode = m_dataPage->getDetailMode();
    int32_t neededOnChange = 0;
    int32_t neededValues = 0;
    int32_t eitherOr = 0;
    if (m_style->checkDataForType(onChangeCount, valueCount, mode, neededOnChange, neededValues, eitherOr))
        return true;
    // The silent check asks no one and accepts a misfit only for a single on-change field with a
    // type for which isGraphTypeCode5or6 holds.
    if (!showDialog)
        return onChangeCount == 1 && m_style->isGraphTypeCode5or6();
    int32_t choice = VChartValidation::ContinueChoice;
    if (runValidation(static_cast<int16_t>(neededOnChange), static_cast<int16_t>(neededValues),
            static_cast<int16_t>(eitherOr), choice)
        != IDOK)
        return false;
    if (choice == VChartValidation::ContinueChoice)
        return true;
    if (choice == VChartValidation::ReturnChoice)
        return false;
    m_style->chooseTypeForData(onChangeCount, valueCount);
    // Values beyond valueCount are removed from the end so the remaining indexes stay valid. With
    // three values and valueCount at 1, index 2 goes first, then index 1.
    for (int32_t k = m_dataPage->getValueCount() - 1; k >= valueCount; --k)
        m_dataPage->removeValue(k);
    reloadPages();
    return true;
}

bool VChartExpertSheet::canFormatColours()
{
    // Passes false so that no dialog appears, as this is asked merely to enable a button. The
    // cheaper conditions come first.
    return isFinishEnabled() && m_dataPage && m_dataPage->isColourFormattable() && validateDataForType(false);
}

uint32_t VChartExpertSheet::getResult(RDValueGridDefinitionBase*& out, uint16_t& placementLevel, int16_t& inHeader)
{
    out = nullptr;
    // A new chart has no usable result until the Data page has been visited. `out` is already null
    // by then, so a caller never sees a stale pointer.
    if ((isNewChart() && !hasVisitedDataPage()) || !m_dataPage)
        return ReportError(Status::NotSupported);
    return m_dataPage->getResult(out, placementLevel, inHeader);
}

BOOL VChartExpertSheet::OnInitDialog()
{
    const BOOL result = VAnalysisExpertSheet::OnInitDialog();
    reloadPages();
    if (m_dataPage)
        enableFinish(m_dataPage->isComplete());
    return result;
}

BOOL VChartExpertSheet::OnCmdMsg(UINT id, int code)
{
    if (id != IDOK || code != BN_CLICKED)
        return VAnalysisExpertSheet::OnCmdMsg(id, code);
    // With a live parent window OK is only forwarded to it, synchronously. The storing, committing
    // and checking below run just for a sheet without one.
    if (m_parentWindow && m_parentWindow->m_hWnd) {
        ::SendMessageW(m_parentWindow->m_hWnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    // The order matters: controls go to the pages, pages to the style, and validation then reads
    // the type from the style.
    storeOpenPages();
    commitPages();
    // Returning TRUE without calling the base keeps the sheet open, so the user can correct the
    // data.
    if (!validateDataForType(true))
        return TRUE;
    // Texts are finished only after validation, which may still have changed the chart type.
    if (m_pages.text)
        m_pages.text->finishTexts();
    return VAnalysisExpertSheet::OnCmdMsg(id, code);
}

BOOL VChartExpertSheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == StoreAndRestartMessage) {
        // The open pages are stored before the switch, so edits made so far are kept when the
        // first tab comes up.
        storeOpenPages();
        SetActivePage(0);
        *result = 0;
        return TRUE;
    }
    return VAnalysisExpertSheet::OnWndMsg(message, wParam, lParam, result);
}
