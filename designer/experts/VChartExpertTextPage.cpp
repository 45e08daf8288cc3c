/*
 * Connects the title edits, automatic-text checks and font list to the text model. User input goes
 * through OnCmdMsg into the model, while OnSetActive and updateAutoTexts bring the model's state
 * back to the controls. Automatic titles are built from facts gathered afresh on each request, so
 * they follow the Data page and the current chart type. The m_showing flag separates text the page
 * sets itself from text the user types.
 */
#include "designer/experts/VChartExpertTextPage.h"

#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "foundation/strings/CSString.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/fonts/CSFontDialog.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(VChartExpertTextPage, VChartExpertStylePage)

namespace {

CString chartTextPageString(uint32_t id)
{
    CSString text;
    static_cast<void>(text.loadStringSafe(id));
    return CString(text.GetString());
}

} // namespace

VChartExpertTextPage::VChartExpertTextPage() : VChartExpertStylePage(TemplateId)
{
    // The tab's caption, as the sheet lists its pages.
    m_strCaption = u"Text";
    // The property sheet page structure holds only a pointer into m_strCaption, so a later change
    // of the caption must also set pszTitle again.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption.GetString();
}

void VChartExpertTextPage::initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style)
{
    VChartExpertStylePage::initializeStyle(sheet, style);
    m_model.load(style);
    // The lambda stores no facts, it asks the sheet at each call, so later changes on the Data
    // page count. It replaces a source set earlier through setTitleFactsSource, and it captures
    // this, so it must not outlive the page.
    m_facts = [this] { return sheetFacts(); };
}

void VChartExpertTextPage::reloadFromStyle()
{
    // Only the model is loaded here. The row visibility, captions, font list and automatic titles
    // catch up in OnSetActive.
    if (RDChartStyle* style = getStyle())
        m_model.load(*style);
}

ChartTitleFacts VChartExpertTextPage::sheetFacts() const
{
    ChartTitleFacts facts;
    VChartExpertSheet* sheet = getSheet();
    VChartExpertDataPage* data = sheet ? sheet->getDataPage() : nullptr;
    // Without a sheet or a Data page the default facts are returned, not an error.
    if (!data)
        return facts;
    facts.valueCount = data->getValueCount();
    for (int32_t k = 0; k < facts.valueCount; ++k)
        facts.valueNames.push_back(data->getValueName(k));
    facts.valuesDescription = data->getValuesDescription();
    facts.onChangeCount = data->getOnChangeCount();
    for (int32_t k = 0; k < facts.onChangeCount; ++k)
        facts.onChangeNames.push_back(data->getOnChangeName(k));
    facts.mode = data->getDetailMode();
    facts.placementLevel = data->getPlacementLevel();
    facts.olapLayout = data->getLayout() == VAnalysisExpertDataOptionsBase::OlapLayout;
    facts.okAllowed = sheet->isFinishEnabled();
    facts.report = sheet->getStyle() ? sheet->getStyle()->getReportDefinition() : nullptr;
    return facts;
}

ChartTitleFacts VChartExpertTextPage::facts() const
{
    ChartTitleFacts facts = m_facts ? m_facts() : ChartTitleFacts();
    // Type and subtype come from the style in the model and overwrite whatever the source filled
    // in, so a source set from outside need not know them.
    if (const RDChartStyle* style = m_model.getStyle()) {
        facts.graphType = style->graphType;
        facts.graphSubtype = style->graphSubtype;
    }
    return facts;
}

BOOL VChartExpertTextPage::OnInitDialog()
{
    const BOOL focus = VChartExpertStylePage::OnInitDialog();
    m_initialised = true;
    // Setting an edit's text sends EN_CHANGE at once, in the middle of this loop. While m_showing
    // is set, OnCmdMsg swallows that notification, so the page's own text is not stored as if
    // typed.
    m_showing = true;
    for (int32_t row = 0; row < VChartExpertTextPageModel::RowCount; ++row) {
        HWND edit = GetDlgItem(TitleEdits[row]);
        ::SendMessageW(edit, EM_LIMITTEXT, VChartExpertTextPageModel::MostTitleLength, 0);
        ::SetWindowTextW(edit, m_model.titles[static_cast<size_t>(row)].GetString());
        ::SendMessageW(GetDlgItem(FirstAutoTextCheck + row), BM_SETCHECK,
            m_model.autoTexts[static_cast<size_t>(row)] ? BST_CHECKED : BST_UNCHECKED, 0);
        ::EnableWindow(edit, !m_model.autoTexts[static_cast<size_t>(row)]);
    }
    m_showing = false;
    return focus;
}

