/*
 * Turns window messages, commands, clipboard data and drops into changes of the text model and
 * moves of the caret. The selection is whatever lies between m_anchor and m_caret, in either
 * order, and empty when they are equal. Caret moves go through setCaret, which clamps, scrolls and
 * repaints; typed, pasted and dropped text goes through insert, which replaces the selection. The
 * window supplies the model and the text measures, which the conversions between points and
 * positions need for the mouse and for vertical moves.
 */
#include "widgets/editor/CSSECEditController.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/Notifications.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/Dialogs.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/editor/CSEditCtrlInterface.h"
#include "widgets/editor/CSSECEditCtrlImpl.h"

#include <algorithm>
#include <cstring>

namespace {

// The command numbers equal those of the plain edit's ID_EDIT_ commands, so a frame can send the
// same id to either editor.
constexpr UINT editControllerUndoId = 57643;
constexpr UINT editControllerRedoId = 57644;
constexpr UINT editControllerCutId = 57635;
constexpr UINT editControllerCopyId = 57634;
constexpr UINT editControllerPasteId = 57637;
constexpr UINT editControllerSelectAllId = 57642;
constexpr UINT editControllerNextBookmarkId = 40268;
constexpr UINT editControllerNotFoundId = 10601;
constexpr UINT editControllerFinishedId = 10602;
constexpr UINT editControllerReplacedId = 10606;
constexpr int editControllerMenuOffset = 5;
// How close in pixels x must come to a tab's right edge to count as behind the tab, when
// columnFromX is called with tabFlag.
constexpr int editControllerTabSlack = 4;
constexpr int editControllerF2 = 0x71;
constexpr int editControllerF10 = 0x79;
constexpr int editControllerAppsKey = 0x5D;

// Unlike the model's rule, an underscore is no word character here, so wordLeft and wordRight stop
// at it.
bool editControllerWordCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c >= 0x00C0;
}

// The string with `insert` in place of its first `marker`.
std::u16string editControllerMessage(UINT id, std::u16string_view marker, const std::u16string& insert)
{
    CSString text;
    (void)text.loadStringSafe(id);
    std::u16string message = text.str();
    // Only the first marker is replaced, and a string without it is shown as it stands.
    if (const size_t at = message.find(marker); at != std::u16string::npos)
        message.replace(at, marker.size(), insert);
    return message;
}

std::u16string editControllerNumber(int number)
{
    const std::string digits = std::to_string(number);
    // The digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit.
    return std::u16string(digits.begin(), digits.end());
}

bool editControllerHeld(int key)
{
    // The high bit of GetKeyState tells that the key is down; the low bit is only its toggle
    // state.
    return (GetKeyState(key) & 0x8000) != 0;
}

bool editControllerHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

CSSECEditController::CSSECEditController(CSSECEditCtrlImpl* window) : m_window(window) {}

void CSSECEditController::selection(SECEditPos* from, SECEditPos* to) const
{
    *from = std::min(m_anchor, m_caret);
    *to = std::max(m_anchor, m_caret);
}

void CSSECEditController::repaint()
{
    if (m_window->m_hWnd)
        m_window->Invalidate(FALSE);
}

// Moves the caret to the nearest position within the text. With `extend` the anchor stays and the
// selection grows or shrinks; otherwise the anchor follows and the selection is gone.
void CSSECEditController::setCaret(SECEditPos position, bool extend)
{
    m_caret = m_window->model()->clamp(position);
    if (!extend)
        m_anchor = m_caret;
    m_window->ensureVisible(m_caret);
    // The scroll bars follow every caret move.
    m_window->updateScrollBars();
    repaint();
}

void CSSECEditController::select(SECEditPos from, SECEditPos to)
{
    // setCaret pulls the anchor along, so the anchor has to be set after it. The caret ends up at
    // `to`, the end that later Shift moves will shift.
    setCaret(to);
    m_anchor = m_window->model()->clamp(from);
    repaint();
}

