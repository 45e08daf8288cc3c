/*
 * Builds a dialog window and its controls from a binary template, routes messages through the
 * program's dialog procedure and, for modal dialogs, loops until the dialog ends. A table keyed by
 * window handle holds the dialogs' state; creation adds an entry and WM_NCDESTROY removes it.
 * DialogBoxIndirectParamW creates the dialog, then RunModalLoop pumps messages until EndDialog
 * marks the entry. dialogWindowProcedure asks the dialog procedure first and leaves the rest to
 * DefDlgProcW. The table's mutex is held for short copies, not while messages are sent.
 */
#include "platform/user/Dialogs.h"

#include "platform/user/DialogNavigation.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MessageFilter.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

constexpr DWORD dialogInvalidParameter = 87;

struct DialogState {
    // A fallback for the DWLP_DLGPROC window slot, and the one used for WM_NCDESTROY, when that
    // slot is no longer read.
    DLGPROC procedure = nullptr;
    DialogBaseUnits units;
    int defaultId = 0;
    bool ended = false;
    INT_PTR result = 0;
    // The font made of the template, deleted with the dialog.
    HFONT font = nullptr;
};

std::atomic<DialogDrawingServices*> installedDrawing{nullptr};

constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_QUERYDRAGICON = 0x0037;

// The messages whose answer is what the dialog procedure returned, not DWLP_MSGRESULT.
bool answersDirectly(UINT message)
{
    // These answers carry a value of their own, such as the brush for the WM_CTLCOLOR messages.
    // Zero still counts as not handled and goes on to DefDlgProcW.
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
        message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
        message == WM_QUERYDRAGICON;
}

struct DialogTable {
    std::mutex lock;
    std::map<HWND, DialogState> dialogs;
};

DialogTable& dialogTable()
{
    static auto* instance = new DialogTable;
    return *instance;
}

// Runs the action on the dialog's entry with the table locked, or returns false without running it
// when the window has no entry. The mutex is not recursive: an action that sent a message to a
// dialog or called withDialog again would deadlock, so actions copy values in or out and the real
// work follows afterwards.
template <typename Action>
bool withDialog(HWND dialog, Action action)
{
    DialogTable& table = dialogTable();
    std::lock_guard guard(table.lock);
    auto found = table.dialogs.find(dialog);
    if (found == table.dialogs.end())
        return false;
    action(found->second);
    return true;
}

// The class of a template item: a predefined class by its ordinal, or a registered one by name.
std::u16string itemClassName(const DialogName& name)
{
    if (!name.isOrdinal)
        return name.text;
    switch (name.ordinal) {
    case 0x0080:
        return u"Button";
    case 0x0081:
        return u"Edit";
    case 0x0082:
        return u"Static";
    case 0x0083:
        return u"ListBox";
    case 0x0084:
        return u"ScrollBar";
    case 0x0085:
        return u"ComboBox";
    default:
        return u"";
    }
}

bool isPushButton(HWND control)
{
    char16_t name[16];
    if (!GetClassNameW(control, name, 16) || std::u16string_view(name) != u"Button")
        return false;
    DWORD type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Gives the push button the default look or takes it away.
void setDefaultLook(HWND control, bool isDefault)
{
    if (!control || !isPushButton(control))
        return;
    // Clears the type bits before the new type goes in and leaves the rest alone: 0x50010001
    // without the default look becomes 0x50010000.
    DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & ~BS_TYPEMASK;
    style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    SetWindowLongPtrW(control, GWL_STYLE, static_cast<LONG>(style));
    SendMessageW(control, BM_SETSTYLE, style & BS_TYPEMASK, TRUE);
    InvalidateRect(control, nullptr, TRUE);
}

// A message the procedure handled (a nonzero answer) is answered with the
// value it left at DWLP_MSGRESULT, or for a few with its own answer; any
// other goes on to the default handling.
LRESULT dialogWindowProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DLGPROC procedure = nullptr;
    withDialog(dialog, [&](DialogState& state) { procedure = state.procedure; });
    // The last message comes once the window is gone for callers: its extra bytes are no longer read.
    if (message == WM_NCDESTROY) {
        if (procedure)
            procedure(dialog, message, wParam, lParam);
        return DefDlgProcW(dialog, message, wParam, lParam);
    }
    // The slot wins over the table, so a program that stores another procedure at DWLP_DLGPROC has
    // it called from the next message on.
    if (auto kept = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC)))
        procedure = kept;
    if (!procedure)
        return DefDlgProcW(dialog, message, wParam, lParam);
    // A message handled inside the procedure's own handling keeps the outer answer intact.
    const LONG_PTR outer = SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = procedure(dialog, message, wParam, lParam);
    const LRESULT answer = answersDirectly(message) ? handled : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    if (IsWindow(dialog))
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, outer);
    return handled ? answer : DefDlgProcW(dialog, message, wParam, lParam);
}