BOOL VChartExpertTextPage::OnSetActive()
{
    const BOOL active = VChartExpertStylePage::OnSetActive();
    // The controls are filled only after OnInitDialog has run.
    if (!m_initialised)
        return active;
    // The captions of the axis title rows depend on the chart type, which may have changed on the
    // Type page, so they are loaded at each activation. The first three rows keep their captions.
    for (int32_t row = RDChartStyle::GroupsTitleText; row < VChartExpertTextPageModel::RowCount; ++row) {
        const CString caption = chartTextPageString(m_model.rowCaptionString(row));
        ::SetWindowTextW(GetDlgItem(FirstAutoTextCheck + row), caption.GetString());
    }
    for (int32_t row = 0; row < VChartExpertTextPageModel::RowCount; ++row)
        showRow(row);
    HWND list = GetDlgItem(FontList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The list leaves out entries that the chart type does not use, so a list position is not an
    // entry number. m_fontEntries keeps the mapping and must be rebuilt together with the list.
    m_fontEntries = m_model.fontEntries();
    for (int32_t entry : m_fontEntries) {
        const CString text = chartTextPageString(ChartExpertTables::FontEntries[static_cast<size_t>(entry)].string);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    showSampleFont();
    updateAutoTexts();
    return active;
}

// A row's check and edit appear or vanish together. The edit is enabled only if the row is shown
// and its automatic text is off.
void VChartExpertTextPage::showRow(int32_t row)
{
    const int shown = m_model.rowShown(row) ? SW_SHOW : SW_HIDE;
    ::ShowWindow(GetDlgItem(FirstAutoTextCheck + row), shown);
    ::ShowWindow(GetDlgItem(TitleEdits[row]), shown);
    ::EnableWindow(GetDlgItem(TitleEdits[row]), m_model.rowEditable(row));
}

void VChartExpertTextPage::updateAutoTexts()
{
    // The model works out and saves the titles even before the window exists, which lets
    // finishTexts work for a page that was never opened. Only the edits need the window.
    const std::vector<int32_t> shown = m_model.updateAutoTexts(facts());
    if (!m_initialised)
        return;
    m_showing = true;
    // Rows that are automatic but not in the answer keep the old text in their edit, although the
    // model's title has changed.
    for (int32_t row : shown)
        ::SetWindowTextW(GetDlgItem(TitleEdits[row]), m_model.titles[static_cast<size_t>(row)].GetString());
    m_showing = false;
}

int32_t VChartExpertTextPage::selectedFontEntry() const
{
    const auto at = ::SendMessageW(GetDlgItem(FontList), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 without a selection. That, like a position beyond the mapping, falls
    // back to entry 0, so callers always get a usable entry number.
    return at < 0 || static_cast<size_t>(at) >= m_fontEntries.size() ? 0 : m_fontEntries[static_cast<size_t>(at)];
}

void VChartExpertTextPage::showSampleFont()
{
    // The new font replaces the previous one at once.
    m_sampleFont.DeleteObject();
    if (!m_sampleFont.CreateFontIndirect(&m_model.fontOfEntry(selectedFontEntry())))
        return;
    ::SendMessageW(GetDlgItem(SampleText), WM_SETFONT, reinterpret_cast<WPARAM>(m_sampleFont.m_hObject), TRUE);
}

void VChartExpertTextPage::chooseFont()
{
    const int32_t entry = selectedFontEntry();
    LOGFONTW font = m_model.fontOfEntry(entry);
    // The dialog works on a local copy with a positive height, and the model gets a negative one,
    // which Windows reads as character height rather than cell height. A stored -13 goes in as 13
    // and comes back as -13 if left alone. Cancel leaves the model untouched.
    font.lfHeight = std::abs(font.lfHeight);
    CSFontDialog dialog(this, &font, static_cast<CDC*>(nullptr));
    if (dialog.DoModal() != IDOK)
        return;
    font.lfHeight = -std::abs(font.lfHeight);
    m_model.setFontOfEntry(entry, font);
    showSampleFont();
}

BOOL VChartExpertTextPage::OnCmdMsg(UINT id, int code)
{
    // The check ids run on from FirstAutoTextCheck, but the edit ids do not, so edits are looked
    // up in TitleEdits. Check 17607, for example, is row 2, whose edit is 17136.
    for (int32_t row = 0; row < VChartExpertTextPageModel::RowCount; ++row) {
        if (int(id) == TitleEdits[row] && code == EN_CHANGE) {
            if (!m_showing)
                m_model.setTitleText(row, CString(ControlText(GetDlgItem(TitleEdits[row]))));
            return TRUE;
        }
        if (int(id) == FirstAutoTextCheck + row && code == BN_CLICKED) {
            const bool on = ::SendMessageW(GetDlgItem(int(id)), BM_GETCHECK, 0, 0) == BST_CHECKED;
            // The title may change in both directions: checking works it out again, clearing
            // empties the subtitle. The edit is therefore rewritten in either case, and showRow
            // then enables or disables it.
            m_model.setAutoText(row, on, facts());
            m_showing = true;
            ::SetWindowTextW(GetDlgItem(TitleEdits[row]), m_model.titles[static_cast<size_t>(row)].GetString());
            m_showing = false;
            showRow(row);
            return TRUE;
        }
    }
    if (id == FontList && code == LBN_SELCHANGE) {
        showSampleFont();
        return TRUE;
    }
    if (id == FontButton && code == BN_CLICKED) {
        chooseFont();
        return TRUE;
    }
    return VChartExpertStylePage::OnCmdMsg(id, code);
}
