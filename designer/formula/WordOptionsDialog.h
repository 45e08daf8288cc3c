#pragma once
// The popup of the expression editors' completion: the candidate words in
// a list under the caret, as wide as the longest needs, kept on the
// screen. The editor keeps the focus: it moves the selection by posting
// the keys, and hears of a choice through its own message.
#include "widgets/dialogs/CSDialog.h"
#include "widgets/lists/CSHSLBox.h"

#include <vector>

// The list, measuring with its own font.
class WordOptionsList : public CSHSLBox {
public:
    using CSListBox::textWidth;
};

class WordOptionsDialog : public CSDialog {
    DECLARE_DYNAMIC(WordOptionsDialog)
public:
    static constexpr UINT TemplateId = 22753;
    static constexpr int WordList = 45470;
    // Posted to the popup: move the selection by the key in wParam.
    static constexpr UINT MoveSelectionMessage = 0x632;
    // Posted to the editor: the selected word is taken.
    static constexpr UINT AcceptWordMessage = 0x633;

    // `position` in screen coordinates; `editor` (none allowed) hears of the choice.
    WordOptionsDialog(POINT position, const std::vector<CString>& candidates, CWnd* editor);

    int getSelected() const { return m_selected; }
    // Selects the first entry that begins with `prefix` (case aside), none when no entry does.
    void selectFirstStarting(const CString& prefix);
    // New candidates, the list refilled and sized again.
    void refill(const std::vector<CString>& candidates);
    const std::vector<CString>& getCandidates() const { return m_candidates; }

    // Up and Down one entry, Page Up and Page Down ten, never past either end.
    static int MoveSelection(int selected, int count, int key);
    // The position moved left and up so that the popup keeps 10 pixels from
    // the screen's right edge and 20 from its bottom, never below 0.
    static POINT KeepOnScreen(POINT position, SIZE size, SIZE screen);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void select(int index);
    // Fills the list, sizes it to the longest candidate and keeps the popup on the screen.
    void fill();

    WordOptionsList m_list;
    std::vector<CString> m_candidates;
    POINT m_position;
    CWnd* m_editor;
    int m_selected = -1;
};