// Replaces the selection by the text and puts the caret behind it. If the model refuses, it beeps
// and leaves caret and selection alone.
bool CSSECEditController::insert(std::u16string_view text, bool typed)
{
    SECEditPos from;
    SECEditPos to;
    selection(&from, &to);
    SECEditPos end;
    CSSECEdit& model = *m_window->model();
    // Only typing with nothing selected may join the previous undo step; typing over a selection
    // is a step of its own.
    const bool done = typed && from == to ? model.insertText(from, text, &end, true)
                                          : model.replaceText(from, to, text, &end);
    if (!done) {
        MessageBeep(0xFFFFFFFF);
        return false;
    }
    // The marks are stored as positions, which no longer fit once the text has moved.
    m_marks.clear();
    setCaret(end);
    return true;
}

void CSSECEditController::deleteSelection()
{
    // An empty insertion over a selection is a deletion; without a selection nothing happens, not
    // even a beep.
    if (hasSelection())
        (void)insert(u"");
}

// Searches on from the selection, selects the match, or tells the user why there is none. An empty
// text counts as not found.
bool CSSECEditController::findNext(const CString& text, bool matchCase, bool searchUp)
{
    CSSECEdit& model = *m_window->model();
    SECEditPos from;
    SECEditPos to;
    selection(&from, &to);
    SECEditPos found;
    // Going down starts at the end of the selection and going up at its start, so the match just
    // selected is not found again. With columns 4 to 6 selected, the next match starts at 6 or
    // later, the previous one ends at 4 or earlier.
    if (!model.find(text.str(), searchUp ? from : to, matchCase, searchUp, &found)) {
        // A second search from the top tells whether the text occurs at all: if so the message
        // says that the search is finished, if not that nothing was found.
        const bool anywhere = model.find(text.str(), SECEditPos{}, matchCase, false, &found);
        MessageBoxW(m_window->m_hWnd,
                    editControllerMessage(anywhere ? editControllerFinishedId : editControllerNotFoundId, u"%1",
                                          text.str())
                        .c_str(),
                    nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A match never crosses a line, so its end is on the same line.
    select(found, SECEditPos{found.line, found.column + text.GetLength()});
    return true;
}

// Collects the place and length of each match for painting and leaves caret and selection as they
// are. Marks of an earlier call are dropped first, also when nothing is found.
bool CSSECEditController::markAll(const CString& text, bool matchCase)
{
    CSSECEdit& model = *m_window->model();
    m_marks.clear();
    SECEditPos at;
    SECEditPos found;
    while (!text.str().empty() && model.find(text.str(), at, matchCase, false, &found)) {
        m_marks.emplace_back(found, text.GetLength());
        // Continues behind the match, so matches do not overlap: "aa" in "aaaa" is marked at
        // columns 0 and 2.
        at = SECEditPos{found.line, found.column + text.GetLength()};
    }
    repaint();
    if (m_marks.empty()) {
        MessageBoxW(m_window->m_hWnd, editControllerMessage(editControllerNotFoundId, u"%1", text.str()).c_str(),
                    nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Replaces each match as its own undo step, so of a long run only as many steps can be undone as
// the model's limit allows. The count is shown even when it is 0.
int CSSECEditController::replaceAll(const CString& findText, const CString& replaceText, bool matchCase)
{
    // Whatever the caret and the selection, the whole text from its start.
    setCaret(SECEditPos{});
    CSSECEdit& model = *m_window->model();
    int count = 0;
    SECEditPos at;
    SECEditPos found;
    while (!findText.str().empty() && !model.isReadOnly() && model.find(findText.str(), at, matchCase, false, &found)) {
        SECEditPos end;
        if (!model.replaceText(found, SECEditPos{found.line, found.column + findText.GetLength()}, replaceText.str(),
                               &end))
            break;
        ++count;
        // Searching goes on behind the new text. Replacing "a" by "aa" would otherwise never end.
        at = end;
    }
    if (count)
        setCaret(at);
    MessageBoxW(m_window->m_hWnd,
                editControllerMessage(editControllerReplacedId, u"%d", editControllerNumber(count)).c_str(), nullptr,
                MB_OK | MB_ICONEXCLAMATION);
    return count;
}

// Returns the text from the start of the word to the caret, and that start column. With the caret
// at 7 in "foo bar" the result is "bar" and 4; at 4 it is the blank and 3. At column 0 the text is
// empty.
CString CSSECEditController::wordLeft(int* startColumn) const
{
    const std::u16string& line = m_window->model()->lineText(m_caret.line);
    int start = m_caret.column;
    while (start > 0 && editControllerWordCharacter(line[static_cast<size_t>(start) - 1]))
        --start;
    // No word character before the caret: the kit's left word is the character there.
    if (start == m_caret.column && start > 0)
        --start;
    *startColumn = start;
    return CString(line.substr(static_cast<size_t>(start), static_cast<size_t>(m_caret.column - start)));
}

// The counterpart to the right: the rest of the word, or the single character there if it is no
// word character. At the end of the line the result is empty.
CString CSSECEditController::wordRight() const
{
    const std::u16string& line = m_window->model()->lineText(m_caret.line);
    auto end = static_cast<size_t>(m_caret.column);
    while (end < line.size() && editControllerWordCharacter(line[end]))
        ++end;
    if (end == static_cast<size_t>(m_caret.column) && end < line.size())
        ++end;
    return CString(line.substr(static_cast<size_t>(m_caret.column), end - static_cast<size_t>(m_caret.column)));
}

// False when the clipboard cannot be opened or does not take the text. Once opened it must be
// closed again on every path, as other programs cannot use it until then.
bool CSSECEditController::putOnClipboard(const std::u16string& text) const
{
    if (!OpenClipboard(m_window->m_hWnd))
        return false;
    EmptyClipboard();
    // The terminating zero goes along, as CF_UNICODETEXT demands: "ab" is put as 6 bytes.
    const bool put = SetClipboardBytes(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    CloseClipboard();
    return put;
}

void CSSECEditController::copySelection()
{
    SECEditPos from;
    SECEditPos to;
    selection(&from, &to);
    // With nothing selected the clipboard keeps what it holds.
    if (from != to)
        (void)putOnClipboard(m_window->model()->getText(from, to).str());
}

void CSSECEditController::paste()
{
    std::vector<uint8_t> bytes;
    if (!OpenClipboard(m_window->m_hWnd))
        return;
    const bool got = GetClipboardBytes(CF_UNICODETEXT, bytes);
    // Closed as soon as the bytes are copied, before the model and the window do any work.
    CloseClipboard();
    if (!got)
        return;
    // An odd last byte is dropped.
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    // The clipboard block can be larger than its text, so everything from the first zero on is cut
    // off. Ten bytes make 5 units; if the third is zero, 2 remain.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    (void)insert(text);
}

// Tells whether a command can do something now; showContextMenu greys its items by it. FALSE also
// stands for ids the editor does not know.
BOOL CSSECEditController::commandEnabled(UINT id) const
{
    const CSSECEdit& model = *m_window->model();
    switch (id) {
    case editControllerUndoId:
        return model.canUndo() && !model.isReadOnly();
    case editControllerRedoId:
        return model.canRedo() && !model.isReadOnly();
    case editControllerCutId:
        return hasSelection() && !model.isReadOnly();
    case editControllerCopyId:
        return hasSelection();
    case editControllerPasteId:
        return IsClipboardFormatAvailable(CF_UNICODETEXT) && !model.isReadOnly();
    case editControllerSelectAllId:
    case CSEditCtrlToggleBookmarkId:
    case editControllerNextBookmarkId:
        return TRUE;
    default:
        return FALSE;
    }
}

// TRUE means that the id belongs to the editor, even if there was nothing to do; FALSE lets the
// caller offer it elsewhere.
BOOL CSSECEditController::command(UINT id)
{
    CSSECEdit& model = *m_window->model();
    SECEditPos caret;
    switch (id) {
    case editControllerUndoId:
        if (model.undo(&caret))
            setCaret(caret);
        else
            MessageBeep(0xFFFFFFFF);
        return TRUE;
    case editControllerRedoId:
        if (model.redo(&caret))
            setCaret(caret);
        else
            MessageBeep(0xFFFFFFFF);
        return TRUE;
    case editControllerCutId:
        copySelection();
        deleteSelection();
        return TRUE;
    case editControllerCopyId:
        copySelection();
        return TRUE;
    case editControllerPasteId:
        paste();
        return TRUE;
    case editControllerSelectAllId:
        select(SECEditPos{}, model.endPosition());
        return TRUE;
    case CSEditCtrlToggleBookmarkId:
        model.toggleBookmark(m_caret.line);
        return TRUE;
    case editControllerNextBookmarkId:
        // Without any bookmark the line is -1 and the caret stays.
        if (const int line = model.nextBookmark(m_caret.line); line >= 0)
            setCaret(SECEditPos{line, 0});
        return TRUE;
    default:
        return FALSE;
    }
}

// Works out the new position for one key and hands it to setCaret. `control` matters for Home and
// End only, where it widens the move from the line to the whole text.
void CSSECEditController::moveCaret(int key, bool extend, bool control)
{
    const CSSECEdit& model = *m_window->model();
    SECEditPos at = m_caret;
    const std::u16string& line = model.lineText(at.line);
    // A page is one line less than the view, so one line stays in sight: 20 visible lines move by
    // 19. It is at least 1, however small the window.
    const int page = std::max(m_window->visibleLineCount() - 1, 1);
    switch (key) {
    case VK_LEFT:
        // Without Shift the first press only collapses the selection to its left end; VK_RIGHT
        // does the same to its right end.
        if (!extend && hasSelection()) {
            SECEditPos from;
            SECEditPos to;
            selection(&from, &to);
            at = from;
        } else if (at.column > 0) {
            // Steps over a surrogate pair in one move, as a caret between its halves would let an
            // edit split the character.
            at.column -= at.column >= 2 && editControllerHighSurrogate(line[static_cast<size_t>(at.column) - 2]) ? 2
                                                                                                                  : 1;
        } else if (at.line > 0) {
            at = SECEditPos{at.line - 1, model.lineLength(at.line - 1)};
        }
        break;
    case VK_RIGHT:
        if (!extend && hasSelection()) {
            SECEditPos from;
            SECEditPos to;
            selection(&from, &to);
            at = to;
        } else if (at.column < static_cast<int>(line.size())) {
            at.column += editControllerHighSurrogate(line[static_cast<size_t>(at.column)]) ? 2 : 1;
        } else if (at.line + 1 < model.lineCount()) {
            at = SECEditPos{at.line + 1, 0};
        }
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        const int step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
        // Vertical moves keep the pixel position, not the column number, as characters can differ
        // in width.
        const POINT point = pointFromPosition(at);
        const int target = std::clamp(at.line + step, 0, model.lineCount() - 1);
        at = SECEditPos{target, columnFromX(target, point.x - m_window->textOrigin(), false)};
        // The view scrolls by the same number of lines as the caret, which keeps the caret at
        // about the same height.
        if (key == VK_PRIOR || key == VK_NEXT)
            m_window->scrollTo(m_window->firstVisibleLine() + step, -1);
        break;
    }
    case VK_HOME:
        at = control ? SECEditPos{} : SECEditPos{at.line, 0};
        break;
    case VK_END:
        at = control ? model.endPosition() : SECEditPos{at.line, static_cast<int>(line.size())};
        break;
    default:
        return;
    }
    setCaret(at, extend);
}

// Handles the keys that give no printable character. Shift and Ctrl are read here once, and
// letters matter only together with Ctrl.
void CSSECEditController::keyDown(int key)
{
    const bool control = editControllerHeld(VK_CONTROL);
    const bool shift = editControllerHeld(VK_SHIFT);
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        moveCaret(key, shift, control);
        return;
    case VK_DELETE:
        if (shift) {
            (void)command(editControllerCutId);
            return;
        }
        // With nothing selected, one step to the right is selected first, so that Delete also
        // takes a surrogate pair or a line break whole. At the end of the text the selection stays
        // empty and nothing is deleted. Backspace does the same to the left.
        if (!hasSelection())
            moveCaret(VK_RIGHT, true, false);
        deleteSelection();
        return;
    case VK_BACK:
        if (!hasSelection())
            moveCaret(VK_LEFT, true, false);
        deleteSelection();
        return;
    case VK_RETURN:
        (void)insert(u"\r\n");
        return;
    case VK_TAB:
        (void)insert(u"\t", true);
        return;
    case editControllerF2:
        (void)command(control ? CSEditCtrlToggleBookmarkId : editControllerNextBookmarkId);
        return;
    // The menu key opens the menu by itself, F10 only with Shift. An LPARAM of -1 marks a request
    // from the keyboard, for which contextMenuPoint chooses the place.
    case editControllerAppsKey:
    case editControllerF10:
        if (shift || key == editControllerAppsKey)
            m_window->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_window->m_hWnd), static_cast<LPARAM>(-1));
        return;
    case VK_INSERT:
        if (control)
            (void)command(editControllerCopyId);
        else if (shift)
            (void)command(editControllerPasteId);
        return;
    default:
        break;
    }
    if (!control)
        return;
    // Virtual key codes of letters equal their ASCII capitals, so the comparison holds whether or
    // not Shift is down.
    const std::pair<int, UINT> shortcuts[] = {{'Z', editControllerUndoId}, {'Y', editControllerRedoId}, {'X', editControllerCutId},
                                              {'C', editControllerCopyId}, {'V', editControllerPasteId},
                                              {'A', editControllerSelectAllId}};
    for (const auto& [letter, id] : shortcuts)
        if (key == letter)
            (void)command(id);
}

// Chooses where the menu opens and sets the caret for it. A keyboard request, (-1, -1), opens at
// client point (5, 5) and leaves the caret alone; a click outside the selection moves the caret
// there first.
POINT CSSECEditController::contextMenuPoint(POINT screen)
{
    if (screen.x == -1 && screen.y == -1) {
        POINT point{editControllerMenuOffset, editControllerMenuOffset};
        ClientToScreen(m_window->m_hWnd, &point);
        return point;
    }
    POINT client = screen;
    ScreenToClient(m_window->m_hWnd, &client);
    const SECEditPos at = positionFromPoint(client);
    SECEditPos from;
    SECEditPos to;
    selection(&from, &to);
    // A click inside the selection keeps it.
    if (!hasSelection() || at < from || to < at)
        setCaret(at);
    return screen;
}

void CSSECEditController::showContextMenu(POINT screen)
{
    CMenu menu;
    if (!menu.LoadMenu(CSEditCtrlContextMenuId))
        return;
    // The pop-up only borrows the submenu that `menu` holds, which is why it is detached again at
    // the end.
    CMenu popup;
    if (!popup.Attach(menu.GetSubMenu(0)))
        return;
    CWnd* frame = m_window->GetParentFrame();
    if (!frame)
        frame = m_window->GetParent();
    HWND owner = frame ? frame->m_hWnd : m_window->m_hWnd;
    // Sent before the items are counted and enabled, since the receiver may add, change or remove
    // some. If it leaves none, no menu is shown.
    SendMessageW(owner, CSEditCtrlContextMenuMessage, reinterpret_cast<WPARAM>(this),
                 reinterpret_cast<LPARAM>(&popup));
    const int count = popup.GetMenuItemCount();
    if (count > 0) {
        // The editor's own commands follow its state; the frame set the rest.
        for (int index = 0; index < count; ++index) {
            const UINT id = GetMenuItemID(popup, index);
            // Separators have the id 0 and items that open a submenu give -1; neither has a state
            // to set.
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            const bool enabled = commandEnabled(id) != FALSE;
            // A disabled id is greyed only if it is one of these five. For others commandEnabled
            // may just not know the id, and the frame's setting has to stay.
            if (enabled || id == editControllerUndoId || id == editControllerRedoId || id == editControllerCutId ||
                id == editControllerCopyId || id == editControllerPasteId)
                EnableMenuItem(popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        }
        m_caretShown = false;
        repaint();
        // Returns only when the menu has closed, so the caret is hidden for just that time. The
        // chosen command is sent to `owner`, not returned here.
        TrackPopupMenuEx(popup, TPM_RIGHTBUTTON, screen.x, screen.y, owner, nullptr);
        m_caretShown = true;
        repaint();
    }
    (void)popup.Detach();
}

// Needs a model that can be written to and at least one entry of Unicode text.
bool CSSECEditController::canAcceptDrop(const CSEditDropData& data) const
{
    if (m_window->model()->isReadOnly())
        return false;
    for (const auto& [format, bytes] : data)
        if (format == CF_UNICODETEXT)
            return true;
    return false;
}

bool CSSECEditController::drop(POINT client, const CSEditDropData& data)
{
    if (!canAcceptDrop(data))
        return false;
    for (const auto& [format, bytes] : data) {
        if (format != CF_UNICODETEXT)
            continue;
        std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        // Moving the caret drops the selection, so the dropped text goes in at the point and does
        // not replace what was selected.
        setCaret(positionFromPoint(client));
        return insert(text);
    }
    return false;
}

// Finds the column whose left edge lies closest to x, counted in pixels from the start of the
// text. Left of the text gives 0, right of it the line's length. The bisection relies on textWidth
// never shrinking as the column grows.
int CSSECEditController::columnFromX(int line, int x, bool tabFlag) const
{
    const std::u16string& text = m_window->model()->lineText(line);
    const int length = static_cast<int>(text.size());
    if (x < 1 || length == 0)
        return 0;
    if (x > m_window->textWidth(line, length))
        return length;
    // Bisection over character boundaries, from the guess by the average width.
    int low = 0;
    int high = length;
    int guess = std::clamp(x / std::max(m_window->averageCharWidth(), 1), 0, length);
    while (high - low > 1) {
        // The guess serves the first round only, then it is set to -1 and the middle is used.
        int middle = guess > low && guess < high ? guess : (low + high) / 2;
        // A middle between the halves of a surrogate pair moves to a neighbouring boundary. If
        // that leaves nothing between low and high, the pair itself is the last candidate and the
        // loop ends.
        if (middle > 0 && middle < length && editControllerHighSurrogate(text[static_cast<size_t>(middle) - 1]))
            middle = middle + 1 < high ? middle + 1 : middle - 1;
        if (middle <= low || middle >= high)
            break;
        if (m_window->textWidth(line, middle) <= x)
            low = middle;
        else
            high = middle;
        guess = -1;
    }
    const int w1 = m_window->textWidth(line, low);
    const int w2 = m_window->textWidth(line, high);
    if (text[static_cast<size_t>(low)] == u'\t') {
        // Without tabFlag any x past the tab's left edge lands behind the tab. With it, x must be
        // within the slack: for a right edge at 60, 57 gives the column behind the tab and 56 the
        // one before.
        if (!tabFlag)
            return x == w1 ? low : high;
        return w2 - x < editControllerTabSlack ? high : low;
    }
    // The nearer edge wins, and a tie goes left: between 20 and 28, x = 25 gives the right column
    // and 24 the left.
    return w2 - x < x - w1 ? high : low;
}

// Accepts points outside the window too, as they occur while the mouse is captured, and always
// returns a position within the text.
SECEditPos CSSECEditController::positionFromPoint(POINT point) const
{
    const CSSECEdit& model = *m_window->model();
    const int height = std::max(m_window->lineHeight(), 1);
    const int line = std::clamp(m_window->firstVisibleLine() + (point.y < 0 ? -1 : point.y / height), 0,
                                model.lineCount() - 1);
    const int x = point.x - m_window->textOrigin();
    if (x < 0)
        return SECEditPos{line, 0};
    return SECEditPos{line, columnFromX(line, x, false)};
}

// Gives the top left corner of the position in client coordinates; y is negative for a line above
// the view. Columns past the end of the line are counted with the average character width.
POINT CSSECEditController::pointFromPosition(SECEditPos position) const
{
    const CSSECEdit& model = *m_window->model();
    const int length = model.lineLength(position.line);
    const int within = std::min(position.column, length);
    const int beyond = std::max(position.column - length, 0);
    return POINT{m_window->textOrigin() + m_window->textWidth(position.line, within) +
                     beyond * m_window->averageCharWidth(),
                 (position.line - m_window->firstVisibleLine()) * m_window->lineHeight()};
}

// TRUE means that the message is dealt with and `result` is its answer; FALSE leaves it to the
// caller.
BOOL CSSECEditController::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // The halves are read as signed numbers: a captured mouse gives negative coordinates left of
    // or above the window, and an LPARAM of -1 becomes the point (-1, -1).
    const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    switch (message) {
    // A dialog would otherwise keep Tab, Enter and the arrow keys for moving between its controls.
    case WM_GETDLGCODE:
        *result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
        return TRUE;
    case WM_KEYDOWN:
        keyDown(static_cast<int>(wParam));
        return TRUE;
    // Enter, Tab and Backspace also arrive here after their WM_KEYDOWN and would act twice if they
    // were let through. A character outside the basic plane comes as two messages, whose halves
    // the model joins into one undo step.
    case WM_CHAR: {
        const auto c = static_cast<char16_t>(wParam);
        // Control characters come as keys.
        if (c < u' ' || c == 0x7F)
            return TRUE;
        const char16_t text[2] = {c, 0};
        (void)insert(text, true);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        m_window->SetFocus();
        const SECEditPos at = positionFromPoint(point);
        SECEditPos from;
        SECEditPos to;
        selection(&from, &to);
        // The capture makes sure that the button's release is seen even outside the window.
        SetCapture(m_window->m_hWnd);
        // A press inside the selection may begin a drag, so the selection is kept until the button
        // is released or the mouse moves. A press exactly at its end starts a new selection.
        if (hasSelection() && !(at < from) && at < to && !(wParam & MK_SHIFT)) {
            m_dragPending = true;
            m_dropAt = at;
            return TRUE;
        }
        m_selecting = true;
        setCaret(at, (wParam & MK_SHIFT) != 0);
        return TRUE;
    }
    case WM_MOUSEMOVE:
        if (m_selecting) {
            setCaret(positionFromPoint(point), true);
        } else if (m_dragPending) {
            m_dragging = true;
            m_dropAt = positionFromPoint(point);
            repaint();
        }
        return TRUE;
    case WM_LBUTTONUP: {
        if (GetCapture() == m_window->m_hWnd)
            ReleaseCapture();
        const bool dragged = m_dragging;
        const bool pending = m_dragPending;
        // The flags are copied and cleared first, so each way out below leaves the mouse state at
        // rest.
        m_selecting = m_dragPending = m_dragging = false;
        const SECEditPos at = positionFromPoint(point);
        if (dragged) {
            // Moved within the text: taken out where it was and put in at the drop, one step each.
            SECEditPos from;
            SECEditPos to;
            selection(&from, &to);
            // A drop on the selection itself, its edges included, changes nothing.
            if (at < from || to < at) {
                const std::u16string text = m_window->model()->getText(from, to).str();
                CSSECEdit& model = *m_window->model();
                SECEditPos target = at;
                if (to < at && target.line == to.line)
                    target.column -= to.column - from.column;
                if (to < at)
                    target.line -= to.line - from.line;
                if (!model.deleteText(from, to)) {
                    MessageBeep(0xFFFFFFFF);
                    return TRUE;
                }
                // The caret must stand at the target with nothing selected before the insertion;
                // afterwards it marks the end of the moved text, which is then selected again.
                setCaret(target);
                (void)insert(text);
                select(target, m_caret);
            }
        } else if (pending) {
            // The press was a plain click and no drag, so the selection is dropped only now.
            setCaret(at);
        }
        return TRUE;
    }
    // Takes the same way as the keyboard request. WM_CONTEXTMENU carries screen coordinates, so
    // the point is converted before it is packed into 16-bit halves.
    case WM_RBUTTONUP: {
        POINT screen = point;
        ClientToScreen(m_window->m_hWnd, &screen);
        m_window->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_window->m_hWnd),
                              static_cast<LPARAM>(MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // The caret is settled before the menu is built, so the items are enabled for the
        // selection that the command will meet.
        showContextMenu(contextMenuPoint(point));
        return TRUE;
    // Only the drawing changes with the focus; FALSE lets the usual handling run as well.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        repaint();
        return FALSE;
    default:
        return FALSE;
    }
}
