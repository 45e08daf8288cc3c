#pragma once
// The pop-up list under the drop-down arrow of an Undo or Redo toolbar
// button: it lists the names of the commands that can be undone (or
// redone), most recent first, follows the mouse's sweep over them with a
// feedback line ("Undo 3 Actions") and ends on the button's release, IDOK
// when at least one name was chosen, IDCANCEL otherwise. The caller opens
// it with the button still down, reads m_nSelected after IDOK and runs
// that many undo (or redo) steps itself.
//
//     CSUndoRedoDlg drop(position, names, ID_EDIT_UNDO, frame);
//     if (drop.DoModal() == IDOK) ... undo drop.m_nSelected commands ...
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/controls/CStatic.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/lists/CSUndoRedoListbox.h"

#include <cstdint>

// The framework's command ids of Undo and Redo.
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;

class CSUndoRedoDlg : public CSDialog {
    DECLARE_DYNAMIC(CSUndoRedoDlg)
public:
    // The template and its controls' ids.
    static constexpr UINT TemplateId = 4101;
    static constexpr int ListId = 4160;
    static constexpr int LabelId = 2;

    // `names` most recent first; `position` the screen place of the
    // dialog's top-left corner; `command` ID_EDIT_UNDO or ID_EDIT_REDO (any
    // other gives no count text).
    CSUndoRedoDlg(const POINT& position, const CSStringArray& names, UINT command, CWnd* parent);

    BOOL OnInitDialog() override;
    // Enter takes what is selected, as the release would; Escape cancels.
    void OnOK() override;
    void OnCancel() override;

    CStatic m_label;
    CSUndoRedoListbox m_list;
    CSStringArray m_names;
    POINT m_position;
    // The count of selected names, after every selection change; -1 before the first.
    int16_t m_nSelected = -1;
    UINT m_nCommand;
    CString m_oneLabel;
    CString m_noneLabel;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Fits the list to the widest of the longest name and the count texts
    // with 99 (and the room the list keeps beside its text), and moves the
    // dialog to m_position around it.
    void sizeToNames(int longest);
    // The feedback line for the number of selected names.
    void updateFeedback();
    // Lets the mouse go and ends with the result.
    void finish(int result);
};
