/*
 * Forwards an editor control's public calls to a controller, which holds the caret and makes the
 * edits, and to a model, which holds the text. Callers mostly use flat character offsets, so the
 * methods convert them to line and column positions through the model and back. Text changes all
 * take the same path: set the caret or selection, then insert over it. Methods that need the
 * controller test for it alone and then use the model freely, so a model must exist whenever a
 * controller does. Without them, calls do nothing or give zero or empty results.
 */
#include "widgets/editor/CSSECEditCtrl.h"

#include "foundation/strings/CSString.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "widgets/editor/CSEditLangManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT editCtrlFinishedId = 10602;
constexpr UINT editCtrlReadOnlyId = 10603;
constexpr UINT editCtrlLineTooLongId = 10604;

// Only ASCII letters, digits and code units from U+00C0 up count, so an underscore or a space
// breaks a word.
bool editCtrlWordCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c >= 0x00C0;
}

void editCtrlReport(HWND owner, UINT id, std::u16string_view marker, const std::u16string& insert)
{
    CSString text;
    (void)text.loadStringSafe(id);
    std::u16string message = text.str();
    // Only the first marker is replaced: "limit %d" with "256" becomes "limit 256". An empty
    // marker is kept out because find would match it at position 0.
    if (const size_t at = marker.empty() ? std::u16string::npos : message.find(marker); at != std::u16string::npos)
        message.replace(at, marker.size(), insert);
    MessageBoxW(owner, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

std::u16string editCtrlNumber(int number)
{
    const std::string digits = std::to_string(number);
    // The digits and minus sign are ASCII, so widening them one by one gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

CSSECEditCtrl::CSSECEditCtrl() = default;

CSSECEditCtrl::~CSSECEditCtrl() = default;

BOOL CSSECEditCtrl::create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return m_window.create(style, rect, parent, id);
}

BOOL CSSECEditCtrl::setLanguage(LPCWSTR languageName, LPCWSTR keywords, LPCWSTR excludedKeywords)
{
    if (!model())
        return FALSE;
    model()->setLanguage(languageName ? languageName : u"");
    // Null keywords leave the language's own list alone, while an empty string still clears it.
    // The configuration is fetched after the language is set, so the change goes to the new
    // language.
    if (keywords) {
        if (CSSECEditLangConfig* config = model()->languageConfig()) {
            (void)config->clearKeywords();
            (void)config->addKeywords(u"Keyword", keywords, excludedKeywords);
        }
    }
    m_window.refreshFont();
    m_window.Invalidate(FALSE);
    return TRUE;
}

void CSSECEditCtrl::getSel(int* start, int* end)
{
    *start = 0;
    *end = 0;
    if (!controller())
        return;
    SECEditPos from;
    SECEditPos to;
    controller()->selection(&from, &to);
    *start = model()->offsetOf(from);
    *end = model()->offsetOf(to);
}

void CSSECEditCtrl::setSel(int start, int end)
{
    if (!controller())
        return;
    // Equal ends just place the caret. Otherwise the caret lands at `end`, even when that is the
    // earlier one: 10 and 4 leave it at 4.
    if (start == end)
        controller()->setCaret(model()->positionOf(start));
    else
        controller()->select(model()->positionOf(start), model()->positionOf(end));
}

void CSSECEditCtrl::replaceSel(LPCWSTR text, BOOL canUndo)
{
    if (!controller())
        return;
    (void)controller()->insert(text ? text : u"");
    // This drops the whole undo history, not just this edit.
    if (!canUndo)
        model()->emptyUndoBuffer();
}

void CSSECEditCtrl::getText(CString& text)
{
    text = model() ? model()->getText() : CString();
}

void CSSECEditCtrl::setText(LPCWSTR text)
{
    if (!controller())
        return;
    // Selecting everything first makes the insert replace the old text; null text therefore
    // empties the editor. The undo history is cleared last so that it doesn't keep this change.
    controller()->select(SECEditPos{}, model()->endPosition());
    (void)controller()->insert(text ? text : u"");
    model()->emptyUndoBuffer();
}

int CSSECEditCtrl::moveToStart()
{
    if (controller())
        controller()->setCaret(SECEditPos{});
    return 0;
}

int CSSECEditCtrl::moveToEnd()
{
    if (controller())
        controller()->setCaret(model()->endPosition());
    return 0;
}

BOOL CSSECEditCtrl::isModified()
{
    return model() ? model()->isModified() : FALSE;
}

void CSSECEditCtrl::setModified(BOOL modified)
{
    if (model())
        model()->setModified(modified);
}

short CSSECEditCtrl::findNext(CString text, short matchCase, short searchUp)
{
    return controller() && controller()->findNext(text, matchCase != 0, searchUp != 0) ? 1 : 0;
}

short CSSECEditCtrl::markAll(CString text, short matchCase)
{
    return controller() && controller()->markAll(text, matchCase != 0) ? 1 : 0;
}

// Replaces the next match from the selection in the search direction, then selects the one after
// it. TRUE means the replacement was attempted; the follow-up search doesn't affect it.
BOOL CSSECEditCtrl::replace(CString findText, CString replaceText, short matchCase, short searchUp)
{
    if (!controller())
        return FALSE;
    CSSECEdit& text = *model();
    if (text.isReadOnly()) {
        editCtrlReport(m_window.m_hWnd, editCtrlReadOnlyId, u"", u"");
        return FALSE;
    }
    SECEditPos from;
    SECEditPos to;
    controller()->selection(&from, &to);
    SECEditPos found;
    const int length = findText.GetLength();
    // The search starts at the selection's far end: with columns 4 to 7 selected, at 7 going down
    // and at 4 going up. Empty search text is reported as not found.
    if (length <= 0 || !text.find(findText.str(), searchUp ? from : to, matchCase != 0, searchUp != 0, &found)) {
        editCtrlReport(m_window.m_hWnd, editCtrlFinishedId, u"%1", findText.str());
        return FALSE;
    }
    const SECEditPos end{found.line, found.column + length};
    controller()->select(found, end);
    const std::u16string& line = text.lineText(found.line);
    const std::u16string matched = line.substr(static_cast<size_t>(found.column), static_cast<size_t>(length));
    const bool tabs = matched.find(u'\t') != std::u16string::npos && replaceText.Find(u'\t') >= 0;
    // The width check is skipped only when match and replacement both contain a tab and the
    // replacement has no more characters. Otherwise the resulting line is built and measured
    // before the edit, so a refusal leaves the text unchanged with the match selected.
    if (!(length >= replaceText.GetLength() && tabs)) {
        const std::u16string built = line.substr(0, static_cast<size_t>(found.column)) + replaceText.str() +
                                     line.substr(static_cast<size_t>(end.column));
        if (text.displayWidth(built) > text.maxLineLength()) {
            editCtrlReport(m_window.m_hWnd, editCtrlLineTooLongId, u"%d", editCtrlNumber(text.maxLineLength()));
            return FALSE;
        }
    }
    (void)controller()->insert(replaceText.str());
    (void)findNext(findText, matchCase, searchUp);
    return TRUE;
}

short CSSECEditCtrl::replaceAll(CString findText, CString replaceText, short matchCase)
{
    if (!controller())
        return 0;
    // The count is reduced to a flag: five replacements return 1.
    return controller()->replaceAll(findText, replaceText, matchCase != 0) > 0 ? 1 : 0;
}

void CSSECEditCtrl::setCaretPos(int line, int column)
{
    // Only negative values are corrected here; setCaret brings positions past the end into the
    // text.
    if (controller())
        controller()->setCaret(SECEditPos{std::max(line, 0), std::max(column, 0)});
}

CWnd* CSSECEditCtrl::getWnd()
{
    return &m_window;
}

void CSSECEditCtrl::refreshLanguage()
{
    if (!model())
        return;
    if (CSSECEditLangConfig* config = model()->languageConfig())
        config->reloadColours();
    model()->setLanguage(model()->languageName());
    m_window.refreshFont();
}

// Returns the caret's line and sets `offset` to the word's start, or to the caret when there is no
// word.
int CSSECEditCtrl::getWordAtCaret(CString& word, int* offset)
{
    word = CString();
    if (!controller()) {
        *offset = 0;
        return 0;
    }
    const SECEditPos caret = controller()->caret();
    const int length = model()->lineLength(caret.line);
    CString left;
    CString right;
    int leftStart = caret.column;
    if (length > 0) {
        if (caret.column > 0)
            left = controller()->wordLeft(&leftStart);
        if (caret.column < length)
            right = controller()->wordRight();
    }
    // Only the characters touching the caret decide which pieces count. In "foobar" with the caret
    // at column 3, "foo" and "bar" join and the start is column 0; if only the right piece counts,
    // the word starts at the caret.
    const bool leftWord = left.GetLength() > 0 && editCtrlWordCharacter(left[left.GetLength() - 1]);
    const bool rightWord = right.GetLength() > 0 && editCtrlWordCharacter(right[0]);
    int start = caret.column;
    if (leftWord && rightWord) {
        word = left + right;
        start = leftStart;
    } else if (leftWord) {
        word = left;
        start = leftStart;
    } else if (rightWord) {
        word = right;
    }
    *offset = model()->offsetOf(SECEditPos{caret.line, start});
    return caret.line;
}

void CSSECEditCtrl::pointFromChar(POINT* point, int offset)
{
    if (!controller()) {
        *point = POINT{0, 0};
        return;
    }
    *point = controller()->pointFromPosition(model()->positionOf(offset));
}

void CSSECEditCtrl::setReadOnly(BOOL readOnly)
{
    if (model())
        model()->setReadOnly(readOnly);
}

void CSSECEditCtrl::setAccessibleName(const CString& name)
{
    m_window.setAccessibleName(name);
}

void CSSECEditCtrl::putAccessibleName(CString name)
{
    m_window.setAccessibleName(name);
}

int CSSECEditCtrl::charOffset(int line, int column)
{
    if (!controller())
        return 0;
    // A negative line means the caret's line, so -1 with column 0 gives the offset where that line
    // starts.
    return model()->offsetOf(SECEditPos{line < 0 ? controller()->caret().line : line, column});
}

void CSSECEditCtrl::getLineText(int line, CString& text)
{
    text = model() ? CString(model()->lineText(line)) : CString();
}

void CSSECEditCtrl::insertAt(int line, int column, LPCWSTR text, int length)
{
    if (!controller() || !text)
        return;
    // A negative length takes the text up to its terminator; otherwise the caller must supply at
    // least `length` characters.
    const std::u16string_view inserted =
        length < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(length));
    // Setting the caret clears the selection, so the insert replaces nothing.
    controller()->setCaret(SECEditPos{line, column});
    (void)controller()->insert(inserted);
}

void CSSECEditCtrl::selectOffsets(int start, int end)
{
    if (controller())
        controller()->select(model()->positionOf(start), model()->positionOf(end));
}
