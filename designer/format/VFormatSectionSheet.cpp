/*
 * Keeps three things in step: the entry selected in m_model, the pages that edit it and the list
 * box that names it. A click reaches OnCmdMsg, applyPages writes pending input into the old entry,
 * the model changes, and showEntry rebuilds pages, list and buttons from it. buildSectionList has
 * to run before DoModal, since the selected entry decides which pages are added. The list and its
 * buttons are child windows made in OnInitDialog on a strip gained by widening the sheet.
 */
#include "designer/format/VFormatSectionSheet.h"

#include "designer/format/TwipsEditExchange.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/PropertySheet.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <array>
#include <tuple>

IMPLEMENT_DYNAMIC(VFormatSectionSheet, CSPropertySheet)

namespace {

constexpr UINT sectionsLabelText = 17053;
constexpr UINT insertText = 17056;
constexpr UINT deleteText = 17058;
constexpr UINT mergeText = 17059;
constexpr int sectionsLabelId = 16;
constexpr int sheetMargin = 8;
constexpr int arrowWidth = 19;
constexpr int buttonHeight = 23;
// A button's double click, which the arrows take as a further click.
constexpr int buttonDoubleClicked = 5;

// Both corners are mapped from screen to the sheet's client coordinates, which MoveWindow expects
// for a child.
RECT sheetChildRect(HWND sheet, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(sheet, &corners[0]);
    ScreenToClient(sheet, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void moveSheetChildRight(HWND sheet, HWND child, int by)
{
    if (!child)
        return;
    const RECT rect = sheetChildRect(sheet, child);
    MoveWindow(child, rect.left + by, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

} // namespace

VFormatSectionSheet::VFormatSectionSheet(CWnd* parent)
    : CSPropertySheet(CaptionId, parent), m_commonPage(*this), m_colourPage(*this), m_layoutPage(*this)
{
}

uint32_t VFormatSectionSheet::buildSectionList(RDReportDefinition& definition, int32_t initialSection)
{
    return m_model.buildSectionList(definition, initialSection);
}

bool VFormatSectionSheet::hasPage(CPropertyPage& page) const
{
    return GetPageIndex(&page) >= 0;
}

INT_PTR VFormatSectionSheet::DoModal()
{
    // The Common page goes in first and so sits at index 0, which arrangePages relies on when it
    // activates page 0. On a first run m_hWnd is still null here, so arrangePages adds pages
    // without activating one.
    AddPage(&m_commonPage);
    arrangePages();
    return CSPropertySheet::DoModal();
}

BOOL VFormatSectionSheet::OnInitDialog()
{
    const BOOL result = CSPropertySheet::OnInitDialog();
    RECT frame{};
    GetWindowRect(&frame);
    // The window grows by StripWidth, and the tab control and buttons then move right by the same
    // amount to clear the strip.
    MoveWindow(frame.left, frame.top, frame.right - frame.left + StripWidth, frame.bottom - frame.top, TRUE);
    moveSheetChildRight(m_hWnd, reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)), StripWidth);
    for (int id : {IDOK, IDCANCEL, IDHELP, ID_APPLY_NOW})
        moveSheetChildRight(m_hWnd, GetDlgItem(id), StripWidth);
    if (CPropertyPage* active = GetActivePage())
        repositionPage(active);
    makeListControls();
    // Nothing is applied here, because the pages have not been loaded with an entry yet.
    showEntry(m_model.getSelected(), false);
    return result;
}

void VFormatSectionSheet::makeListControls()
{
    HINSTANCE instance = AfxGetInstanceHandle();
    const auto font = static_cast<WPARAM>(SendMessage(WM_GETFONT));
    RECT client{};
    GetClientRect(&client);
    const HWND okButton = GetDlgItem(IDOK);
    const int bottom = okButton ? sheetChildRect(m_hWnd, okButton).bottom : client.bottom - sheetMargin;
    auto make = [&](LPCWSTR className, UINT textId, DWORD style, int id, const RECT& place) {
        CString text;
        if (textId)
            text.LoadString(textId);
        HWND control = CreateWindowExW(0, className, text.GetString(), WS_CHILD | WS_VISIBLE | style, place.left,
            place.top, place.right - place.left, place.bottom - place.top, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (control)
            ::SendMessageW(control, WM_SETFONT, font, FALSE);
        return control;
    };
    const int width = StripWidth - 2 * sheetMargin;
    (void)make(u"Static", sectionsLabelText, 0, sectionsLabelId,
        RECT{sheetMargin, sheetMargin, sheetMargin + width, sheetMargin + 16});
    const int buttonTop = bottom - buttonHeight;
    (void)make(u"ListBox", 0, WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY, SectionList,
        RECT{sheetMargin, sheetMargin + 20, sheetMargin + width, buttonTop - sheetMargin});
    // Insert, Delete and Merge share the widest text's width while three
    // of them fit the row; otherwise each gives up a third of the excess.
    const std::array<std::pair<int, UINT>, 3> texts = {
        {{InsertButton, insertText}, {DeleteButton, deleteText}, {MergeButton, mergeText}}};
    std::array<int, 3> widths{};
    HDC dc = GetDC(m_hWnd);
    for (size_t i = 0; i < texts.size(); ++i) {
        CString text;
        text.LoadString(texts[i].second);
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
        widths[i] = size.cx + 10;
    }
    ReleaseDC(m_hWnd, dc);
    const int widest = *std::max_element(widths.begin(), widths.end());
    const int total = widths[0] + widths[1] + widths[2];
    // Widths of 50, 55 and 60 become 60 each, as 180 is below 191. With 60, 65 and 80 the total is
    // 205, so each loses 5 and the three take 190. With 40, 50 and 70 the total of 160 fits, and
    // the widths stay as measured.
    if (3 * widest < 191)
        widths.fill(widest);
    else if (total > 190)
        for (int& w : widths)
            w -= (total - 190) / 3;
    int left = sheetMargin;
    for (size_t i = 0; i < texts.size(); ++i) {
        (void)make(u"Button", texts[i].second, WS_TABSTOP | BS_PUSHBUTTON, texts[i].first,
            RECT{left, buttonTop, left + widths[i], bottom});
        left += widths[i] + 4;
    }
    for (const auto& [id, picture, button] : {std::tuple{UpButton, u"I;MOVESECTIONUP", &m_upButton},
             std::tuple{DownButton, u"I;MOVESECTIONDOWN", &m_downButton}}) {
        HWND arrow =
            make(u"Button", 0, WS_TABSTOP | BS_OWNERDRAW, id, RECT{left, buttonTop, left + arrowWidth, bottom});
        // An arrow that could not be made is not subclassed, though its place in the row is kept.
        if (arrow) {
            ::SetWindowTextW(arrow, picture);
            button->subclassDlgItem(static_cast<UINT>(id), this);
        }
        left += arrowWidth + 4;
    }
}

void VFormatSectionSheet::fillList()
{
    HWND list = GetDlgItem(SectionList);
    if (!list)
        return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The box has no sort style, so a row's index equals the entry's index in the model; OnCmdMsg
    // depends on this when it passes LB_GETCURSEL on to showEntry. LB_SETCURSEL sends no
    // LBN_SELCHANGE, so refilling does not come back here.
    for (int32_t i = 0; i < m_model.getEntryCount(); ++i) {
        const CString text = m_model.getEntryText(i);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelected()), 0);
}

void VFormatSectionSheet::applyPages()
{
    RVSectionInfo* entry = m_model.getSelectedEntry();
    // A Layout page taken out of the sheet may still hold earlier input, so it counts only while
    // it is in the sheet.
    const bool layoutShown = hasPage(m_layoutPage) && m_layoutPage.isModified();
    if (!entry || !(m_commonPage.isModified() || m_colourPage.isModified() || layoutShown))
        return;
    // A change on one page writes the Common page's values as well, and the Color page's while
    // that page is in the sheet.
    m_commonPage.applyEntry(*entry);
    if (hasPage(m_colourPage))
        m_colourPage.applyEntry(*entry);
    if (layoutShown && m_layoutPage.model()) {
        m_model.setLayout(m_layoutPage.model()->getLayout());
        m_model.setLayoutChanged();
        m_layoutPage.loadLayout(m_model.getLayout());
    }
    m_model.setStructureChanged();
}

void VFormatSectionSheet::arrangePages()
{
    const RVSectionInfo* entry = m_model.getSelectedEntry();
    const bool wantsColour = entry && !entry->isAreaEntry();
    const bool wantsLayout = entry && entry->isDetailEntry() && m_model.isMultipleColumns();
    // Noted before pages come and go, since removing the Layout page changes which page is active.
    const bool layoutActive = m_hWnd && GetActivePage() == &m_layoutPage;
    // Nothing is moved when the right pages are there already. Otherwise even a wanted Layout page
    // is taken out and added back last; left in place, it would end up before a newly added Color
    // page.
    if (hasPage(m_colourPage) != wantsColour || hasPage(m_layoutPage) != wantsLayout) {
        // Removed from the end first, so that the pages keep their order.
        if (hasPage(m_layoutPage))
            RemovePage(&m_layoutPage);
        if (hasPage(m_colourPage) && !wantsColour)
            RemovePage(&m_colourPage);
        if (wantsColour && !hasPage(m_colourPage))
            AddPage(&m_colourPage);
        if (wantsLayout)
            AddPage(&m_layoutPage);
    }
    if (!m_hWnd)
        return;
    if (layoutActive && hasPage(m_layoutPage) && GetPageCount() > 1)
        SetActivePage(1);
    else if (GetActivePage() != &m_commonPage || !layoutActive)
        SetActivePage(0);
}

void VFormatSectionSheet::showEntry(int32_t index, bool applyFirst)
{
    // Pending input is applied before the selection moves, because applyPages writes to the
    // selected entry and would otherwise hit the new one.
    if (applyFirst)
        applyPages();
    m_model.setSelected(index);
    RVSectionInfo* entry = m_model.getSelectedEntry();
    if (!entry)
        return;
    arrangePages();
    m_commonPage.loadEntry(*entry);
    m_colourPage.loadEntry(*entry);
    m_layoutPage.loadLayout(m_model.getLayout());
    fillList();
    // Activating a page can take the focus, so the list gets it back and the keyboard goes on
    // moving through the entries.
    if (HWND list = GetDlgItem(SectionList))
        ::SetFocus(list);
    updateButtons();
    updateOkButton();
}

void VFormatSectionSheet::updateButtons()
{
    const std::array<std::pair<int, bool>, 5> states = {{{InsertButton, m_model.canInsert()},
        {DeleteButton, m_model.canDelete()}, {MergeButton, m_model.canMerge()}, {UpButton, m_model.canMoveUp()},
        {DownButton, m_model.canMoveDown()}}};
    for (const auto& [id, on] : states)
        ::EnableWindow(GetDlgItem(id), on ? TRUE : FALSE);
}

void VFormatSectionSheet::updateOkButton()
{
    // While the Layout page is in the sheet its own model decides, so values not yet applied count
    // too; otherwise a temporary model is built from the sheet's layout.
    const VMultiColumnLayoutPageModel sheetLayout(m_model.getLayout(), GetMeasurementUnit());
    const VMultiColumnLayoutPageModel* layout =
        hasPage(m_layoutPage) && m_layoutPage.model() ? m_layoutPage.model() : &sheetLayout;
    ::EnableWindow(GetDlgItem(IDOK), layout->isOkAllowed(m_model.isMultipleColumns(), m_model.isFixedColumns()));
}

void VFormatSectionSheet::multipleColumnsChosen(bool on)
{
    // The model has to know the choice first, since arrangePages decides about the Layout page
    // from it.
    m_model.setMultipleColumns(on);
    arrangePages();
    m_layoutPage.loadLayout(m_model.getLayout());
    updateOkButton();
}

void VFormatSectionSheet::listEdit(uint32_t (VFormatSectionSheetModel::*edit)())
{
    // The edit may delete or move the entry the pages belong to, so they are applied first.
    // Afterwards showEntry must not apply them again, as they still hold the old entry's values.
    // An edit that returns nonzero leaves pages and list box as they are.
    applyPages();
    if ((m_model.*edit)() == 0)
        showEntry(m_model.getSelected(), false);
}

BOOL VFormatSectionSheet::OnCmdMsg(UINT id, int code)
{
    if (id == SectionList && code == LBN_SELCHANGE) {
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(SectionList), LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives -1 without a selection. Choosing the entry already shown is ignored,
        // so its pages are not loaded again over pending input.
        if (index >= 0 && index != m_model.getSelected())
            showEntry(index, true);
        return TRUE;
    }
    // An owner-drawn button reports the second of two quick clicks as a double click; without this
    // case fast clicking on an arrow would lose moves.
    const bool pressed = code == BN_CLICKED || (code == buttonDoubleClicked && (id == UpButton || id == DownButton));
    if (pressed) {
        switch (id) {
        case InsertButton:
            listEdit(&VFormatSectionSheetModel::insertSection);
            return TRUE;
        case DeleteButton:
            listEdit(&VFormatSectionSheetModel::deleteSection);
            return TRUE;
        case MergeButton:
            listEdit(&VFormatSectionSheetModel::mergeSection);
            return TRUE;
        case UpButton:
            listEdit(&VFormatSectionSheetModel::moveSectionUp);
            return TRUE;
        case DownButton:
            listEdit(&VFormatSectionSheetModel::moveSectionDown);
            return TRUE;
        case IDOK:
            // A width the Layout page refuses keeps the sheet open.
            if (hasPage(m_layoutPage) && GetActivePage() == &m_layoutPage && !m_layoutPage.UpdateData(TRUE))
                return TRUE;
            // Pending input has to reach the model before the base class handles OK. Cancel goes
            // to the base class without applying the pages.
            applyPages();
            return CSPropertySheet::OnCmdMsg(id, code);
        default:
            break;
        }
    }
    return CSPropertySheet::OnCmdMsg(id, code);
}
