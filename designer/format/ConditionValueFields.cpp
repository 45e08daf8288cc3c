/*
 * Chooses, fills and shows the value fields of a condition, and rewrites a row of the condition
 * list. The edits and drop-down lists are exclusive: a value shows one or the other.
 */
#include "designer/format/ConditionValueFields.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

using namespace conditionvaluefields;

int ConditionValueField(bool lists, bool second)
{
    if (lists)
        return second ? SecondValueList : FirstValueList;
    return second ? SecondValueEdit : FirstValueEdit;
}

void ShowConditionValueFields(HWND dialog, bool lists, bool range, uint32_t browseCount,
    const std::vector<BrowsedFieldValue>& values, uint32_t& listedBrowse)
{
    // Refilling empties the lists and so loses what was picked in them; an unchanged count skips
    // it.
    if (browseCount != listedBrowse) {
        listedBrowse = browseCount;
        for (int id : {FirstValueList, SecondValueList}) {
            HWND list = GetDlgItem(dialog, id);
            ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
            for (const BrowsedFieldValue& value : values)
                ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.text.GetString()));
        }
    }
    ::ShowWindow(GetDlgItem(dialog, FirstValueList), lists ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(dialog, FirstValueEdit), lists ? SW_HIDE : SW_SHOW);
    ::ShowWindow(GetDlgItem(dialog, SecondValueList), lists && range ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(dialog, SecondValueEdit), !lists && range ? SW_SHOW : SW_HIDE);
}

// A list box has no message to change a row's text, so the row is deleted and inserted at the same
// index. Deleting the selected row drops the selection, hence the last call.
void ReplaceSelectedListRow(HWND list, int32_t row, const CString& text)
{
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    ::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}
