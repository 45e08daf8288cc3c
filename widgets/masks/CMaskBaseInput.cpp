// The mask engine's keyboard, mouse and clipboard handling.
#include "widgets/masks/CMaskBase.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/WindowState.h"
#include "platform/base/Utf.h"
#include "platform/mfc/windows/CWnd.h"
#include "widgets/masks/MaskCharacters.h"

#include <algorithm>
#include <vector>

namespace {

// GetKeyState sets the high bit while the key is down. The low bit only tells the toggle state, so
// it is masked away.
bool maskKeyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

bool CMaskBase::readOnlyWindow()
{
    return (getStyle() & ES_READONLY) != 0;
}

void CMaskBase::onChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!isMaskActive()) {
        defaultOnChar(nChar, nRepCnt, nFlags);
        return;
    }
    // A surrogate pair comes as two characters; it is one for the mask.
    char32_t ch = nChar;
    // The first half is only stored here and nothing is typed. The next call joins it to a low
    // surrogate, or drops it when something else follows: a high half and then 'a' types just 'a'.
    if (IsHighSurrogate(ch)) {
        m_highSurrogatePending = TRUE;
        m_pendingHighSurrogate = static_cast<uint16_t>(nChar);
        return;
    }
    const bool paired = m_highSurrogatePending && IsLowSurrogate(ch);
    if (paired)
        ch = ComposeSurrogatePair(m_pendingHighSurrogate, ch);
    // Cleared whether or not a pair was made, so that an old half cannot join a low surrogate that
    // comes much later.
    m_highSurrogatePending = FALSE;
    m_pendingHighSurrogate = 0;
    if (IsSurrogate(ch) || ch == U'\t')
        return;
    // This stands before the edit checks, so Escape reaches the restore on a read-only control
    // too.
    if (ch == 0x1B) {
        restoreIfModified();
        return;
    }
    if (!canEdit() || readOnlyWindow())
        return;
    if (ch == U'\r' || ch == U'\n') {
        defaultOnChar(nChar, nRepCnt, nFlags);
        return;
    }
    // Backspace and the control-key shortcuts were handled as keys.
    if (ch < 0x20 || ch == 0x7F)
        return;
    typeCharacter(ch);
}

// Overwrites the position at the caret instead of inserting, so the text keeps its length and the
// literals keep their places. A selection of one character counts as the caret itself, which is
// why only a wider one is reset first.
void CMaskBase::typeCharacter(char32_t ch)
{
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    if (end - start > 1) {
        deleteSelection(false);
        start = m_pattern.nextEditable(start);
        setCaret(start);
    }
    const int32_t p = start;
    // Behind the last position there is nothing to overwrite. The test must come before the
    // pattern is asked about p.
    if (p >= m_displayLength) {
        MessageBeep(0);
        return;
    }
    char32_t written = 0;
    // On a literal the typed character is dropped: the literal is written again and the caret goes
    // on to the next editable position.
    if (m_pattern.isFixed(p)) {
        written = m_pattern.at(p).maskChar;
    } else {
        const MaskPosition& position = m_pattern.at(p);
        const char32_t converted = MaskToCase(ch, position.letterCase);
        if (MaskTypingAccepts(position.maskChar, converted)) {
            written = converted;
        } else {
            // A literal typed where it comes next jumps there.
            const int32_t fixed = m_pattern.nextFixedAfter(p);
            // With the mask 00/00 and the caret on position 1, '/' is no digit, but the next
            // literal is the '/' at 2, so the caret goes to 3 and the text stays as it is. The
            // character is compared as typed, before the case conversion.
            if (fixed >= 0 && m_pattern.at(fixed).maskChar == ch)
                setCaret(m_pattern.nextEditable(fixed + 1));
            else
                MessageBeep(0);
            return;
        }
    }
    replaceCharacters(p, std::u32string(1, written));
    setCaret(m_pattern.nextEditable(p + 1));
}

