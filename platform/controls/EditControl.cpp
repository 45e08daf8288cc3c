#include "platform/controls/StandardControls.h"

#include "platform/base/Utf.h"
#include "platform/user/Accessibility.h"
#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The selection runs from the anchor to the caret, in UTF-16 units.
struct EditState {
    size_t anchor = 0;
    size_t caret = 0;
    // Changed since its text was last set (EM_GETMODIFY).
    bool modified = false;
    // The one step EM_UNDO takes back: the text and selection before the
    // last change that could be undone.
    bool canUndo = false;
    std::u16string undoText;
    size_t undoAnchor = 0;
    size_t undoCaret = 0;
};

// What a new text leaves as it was: the limit and the password character.
struct EditOptions {
    size_t limit = EditDefaultTextLimit;
    // 0: the mark of ES_PASSWORD, '*'.
    char16_t passwordChar = 0;
};

ControlStates<EditOptions>& editOptions()
{
    static auto* instance = new ControlStates<EditOptions>;
    return *instance;
}

ControlStates<EditState>& editStates()
{
    static auto* instance = new ControlStates<EditState>;
    return *instance;
}

bool editHasStyle(HWND window, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) != 0;
}

// Replaces the selection with the text and puts the caret after it; a
// change that cannot be undone empties the undo step.
void replaceSelection(HWND window, std::u16string_view inserted, bool undoable = true)
{
    EditState& state = editStates().of(window);
    std::u16string text = ControlText(window);
    state.canUndo = undoable;
    state.undoText = undoable ? text : std::u16string();
    state.undoAnchor = state.anchor;
    state.undoCaret = state.caret;
    size_t from = std::min({state.anchor, state.caret, text.size()});
    size_t to = std::min(std::max(state.anchor, state.caret), text.size());
    // What passes the limit is left out, never half a surrogate pair.
    const size_t kept = text.size() - (to - from);
    const size_t limit = editOptions().of(window).limit;
    size_t room = kept >= limit ? 0 : std::min(limit - kept, inserted.size());
    if (room > 0 && room < inserted.size() && StartsSurrogatePair(inserted, room - 1))
        --room;
    inserted = inserted.substr(0, room);
    text.replace(from, to - from, inserted);
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    state.anchor = state.caret = from + inserted.size();
    state.modified = true;
    InvalidateRect(window, nullptr, TRUE);
    NotifyControlParent(window, EN_CHANGE);
}

// Gives the text and selection of the undo step back, keeping the present
// ones as the new undo step.
void undoEdit(HWND window)
{
    EditState& state = editStates().of(window);
    if (!state.canUndo || editHasStyle(window, ES_READONLY))
        return;
    std::u16string text = ControlText(window);
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.undoText.c_str()));
    state.undoText = std::move(text);
    std::swap(state.anchor, state.undoAnchor);
    std::swap(state.caret, state.undoCaret);
    state.modified = true;
    InvalidateRect(window, nullptr, TRUE);
    NotifyControlParent(window, EN_CHANGE);
}

// Where the text's lines start: at 0 and after each "\r\n".
std::vector<size_t> lineStarts(std::u16string_view text)
{
    std::vector<size_t> starts{0};
    for (size_t at = text.find(u"\r\n"); at != std::u16string_view::npos; at = text.find(u"\r\n", at + 2))
        starts.push_back(at + 2);
    return starts;
}

