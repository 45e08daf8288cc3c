// The completion word list of the expression editors: Ctrl+Space, the
// popup that follows the typing, and the keys it takes while it is open.
#include "designer/formula/ExpressionEditorBase.h"

#include "designer/formula/VOpItemSourceBase.h"
#include "designer/formula/WordOptionsDialog.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <new>

namespace {

// The word at the caret without its leading blanks; the start and the line.
CString editorWordAtCaret(CSSECEditCtrl& editor, int& start, int& line)
{
    CString word;
    start = 0;
    line = editor.getWordAtCaret(word, &start);
    // Blanks cut from the front move the start along with them: two blanks and Sum at offset 10
    // give Sum at offset 12.
    const int length = word.GetLength();
    word.TrimLeft();
    start += length - word.GetLength();
    return word;
}

bool editorWordFirstPress(const MSG& msg)
{
    // The low word of lParam counts the repeats merged into this one message; it is not a running
    // total for a held key.
    return (msg.lParam & 0xFFFF) <= 1;
}

bool editorWordMovesSelection(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

} // namespace

void VExpressionEditorBase::buildWordList()
{
    const auto* operators = dynamic_cast<const VOpItemSourceBase*>(getSource(OperatorBarId));
    const auto* functions = dynamic_cast<const VOpItemSourceBase*>(getSource(FunctionBarId));
    // Cleared first, so the list is left empty, not stale, when either source is missing or of
    // another type.
    m_wordList.clear();
    if (operators && functions)
        m_wordList.build(*operators, *functions);
}

void VExpressionEditorBase::insertWord(int start, const CString& typed, const CString& word)
{
    int selStart = 0;
    int selEnd = 0;
    m_codeEditor.getSel(&selStart, &selEnd);
    // Selecting the typed part makes the replacement overwrite it; otherwise the word goes in at
    // the caret or over the current selection.
    if (FormulaWordList::ReplacesTypedWord(typed, selStart != selEnd))
        m_codeEditor.selectOffsets(start, start + typed.GetLength());
    m_codeEditor.replaceSel(word.GetString(), TRUE);
}

void VExpressionEditorBase::showWordList()
{
    if (m_readOnly || m_wordPopup)
        return;
    // The start and line stored here are the anchor that updateWordList measures the caret's word
    // against, so they change only while no popup is open.
    const CString word = editorWordAtCaret(m_codeEditor, m_wordStart, m_wordLine);
    m_candidates = m_wordList.findCandidates(word, true);
    // A lone candidate goes in without a popup only if it begins with the typed word, ignoring
    // case; an empty word passes this test too.
    if (m_candidates.size() == 1 && m_candidates.front().Left(word.GetLength()).CompareNoCase(word) == 0) {
        insertWord(m_wordStart, word, m_candidates.front());
        return;
    }
    if (!m_candidates.empty())
        openWordPopup(word);
}

void VExpressionEditorBase::openWordPopup(const CString& word)
{
    CWnd* editorWindow = m_codeEditor.getWnd();
    if (!editorWindow || !editorWindow->m_hWnd)
        return;
    RECT window{};
    ::GetWindowRect(editorWindow->m_hWnd, &window);
    POINT caret{};
    m_codeEditor.pointFromChar(&caret, m_wordStart + word.GetLength());
    const POINT position{window.left + caret.x + 10, window.top + caret.y + 20};
    m_wordPopup.reset(new (std::nothrow) WordOptionsDialog(position, m_candidates, this));
    // A failed Create drops the object again, because the other methods take a non-null
    // m_wordPopup to mean that the list is open.
    if (!m_wordPopup || !m_wordPopup->Create(WordOptionsDialog::TemplateId, this)) {
        m_wordPopup.reset();
        return;
    }
    // Shown without activation, and the focus is put back, so that typing goes on in the editor
    // while the list is open.
    m_wordPopup->ShowWindow(SW_SHOWNOACTIVATE);
    focusCodeEditor();
    m_typedPrefix = word;
    m_wordPopup->selectFirstStarting(word);
}

void VExpressionEditorBase::closeWordList()
{
    if (!m_wordPopup)
        return;
    // WM_CLOSE is sent, not posted, so it has been handled when the call returns. The handle is
    // tested again below because that handling may already have destroyed the window.
    if (m_wordPopup->m_hWnd)
        m_wordPopup->SendMessage(WM_CLOSE);
    if (m_wordPopup->m_hWnd)
        m_wordPopup->DestroyWindow();
    m_wordPopup.reset();
}

void VExpressionEditorBase::updateWordList(bool force)
{
    if (!m_wordPopup)
        return;
    int start = 0;
    int line = 0;
    const CString word = editorWordAtCaret(m_codeEditor, start, line);
    // The list closes once the caret's word has left the anchor: with the anchor at 12 and the
    // prefix Su, only a word starting at 12 to 14 on the same line keeps it open.
    if (start < m_wordStart || start > m_wordStart + m_typedPrefix.GetLength() || line != m_wordLine) {
        closeWordList();
        return;
    }
    if (!force && word.CompareNoCase(m_typedPrefix) == 0)
        return;
    std::vector<CString> candidates = m_wordList.findCandidates(word, force);
    if (candidates.size() == 1 && !force) {
        insertWord(start, word, candidates.front());
        closeWordList();
        return;
    }
    m_typedPrefix = word;
    // With no candidate, or a single forced one, the popup keeps its entries and m_candidates must
    // stay as it is too, because acceptWord uses the popup's index in it.
    if (candidates.size() >= 2) {
        m_candidates = std::move(candidates);
        m_wordPopup->refill(m_candidates);
    }
    m_wordPopup->selectFirstStarting(word);
}

void VExpressionEditorBase::acceptWord()
{
    if (!m_wordPopup)
        return;
    int start = 0;
    int line = 0;
    const CString word = editorWordAtCaret(m_codeEditor, start, line);
    // Read before closing, which destroys the popup; m_candidates outlives it.
    const int index = m_wordPopup->getSelected();
    closeWordList();
    if (index >= 0 && static_cast<size_t>(index) < m_candidates.size())
        insertWord(start, word, m_candidates[static_cast<size_t>(index)]);
}

// True means the key is used up and must not reach the editor. Call this only while the popup
// exists, since the arrow keys use it untested. Updates are posted, not called, so that they run
// after the editor has handled the message and its text and caret are current.
bool VExpressionEditorBase::handleWordListKey(const MSG& msg)
{
    if (msg.message == WM_LBUTTONUP) {
        PostMessage(UpdateWordListMessage, 0, 0);
        return false;
    }
    CWnd* editorWindow = m_codeEditor.getWnd();
    if (!editorWindow || msg.hwnd != editorWindow->m_hWnd)
        return false;
    const WPARAM key = msg.wParam;
    if (msg.message == WM_KEYUP) {
        if (!editorWordMovesSelection(key) && key != VK_SPACE && key != VK_TAB && key != VK_RETURN)
            PostMessage(UpdateWordListMessage, 0, 0);
        return false;
    }
    // A typed character also moves the word on, whether or not its key's release is seen.
    if (msg.message == WM_CHAR) {
        if (key != u' ' && key != u'\t' && key != u'\r')
            PostMessage(UpdateWordListMessage, 0, 0);
        return false;
    }
    if (msg.message != WM_KEYDOWN)
        return false;
    if (editorWordMovesSelection(key)) {
        if (editorWordFirstPress(msg) && m_wordPopup->m_hWnd)
            m_wordPopup->PostMessage(WordOptionsDialog::MoveSelectionMessage, key, 0);
        return true;
    }
    if (key == VK_SPACE || key == VK_TAB || key == VK_RETURN) {
        if (editorWordFirstPress(msg))
            acceptWord();
        // Space and Enter then reach the code editor after the word.
        return key == VK_TAB;
    }
    if (key == VK_ESCAPE) {
        if (editorWordFirstPress(msg))
            closeWordList();
        return true;
    }
    return false;
}
