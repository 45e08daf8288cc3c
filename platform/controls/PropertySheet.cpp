/*
 * Builds and runs property sheets and wizards: a dialog frame with tabs or Back/Next buttons
 * around child dialogs made from the callers' page templates. PropertySheetW gathers the pages,
 * measures them and creates the frame. WM_INITDIALOG then swaps in sheetWindowProcedure, lays the
 * frame out and shows the first page. Button clicks, tab notifications and PSM_ messages meet in
 * sheetSetCurrentPage, sheetApplyPages and sheetEnd, which ask the pages by WM_NOTIFY. The state
 * of a sheet sits in one table keyed by its window. Since a notified page can remove pages or
 * destroy the sheet, code here looks the state up again after such calls.
 */
#include "platform/controls/PropertySheet.h"

#include "platform/controls/StandardControls.h"
#include "platform/controls/TabControl.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A page as the sheet keeps it: a copy of the caller's structure whose texts point into the copy's own strings.
struct HPROPSHEETPAGE__ {
    // The page's dialog procedure and its callback are given the address of this member, so it has
    // to stay in place for as long as the handle lives.
    PROPSHEETPAGEW page;
    // These strings stay empty when the matching text is null or a resource id, as sheetKeptName
    // then keeps the pointer value itself.
    std::u16string templateName;
    std::u16string title;
    std::u16string headerTitle;
    std::u16string headerSubTitle;
};

namespace {

constexpr DWORD sheetInvalidParameter = 87;
// In dialog units of the sheet's font: the margin around the pages, a button and the gap between buttons.
constexpr int sheetMargin = 7;
// MapDialogRect turns these into pixels. With base units of 8 by 16, a button of 50 by 14 units is
// 100 by 28 pixels, the gap of 4 is 8 and the margin of 7 is 14.
constexpr int sheetButtonWidth = 50;
constexpr int sheetButtonHeight = 14;
constexpr int sheetButtonGap = 4;
// The header band of a PSH_WIZARD97 sheet above its top divider.
constexpr int sheetHeaderHeight = 36;
// An etched horizontal line (SS_ETCHEDHORZ).
constexpr DWORD sheetDividerStyle = 0x00000010;

// One page in its sheet. The handle belongs to the sheet from WM_INITDIALOG or a successful
// PSM_ADDPAGE on, and goes back to DestroyPropertySheetPage when the page or the sheet goes.
struct SheetPage {
    HPROPSHEETPAGE handle = nullptr;
    // Null until the page is first about to be shown. Pages that never got a window receive no
    // notifications.
    HWND window = nullptr;
    // Set and cleared by PSM_CHANGED and PSM_UNCHANGED, and cleared after a successful apply. The
    // Apply button is enabled while at least one page has it set.
    bool changed = false;
};

// Lives in sheetTable from WM_INITDIALOG to WM_NCDESTROY. A pointer to it must not be used after a
// call that could have destroyed the sheet.
struct SheetState {
    // Copied from the caller's header, which a modeless sheet can outlive.
    DWORD flags = 0;
    // In the order of the tab items, so one index serves both; whoever adds or removes a page has
    // to do the same to the tab.
    std::vector<SheetPage> pages;
    // An index into pages, or -1 before the first page is shown and after the last one is removed.
    int current = -1;
    // Null in a wizard, which has no tabs; code that touches it tests for that.
    HWND tab = nullptr;
    // Client coordinates of the sheet.
    RECT pageArea;
    // Set by sheetEnd. It stops the modal loop, and for a modeless sheet, whose window stays, it
    // makes PSM_GETCURRENTPAGEHWND answer 0 and PSM_GETRESULT give the result.
    bool ended = false;
    INT_PTR result = 0;
    // The dialog's own window procedure, under the sheet's.
    WNDPROC previous = nullptr;
};

// Interface thread only, as the windows are.
std::map<HWND, SheetState>& sheetTable()
{
    // Not freed at exit, so the table still exists for windows that are destroyed late.
    static auto* instance = new std::map<HWND, SheetState>;
    return *instance;
}

// Null for a window that is no sheet, or no longer one. A std::map leaves its other entries in
// place when one is added or erased, so the pointer holds until this sheet's own entry goes.
SheetState* sheetOf(HWND sheet)
{
    auto found = sheetTable().find(sheet);
    return found == sheetTable().end() ? nullptr : &found->second;
}

// What WM_INITDIALOG of the sheet gets: the header and the pages made for it.
struct SheetCreation {
    // Points to the caller's structure and is read during creation, while PropertySheetW is still
    // running.
    const PROPSHEETHEADERW* header = nullptr;
    std::vector<HPROPSHEETPAGE> pages;
    SIZE pageSize;
    // Set once the sheet has the pages, which it then frees with itself.
    bool taken = false;
};

bool sheetIsWizard(DWORD flags)
{
    return (flags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
}

// Returns what the page structure should hold: null and resource ids (small integers in pointer
// form) unchanged, otherwise a pointer into `store`. The string must not be moved or changed
// afterwards, since short texts lie inside the string object itself.
LPCWSTR sheetKeptName(LPCWSTR name, std::u16string& store)
{
    if (!name || IS_INTRESOURCE(name))
        return name;
    store = name;
    return store.c_str();
}

// The page's template from its instance; false when it is missing or damaged.
bool sheetPageTemplate(HPROPSHEETPAGE page, std::vector<BYTE>& bytes, DialogTemplateDescription& description)
{
    HRSRC found = FindResourceW(page->page.hInstance, page->page.pszTemplate, RT_DIALOG);
    if (!found)
        return false;
    // A resource that fails to load comes out as null data, which the test below catches.
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(page->page.hInstance, found)));
    DWORD size = SizeofResource(page->page.hInstance, found);
    if (!data || !ReadDialogTemplate(data, size, description))
        return false;
    bytes.assign(data, data + size);
    return true;
}

// The template's own font counts only if DS_SETFONT is set and a face is named; otherwise the
// system's dialog font is used. Two pages with the same dialog units can therefore differ in
// pixels.
DialogBaseUnits sheetTemplateUnits(const DialogTemplateDescription& description)
{
    if ((description.style & DS_SETFONT) && !description.font.face.empty())
        return GetDialogFontBaseUnits(description.font.face, description.font.pointSize);
    SystemDialogFont system = GetSystemDialogFont();
    return GetDialogFontBaseUnits(system.face, system.pointSize);
}

