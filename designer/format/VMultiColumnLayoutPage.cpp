/*
 * Edits a multiple-column layout in m_model, which exists only after loadLayout; until then the
 * page fills in nothing and leaves commands to its base class. showValues writes the model to the
 * controls, and OnCmdMsg carries typed lengths and radio or box clicks back into it at once.
 * m_showing separates text set by the page from text typed by the user, and m_texts keeps the last
 * accepted text of each length edit. Length changes also refresh the detail counts and the sheet's
 * OK button.
 */
#include "designer/format/VMultiColumnLayoutPage.h"

#include "designer/format/FormatPageValueHelpers.h"
#include "designer/format/TwipsEditExchange.h"
#include "designer/format/VFormatSectionSheet.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <string>

IMPLEMENT_DYNAMIC(VMultiColumnLayoutPage, CSPropertyPage)

namespace {

constexpr int layoutLengthEdits[] = {VMultiColumnLayoutPageModel::WidthEdit, VMultiColumnLayoutPageModel::HeightEdit,
    VMultiColumnLayoutPageModel::HorizontalGapEdit, VMultiColumnLayoutPageModel::VerticalGapEdit};
constexpr int layoutUnitLabels[] = {16909, 16910, 16911, 16912};

} // namespace

VMultiColumnLayoutPage::VMultiColumnLayoutPage(VFormatSectionSheet& sheet)
    : CSPropertyPage(TemplateId), m_sheet(sheet)
{
}

// May run before the page has a window: showValues then returns at once, and OnInitDialog shows
// the model later.
void VMultiColumnLayoutPage::loadLayout(const RDMultiColumnInfo& layout)
{
    m_model.emplace(layout, GetMeasurementUnit());
    showValues();
}

BOOL VMultiColumnLayoutPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    showValues();
    return focus;
}

BOOL VMultiColumnLayoutPage::OnSetActive()
{
    showValues();
    return CSPropertyPage::OnSetActive();
}

