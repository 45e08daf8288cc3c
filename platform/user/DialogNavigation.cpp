/*
 * Gives a dialog its keyboard: Tab, arrows, Enter, Escape and "&" letters. IsDialogMessageW takes
 * each message of the dialog or its children, asks the control through WM_GETDLGCODE which keys it
 * keeps for itself, and then either dispatches the message or turns it into a focus change, a
 * click or a WM_COMMAND. Tab works on a flattened list that looks inside nested child dialogs,
 * while groups and mnemonics work on the direct children of one parent. The lists are rebuilt from
 * the live windows at each call, so nothing here has to be kept in step when controls change.
 */
#include "platform/user/DialogNavigation.h"

#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<HWND> controlsOf(HWND dialog)
{
    std::vector<HWND> controls;
    // Sibling order is the tab order and also decides where a group ends and which control a label
    // names.
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
        if (GetWindowLongW(control, GWL_STYLE) & WS_CHILD)
            controls.push_back(control);
    return controls;
}

// By the control's own styles: a dialog not shown yet still has its tab order.
bool reachable(HWND control)
{
    return (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

bool hasStyle(HWND control, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & style) != 0;
}

// The first control after (or before) `from` going round the list that passes the test; null when none does.
template <typename Test>
HWND nextRound(const std::vector<HWND>& controls, HWND from, bool previous, Test test)
{
    if (controls.empty())
        return nullptr;
    auto place = std::find(controls.begin(), controls.end(), from);
    size_t count = controls.size();
    // A `from` that is not in the list starts just outside it, so the first step lands on the
    // first control going forward and on the last going back.
    size_t start = place == controls.end() ? (previous ? 0 : count - 1) : static_cast<size_t>(place - controls.begin());
    // The last step, `count`, comes back to the start, so `from` itself is tested after all the
    // others and can be the answer.
    for (size_t step = 1; step <= count; ++step) {
        // With 4 controls and start 1, going back visits 0, 3, 2 and then 1; adding `count` before
        // subtracting keeps the unsigned index from wrapping below zero.
        size_t index = previous ? (start + count - step % count) % count : (start + step) % count;
        if (test(controls[index]))
            return controls[index];
    }
    return nullptr;
}

// Child dialogs nested in child dialogs are followed this deep for the tab order.
constexpr int MostControlParentDepth = 8;

bool isControlParent(HWND window)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0;
}

// The dialog's controls in tab order: a child that is a control parent (a
// child dialog shown and enabled) stands for its own controls in its place.
void addTabControls(HWND parent, std::vector<HWND>& controls, int depth)
{
    for (HWND control : controlsOf(parent)) {
        // A hidden or disabled control parent goes into the list as itself, and the reachable test
        // of the Tab search then skips it together with its controls. At the depth limit a nested
        // dialog is also listed as one control.
        if (depth < MostControlParentDepth && isControlParent(control) && reachable(control))
            addTabControls(control, controls, depth + 1);
        else
            controls.push_back(control);
    }
}

std::vector<HWND> tabControlsOf(HWND dialog)
{
    std::vector<HWND> controls;
    addTabControls(dialog, controls, 0);
    return controls;
}

// The control of the tab order that is `window` or holds it; null when none.
HWND tabControlHolding(const std::vector<HWND>& controls, HWND dialog, HWND window)
{
    for (; window && window != dialog; window = GetParent(window))
        if (std::find(controls.begin(), controls.end(), window) != controls.end())
            return window;
    return nullptr;
}