// With base units of 8 by 16, a template of 200 by 100 units gives 400 by 200 pixels.
SIZE sheetTemplatePixels(const DialogTemplateDescription& description)
{
    RECT rect = DialogUnitsToPixels(RECT{0, 0, description.cx, description.cy}, sheetTemplateUnits(description));
    return SIZE{rect.right, rect.bottom};
}

// Sends the page a WM_NOTIFY and returns its answer. A null page gives 0, which the callers read
// as consent. The page may do anything meanwhile, even destroy the sheet, so state pointers
// fetched before this call are stale after it.
LRESULT sheetNotifyPage(HWND sheet, HWND page, UINT code, LPARAM lParam = 0)
{
    if (!page)
        return 0;
    PSHNOTIFY notification;
    notification.hdr.hwndFrom = sheet;
    notification.hdr.idFrom = 0;
    notification.hdr.code = code;
    notification.lParam = lParam;
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
}

// Null when the sheet is gone, when no page is current, or when the current page has no window
// yet.
HWND sheetCurrentPageWindow(HWND sheet)
{
    SheetState* state = sheetOf(sheet);
    return state && state->current >= 0 ? state->pages[static_cast<size_t>(state->current)].window : nullptr;
}

// The text for the page's tab: its own title with PSP_USETITLE, otherwise the title in its
// template, or an empty text when the template cannot be read.
std::u16string sheetPageCaption(HPROPSHEETPAGE page)
{
    if (page->page.dwFlags & PSP_USETITLE)
        return page->title;
    std::vector<BYTE> bytes;
    DialogTemplateDescription description;
    return sheetPageTemplate(page, bytes, description) ? description.title : std::u16string();
}

// Makes the page's window as a child of the sheet over the page area; false when it cannot be made.
bool sheetCreatePageWindow(HWND sheet, size_t index)
{
    SheetState* state = sheetOf(sheet);
    HPROPSHEETPAGE page = state->pages[index].handle;
    // A callback that answers 0 to PSPCB_CREATE refuses the page, and no window is made.
    if ((page->page.dwFlags & PSP_USECALLBACK) && page->page.pfnCallback &&
        !page->page.pfnCallback(nullptr, PSPCB_CREATE, &page->page))
        return false;
    std::vector<BYTE> bytes;
    DialogTemplateDescription description;
    if (!sheetPageTemplate(page, bytes, description))
        return false;
    // Templates are often written as stand-alone dialogs. Popup and caption styles would give the
    // page a frame of its own, and WS_VISIBLE would show it before sheetSetCurrentPage has had its
    // PSN_SETACTIVE answer.
    description.style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | WS_DISABLED);
    description.style |= WS_CHILD;
    description.x = description.y = 0;
    if (!WriteDialogTemplate(description, bytes))
        return false;
    // The page's procedure finds its PROPSHEETPAGEW in the lParam of WM_INITDIALOG.
    HWND window = CreateDialogIndirectParamW(page->page.hInstance, bytes.data(), bytes.size(), sheet,
                                             page->page.pfnDlgProc, reinterpret_cast<LPARAM>(&page->page));
    if (!window)
        return false;
    // The page may have been removed while it was made.
    state = sheetOf(sheet);
    if (!state || index >= state->pages.size() || state->pages[index].handle != page) {
        // No entry refers to this window now, so nothing else would destroy it.
        DestroyWindow(window);
        return false;
    }
    state->pages[index].window = window;
    const RECT& area = state->pageArea;
    // Above the tab control, whose window lies under the page area.
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE);
    return true;
}

void sheetFocusFirstControl(HWND sheet)
{
    // Takes the page's first tab stop, or the tab control when the page has none. In a wizard
    // without either the focus stays where it is.
    HWND page = sheetCurrentPageWindow(sheet);
    HWND first = page ? GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
    SheetState* state = sheetOf(sheet);
    if (!first && state)
        first = state->tab;
    if (first)
        SetFocus(first);
}

int sheetPageIndexOfId(const SheetState& state, LPARAM id);

// Shows page `index`; with `askCurrent` the current page may refuse to be
// left. A wizard stepping in `direction` (Back -1, Next 1) goes on past a
// page that answers PSN_SETACTIVE with -1, or to the page whose template id
// it answers; with nowhere to go the current page stays. False when nothing
// changed.
bool sheetSetCurrentPage(HWND sheet, int index, bool askCurrent, int direction = 0)
{
    SheetState* state = sheetOf(sheet);
    if (!state || index < 0 || index >= static_cast<int>(state->pages.size()))
        return false;
    // Both are remembered because `current` moves to the new page before that page has accepted;
    // they are needed to go back.
    HWND old = sheetCurrentPageWindow(sheet);
    int oldIndex = state->current;
    // A nonzero answer to PSN_KILLACTIVE means the page will not be left. Callers that have
    // already asked pass askCurrent as false, so the page is not asked twice.
    if (askCurrent && old && sheetNotifyPage(sheet, old, PSN_KILLACTIVE))
        return false;
    HWND window = nullptr;
    // Each page is tried once at most, so answers that point round in a circle end.
    for (size_t tries = 0;; ++tries) {
        state = sheetOf(sheet);
        if (!state || index < 0 || index >= static_cast<int>(state->pages.size()) || tries > state->pages.size())
            break;
        // Making the window runs the page's code, which can add or remove pages and shift the
        // indices. The handle identifies the page, and its place is looked up again afterwards.
        HPROPSHEETPAGE wanted = state->pages[static_cast<size_t>(index)].handle;
        if (!state->pages[static_cast<size_t>(index)].window &&
            !sheetCreatePageWindow(sheet, static_cast<size_t>(index)))
            break;
        state = sheetOf(sheet);
        if (!state)
            return false;
        auto place = std::find_if(state->pages.begin(), state->pages.end(),
                                  [&](const SheetPage& page) { return page.handle == wanted; });
        if (place == state->pages.end())
            break;
        // Set before PSN_SETACTIVE, so that messages the page sends while answering already find
        // it as the current page.
        state->current = static_cast<int>(place - state->pages.begin());
        HWND candidate = place->window;
        // Outside a wizard step the answer to PSN_SETACTIVE is ignored and the page is shown
        // regardless.
        bool stepping = direction != 0 && sheetIsWizard(state->flags);
        if (state->tab)
            SendMessageW(state->tab, TCM_SETCURSEL, static_cast<WPARAM>(state->current), 0);
        LRESULT answer = sheetNotifyPage(sheet, candidate, PSN_SETACTIVE);
        state = sheetOf(sheet);
        if (!state)
            return false;
        if (!stepping || answer == 0) {
            window = candidate;
            break;
        }
        // Stepping Next from page 1 to page 2, an answer of -1 goes on to page 3 and an answer of
        // 105 to the page with template id 105. If page 2 was the last, or no page has that id,
        // the index is out of range, the loop ends without a window and page 1 stays.
        index = answer == -1 ? state->current + direction : sheetPageIndexOfId(*state, answer);
    }
    if (!window || !IsWindow(window)) {
        // Nowhere to go: the page that was in front stays there.
        if (SheetState* kept = sheetOf(sheet); kept && old) {
            // The old page is searched by its window, as removals may have moved it; its old index
            // serves when it is not found.
            int back = oldIndex;
            for (size_t i = 0; i < kept->pages.size(); ++i)
                if (kept->pages[i].window == old)
                    back = static_cast<int>(i);
            kept->current = back;
            if (kept->tab)
                SendMessageW(kept->tab, TCM_SETCURSEL, static_cast<WPARAM>(back), 0);
        }
        return false;
    }
    // The old page is hidden only once the new one has accepted, so a failed change leaves it in
    // view. Its window is kept, with what was entered in it, for the next visit.
    if (old && old != window)
        ShowWindow(old, SW_HIDE);
    ShowWindow(window, SW_SHOW);
    // The focus the hidden page had goes to the tabs, as the arrows then step through them.
    state = sheetOf(sheet);
    if (state && state->tab && (GetFocus() == sheet || !GetFocus()) && IsWindowVisible(sheet))
        SetFocus(state->tab);
    return true;
}