// The line holding the offset (the last line for one past the text).
size_t lineOfOffset(const std::vector<size_t>& starts, size_t offset)
{
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

// EM_GETLINECOUNT, EM_LINEINDEX and EM_LINELENGTH; nullopt for another message.
std::optional<LRESULT> answerEditLines(HWND window, UINT message, WPARAM wParam)
{
    if (message != EM_GETLINECOUNT && message != EM_LINEINDEX && message != EM_LINELENGTH)
        return std::nullopt;
    const std::u16string text = ControlText(window);
    const std::vector<size_t> starts = lineStarts(text);
    if (message == EM_GETLINECOUNT)
        return static_cast<LRESULT>(starts.size());
    const size_t caret = std::min(editStates().of(window).caret, text.size());
    const auto asked = static_cast<INT_PTR>(wParam);
    size_t line = 0;
    if (message == EM_LINEINDEX) {
        line = asked < 0 ? lineOfOffset(starts, caret) : static_cast<size_t>(asked);
        return line < starts.size() ? static_cast<LRESULT>(starts[line]) : -1;
    }
    line = lineOfOffset(starts, asked < 0 ? caret : std::min(static_cast<size_t>(asked), text.size()));
    const size_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : text.size();
    return static_cast<LRESULT>(end - starts[line]);
}

// The caret one character on, a surrogate pair counting as one character.
size_t stepCaret(const std::u16string& text, size_t caret, bool forward)
{
    if (forward)
        return caret >= text.size() ? caret : caret + (StartsSurrogatePair(text, caret) ? 2 : 1);
    if (caret == 0)
        return 0;
    return caret >= 2 && StartsSurrogatePair(text, caret - 2) ? caret - 2 : caret - 1;
}

bool copySelection(HWND window)
{
    // A password is never handed out.
    if (editHasStyle(window, ES_PASSWORD))
        return false;
    const EditState& state = editStates().of(window);
    std::u16string text = ControlText(window);
    size_t from = std::min(std::min(state.anchor, state.caret), text.size());
    size_t to = std::min(std::max(state.anchor, state.caret), text.size());
    if (from == to)
        return false;
    std::u16string copied = text.substr(from, to - from);
    return SetClipboardBytes(CF_UNICODETEXT, copied.c_str(), (copied.size() + 1) * sizeof(char16_t));
}

void paste(HWND window)
{
    std::vector<uint8_t> bytes;
    if (!GetClipboardBytes(CF_UNICODETEXT, bytes))
        return;
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::copy_n(bytes.data(), text.size() * sizeof(char16_t), reinterpret_cast<uint8_t*>(text.data()));
    // One line: the text up to its end, its terminator or its first line
    // break; several lines for a multi-line edit.
    text.resize(std::min(text.size(), editHasStyle(window, ES_MULTILINE) ? text.find(u'\0')
                                                                         : text.find_first_of(u"\r\n", 0, 3)));
    replaceSelection(window, text);
}

void moveCaret(HWND window, int key)
{
    EditState& state = editStates().of(window);
    std::u16string text = ControlText(window);
    size_t caret = std::min(state.caret, text.size());
    if (key == VK_LEFT || key == VK_RIGHT)
        caret = stepCaret(text, caret, key == VK_RIGHT);
    else
        caret = key == VK_HOME ? 0 : text.size();
    state.caret = caret;
    if (!(GetKeyState(VK_SHIFT) & 0x8000))
        state.anchor = caret;
    InvalidateRect(window, nullptr, FALSE);
}

char16_t passwordMark(HWND window)
{
    const char16_t mark = editOptions().of(window).passwordChar;
    return mark ? mark : u'*';
}

// What the edit shows: a password one mark a unit, never its text.
std::u16string shownText(HWND window, const std::u16string& text)
{
    return editHasStyle(window, ES_PASSWORD) ? std::u16string(text.size(), passwordMark(window)) : text;
}

void setEditStyle(HWND window, DWORD style, bool on)
{
    auto styles = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(on ? styles | style : styles & ~style));
    InvalidateRect(window, nullptr, TRUE);
}

// The clipboard command of Control+X, C or V, Control+Insert, Shift+Insert
// or Shift+Delete; 0 for another key.
UINT clipboardCommandOfKey(int key)
{
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (control && !shift)
        return key == 'X' ? WM_CUT : key == 'C' || key == VK_INSERT ? WM_COPY : key == 'V' ? WM_PASTE : 0;
    if (shift && !control)
        return key == VK_INSERT ? WM_PASTE : key == VK_DELETE ? WM_CUT : 0;
    return 0;
}

