/*
 * Edits a list of tab stops through a combo box, four alignment buttons and the set and delete
 * buttons. OnCmdMsg routes the notifications; changes go into m_values first or together with the
 * matching combo row, and selectItem or reset then brings the controls into line. Row n of the
 * combo must stand for stop n in m_values, since indexes pass between the two unconverted.
 */
#include "designer/format/VTabPage.h"

#include "designer/format/TwipsEditExchange.h"
#include "foundation/strings/NumberText.h"
#include "objects/text/RDTabStop.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <array>
#include <string>

IMPLEMENT_DYNAMIC(VTabPage, CSPropertyPage)

namespace {

constexpr UINT tabInchLabelId = 16831;

struct TabAlignmentButton {
    int id;
    int32_t alignment;
};

// Read in both directions: showAlignment finds the button for an alignment, and OnCmdMsg the
// alignment for a button.
constexpr std::array<TabAlignmentButton, 4> tabAlignmentButtons = {{
    {VTabPage::LeftId, TabStopValues::LeftAlignment},
    {VTabPage::RightId, TabStopValues::RightAlignment},
    {VTabPage::CenterId, TabStopValues::CentreAlignment},
    {VTabPage::DecimalId, TabStopValues::DecimalAlignment},
}};

} // namespace

VTabPage::VTabPage() : CSPropertyPage(TemplateId) {}

HWND VTabPage::positionBox() const
{
    return ::GetDlgItem(m_hWnd, PositionId);
}

BOOL VTabPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    const int32_t unitTwips = TwipsPerMeasurementUnit(GetMeasurementUnit());
    if (m_source)
        m_values.load(*m_source, unitTwips);
    else
        m_values.twipsPerUnit = unitTwips;
    ::SetFocus(positionBox());
    // Comes after the values are loaded, because both the rows and the choice between selectItem
    // and reset depend on the stops.
    fillList();
    if (!m_values.stops.empty())
        selectItem(0);
    else
        reset();
    // An inch has 1440 twips. Only for that unit is the label replaced, by the loaded text in
    // parentheses; other units keep the label they have.
    if (unitTwips == 1440) {
        CString inches;
        inches.LoadString(tabInchLabelId);
        ::SetWindowTextW(GetDlgItem(UnitLabelId), (CString(u"(") + inches + CString(u")")).GetString());
    }
    m_shown = true;
    return focus;
}

// Rows are added in the order of the stops, and the combo must not sort them, or its indexes would
// no longer match. Positions are written with the user's decimal character, the same one setStop
// reads them with.
void VTabPage::fillList()
{
    HWND box = positionBox();
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    const char16_t separator = UserDecimalChar();
    for (const TabStopValues::Stop& stop : m_values.stops)
        SendMessageW(box, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(TabStopValues::positionText(stop.position, separator).GetString()));
}

// The index must be that of an existing stop; it is not checked here. CB_SETCURSEL sends no
// CBN_SELCHANGE, so this does not call itself through OnCmdMsg.
void VTabPage::selectItem(int index)
{
    SendMessageW(positionBox(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    showAlignment(m_values.stops[static_cast<size_t>(index)].alignment);
    enableButtons(true, true, true);
    ::SetFocus(positionBox());
}

// An unknown alignment changes neither the buttons nor the current alignment. Otherwise one button
// is checked and the other three cleared.
void VTabPage::showAlignment(int32_t alignment)
{
    if (!TabStopValues::isAlignment(alignment))
        return;
    for (const TabAlignmentButton& button : tabAlignmentButtons)
        SendDlgItemMessageW(m_hWnd, button.id, BM_SETCHECK,
                            button.alignment == alignment ? BST_CHECKED : BST_UNCHECKED, 0);
    m_values.currentAlignment = alignment;
}

// The state with no stop selected: left alignment and an empty box. Delete All stays enabled while
// stops remain.
void VTabPage::reset()
{
    showAlignment(TabStopValues::LeftAlignment);
    ::SetWindowTextW(positionBox(), u"");
    ::SetFocus(positionBox());
    enableButtons(false, false, !m_values.stops.empty());
}

void VTabPage::enableButtons(bool set, bool remove, bool removeAll)
{
    ::EnableWindow(GetDlgItem(SetId), set);
    ::EnableWindow(GetDlgItem(DeleteId), remove);
    ::EnableWindow(GetDlgItem(DeleteAllId), removeAll);
}

// Typed text enables all three buttons. With the box empty, only Delete All can stay enabled, and
// only if there are stops.
void VTabPage::positionEdited()
{
    const bool typed = !ControlText(positionBox()).empty();
    enableButtons(typed, typed, typed || !m_values.stops.empty());
}

void VTabPage::setStop()
{
    const size_t before = m_values.stops.size();
    const int index = m_values.setStop(CString(ControlText(positionBox())), UserDecimalChar());
    // A negative index means the text was refused: the list is untouched and the focus returns to
    // the box so the entry can be corrected.
    if (index < 0) {
        CString message;
        message.LoadString(TabStopValues::InvalidStopMessage);
        ::MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(positionBox());
        return;
    }
    // The count grows only for a new stop. Setting one that exists leaves it unchanged, say 3
    // before and 3 after, and a second row for it would shift the indexes. A new stop at index 1
    // is inserted as row 1 and moves the later rows down.
    if (m_values.stops.size() != before) {
        const TabStopValues::Stop& stop = m_values.stops[static_cast<size_t>(index)];
        SendMessageW(positionBox(), CB_INSERTSTRING, static_cast<WPARAM>(index),
            reinterpret_cast<LPARAM>(TabStopValues::positionText(stop.position, UserDecimalChar()).GetString()));
    }
    selectItem(index);
}

void VTabPage::deleteStop()
{
    const auto selected = static_cast<int>(SendMessageW(positionBox(), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when no row is selected, and there is then nothing to delete.
    if (selected < 0)
        return;
    // The returned index counts in the shortened list, so it is used only after the combo row is
    // gone too. A negative one means no stop is left to select.
    const int next = m_values.deleteStop(selected);
    SendMessageW(positionBox(), CB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    if (next >= 0)
        selectItem(next);
    else
        reset();
}

BOOL VTabPage::OnCmdMsg(UINT id, int code)
{
    const auto control = static_cast<int>(id);
    if (code == BN_CLICKED) {
        for (const TabAlignmentButton& button : tabAlignmentButtons) {
            if (button.id == control) {
                // Only the current alignment is recorded; no stop in the list changes by this
                // click.
                m_values.currentAlignment = button.alignment;
                return TRUE;
            }
        }
        if (control == SetId) {
            setStop();
            return TRUE;
        }
        if (control == DeleteId) {
            deleteStop();
            return TRUE;
        }
        if (control == DeleteAllId) {
            SendMessageW(positionBox(), CB_RESETCONTENT, 0, 0);
            m_values.deleteAll();
            // Must follow deleteAll, since reset looks at the remaining stops to decide whether
            // Delete All stays enabled.
            reset();
            return TRUE;
        }
    }
    if (control == PositionId && code == CBN_EDITCHANGE) {
        positionEdited();
        return TRUE;
    }
    if (control == PositionId && code == CBN_SELCHANGE) {
        const auto selected = static_cast<int>(SendMessageW(positionBox(), CB_GETCURSEL, 0, 0));
        // selectItem indexes the stops unchecked, so -1 and rows beyond the list are stopped here;
        // the notification still counts as handled.
        if (selected >= 0 && selected < static_cast<int>(m_values.stops.size()))
            selectItem(selected);
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