// Gives -1 for an unknown handle, which sheetSetCurrentPage and sheetRemovePage then turn down as
// out of range.
int sheetPageIndexOf(const SheetState& state, HPROPSHEETPAGE handle)
{
    for (size_t i = 0; i < state.pages.size(); ++i)
        if (state.pages[i].handle == handle)
            return static_cast<int>(i);
    return -1;
}

// A null window matches nothing; otherwise it would find the first page whose window has not been
// made yet.
int sheetPageIndexOfWindow(const SheetState& state, HWND window)
{
    for (size_t i = 0; i < state.pages.size(); ++i)
        if (window && state.pages[i].window == window)
            return static_cast<int>(i);
    return -1;
}

// Compares the template pointer as a number, which suits pages named by resource id. A page named
// by a string has the address of the sheet's own copy here, the value PSM_INDEXTOID answers.
int sheetPageIndexOfId(const SheetState& state, LPARAM id)
{
    for (size_t i = 0; i < state.pages.size(); ++i)
        if (reinterpret_cast<LPARAM>(state.pages[i].handle->page.pszTemplate) == id)
            return static_cast<int>(i);
    return -1;
}

// Records the outcome. A modal sheet is also ended as a dialog and destroyed by PropertySheetW
// after its loop; a modeless one keeps its window until its owner destroys it.
void sheetEnd(HWND sheet, INT_PTR result)
{
    SheetState* state = sheetOf(sheet);
    if (!state)
        return;
    state->ended = true;
    state->result = result;
    if (!(state->flags & PSH_MODELESS))
        EndDialog(sheet, result);
}

// Returns a copy of the window list, so the callers can notify page after page even when an answer
// changes the sheet's page list.
std::vector<HWND> sheetMadePages(HWND sheet)
{
    std::vector<HWND> windows;
    if (SheetState* state = sheetOf(sheet))
        for (const SheetPage& page : state->pages)
            if (page.window)
                windows.push_back(page.window);
    return windows;
}

void sheetEnableApply(HWND sheet)
{
    SheetState* state = sheetOf(sheet);
    bool any = state && std::any_of(state->pages.begin(), state->pages.end(),
                                    [](const SheetPage& page) { return page.changed; });
    if (HWND apply = GetDlgItem(sheet, ID_APPLY_NOW))
        EnableWindow(apply, any ? TRUE : FALSE);
}

// Applies every made page; false when one refused (and, asking for it, was made the current page).
bool sheetApplyPages(HWND sheet, bool closing)
{
    // The current page is validated first, and its refusal stops the apply before a page has been
    // sent PSN_APPLY.
    if (HWND current = sheetCurrentPageWindow(sheet); current && sheetNotifyPage(sheet, current, PSN_KILLACTIVE))
        return false;
    for (HWND page : sheetMadePages(sheet)) {
        // The lParam tells the page whether the sheet is closing (OK) or staying open (Apply).
        // Pages earlier in the order have already applied when a later one refuses.
        LRESULT answer = sheetNotifyPage(sheet, page, PSN_APPLY, closing ? TRUE : FALSE);
        if (answer == PSNRET_INVALID_NOCHANGEPAGE) {
            // The refusing page comes to the front without asking the current one, which has
            // already agreed to be left.
            if (SheetState* state = sheetOf(sheet))
                sheetSetCurrentPage(sheet, sheetPageIndexOfWindow(*state, page), false);
            return false;
        }
        if (answer == PSNRET_INVALID)
            return false;
    }
    // Reached only when no page refused. After a refusal the marks stay, and with them the Apply
    // button.
    if (SheetState* state = sheetOf(sheet))
        for (SheetPage& page : state->pages)
            page.changed = false;
    sheetEnableApply(sheet);
    return true;
}

// One press of Back or Next. The page's answer decides: -1 stays, 0 goes to the neighbour, another
// value names a template id. From page 1, Next with answer 0 aims at page 2. Back on page 0 aims
// at -1, which sheetSetCurrentPage turns down.
void sheetWizardStep(HWND sheet, UINT code, int direction)
{
    HWND current = sheetCurrentPageWindow(sheet);
    LRESULT answer = sheetNotifyPage(sheet, current, code);
    SheetState* state = sheetOf(sheet);
    if (answer == -1 || !state)
        return;
    int target = answer == 0 ? state->current + direction : sheetPageIndexOfId(*state, answer);
    // The current page gets PSN_KILLACTIVE as well, after its PSN_WIZBACK or PSN_WIZNEXT, and can
    // still refuse.
    sheetSetCurrentPage(sheet, target, true, direction);
}