// The modified flag, the limit, the read-only switch and the password
// character; nullopt for another message.
std::optional<LRESULT> answerEditOption(HWND window, UINT message, WPARAM wParam)
{
    switch (message) {
    case EM_GETMODIFY:
        return editStates().of(window).modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        editStates().of(window).modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        editOptions().of(window).limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(editOptions().of(window).limit);
    case EM_SETREADONLY:
        setEditStyle(window, ES_READONLY, wParam != 0);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        // A mark turns the password style on, none turns it off.
        editOptions().of(window).passwordChar = static_cast<char16_t>(wParam);
        setEditStyle(window, ES_PASSWORD, wParam != 0);
        return 0;
    case EM_GETPASSWORDCHAR:
        return editHasStyle(window, ES_PASSWORD) ? passwordMark(window) : 0;
    case EM_SCROLLCARET:
        // The whole line is always shown.
        return TRUE;
    default:
        return std::nullopt;
    }
}

void paintEdit(HWND window)
{
    ControlPaintOptions options;
    // A read-only or disabled edit asks for the static colours, as it shows a value it does not take.
    options.colourMessage = editHasStyle(window, ES_READONLY) || !IsWindowEnabled(window) ? WM_CTLCOLORSTATIC
                                                                                            : WM_CTLCOLOREDIT;
    std::vector<std::u16string> lines;
    const std::u16string text = shownText(window, ControlText(window));
    const std::vector<size_t> starts = lineStarts(text);
    for (size_t line = 0; line < starts.size(); ++line)
        lines.push_back(text.substr(starts[line], (line + 1 < starts.size() ? starts[line + 1] - 2 : text.size()) -
                                                      starts[line]));
    PaintControl(window, COLOR_WINDOW, lines, -1, editHasStyle(window, WS_BORDER), options);
}