void CMaskBase::onKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool shift = maskKeyDown(VK_SHIFT);
    const bool control = maskKeyDown(VK_CONTROL);
    // This is worked out before the mask test below, so the password rule holds even while no mask
    // is active.
    const bool password = m_passwordMode && nChar != 0 && !maskKeyDown(VK_MENU);
    // A password is never handed out, by any of the clipboard keys.
    if (password && ((control && (nChar == 'C' || nChar == 'X' || nChar == VK_INSERT)) ||
                     (shift && nChar == VK_DELETE))) {
        MessageBeep(0);
        return;
    }
    if (!isMaskActive() || nChar == 0 || maskKeyDown(VK_MENU)) {
        defaultOnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    switch (static_cast<int>(nChar)) {
    case VK_LEFT:
    case VK_RIGHT:
        // With Control held the arrow neither steps nor reaches the default handling; only the
        // caret is normalised below.
        if (!control)
            arrowKey(nChar == VK_RIGHT, shift);
        break;
    case VK_UP:
    case VK_DOWN:
        break;
    case VK_HOME:
    case VK_END:
        homeOrEnd(nChar == VK_END, shift);
        break;
    case VK_DELETE:
        if (shift)
            cutText();
        else if (canEdit())
            deleteSelection(false);
        break;
    case VK_INSERT:
        if (control)
            copyText();
        else if (shift)
            pasteText();
        else
            defaultOnKeyDown(nChar, nRepCnt, nFlags);
        break;
    case VK_BACK:
        if (canEdit())
            deleteSelection(true);
        break;
    case VK_TAB:
        // The key is not passed on, so the focus is moved here, backwards when Shift is down.
        // Without an owner or a next tab stop it stays where it is.
        if (CWnd* owner = getOwnerWnd())
            if (HWND next = GetNextDlgTabItem(owner->GetSafeHwnd(), getWnd()->GetSafeHwnd(), shift))
                ::SetFocus(next);
        break;
    case VK_ESCAPE:
        // Keys come without their characters here, so Escape restores as a key too.
        restoreIfModified();
        return;
    case VK_RETURN:
        defaultOnKeyDown(nChar, nRepCnt, nFlags);
        return;
    default:
        // Undo is swallowed, because the window's own undo would change the text without the mask
        // taking part.
        if (control && nChar == 'Z')
            break;
        if (control && nChar == 'X')
            cutText();
        else if (control && nChar == 'C')
            copyText();
        else if (control && nChar == 'V')
            pasteText();
        else
            defaultOnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
    normaliseCaret();
}

// Without Shift the caret steps over literals to the next editable position, and a wider selection
// collapses to the side of the arrow. With Shift the selection grows or shrinks by one position at
// m_activeEnd, the end that moves, and literals count as positions.
void CMaskBase::arrowKey(bool right, bool shift)
{
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    if (!shift) {
        if (end - start <= 1) {
            if (!right)
                setCaret(m_pattern.prevEditable(start - 1));
            else if (start == end)
                setCaret(start);
            else
                setCaret(m_pattern.nextEditable(start + 1));
        } else {
            setCaret(right ? m_pattern.nextEditable(end) : m_pattern.prevEditable(start - 1));
        }
        return;
    }
    if (right) {
        if (m_activeEnd >= m_displayLength)
            return;
        // A single selected character may be just the caret, so its right end becomes the moving
        // one: from [2,3) the selection grows to [2,4) and m_activeEnd becomes 4. With [2,5) and
        // m_activeEnd 2 it is the left end that moves, giving [3,5).
        if (end - start == 1)
            m_activeEnd = end;
        const bool movingEnd = m_activeEnd == end;
        const int32_t next = std::min(m_activeEnd + 1, m_displayLength);
        if (movingEnd)
            select(start, next);
        else
            select(std::min(next, end), end);
        m_activeEnd = next;
        return;
    }
    if (m_activeEnd <= 0)
        return;
    const int32_t next = m_activeEnd - 1;
    // If the right end moves, the selection shrinks, as from [2,4) to [2,3). Otherwise the left
    // end goes outwards, as from [2,3) with m_activeEnd 2 to [1,3).
    if (m_activeEnd == end && end > start)
        select(std::min(start, next), std::max(start, next));
    else
        select(next, end);
    m_activeEnd = next;
}

void CMaskBase::homeOrEnd(bool end, bool shift)
{
    int32_t first = 0;
    int32_t last = 0;
    selection(first, last);
    if (!shift) {
        setCaret(end ? m_displayLength : 0);
        return;
    }
    // The end that stays is the one the selection did not move by.
    const bool caretOnly = last - first <= 1;
    if (end) {
        // If [2,5) was made by moving its left end, 5 is the fixed end and the selection runs from
        // 5 to the end of the mask. If its right end moved, it runs from 2.
        const int32_t fixed = caretOnly || m_activeEnd != first ? first : last;
        select(fixed, m_displayLength);
        m_activeEnd = m_displayLength - 1;
    } else {
        const int32_t fixed = caretOnly ? first : m_activeEnd == first ? last : first;
        select(0, fixed);
        m_activeEnd = 0;
    }
}

// Nothing is taken out of the text: each position in the range gets its reset character, so what
// lies behind does not shift to the left. Backspace with less than two characters selected works
// on the editable position before the caret; otherwise the selection itself is reset.
void CMaskBase::deleteSelection(bool backwards)
{
    if (readOnlyWindow())
        return;
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    if (backwards && end - start < 2) {
        const int32_t previous = m_pattern.prevEditable(start - 1);
        // On the first editable position nothing lies behind the caret.
        if (previous >= start)
            return;
        start = previous;
        end = previous + 1;
    }
    end = std::min(end, m_displayLength);
    // An empty range, such as a bare insertion point, only moves the caret to an editable
    // position.
    if (start >= end) {
        setCaret(m_pattern.nextEditable(start));
        return;
    }
    std::u32string reset;
    for (int32_t p = start; p < end; ++p)
        reset.push_back(resetCharacter(p));
    replaceCharacters(start, reset);
    setCaret(m_pattern.nextEditable(start));
}

void CMaskBase::onKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!isMaskActive()) {
        defaultOnKeyUp(nChar, nRepCnt, nFlags);
        return;
    }
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && maskKeyDown(VK_CONTROL))
        normaliseCaret();
}