void sheetSetDefaultButton(HWND sheet, int id)
{
    SendMessageW(sheet, DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

void sheetSetWizardButtons(HWND sheet, DWORD buttons)
{
    SheetState* state = sheetOf(sheet);
    if (!state)
        return;
    HWND back = GetDlgItem(sheet, ID_WIZBACK);
    HWND next = GetDlgItem(sheet, ID_WIZNEXT);
    HWND finish = GetDlgItem(sheet, ID_WIZFINISH);
    if (back)
        EnableWindow(back, (buttons & PSWIZB_BACK) ? TRUE : FALSE);
    if (next)
        EnableWindow(next, (buttons & PSWIZB_NEXT) ? TRUE : FALSE);
    // PSWIZB_DISABLEDFINISH shows Finish greyed. With Back and Finish given and no
    // PSH_WIZARDHASFINISH, Back is enabled, Next is hidden, and Finish stands in its place as the
    // default button.
    bool finishWanted = (buttons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (finish) {
        EnableWindow(finish, (buttons & PSWIZB_FINISH) ? TRUE : FALSE);
        // Without PSH_WIZARDHASFINISH, Finish takes Next's place when it is wanted.
        if (!(state->flags & PSH_WIZARDHASFINISH)) {
            ShowWindow(finish, finishWanted ? SW_SHOW : SW_HIDE);
            if (next)
                ShowWindow(next, finishWanted ? SW_HIDE : SW_SHOW);
        }
    }
    sheetSetDefaultButton(sheet, (buttons & PSWIZB_FINISH) ? ID_WIZFINISH : ID_WIZNEXT);
}

// A control of the frame, in the frame's font.
HWND sheetMakeControl(HWND sheet, LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, int id)
{
    // The rectangle is in client pixels of the sheet. For a child window the menu argument carries
    // the control id, by which GetDlgItem finds it later.
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, sheet,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    // A new control does not take over its parent's font, so it is handed the sheet's; the sizes
    // were worked out for that font.
    if (control)
        SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(SendMessageW(sheet, WM_GETFONT, 0, 0)), FALSE);
    return control;
}

struct SheetFrameButton {
    int id;
    LPCWSTR text;
    // A button that is not shown is still made, so that it can appear later.
    bool shown;
    // Adjacent to the button before it, without the gap.
    bool joined;
};

// Lays the buttons out from the right edge, the last one of the list rightmost.
void sheetMakeButtons(HWND sheet, const std::vector<SheetFrameButton>& buttons, int top, int right, int defaultId)
{
    RECT size = {0, 0, sheetButtonWidth, sheetButtonHeight};
    MapDialogRect(sheet, &size);
    RECT gapRect = {0, 0, sheetButtonGap, 0};
    MapDialogRect(sheet, &gapRect);
    int x = right;
    // Runs from the last button to the first. With a right edge of 330, buttons 100 wide and a gap
    // of 8, Cancel takes 230 to 330 and OK, before it in the list, 122 to 222.
    for (size_t i = buttons.size(); i-- > 0;) {
        const SheetFrameButton& button = buttons[i];
        RECT rect{x - size.right, top, x, top + size.bottom};
        DWORD style = WS_TABSTOP | (button.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND made = sheetMakeControl(sheet, u"Button", button.text, style, rect, button.id);
        if (made && !button.shown)
            ShowWindow(made, SW_HIDE);
        // Finish without its own place shares Next's.
        bool sharesPlace = button.id == ID_WIZFINISH && !button.shown;
        // Leaving x alone puts the next button made, which is Next, on the same rectangle as the
        // hidden Finish. sheetSetWizardButtons then shows one or the other.
        if (!sharesPlace)
            x = rect.left - (button.joined ? 0 : gapRect.right);
    }
}

// One page with PSP_HASHELP is enough to give the whole sheet its Help button.
bool sheetAnyPageHasHelp(const SheetState& state)
{
    return std::any_of(state.pages.begin(), state.pages.end(),
                       [](const SheetPage& page) { return (page.handle->page.dwFlags & PSP_HASHELP) != 0; });
}

// The frame's controls and size around pages of `pageSize`.
void sheetLayOut(HWND sheet, SIZE pageSize)
{
    SheetState* state = sheetOf(sheet);
    DWORD flags = state->flags;
    RECT margin = {0, 0, sheetMargin, sheetMargin};
    MapDialogRect(sheet, &margin);
    RECT button = {0, 0, sheetButtonWidth, sheetButtonHeight};
    MapDialogRect(sheet, &button);
    bool help = (flags & PSH_HASHELP) || sheetAnyPageHasHelp(*state);
    int buttonTop = 0;
    int width = 0;
    std::vector<SheetFrameButton> buttons;
    if (!sheetIsWizard(flags)) {
        // Made at the size of the pages first and resized below, once its items are in: the room
        // the tabs take depends on them.
        HWND tab = sheetMakeControl(sheet, WC_TABCONTROLW, u"", WS_TABSTOP, RECT{margin.right, margin.bottom,
                               margin.right + pageSize.cx, margin.bottom + pageSize.cy}, PropertySheetTabControlId);
        state = sheetOf(sheet);
        state->tab = tab;
        for (const SheetPage& page : state->pages) {
            std::u16string caption = sheetPageCaption(page.handle);
            TCITEMW item;
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)),
                         reinterpret_cast<LPARAM>(&item));
        }
        RECT outer = {0, 0, pageSize.cx, pageSize.cy};
        // TRUE grows a page-sized rectangle to the tab control around it. The call with FALSE
        // further down goes the other way, from the control's rectangle to the area inside the
        // tabs.
        SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&outer));
        int tabWidth = outer.right - outer.left;
        int tabHeight = outer.bottom - outer.top;
        MoveWindow(tab, margin.right, margin.bottom, tabWidth, tabHeight, TRUE);
        RECT area = {0, 0, tabWidth, tabHeight};
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        // The area came in the tab control's coordinates; adding the control's position gives
        // those of the sheet, in which the pages are placed.
        area.left += margin.right;
        area.right += margin.right;
        area.top += margin.bottom;
        area.bottom += margin.bottom;
        state->pageArea = area;
        buttonTop = margin.bottom + tabHeight + margin.bottom;
        width = tabWidth + 2 * margin.right;
        buttons = {{IDOK, u"OK", true, false}, {IDCANCEL, u"Cancel", true, false}};
        if (!(flags & PSH_NOAPPLYNOW))
            buttons.push_back({ID_APPLY_NOW, u"&Apply", true, false});
    } else {
        int top = margin.bottom;
        width = pageSize.cx + 2 * margin.right;
        if (flags & PSH_WIZARD97) {
            RECT header = {0, 0, 0, sheetHeaderHeight};
            MapDialogRect(sheet, &header);
            sheetMakeControl(sheet, u"Static", u"", sheetDividerStyle, RECT{0, header.bottom, width, header.bottom + 2},
                        PropertySheetTopDivider);
            top = header.bottom + 2 + margin.bottom;
        }
        state = sheetOf(sheet);
        // Has to be set before the first page window is made, since sheetCreatePageWindow places
        // the page by it.
        state->pageArea = RECT{margin.right, top, margin.right + pageSize.cx, top + pageSize.cy};
        // With margins of 14 and a page 200 high, no header band: the page starts at 14, the
        // divider at 228 and the buttons at 244.
        int divider = top + pageSize.cy + margin.bottom;
        sheetMakeControl(sheet, u"Static", u"", sheetDividerStyle, RECT{0, divider, width, divider + 2},
                    PropertySheetBottomDivider);
        buttonTop = divider + 2 + margin.bottom;
        // Without PSH_WIZARDHASFINISH the Finish button is made hidden and shares the place of
        // Next.
        bool ownFinish = (flags & PSH_WIZARDHASFINISH) != 0;
        buttons = {{ID_WIZBACK, u"< &Back", true, false}, {ID_WIZNEXT, u"&Next >", true, true}};
        buttons.push_back({ID_WIZFINISH, u"Finish", ownFinish, false});
        buttons.push_back({IDCANCEL, u"Cancel", true, false});
    }
    if (help)
        buttons.push_back({IDHELP, u"&Help", true, false});
    RECT gap = {0, 0, sheetButtonGap, 0};
    MapDialogRect(sheet, &gap);
    int shown = static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](const SheetFrameButton& b) {
        return b.shown;
    }));
    // The frame is as wide as the pages or the button row need, whichever is more. Three buttons
    // 100 wide with gaps of 8 and margins of 14 need 3 * 108 - 8 + 28 = 344 pixels. A hidden
    // Finish is not counted, as it takes no room.
    width = std::max<int>(width, shown * (button.right + gap.right) - gap.right + 2 * margin.right);
    // The dividers run across the whole frame, also when the buttons made it wider than the pages.
    for (int id : {PropertySheetTopDivider, PropertySheetBottomDivider})
        if (HWND divider = GetDlgItem(sheet, id)) {
            RECT line;
            GetWindowRect(divider, &line);
            // GetWindowRect gives screen coordinates, while MoveWindow wants a child's position in
            // its parent's client area.
            MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&line), 2);
            MoveWindow(divider, 0, line.top, width, line.bottom - line.top, TRUE);
        }
    int defaultId = sheetIsWizard(flags) ? ID_WIZNEXT : IDOK;
    sheetMakeButtons(sheet, buttons, buttonTop, width - margin.right, defaultId);
    sheetSetDefaultButton(sheet, defaultId);
    // Nothing has changed yet; PSM_CHANGED from a page enables it.
    if (HWND apply = GetDlgItem(sheet, ID_APPLY_NOW))
        EnableWindow(apply, FALSE);
    RECT place;
    GetWindowRect(sheet, &place);
    MoveWindow(sheet, place.left, place.top, width, buttonTop + button.bottom + margin.bottom, TRUE);
    // Comes before the first page is shown, so a page that sets its own buttons during
    // PSN_SETACTIVE has the last word.
    if (sheetIsWizard(flags))
        sheetSetWizardButtons(sheet, PSWIZB_BACK | PSWIZB_NEXT);
}