bool dialogHasEnded(HWND dialog)
{
    // Starts as true so that a window without an entry, such as one already destroyed, counts as
    // ended and its loop stops.
    bool ended = true;
    withDialog(dialog, [&](DialogState& state) { ended = state.ended; });
    return ended || !IsWindow(dialog);
}

} // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, const void* dialogTemplate, size_t templateSize, HWND owner,
                                DLGPROC procedure, LPARAM param)
{
    DialogTemplateDescription description;
    if (!dialogTemplate || !ReadDialogTemplate(dialogTemplate, templateSize, description)) {
        SetLastError(dialogInvalidParameter);
        return nullptr;
    }
    SystemDialogFont system = GetSystemDialogFont();
    bool ownFont = (description.style & DS_SETFONT) && !description.font.face.empty();
    DialogBaseUnits units = ownFont ? GetDialogFontBaseUnits(description.font.face, description.font.pointSize)
                                    : GetDialogFontBaseUnits(system.face, system.pointSize);
    RECT place = DialogUnitsToPixels(
        RECT{description.x, description.y, description.x + description.cx, description.y + description.cy}, units);
    // Created hidden, so that nothing shows while the controls are added and WM_INITDIALOG runs;
    // the template's WS_VISIBLE is honoured at the end.
    DWORD style = description.style & ~WS_VISIBLE;
    HWND dialog = CreateWindowExW(description.exStyle, u"#32770", description.title.c_str(), style, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, owner, nullptr,
                                  instance, nullptr);
    if (!dialog)
        return nullptr;
    HFONT font = nullptr;
    if (ownFont)
        if (DialogDrawingServices* drawing = installedDrawing.load())
            font = drawing->makeFont(description.font.face, description.font.pointSize, description.font.weight,
                                     description.font.italic, description.font.charSet);
    {
        DialogTable& table = dialogTable();
        std::lock_guard guard(table.lock);
        // The entry goes in before dialogWindowProcedure is installed, which looks it up. Messages
        // sent during CreateWindowExW came earlier, so the dialog procedure does not see them.
        table.dialogs[dialog] = DialogState{procedure, units, 0, false, 0, font};
    }
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogWindowProcedure));
    if (font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const DialogItem& item : description.items) {
        RECT rect = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, units);
        std::u16string className = itemClassName(item.windowClass);
        std::u16string title = item.title.isOrdinal ? std::u16string() : item.title.text;
        HWND control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), title.c_str(),
                                       item.style | WS_CHILD,
                                       rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, nullptr);
        if (!control) {
            // Destroying the half-built dialog leads to WM_NCDESTROY, where the entry is removed
            // and the font deleted.
            DestroyWindow(dialog);
            return nullptr;
        }
        if (font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Other classes give the low style bits their own meaning, so the class is checked too.
        // With several default buttons the id of the last one stays.
        if ((static_cast<DWORD>(item.style) & BS_TYPEMASK) == BS_DEFPUSHBUTTON && isPushButton(control))
            withDialog(dialog, [&](DialogState& state) { state.defaultId = static_cast<int>(item.id); });
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A nonzero answer asks for the default focus. A procedure that has set the focus itself
    // returns FALSE, and its choice is left alone.
    if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first)
        SetFocus(first);
    if (IsWindow(dialog) && (description.style & WS_VISIBLE) && !dialogHasEnded(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const void* dialogTemplate, size_t templateSize, HWND owner,
                                DLGPROC procedure, LPARAM param)
{
    DialogTemplateDescription description;
    if (!dialogTemplate || !ReadDialogTemplate(dialogTemplate, templateSize, description))
        return -1;
    // Nothing could ever answer the dialog: it ends as a cancelled one would.
    if (!GetEventSource())
        return IDCANCEL;
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    HWND dialog = CreateDialogIndirectParamW(instance, dialogTemplate, templateSize, owner, procedure, param);
    if (!dialog) {
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    // Shown even when the template lacks WS_VISIBLE, unless WM_INITDIALOG already ended it;
    // RunModalLoop then returns the result without handling a message.
    if (!dialogHasEnded(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    INT_PTR result = RunModalLoop(dialog);
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

void RunDialogMessageLoop(HWND window, const std::function<bool(MSG&)>& keys, const std::function<bool()>& ended)
{
    // Handles one message; false once the thread is to quit.
    auto handle = [&keys](MSG& msg) {
        if (msg.message == WM_QUIT) {
            // The thread's own loop must see the quit too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // What the filter or `keys` takes is not dispatched here: IsDialogMessageW, for one, has
        // already dispatched the messages it accepts.
        if (!CallMsgFilterW(&msg, MSGF_DIALOGBOX) && !keys(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return true;
    };
    bool running = true;
    while (running && !ended()) {
        MSG msg;
        // Posted messages and painting go first, so input waits until the window is up to date and
        // the idle work has run.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT)) {
            running = handle(msg);
            continue;
        }
        // Idle before the next input, as long as the window asks for more.
        LPARAM idleCount = 0;
        bool moreIdle = true;
        // DefDlgProcW answers WM_KICKIDLE with 0, so a dialog that does not handle it gets one per
        // round. One that leaves a nonzero value at DWLP_MSGRESULT gets more, counted 0, 1, 2 and
        // so on, until it declines, ends, or a posted or paint message waits.
        while (moreIdle && !ended())
            moreIdle = SendMessageW(window, WM_KICKIDLE, 0, idleCount++) != 0 &&
                !PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT);
        // An idle handler may have ended the window, and the next message then belongs to the loop
        // outside.
        if (ended())
            break;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            running = handle(msg);
            continue;
        }
        EventSource* source = GetEventSource();
        if (!source || source->exhausted()) {
            // Input that ran out ends the window as Cancel would: hidden before it is destroyed, so that
            // whoever watches it go sees it whole.
            ShowWindow(window, SW_HIDE);
            break;
        }
        // A source fed from elsewhere wakes the queue when it has an event.
        GetMessageW(&msg, nullptr, 0, 0);
        running = handle(msg);
    }
}

INT_PTR RunModalLoop(HWND dialog)
{
    RunDialogMessageLoop(
        dialog, [dialog](MSG& msg) { return IsDialogMessageW(dialog, &msg) != FALSE; },
        [dialog] { return dialogHasEnded(dialog); });
    INT_PTR result = IDCANCEL;
    bool ended = false;
    withDialog(dialog, [&](DialogState& state) {
        ended = state.ended;
        result = state.result;
    });
    // A loop left because of WM_QUIT, input that ran out or an entry that is gone has no result
    // from EndDialog, so it counts as cancelled.
    return ended ? result : IDCANCEL;
}

// Marks the dialog as ended and hides it, but does not destroy it: DialogBoxIndirectParamW does
// that after its loop, and for a modeless dialog it is up to the creator. A second call replaces
// the result. Hiding waits until the lock is released, because it sends messages whose handling
// takes the lock.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    bool found = withDialog(dialog, [&](DialogState& state) {
        state.ended = true;
        state.result = result;
    });
    if (!found)
        return FALSE;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case DM_GETDEFID: {
        int id = 0;
        withDialog(dialog, [&](DialogState& state) { id = state.defaultId; });
        return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID: {
        int previous = 0;
        withDialog(dialog, [&](DialogState& state) {
            previous = state.defaultId;
            state.defaultId = static_cast<int>(wParam);
        });
        if (previous != static_cast<int>(wParam)) {
            setDefaultLook(previous ? GetDlgItem(dialog, previous) : nullptr, false);
            setDefaultLook(wParam ? GetDlgItem(dialog, static_cast<int>(wParam)) : nullptr, true);
        }
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        // The low word of lParam decides what wParam means: when nonzero, the handle of the
        // control to focus; when zero, a direction, with a nonzero wParam going back.
        HWND next = LOWORD(static_cast<DWORD>(lParam)) ? reinterpret_cast<HWND>(wParam)
                                                       : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (next)
            SetFocus(next);
        return 0;
    }
    case WM_ERASEBKGND: {
        // Sent to the dialog itself so that its procedure can supply the brush, which
        // answersDirectly lets through. Without a brush the 0 returned below says the background
        // was not erased.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam,
                                                           reinterpret_cast<LPARAM>(dialog)));
        DialogDrawingServices* drawing = installedDrawing.load();
        if (!brush || !drawing || !wParam)
            return 0;
        RECT client;
        GetClientRect(dialog, &client);
        drawing->fillRect(reinterpret_cast<HDC>(wParam), client, brush);
        return 1;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Closing becomes a Cancel command, so the dialog procedure decides what happens. A
        // disabled Cancel button blocks it; without such a button the command still goes out, with
        // a null control. The message does not reach DefWindowProcW, which would destroy the
        // window.
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageW(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NCDESTROY: {
        HFONT font = nullptr;
        {
            DialogTable& table = dialogTable();
            std::lock_guard guard(table.lock);
            auto found = table.dialogs.find(dialog);
            if (found != table.dialogs.end()) {
                // The handle is copied before the entry is erased, and the font is deleted once
                // the lock is released. The controls that used it are destroyed before their
                // parent gets this message.
                font = found->second.font;
                table.dialogs.erase(found);
            }
        }
        if (font)
            if (DialogDrawingServices* drawing = installedDrawing.load())
                drawing->deleteFont(font);
        return 0;
    }
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_KICKIDLE:
        return 0;
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    DialogBaseUnits units;
    if (!rect || !withDialog(dialog, [&](DialogState& state) { units = state.units; }))
        return FALSE;
    *rect = DialogUnitsToPixels(*rect, units);
    return TRUE;
}

DialogBaseUnits GetDialogBaseUnitsOf(HWND dialog)
{
    // Stays 0 by 0 for a window that has no entry in the table.
    DialogBaseUnits units;
    withDialog(dialog, [&](DialogState& state) { units = state.units; });
    return units;
}

DialogDrawingServices* SetDialogDrawing(DialogDrawingServices* drawing)
{
    // The previous services are returned so that a caller can put them back; null uninstalls. The
    // pointer is not owned here.
    return installedDrawing.exchange(drawing);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves an empty string, so that a caller who ignores the count does not read stale text.
        if (text && maxCount > 0)
            text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, text, maxCount));
}