UINT CMaskBase::onGetDlgCode(const MSG* message)
{
    UINT code = defaultOnGetDlgCode();
    // The extra keys are asked for only while there is a change to restore. In an unmodified field
    // Escape is left to the dialog.
    if (isMaskActive() && getModify()) {
        code |= static_cast<UINT>(DLGC_WANTARROWS | DLGC_WANTCHARS);
        if (message && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE)
            code |= static_cast<UINT>(DLGC_WANTMESSAGE);
    }
    return code;
}

void CMaskBase::onLButtonDown(UINT nFlags, int x, int y)
{
    // The default handling places the caret; the x kept here lets the button's release tell which
    // way the mouse was dragged.
    defaultOnLButtonDown(nFlags, x, y);
    if (isMaskActive())
        m_mouseDownX = x;
}

void CMaskBase::onLButtonUp(UINT nFlags, int x, int y)
{
    defaultOnLButtonUp(nFlags, x, y);
    if (!isMaskActive())
        return;
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    // A drag to the right leaves the right end as the moving one for later Shift+arrow keys; a
    // drag to the left, or a plain click, leaves the start.
    m_activeEnd = end > start && x > m_mouseDownX ? end : start;
    normaliseCaret();
}

void CMaskBase::copyText()
{
    if (!m_passwordMode)
        copy();
}

void CMaskBase::cutText()
{
    if (m_passwordMode)
        return;
    if (!isMaskActive()) {
        cut();
        return;
    }
    // The window's own cut would close the gap and shift the rest of the text against the mask, so
    // the selection is copied and then reset in place.
    copy();
    if (canEdit())
        deleteSelection(false);
}

void CMaskBase::pasteText()
{
    if (!isMaskActive() || !canEdit() || readOnlyWindow()) {
        paste();
        return;
    }
    if (!openClipboard())
        return;
    std::vector<uint8_t> bytes;
    if (!GetClipboardBytes(CF_UNICODETEXT, bytes))
        return;
    // No more than the display can take is read of the clipboard.
    std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
    std::copy_n(bytes.data(), units.size() * sizeof(char16_t), reinterpret_cast<uint8_t*>(units.data()));
    // Without a terminator find gives npos, and the other bounds decide. A character takes at most
    // two units, so 5 positions read at most 12 units.
    units.resize(std::min({units.find(u'\0'), units.size(), 2 * static_cast<size_t>(m_displayLength) + 2}));
    const std::u32string pasted = MaskCodePoints(units);
    if (pasted.empty())
        return;
    int32_t start = 0;
    int32_t end = 0;
    selection(start, end);
    std::u32string text = windowCharacters();
    // The text is brought to exactly the mask's length, so that every position below is a valid
    // index.
    text.resize(static_cast<size_t>(m_displayLength), m_promptChar);
    for (int32_t p = start; p < std::min(end, m_displayLength); ++p)
        text[static_cast<size_t>(p)] = resetCharacter(p);
    size_t next = 0;
    // For the mask 00/00 both "1234" and "12/34" give 12/34: the literal uses up a pasted
    // character only if that is the same literal. Positions behind the last pasted character keep
    // their text.
    for (int32_t p = start; p < m_displayLength && next < pasted.size(); ++p) {
        const MaskPosition& position = m_pattern.at(p);
        if (m_pattern.isFixed(p)) {
            // A pasted character that is not the literal gets the literal put before it.
            if (pasted[next] == position.maskChar)
                ++next;
            text[static_cast<size_t>(p)] = position.maskChar;
            continue;
        }
        // Half a surrogate pair is no character: it would pair up with its neighbour.
        const char32_t converted = MaskToCase(pasted[next++], position.letterCase);
        const bool fits = !IsSurrogate(converted) && MaskTypingAccepts(position.maskChar, converted);
        // A character that does not fit still uses up its position, which shows the prompt, so the
        // characters after it are not moved forward.
        text[static_cast<size_t>(p)] = fits ? converted : m_promptChar;
    }
    // Pasting what is already there leaves the modified flag alone.
    if (text != windowCharacters()) {
        const std::u16string shown = MaskUnits(text);
        setWindowText(shown.c_str());
        setModify(TRUE);
    }
    setCaret(m_pattern.nextEditable(start));
}