bool sheetInitialise(HWND sheet, SheetCreation& creation)
{
    const PROPSHEETHEADERW& header = *creation.header;
    // The entry exists already, with `previous` filled in by sheetProcedure.
    SheetState& state = sheetTable()[sheet];
    // From here WM_NCDESTROY frees the pages. Setting this before anything can fail keeps
    // PropertySheetW from freeing them a second time.
    creation.taken = true;
    state.flags = header.dwFlags;
    for (HPROPSHEETPAGE page : creation.pages)
        state.pages.push_back(SheetPage{page, nullptr, false});
    sheetLayOut(sheet, creation.pageSize);
    // A start page out of range falls back to the first.
    UINT start = header.nStartPage < creation.pages.size() ? header.nStartPage : 0;
    // A sheet without pages is allowed and stays empty; one whose start page cannot be shown
    // fails, and the caller destroys it.
    if (!creation.pages.empty() && !sheetSetCurrentPage(sheet, static_cast<int>(start), false))
        return false;
    if ((header.dwFlags & PSH_USECALLBACK) && header.pfnCallback)
        header.pfnCallback(sheet, PSCB_INITIALIZED, 0);
    // The callback, like the pages before it, can have destroyed the sheet.
    if (IsWindow(sheet))
        sheetFocusFirstControl(sheet);
    return IsWindow(sheet) != FALSE;
}