// The control of the dialog that holds `window` (the window itself or its parent ...).
HWND controlHolding(HWND dialog, HWND window)
{
    // Ends with null when `window` is the dialog itself or lies outside it, since the climb then
    // runs out of parents.
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

// EM_SETSEL of the edit controls, which lie above this layer.
constexpr UINT editSetSelection = 0x00B1;

char16_t foldMnemonic(char16_t c)
{
    // Covers ASCII and the Latin-1 small letters, which lie 0x20 above their capitals: é (0xE9)
    // becomes É (0xC9). 0xF7 is the division sign, and folding it would give the multiplication
    // sign.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

std::u16string windowText(HWND window)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    // The buffer has one unit more than the text for the terminator; this cuts the string to the
    // length really copied.
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool isStaticClass(HWND control)
{
    char16_t name[16];
    // A longer class name is cut to 15 units, which still cannot match the 6 of "STATIC".
    int length = GetClassNameW(control, name, 16);
    std::u16string_view text(name, static_cast<size_t>(length));
    std::u16string_view wanted = u"STATIC";
    if (text.size() != wanted.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (foldMnemonic(text[i]) != wanted[i])
            return false;
    return true;
}

// The control of the dialog whose "&" letter is the character, after the focus control going round; null when none.
HWND mnemonicControl(HWND dialog, HWND focusControl, char16_t character)
{
    const char16_t wanted = foldMnemonic(character);
    // The search starts after the focus control, so when several controls share a letter, pressing
    // it again moves on to the next of them.
    return nextRound(controlsOf(dialog), focusControl, false, [wanted](HWND candidate) {
        if (!reachable(candidate))
            return false;
        LRESULT code = SendMessageW(candidate, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
            return false;
        // The class is tested first because the low style bits mean something else in each window
        // class.
        if (isStaticClass(candidate) && hasStyle(candidate, SS_NOPREFIX))
            return false;
        MnemonicText text = StripMnemonicPrefix(windowText(candidate));
        return text.mnemonic >= 0 && foldMnemonic(text.shown[static_cast<size_t>(text.mnemonic)]) == wanted;
    });
}

// Presses the control a mnemonic found.
void activateMnemonic(HWND dialog, HWND control)
{
    LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
        // A label names the control after it: the next one that is no label.
        std::vector<HWND> controls = controlsOf(dialog);
        auto place = std::find(controls.begin(), controls.end(), control);
        HWND next = nullptr;
        if (place != controls.end())
            for (auto it = place + 1; it != controls.end() && !next; ++it)
                if (reachable(*it) && !(SendMessageW(*it, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
                    next = *it;
        if (!next)
            return;
        // From here the label's target is treated as if its own letter had been pressed: a button
        // goes on to the click below, anything else takes the focus and, if it supports a
        // selection, has all its text selected.
        control = next;
        code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
        if (!(code & DLGC_BUTTON)) {
            SetFocus(control);
            if (code & DLGC_HASSETSEL)
                SendMessageW(control, editSetSelection, 0, -1);
            return;
        }
    }
    // Push buttons are clicked without moving the focus; check boxes and radio buttons receive it
    // first.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        SetFocus(control);
    SendMessageW(control, BM_CLICK, 0, 0);
}

void clickCommand(HWND dialog, int id)
{
    // A dialog with no control of this id still gets the command, with a null control, so Escape
    // works without a Cancel button. A disabled control suppresses it.
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKELONG(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    const std::vector<HWND> controls = tabControlsOf(dialog);
    // `control` may lie inside an entry of the tab order, such as the edit field within a combo
    // box; the search then starts from the entry that holds it.
    HWND found = nextRound(controls, tabControlHolding(controls, dialog, control), previous != FALSE,
                           [](HWND candidate) { return reachable(candidate) && hasStyle(candidate, WS_TABSTOP); });
    return found ? found : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = controlsOf(dialog);
    auto place = std::find(controls.begin(), controls.end(), control);
    if (place == controls.end())
        return nullptr;
    // The group runs from the last WS_GROUP control at or before `control` up to the next one.
    auto first = place;
    // Stops at the first control of the dialog even if that has no WS_GROUP. For A (WS_GROUP), B,
    // C (WS_GROUP), starting at B gives the group A, B, and the next item after B is A.
    while (first != controls.begin() && !hasStyle(*first, WS_GROUP))
        --first;
    auto last = place + 1;
    while (last != controls.end() && !hasStyle(*last, WS_GROUP))
        ++last;
    std::vector<HWND> group(first, last);
    HWND found = nextRound(group, control, previous != FALSE, reachable);
    return found ? found : control;
}

MnemonicText StripMnemonicPrefix(std::u16string_view text)
{
    // "&Save && E&xit" is shown as "Save & Exit" with mnemonic 8, the x: a doubled & is one plain
    // character, and of several marked letters the last one counts. An & at the very end is
    // dropped.
    MnemonicText stripped;
    stripped.shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            stripped.shown.push_back(text[i]);
            continue;
        }
        if (++i == text.size())
            break;
        if (text[i] != u'&')
            stripped.mnemonic = static_cast<int>(stripped.shown.size());
        stripped.shown.push_back(text[i]);
    }
    return stripped;
}

BOOL IsDialogMessageW(HWND dialog, MSG* msg)
{
    // FALSE leaves the message to the caller; every TRUE below means it has been dispatched or
    // used up, and dispatching it again would handle it twice.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_SYSCHAR || msg->message == WM_CHAR) {
        HWND control = controlHolding(dialog, GetFocus());
        const bool plain = msg->message == WM_CHAR;
        // Only plain characters are offered to the control, so typing in an edit field is not
        // taken for a mnemonic, while Alt with the letter still reaches the mnemonics from there.
        if (plain && (SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) &
                      (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) {
            DispatchMessageW(msg);
            return TRUE;
        }
        if (HWND found = mnemonicControl(dialog, control, static_cast<char16_t>(msg->wParam))) {
            activateMnemonic(dialog, found);
            return TRUE;
        }
        DispatchMessageW(msg);
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN) {
        DispatchMessageW(msg);
        return TRUE;
    }
    LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    HWND focus = GetFocus();
    HWND control = controlHolding(dialog, focus);
    auto key = static_cast<int>(msg->wParam);
    // Comes before the switch, so a control that asks for this message gets even Tab, Enter and
    // Escape.
    if (code & DLGC_WANTMESSAGE) {
        DispatchMessageW(msg);
        return TRUE;
    }
    switch (key) {
    case VK_TAB:
        // Leaving the switch hands the key to the control through the dispatch at the end.
        if (code & DLGC_WANTTAB)
            break;
        if (HWND next = GetNextDlgTabItem(dialog, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0))
            SetFocus(next);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if ((code & DLGC_WANTARROWS) || !control)
            break;
        // A group of a child dialog is the child dialog's own.
        HWND item = tabControlHolding(tabControlsOf(dialog), dialog, focus);
        // The focus may be on a nested child dialog itself, which its own controls replace in the
        // tab order; the dialog's direct child is used then.
        if (!item)
            item = control;
        HWND next = GetNextDlgGroupItem(GetParent(item), item, key == VK_LEFT || key == VK_UP);
        if (next && next != item) {
            SetFocus(next);
            // A radio button is clicked as well, so the choice follows the focus; other controls
            // only get the focus.
            if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                SendMessageW(next, BM_CLICK, 0, 0);
        }
        return TRUE;
    }
    case VK_RETURN: {
        // Enter on a focused push button presses that button, not the default one.
        LRESULT focusCode = control ? SendMessageW(control, WM_GETDLGCODE, 0, 0) : 0;
        if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            clickCommand(dialog, GetDlgCtrlID(control));
            return TRUE;
        }
        // The answer packs DC_HASDEFID in the high word and the id in the low word; without that
        // mark Enter falls back to IDOK.
        auto defaultId = static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
        clickCommand(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
        return TRUE;
    }
    case VK_ESCAPE:
        clickCommand(dialog, IDCANCEL);
        return TRUE;
    default:
        break;
    }
    DispatchMessageW(msg);
    return TRUE;
}