void VMultiColumnLayoutPage::showValues()
{
    if (!m_hWnd || !m_model)
        return;
    // SetWindowTextW makes an edit send EN_CHANGE. With the flag up OnCmdMsg does not read it;
    // otherwise the formatted text would be parsed back and could replace the exact twips by a
    // rounded length.
    m_showing = true;
    for (size_t i = 0; i < std::size(layoutLengthEdits); ++i) {
        m_texts[i] = m_model->formatLength(m_model->getLength(layoutLengthEdits[i]));
        ::SetWindowTextW(GetDlgItem(layoutLengthEdits[i]), m_texts[i].GetString());
    }
    CString unit;
    unit.LoadString(m_model->getUnit() == 2 ? 16831 : 16832);
    for (int label : layoutUnitLabels)
        ::SetWindowTextW(GetDlgItem(label), unit.GetString());
    const RDMultiColumnInfo& layout = m_model->getLayout();
    ::SendMessageW(GetDlgItem(VMultiColumnLayoutPageModel::AcrossThenDownRadio), BM_SETCHECK,
        layout.printingDirection == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(GetDlgItem(VMultiColumnLayoutPageModel::DownThenAcrossRadio), BM_SETCHECK,
        layout.printingDirection != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(GetDlgItem(VMultiColumnLayoutPageModel::FormatGroupsBox), BM_SETCHECK,
        layout.formatGroupsWithMultipleColumns ? BST_CHECKED : BST_UNCHECKED, 0);
    // The height and the counts apply to fixed columns; the format-groups box is shown only
    // without them.
    const bool fixed = m_sheet.model().isFixedColumns();
    for (int id : {VMultiColumnLayoutPageModel::HeightEdit, VMultiColumnLayoutPageModel::HeightLabel})
        ::EnableWindow(GetDlgItem(id), fixed);
    for (int id : {VMultiColumnLayoutPageModel::CountsGroup, 17162, 17163, VMultiColumnLayoutPageModel::AcrossCount,
             VMultiColumnLayoutPageModel::DownCount})
        ::ShowWindow(GetDlgItem(id), fixed ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(VMultiColumnLayoutPageModel::FormatGroupsBox), fixed ? SW_HIDE : SW_SHOW);
    m_showing = false;
    showCounts();
}

void VMultiColumnLayoutPage::showCounts()
{
    RDReportDefinition* definition = m_sheet.model().getDefinition();
    if (!m_hWnd || !m_model || !definition || !m_sheet.model().isFixedColumns())
        return;
    std::array<int32_t, 4> margins{};
    (void)definition->getPageMargins(margins);
    // Both counts start at 1, which is what appears if a count leaves its result alone.
    int16_t across = 1;
    int16_t down = 1;
    CountDetailsAcross(*definition, margins, m_model->getLayout(), across);
    CountDetailsDown(*definition, margins, m_model->getLayout(), down, false);
    ::SetWindowTextW(GetDlgItem(VMultiColumnLayoutPageModel::AcrossCount),
        CString::FromUtf8(std::to_string(across)).GetString());
    ::SetWindowTextW(GetDlgItem(VMultiColumnLayoutPageModel::DownCount),
        CString::FromUtf8(std::to_string(down)).GetString());
}

void VMultiColumnLayoutPage::lengthTyped(int editId)
{
    // The ID must be one of the four length edits. For another one the search would end at 4, past
    // the last edit; OnCmdMsg passes only IDs from the same array.
    size_t slot = 0;
    while (slot < std::size(layoutLengthEdits) && layoutLengthEdits[slot] != editId)
        ++slot;
    // Restoring the text sends another change, which is not a typed one.
    m_showing = true;
    const int accepted = ValidateNumericEdit(m_hWnd, editId, m_texts[slot]);
    m_showing = false;
    if (!accepted)
        return;
    const CString text = CString(ControlText(GetDlgItem(editId)));
    // The accepted text becomes the one to restore after the next rejected change.
    m_texts[slot] = text;
    // An empty text counts as 0, and an unreadable one leaves the model alone: with 1440 twips
    // stored, clearing the edit stores 0, while a text that readLength refuses keeps 1440.
    int32_t twips = 0;
    if (m_model->readLength(text, twips) || text.IsEmpty())
        m_model->setLength(editId, text.IsEmpty() ? 0 : twips);
    showCounts();
    m_sheet.updateOkButton();
}

BOOL VMultiColumnLayoutPage::OnCmdMsg(UINT id, int code)
{
    if (!m_model)
        return CSPropertyPage::OnCmdMsg(id, code);
    if (code == EN_CHANGE) {
        for (int edit : layoutLengthEdits)
            if (static_cast<UINT>(edit) == id) {
                // Changes the page makes itself are still reported as handled, only not read.
                if (!m_showing)
                    lengthTyped(edit);
                return TRUE;
            }
    }
    if (code == BN_CLICKED) {
        if (id == VMultiColumnLayoutPageModel::AcrossThenDownRadio
            || id == VMultiColumnLayoutPageModel::DownThenAcrossRadio) {
            m_model->setPrintingDirection(id == VMultiColumnLayoutPageModel::AcrossThenDownRadio ? 0 : 1);
            return TRUE;
        }
        if (id == VMultiColumnLayoutPageModel::FormatGroupsBox) {
            HWND box = GetDlgItem(VMultiColumnLayoutPageModel::FormatGroupsBox);
            m_model->setFormatGroups(::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
            return TRUE;
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}

void VMultiColumnLayoutPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    // Only the saving pass checks the width; filling the controls is the work of showValues.
    if (!exchange->m_bSaveAndValidate || !m_model)
        return;
    // The width is read into a local copy just for the range check, from 0 to LargestWidth units
    // in twips. The model gets its value from lengthTyped instead.
    int32_t width = m_model->getLength(VMultiColumnLayoutPageModel::WidthEdit);
    ExchangeTwips(exchange, VMultiColumnLayoutPageModel::WidthEdit, width);
    ValidateTwipsRange(exchange, width, 0,
        VMultiColumnLayoutPageModel::LargestWidth * TwipsPerMeasurementUnit(m_model->getUnit()));
}