void sheetRemovePage(HWND sheet, int index)
{
    SheetState* state = sheetOf(sheet);
    if (!state || index < 0 || index >= static_cast<int>(state->pages.size()))
        return;
    // The current page makes way for a neighbour first, as a removed page must not stay in view.
    if (index == state->current) {
        // Of pages 0 to 2, removing page 1 brings page 2 forward, and removing page 2 brings page
        // 1 forward. The only page has no neighbour and leaves `current` at -1.
        int neighbour = index + 1 < static_cast<int>(state->pages.size()) ? index + 1 : index - 1;
        if (neighbour >= 0)
            sheetSetCurrentPage(sheet, neighbour, false);
        // Showing the neighbour ran page code, so the sheet and the range of the index are checked
        // again.
        state = sheetOf(sheet);
        if (!state || index >= static_cast<int>(state->pages.size()))
            return;
        if (index == state->current)
            state->current = -1;
    }
    // Copied out and erased before the window is destroyed, so messages sent during the
    // destruction no longer find the page in the list.
    SheetPage removed = state->pages[static_cast<size_t>(index)];
    state->pages.erase(state->pages.begin() + index);
    // With page 2 current, removing page 1 makes the same page number 1.
    if (state->current > index)
        --state->current;
    if (state->tab) {
        SendMessageW(state->tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
        if (state->current >= 0)
            SendMessageW(state->tab, TCM_SETCURSEL, static_cast<WPARAM>(state->current), 0);
    }
    // The window goes before the structure, because the page's procedure may still use its
    // PROPSHEETPAGEW while it is being destroyed.
    if (removed.window)
        DestroyWindow(removed.window);
    DestroyPropertySheetPage(removed.handle);
    sheetEnableApply(sheet);
}

LRESULT sheetPressButton(HWND sheet, WPARAM which)
{
    // In the order of the PSBTN_ values, which index it: 0 is Back, 2 Finish, 6 Help.
    static constexpr int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (which >= std::size(ids))
        return FALSE;
    int id = ids[which];
    // A button that does not exist or is disabled cannot be pressed by message either. Otherwise
    // the press takes the same WM_COMMAND way as a click.
    HWND button = GetDlgItem(sheet, id);
    if (!button || !IsWindowEnabled(button))
        return FALSE;
    SendMessageW(sheet, WM_COMMAND, MAKELONG(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return TRUE;
}

// True when the id is one of the sheet's own buttons, even if a page then refused; false lets the
// message go on to the dialog's handling.
bool sheetCommand(HWND sheet, WORD id)
{
    switch (id) {
    case IDOK:
        if (sheetApplyPages(sheet, true))
            sheetEnd(sheet, IDOK);
        return true;
    case IDCANCEL: {
        // A nonzero answer from the current page keeps the sheet open. Otherwise the pages with
        // windows get PSN_RESET, to drop their changes, before the sheet ends.
        if (sheetNotifyPage(sheet, sheetCurrentPageWindow(sheet), PSN_QUERYCANCEL))
            return true;
        for (HWND page : sheetMadePages(sheet))
            sheetNotifyPage(sheet, page, PSN_RESET, TRUE);
        sheetEnd(sheet, IDCANCEL);
        return true;
    }
    case ID_APPLY_NOW:
        sheetApplyPages(sheet, false);
        return true;
    case IDHELP:
        sheetNotifyPage(sheet, sheetCurrentPageWindow(sheet), PSN_HELP);
        return true;
    case ID_WIZBACK:
        sheetWizardStep(sheet, PSN_WIZBACK, -1);
        return true;
    case ID_WIZNEXT:
        sheetWizardStep(sheet, PSN_WIZNEXT, 1);
        return true;
    case ID_WIZFINISH:
        // Finish asks only the current page and sends no PSN_APPLY. A nonzero answer keeps the
        // wizard open.
        if (!sheetNotifyPage(sheet, sheetCurrentPageWindow(sheet), PSN_WIZFINISH))
            sheetEnd(sheet, ID_WIZFINISH);
        return true;
    default:
        return false;
    }
}

// The answer of a sheet message; nullopt for a message that is no sheet message.
std::optional<LRESULT> sheetMessage(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    SheetState* state = sheetOf(sheet);
    if (!state)
        return std::nullopt;
    switch (message) {
    case PSM_SETCURSEL: {
        auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam);
        // A page handle in lParam takes precedence over the index in wParam.
        int index = page ? sheetPageIndexOf(*state, page) : static_cast<int>(wParam);
        return sheetSetCurrentPage(sheet, index, true) ? TRUE : FALSE;
    }
    case PSM_SETCURSELID:
        return sheetSetCurrentPage(sheet, sheetPageIndexOfId(*state, lParam), true) ? TRUE : FALSE;
    case PSM_ADDPAGE: {
        auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam);
        std::vector<BYTE> bytes;
        DialogTemplateDescription description;
        // A handle that is already in the sheet is refused, as it would otherwise be freed twice.
        // After FALSE the page still belongs to the caller; once it is in the list the sheet frees
        // it.
        if (!page || state->pages.size() >= MAXPROPPAGES || sheetPageIndexOf(*state, page) >= 0 ||
            !sheetPageTemplate(page, bytes, description))
            return FALSE;
        state->pages.push_back(SheetPage{page, nullptr, false});
        if (state->tab) {
            std::u16string caption = sheetPageCaption(page);
            TCITEMW item;
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            SendMessageW(state->tab, TCM_INSERTITEMW, state->pages.size() - 1, reinterpret_cast<LPARAM>(&item));
        }
        // A sheet that had no current page shows its first one now.
        if (sheetOf(sheet)->current < 0)
            sheetSetCurrentPage(sheet, 0, false);
        return TRUE;
    }
    case PSM_REMOVEPAGE:
        sheetRemovePage(sheet, lParam ? sheetPageIndexOf(*state, reinterpret_cast<HPROPSHEETPAGE>(lParam))
                                 : static_cast<int>(wParam));
        return TRUE;
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
        // Pages report themselves by window; an unknown window changes no mark.
        int index = sheetPageIndexOfWindow(*state, reinterpret_cast<HWND>(wParam));
        if (index >= 0)
            state->pages[static_cast<size_t>(index)].changed = message == PSM_CHANGED;
        sheetEnableApply(sheet);
        return TRUE;
    }
    case PSM_APPLY:
        return sheetApplyPages(sheet, false) ? TRUE : FALSE;
    case PSM_SETWIZBUTTONS:
        sheetSetWizardButtons(sheet, static_cast<DWORD>(lParam));
        return TRUE;
    case PSM_PRESSBUTTON:
        return sheetPressButton(sheet, wParam);
    case PSM_GETTABCONTROL:
        return reinterpret_cast<LRESULT>(state->tab);
    case PSM_ISDIALOGMESSAGE:
        return PropertySheetDialogMessage(sheet, reinterpret_cast<MSG*>(lParam));
    case PSM_GETCURRENTPAGEHWND:
        // An owner of a modeless sheet can poll this: 0 after the end tells it to destroy the
        // window.
        return state->ended ? 0 : reinterpret_cast<LRESULT>(sheetCurrentPageWindow(sheet));
    case PSM_SETTITLEW:
        if (lParam && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(lParam)))
            SetWindowTextW(sheet, reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    case PSM_SETFINISHTEXTW: {
        HWND finish = GetDlgItem(sheet, ID_WIZFINISH);
        if (!finish)
            return FALSE;
        SetWindowTextW(finish, reinterpret_cast<LPCWSTR>(lParam));
        // The changed text announces that the wizard can only be finished now, so Back and Next go
        // and Finish becomes the default.
        for (int hidden : {ID_WIZBACK, ID_WIZNEXT})
            if (HWND button = GetDlgItem(sheet, hidden))
                ShowWindow(button, SW_HIDE);
        EnableWindow(finish, TRUE);
        ShowWindow(finish, SW_SHOW);
        sheetSetDefaultButton(sheet, ID_WIZFINISH);
        return TRUE;
    }
    case PSM_HWNDTOINDEX:
        return sheetPageIndexOfWindow(*state, reinterpret_cast<HWND>(wParam));
    case PSM_INDEXTOHWND:
        // Also 0 for a page that has not been shown yet, as its window is still to be made.
        return wParam < state->pages.size() ? reinterpret_cast<LRESULT>(state->pages[wParam].window) : 0;
    case PSM_PAGETOINDEX:
        return sheetPageIndexOf(*state, reinterpret_cast<HPROPSHEETPAGE>(lParam));
    case PSM_INDEXTOPAGE:
        return wParam < state->pages.size() ? reinterpret_cast<LRESULT>(state->pages[wParam].handle) : 0;
    case PSM_IDTOINDEX:
        return sheetPageIndexOfId(*state, lParam);
    case PSM_INDEXTOID:
        return wParam < state->pages.size()
            ? reinterpret_cast<LRESULT>(state->pages[wParam].handle->page.pszTemplate)
            : 0;
    case PSM_GETRESULT:
        // -1 while the sheet is still running.
        return state->ended ? state->result : -1;
    default:
        return std::nullopt;
    }
}