// The caret place under the x of a mouse message's point.
size_t caretAtPoint(HWND window, LPARAM lParam)
{
    std::u16string text = ControlText(window);
    size_t caret = ControlCaretFromX(window, shownText(window, text),
                                     static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
    // A password's marks do not show where its surrogate pairs are.
    return caret > 0 && StartsSurrogatePair(text, caret - 1) ? caret - 1 : caret;
}

// A press puts the caret under the point, or with Shift moves the caret
// and keeps the anchor, extending the selection; the drag that follows
// moves the caret while the edit holds the capture.
void pressEdit(HWND window, WPARAM keys, LPARAM lParam)
{
    SetFocus(window);
    EditState& state = editStates().of(window);
    state.caret = caretAtPoint(window, lParam);
    if (!(keys & MK_SHIFT))
        state.anchor = state.caret;
    SetCapture(window);
    InvalidateRect(window, nullptr, FALSE);
}

void dragEdit(HWND window, WPARAM keys, LPARAM lParam)
{
    if (GetCapture() != window || !(keys & MK_LBUTTON))
        return;
    EditState& state = editStates().of(window);
    size_t caret = caretAtPoint(window, lParam);
    if (caret != state.caret) {
        state.caret = caret;
        InvalidateRect(window, nullptr, FALSE);
    }
}

// A password edit gives an assistive tool no value, and says it is protected.
LRESULT describeEdit(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (lParam != OBJID_QUERYPROPERTIES || !wParam)
        return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
    auto* properties = reinterpret_cast<AccessibleProperties*>(wParam);
    properties->role = ROLE_SYSTEM_TEXT;
    properties->name = AccessibleLabelOf(window);
    if (editHasStyle(window, ES_PASSWORD)) {
        properties->value.clear();
        properties->state |= STATE_SYSTEM_PROTECTED;
    } else {
        properties->value = ControlText(window);
    }
    if (editHasStyle(window, ES_READONLY))
        properties->state |= STATE_SYSTEM_READONLY;
    return 1;
}

} // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> answer = answerEditOption(window, message, wParam))
        return *answer;
    if (std::optional<LRESULT> answer = answerEditLines(window, message, wParam))
        return *answer;
    switch (message) {
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        editStates().of(window) = EditState{};
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case EM_GETSEL: {
        const EditState& state = editStates().of(window);
        size_t length = static_cast<size_t>(GetWindowTextLengthW(window));
        auto from = static_cast<DWORD>(std::min(std::min(state.anchor, state.caret), length));
        auto to = static_cast<DWORD>(std::min(std::max(state.anchor, state.caret), length));
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = to;
        return from > 0xFFFF || to > 0xFFFF ? -1 : static_cast<LRESULT>(MAKELONG(static_cast<WORD>(from),
                                                                                  static_cast<WORD>(to)));
    }
    case EM_SETSEL: {
        EditState& state = editStates().of(window);
        auto length = static_cast<size_t>(GetWindowTextLengthW(window));
        auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
        auto end = static_cast<int>(lParam);
        if (start < 0) {
            state.anchor = state.caret;
        } else {
            state.anchor = std::min(static_cast<size_t>(start), length);
            state.caret = end < 0 ? length : std::min(static_cast<size_t>(end), length);
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case EM_REPLACESEL:
        replaceSelection(window, lParam ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : u"", wParam != 0);
        return 0;
    case EM_UNDO:
    case WM_UNDO: {
        const bool undone = editStates().of(window).canUndo && !editHasStyle(window, ES_READONLY);
        undoEdit(window);
        return undone ? TRUE : FALSE;
    }
    case EM_CANUNDO:
        return editStates().of(window).canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        editStates().of(window).canUndo = false;
        editStates().of(window).undoText.clear();
        return 0;
    case WM_CHAR: {
        // Control+C, +V and +X come as their control characters, as the keyboard's translation makes them.
        if (wParam == 0x03 || wParam == 0x16 || wParam == 0x18)
            return SendMessageW(window, wParam == 0x03 ? WM_COPY : wParam == 0x16 ? WM_PASTE : WM_CUT, 0, 0);
        if (editHasStyle(window, ES_READONLY))
            return 0;
        auto character = static_cast<char16_t>(wParam);
        if (character == u'\b') {
            EditState& state = editStates().of(window);
            if (state.anchor == state.caret)
                state.anchor = stepCaret(ControlText(window), state.caret, false);
            replaceSelection(window, u"");
        } else if (character == u'\r' && editHasStyle(window, ES_MULTILINE)) {
            replaceSelection(window, u"\r\n");
        } else if (character >= 0x20) {
            replaceSelection(window, std::u16string_view(&character, 1));
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (UINT command = clipboardCommandOfKey(static_cast<int>(wParam))) {
            SendMessageW(window, command, 0, 0);
            return 0;
        }
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_HOME || wParam == VK_END) {
            moveCaret(window, static_cast<int>(wParam));
        } else if (wParam == VK_DELETE && !editHasStyle(window, ES_READONLY)) {
            EditState& state = editStates().of(window);
            if (state.anchor == state.caret)
                state.anchor = stepCaret(ControlText(window), state.caret, true);
            replaceSelection(window, u"");
        }
        return 0;
    case WM_COPY:
        copySelection(window);
        return 0;
    case WM_CUT:
        if (copySelection(window) && !editHasStyle(window, ES_READONLY))
            replaceSelection(window, u"");
        return 0;
    case WM_CLEAR:
        if (!editHasStyle(window, ES_READONLY))
            replaceSelection(window, u"");
        return 0;
    case WM_PASTE:
        if (!editHasStyle(window, ES_READONLY))
            paste(window);
        return 0;
    case WM_GETDLGCODE:
        if (wParam == VK_RETURN && editHasStyle(window, ES_MULTILINE) && editHasStyle(window, ES_WANTRETURN))
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTMESSAGE;
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        pressEdit(window, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        dragEdit(window, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_GETOBJECT:
        return describeEdit(window, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        NotifyControlParent(window, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        paintEdit(window);
        return 0;
    case WM_NCDESTROY:
        editStates().drop(window);
        editOptions().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