// The sheet's messages once it is made; what it does not handle goes on to the dialog's own handling.
LRESULT sheetWindowProcedure(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    SheetState* state = sheetOf(sheet);
    // Read before the message is handled, because handling it can remove the state that holds it.
    WNDPROC previous = state ? state->previous : nullptr;
    switch (message) {
    case WM_COMMAND:
        if (sheetCommand(sheet, LOWORD(static_cast<DWORD>(wParam))))
            return 0;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the sheet's own tab control is handled here; other notifications go on to the
        // dialog.
        if (!header || !state || header->hwndFrom != state->tab)
            break;
        if (header->code == TCN_SELCHANGING) {
            HWND current = sheetCurrentPageWindow(sheet);
            // TRUE keeps the tab control from changing. The page has been asked here, so
            // TCN_SELCHANGE switches without asking again.
            return current && sheetNotifyPage(sheet, current, PSN_KILLACTIVE) ? TRUE : FALSE;
        }
        if (header->code == TCN_SELCHANGE)
            sheetSetCurrentPage(sheet, static_cast<int>(SendMessageW(state->tab, TCM_GETCURSEL, 0, 0)), false);
        return 0;
    }
    case WM_NCDESTROY: {
        // The child windows are already gone at WM_NCDESTROY, so no page procedure uses the page
        // structures freed below.
        LRESULT result = CallWindowProcW(previous, sheet, message, wParam, lParam);
        auto found = sheetTable().find(sheet);
        if (found != sheetTable().end()) {
            // The entry is erased before the pages are freed, so a PSPCB_RELEASE callback that
            // sends a message to the sheet meets no half-freed list.
            std::vector<SheetPage> pages = std::move(found->second.pages);
            sheetTable().erase(found);
            for (const SheetPage& page : pages)
                DestroyPropertySheetPage(page.handle);
        }
        return result;
    }
    default:
        // An answer of 0 is still an answer; only nullopt passes the message on.
        if (std::optional<LRESULT> answer = sheetMessage(sheet, message, wParam, lParam))
            return *answer;
        break;
    }
    return CallWindowProcW(previous, sheet, message, wParam, lParam);
}

// The dialog procedure only makes the sheet: from then on its own window
// procedure answers, so that sheet messages answer directly.
INT_PTR sheetProcedure(HWND sheet, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    SheetState& state = sheetTable()[sheet];
    // Swapped before the pages are made, so that sheet messages they send while starting up are
    // answered.
    state.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sheetWindowProcedure)));
    if (!sheetInitialise(sheet, *reinterpret_cast<SheetCreation*>(lParam)))
        DestroyWindow(sheet);
    // FALSE tells the dialog manager that the focus has been set already, by
    // sheetFocusFirstControl.
    return FALSE;
}

// A sheet that was destroyed without being ended counts as ended too; otherwise the modal loop
// would wait for a window that no longer exists.
bool sheetEnded(HWND sheet)
{
    SheetState* state = sheetOf(sheet);
    return !state || state->ended || !IsWindow(sheet);
}

// The sheet's own modal loop: the dialog manager's, with the sheet's keys (PropertySheetDialogMessage) first.
INT_PTR sheetRun(HWND sheet)
{
    RunDialogMessageLoop(
        sheet, [sheet](MSG& msg) { return PropertySheetDialogMessage(sheet, &msg) != FALSE; },
        [sheet] { return sheetEnded(sheet); });
    SheetState* state = sheetOf(sheet);
    // A sheet destroyed from outside left no result and counts as cancelled.
    return state && state->ended ? state->result : IDCANCEL;
}

} // namespace

HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page)
{
    // Accepts the structure sizes from the first to the third version. Templates in memory
    // (PSP_DLGINDIRECT) are refused, as pages are read from resources here.
    if (!page || page->dwSize < PROPSHEETPAGEW_V1_SIZE || page->dwSize > PROPSHEETPAGEW_V3_SIZE ||
        (page->dwFlags & PSP_DLGINDIRECT) || !page->pszTemplate) {
        SetLastError(sheetInvalidParameter);
        return nullptr;
    }
    auto made = std::make_unique<HPROPSHEETPAGE__>();
    made->page = *page;
    if (page->dwSize < PROPSHEETPAGEW_V2_SIZE) {
        made->page.pszHeaderTitle = nullptr;
        made->page.pszHeaderSubTitle = nullptr;
    }
    if (page->dwSize < PROPSHEETPAGEW_V3_SIZE)
        made->page.hActCtx = nullptr;
    made->page.pszTemplate = sheetKeptName(page->pszTemplate, made->templateName);
    made->page.pszTitle = sheetKeptName(made->page.pszTitle, made->title);
    made->page.pszHeaderTitle = sheetKeptName(made->page.pszHeaderTitle, made->headerTitle);
    made->page.pszHeaderSubTitle = sheetKeptName(made->page.pszHeaderSubTitle, made->headerSubTitle);
    // The caller owns the handle until a sheet takes it over; a page that never enters a sheet has
    // to be freed with DestroyPropertySheetPage.
    return made.release();
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page)
{
    if (!page)
        return FALSE;
    std::unique_ptr<HPROPSHEETPAGE__> owned(page);
    // The callback runs while the structure and its strings are still alive; they are freed on
    // return.
    if ((owned->page.dwFlags & PSP_USECALLBACK) && owned->page.pfnCallback)
        owned->page.pfnCallback(nullptr, PSPCB_RELEASE, &owned->page);
    return TRUE;
}

INT_PTR PropertySheetW(const PROPSHEETHEADERW* header)
{
    bool modeless = header && (header->dwFlags & PSH_MODELESS);
    // A modeless call returns a window handle, so its failure is 0; a modal call returns a result,
    // and its failure is -1.
    INT_PTR failed = modeless ? 0 : -1;
    // The header's size must match exactly, unlike a page's. The array may be null only when the
    // page count is 0.
    if (!header || header->dwSize != sizeof(PROPSHEETHEADERW) || header->nPages > MAXPROPPAGES ||
        (header->nPages && !((header->dwFlags & PSH_PROPSHEETPAGE) ? static_cast<const void*>(header->ppsp)
                                                                  : static_cast<const void*>(header->phpage)))) {
        SetLastError(sheetInvalidParameter);
        return failed;
    }
    // Nothing could ever answer the sheet: it ends as a cancelled one would.
    if (!modeless && !GetEventSource())
        return IDCANCEL;
    InstallStandardControls();
    SheetCreation creation;
    creation.header = header;
    auto release = [&creation, header] {
        // Pages handed over by handle are the sheet's to free, made or not.
        for (HPROPSHEETPAGE page : creation.pages)
            DestroyPropertySheetPage(page);
        // With phpage, the handles not yet reached are freed as well. If the third of four fails
        // its template, the list already holds three and this loop frees the fourth.
        if (!(header->dwFlags & PSH_PROPSHEETPAGE))
            for (UINT i = creation.pages.size(); i < header->nPages; ++i)
                DestroyPropertySheetPage(header->phpage[i]);
    };
    for (UINT i = 0; i < header->nPages; ++i) {
        HPROPSHEETPAGE page = (header->dwFlags & PSH_PROPSHEETPAGE) ? CreatePropertySheetPageW(&header->ppsp[i])
                                                                     : header->phpage[i];
        if (!page) {
            release();
            return failed;
        }
        // Added before the template is checked, so that release() covers this page too.
        creation.pages.push_back(page);
        std::vector<BYTE> bytes;
        DialogTemplateDescription description;
        if (!sheetPageTemplate(page, bytes, description)) {
            release();
            return failed;
        }
        SIZE size = sheetTemplatePixels(description);
        // Width and height grow separately: pages of 300 by 200 and 250 by 240 make an area of 300
        // by 240.
        creation.pageSize.cx = std::max(creation.pageSize.cx, size.cx);
        creation.pageSize.cy = std::max(creation.pageSize.cy, size.cy);
    }
    // The frame is laid out in the system's dialog font, which it and its controls carry.
    DialogTemplateDescription frame;
    // A modeless sheet is visible from its template, since this function returns right after
    // making it. A modal one is shown below, once it is laid out. No size is given here, as
    // sheetLayOut sets it.
    frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | (modeless ? WS_VISIBLE : 0);
    SystemDialogFont system = GetSystemDialogFont();
    frame.font.face = system.face;
    frame.font.pointSize = system.pointSize;
    frame.title = header->pszCaption && !IS_INTRESOURCE(header->pszCaption) ? header->pszCaption : u"";
    std::vector<BYTE> bytes;
    if (!WriteDialogTemplate(frame, bytes)) {
        release();
        return failed;
    }
    HWND owner = header->hwndParent;
    // Remembers whether this call disabled the owner, so that an owner the caller had disabled
    // beforehand stays so.
    bool ownerWasEnabled = !modeless && owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    // From WM_INITDIALOG on the sheet owns the pages, also when it fails.
    HWND sheet = CreateDialogIndirectParamW(header->hInstance, bytes.data(), bytes.size(), owner, sheetProcedure,
                                            reinterpret_cast<LPARAM>(&creation));
    // Creation can fail before WM_INITDIALOG; then the pages are still to be freed here.
    if (!sheet && !creation.taken)
        release();
    if (!sheet || modeless) {
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return sheet ? reinterpret_cast<INT_PTR>(sheet) : failed;
    }
    ShowWindow(sheet, SW_SHOWNORMAL);
    INT_PTR result = sheetRun(sheet);
    // The owner is enabled before the sheet is destroyed, as a disabled window cannot take the
    // activation and another window would get it.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(sheet))
        DestroyWindow(sheet);
    return result;
}

BOOL PropertySheetDialogMessage(HWND sheet, MSG* msg)
{
    // FALSE means the message is not for this sheet and the caller should dispatch it itself. Both
    // the modal loop and PSM_ISDIALOGMESSAGE come through here.
    SheetState* state = sheetOf(sheet);
    if (!msg || !state || (msg->hwnd != sheet && !IsChild(sheet, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        auto key = static_cast<int>(msg->wParam);
        // Ctrl+Tab steps to the next tab and Ctrl+Shift+Tab to the previous one. The high bit of
        // GetKeyState means the key is down. A wizard has no tabs and swallows the key.
        if (key == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
            if (state->tab)
                StepTabSelection(state->tab, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
            return TRUE;
        }
        HWND page = sheetCurrentPageWindow(sheet);
        // Keys typed in a page are navigated within that page. Enter and Escape go to the sheet
        // instead, because the default button and Cancel belong to the frame.
        if (key != VK_RETURN && key != VK_ESCAPE && page && IsChild(page, msg->hwnd))
            return IsDialogMessageW(page, msg);
    }
    return IsDialogMessageW(sheet, msg);
}
