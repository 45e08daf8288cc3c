/*
 * Builds a logon page's controls at run time from property descriptions and carries values between
 * the two. OnSetActive decides whether to build from the attached tab or from the answer to a
 * request, then loads the values and picks the focus. A control's position in m_controls is also
 * its window id, which is how OnCommand finds it. Notifications and value loading can send
 * requests whose answers rebuild the page, so code that calls into a control must expect
 * m_controls to have changed. Values are stored when the page is left, on OK and on Finish.
 */
#include "designer/database/DbLogonPage.h"

#include "designer/database/DbControl.h"
#include "designer/database/DbControlBrowse.h"
#include "designer/database/DbLogonSheet.h"
#include "designer/database/LogonPageTitle.h"
#include "designer/database/LogonPropertyAccess.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

#include <utility>

namespace {

constexpr UINT logonPageFinishString = 4413;
// Labels share this id. It lies beyond the indexes in m_controls while a page has fewer than 65536
// controls, so control() finds nothing for it.
constexpr UINT logonLabelId = 0xFFFF;
// Button styles the layer's headers do not name.
constexpr DWORD logonButtonLeftText = 0x00000020;
constexpr DWORD logonButtonTop = 0x00000400;
// Gives the chosen control the focus once the page is in front.
constexpr UINT logonPageFocusAgain = WM_USER + 0x206;
// The longest tab order the mnemonic walk follows.
constexpr int logonTabWalkLimit = 4096;

// Folds ASCII letters only: "q" becomes "Q", while digits and accented letters come back
// unchanged.
char16_t logonUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool logonIsMnemonicCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The label without its final ":".
CString logonWithoutColon(const CString& label)
{
    return !label.IsEmpty() && label[label.GetLength() - 1] == u':' ? label.Left(label.GetLength() - 1) : label;
}

} // namespace

DbLogonPage::DbLogonPage(const CString& headerTitle, const CString& headerSubtitle, CString* browseFolder)
    : m_headerTitleText(headerTitle), m_headerSubtitleText(headerSubtitle), m_browseFolder(browseFolder)
{
}

DbLogonPage::~DbLogonPage()
{
    // Destroys the control windows before the members that own their objects go away.
    clearControls();
}

void DbLogonPage::setTitle(const CString& caption)
{
    SetLogonPageTitle(*this, caption, m_headerTitleText, m_headerSubtitleText);
}

DbControl* DbLogonPage::control(int index) const
{
    // The range test lets OnCommand pass in whatever id it receives; an id without a control gives
    // null.
    return index >= 0 && index < controlCount() ? m_controls[static_cast<size_t>(index)].get() : nullptr;
}

BOOL DbLogonPage::OnSetActive()
{
    if (m_tab) {
        ComPtr<IQEProperty> holder;
        ComPtr<IQEProperty> handler;
        (void)LogonPropertyAccess::findProperty(m_tab.get(), LogonPropInfo::TabProperties, holder.out(), false);
        (void)LogonPropertyAccess::findProperty(m_tab.get(), LogonPropInfo::RequestHandler, handler.out(), false);
        ULONG code = 0;
        // A tab with a request handler is built anew on each activation, since its content comes
        // from the answer. Without one, the controls are kept and built only while m_needsBuild is
        // set.
        if (handler) {
            // The old controls go before the request is sent. If no usable answer comes, the page
            // stays empty and m_needsBuild stays set.
            clearControls();
            m_fontApplied = FALSE;
            if (SUCCEEDED(LogonPropertyAccess::getUIntValue(handler.get(), code))) {
                ComPtr<IQECollection> updates;
                sendRequest(code, CString(), updates.out());
                if (updates) {
                    ComPtr<IQEProperty> first;
                    ComPtr<IQEProperty> type;
                    ComPtr<IQEProperty> value;
                    ULONG kind = 0;
                    // Only the first update can bring a new set of properties. It must be of the
                    // tab properties type, carry a value and hold the properties themselves;
                    // otherwise nothing is built here.
                    if (SUCCEEDED(LogonPropertyAccess::itemAt(updates.get(), 0, first.out()))
                        && SUCCEEDED(LogonPropertyAccess::findProperty(first.get(), LogonPropInfo::UpdateMessageType,
                            type.out(), false))
                        && SUCCEEDED(LogonPropertyAccess::getUIntValue(type.get(), kind))
                        && kind == LogonUpdateTabProperties
                        && SUCCEEDED(LogonPropertyAccess::findProperty(first.get(), LogonPropInfo::UpdateToValue,
                            value.out(), false))) {
                        ComPtr<IQEProperty> properties;
                        if (SUCCEEDED(LogonPropertyAccess::findProperty(first.get(), LogonPropInfo::TabProperties,
                                properties.out(), true))) {
                            (void)LogonPropertyAccess::replaceChild(m_tab.get(), LogonPropInfo::TabProperties,
                                properties.get());
                            buildControls(properties.get());
                            m_needsBuild = false;
                        }
                    }
                    // Runs after the build because updates are matched by name to controls that
                    // must already exist.
                    processUpdates(updates.get());
                }
            }
        } else if (holder && m_needsBuild) {
            clearControls();
            buildControls(holder.get());
            m_needsBuild = false;
        }
    }
    if (m_sheet)
        m_sheet->updateWizardButtons();
    refreshControls(true);
    return CSPropertyPageEx::OnSetActive();
}

BOOL DbLogonPage::OnKillActive()
{
    // The values are stored before the base class runs, so whatever its handling leads to finds
    // what the user typed.
    storeValues();
    return CSPropertyPageEx::OnKillActive();
}

void DbLogonPage::OnOK()
{
    storeValues();
    CSPropertyPageEx::OnOK();
}

BOOL DbLogonPage::OnWizardFinish()
{
    storeValues();
    return CSPropertyPageEx::OnWizardFinish();
}

BOOL DbLogonPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The command id is the control's index in m_controls.
    if (DbControl* target = control(LOWORD(wParam))) {
        target->handleNotification(wParam, lParam);
        // The engine's answer may have taken the page out of the sheet.
        if (!::IsWindow(m_hWnd))
            return TRUE;
    }
    return CSPropertyPageEx::OnCommand(wParam, lParam);
}

// Reserves the mnemonic letters already in use, so that the page's labels do not take them again.
// It adds to m_usedMnemonics without clearing it; clearControls does that.
void DbLogonPage::collectSheetMnemonics()
{
    // The first page is shown before the sheet's object has its window.
    HWND sheet = m_sheet && m_sheet->m_hWnd ? m_sheet->m_hWnd : ::GetParent(m_hWnd);
    HWND first = sheet ? GetNextDlgTabItem(sheet, nullptr, FALSE) : nullptr;
    HWND window = first;
    // The tab order is a ring, so reaching the first window again ends the walk. The step limit
    // ends it if that window never comes round again.
    for (int step = 0; window && step < logonTabWalkLimit; ++step) {
        const CString text = CWnd::FromHandle(window)->GetWindowText();
        // "&Next" reserves "N". An "&" at the very end has no letter after it and is ignored.
        if (const int amp = text.Find(u'&'); amp >= 0 && amp + 1 < text.GetLength())
            m_usedMnemonics.insert(logonUpper(text[amp + 1]));
        window = GetNextDlgTabItem(sheet, window, FALSE);
        if (window == first)
            break;
    }
    // GetNextDlgTabItem skips hidden and disabled windows, so the walk can miss the Finish button.
    // Its letter is taken from the string resource instead.
    if (m_sheet && (m_sheet->m_psh.dwFlags & PSH_WIZARDHASFINISH)) {
        CString finish;
        if (finish.LoadString(logonPageFinishString))
            if (const int amp = finish.Find(u'&'); amp >= 0 && amp + 1 < finish.GetLength())
                m_usedMnemonics.insert(logonUpper(finish[amp + 1]));
    }
}

void DbLogonPage::buildControls(IQEProperty* tabProperties)
{
    // Must come before the loop, because createControl picks each label's mnemonic from the
    // letters still free.
    collectSheetMnemonics();
    ComPtr<IQECollection> children;
    if (SUCCEEDED(LogonPropertyAccess::childrenOf(tabProperties, children.out()))) {
        for (LONG position = 0;; ++position) {
            ComPtr<IQEProperty> property;
            const HRESULT lookup = LogonPropertyAccess::itemAt(children.get(), position, property.out());
            // Only DISP_E_BADINDEX marks the end of the collection. Another failure, or an empty
            // item, skips that position alone.
            if (lookup == DISP_E_BADINDEX)
                break;
            if (SUCCEEDED(lookup) && property)
                createControl(property.get());
        }
    }
    refreshControls(false);
}

// Puts "&" before the first ASCII letter or digit that is still free and reserves it. With "S"
// taken, "Server" becomes "S&erver" and "E" is reserved. If no character is free, the label is
// unchanged and the result is false.
bool DbLogonPage::assignMnemonic(CString& label)
{
    for (int index = 0; index < label.GetLength(); ++index) {
        const char16_t c = label[index];
        if (!logonIsMnemonicCharacter(c) || m_usedMnemonics.count(logonUpper(c)))
            continue;
        label = label.Left(index) + u"&" + label.Mid(index);
        m_usedMnemonics.insert(logonUpper(c));
        return true;
    }
    return false;
}

void DbLogonPage::makeLabel(IQEProperty* property, CString& label)
{
    const CString name = LogonPropertyAccess::nameOf(property);
    label = LogonPropertyAccess::labelOf(property);
    // Compared before assignMnemonic can insert an "&", which would make the two differ.
    const bool displayed = label != name;
    // The fallback takes a letter from the property's name and appends it in brackets. A label
    // without free letters, for a property named "Server" with "S" free, ends in "(&S):". When
    // label and name are equal, the same characters have already failed, so the name is not tried.
    if (!assignMnemonic(label) && displayed) {
        CString fallback = name;
        for (int index = 0; index < fallback.GetLength(); ++index) {
            const char16_t c = fallback[index];
            if (!logonIsMnemonicCharacter(c) || m_usedMnemonics.count(logonUpper(c)))
                continue;
            m_usedMnemonics.insert(logonUpper(c));
            label += u"(&";
            label += logonUpper(c);
            label += u")";
            break;
        }
    }
    if (!label.IsEmpty())
        label += u":";
}

// The layout numbers are dialog units. MapDialogRect scales them by the page's font, so the page
// needs its window first.
RECT DbLogonPage::pixels(int left, int top, int right, int bottom) const
{
    RECT place{left, top, right, bottom};
    MapDialogRect(&place);
    return place;
}

// For a child window the menu argument carries the id. A window made this way starts with the
// system font, so the GUI font is sent to it; as a stock object it is never deleted. The result is
// null if creation fails, which callers test.
HWND DbLogonPage::makeWindow(const char16_t* className, const CString& text, DWORD style, DWORD exStyle,
    const RECT& place, UINT id) const
{
    HWND window = CreateWindowExW(exStyle, className, text, style | WS_CHILD | WS_VISIBLE, place.left, place.top,
        place.right - place.left, place.bottom - place.top, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
        AfxGetInstanceHandle(), nullptr);
    if (window)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return window;
}

// Makes the label and windows for one property, wraps them in a DbControl and appends it. The
// label window is created before its field because a static text's mnemonic moves the focus to the
// next control in the tab order.
void DbLogonPage::createControl(IQEProperty* property)
{
    const ULONG type = LogonPropertyAccess::getControlType(property);
    CString label;
    makeLabel(property, label);
    const LONG options = LogonPropertyAccess::optionsOf(property);
    const DWORD disabled = options == LogonOptionReadOnly ? WS_DISABLED : 0;
    // The size before the push_back below is the index the new control will get.
    const UINT id = static_cast<UINT>(m_controls.size());
    const int y = m_nextRow;
    std::unique_ptr<DbControl> made;
    HWND labelWindow = nullptr;
    HWND mainWindow = nullptr;
    int advance = 0;
    const auto makeLabelWindow = [&](int top, int bottom, DWORD style) {
        labelWindow = makeWindow(u"Static", label, style, 0, pixels(7, top, 107, bottom), logonLabelId);
    };
    switch (type) {
    case 1: {
        made = std::make_unique<DbEditBox>();
        makeLabelWindow(y + 2, y + 20, 0);
        DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
        // A read-only edit is not disabled, so its text can still be selected and copied.
        // refreshControls passes over it when it picks the focus.
        if (options & LogonOptionReadOnly)
            style |= ES_READONLY;
        if (options & LogonOptionSecret)
            style |= ES_PASSWORD;
        mainWindow = makeWindow(u"Edit", CString(), style, WS_EX_CLIENTEDGE, pixels(110, y, 265, y + 14), id);
        advance = 21;
        break;
    }
    case 3:
        made = std::make_unique<DbListBox>();
        makeLabelWindow(y, y + 20, disabled);
        mainWindow = makeWindow(u"ListBox", CString(),
            WS_TABSTOP | LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL | disabled,
            WS_EX_CLIENTEDGE, pixels(110, y, 265, y + 90), id);
        advance = 99;
        break;
    case 4:
    case 5:
        made = std::make_unique<DbComboBox>();
        makeLabelWindow(y + 2, y + 20, 0);
        // The height of 100 includes the dropped-down list. The closed box is much lower, which is
        // why the next row starts only 23 units below.
        mainWindow = makeWindow(u"ComboBox", CString(),
            WS_TABSTOP | (type == 4 ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL
                | WS_HSCROLL | disabled,
            WS_EX_CLIENTEDGE, pixels(110, y, 265, y + 100), id);
        advance = 23;
        break;
    case 6:
    case 12:
        made = type == 6 ? std::make_unique<DbCheckBox>() : std::make_unique<DbRadioButton>();
        mainWindow = makeWindow(u"Button", label,
            WS_TABSTOP | (type == 6 ? BS_AUTOCHECKBOX : BS_AUTORADIOBUTTON) | BS_MULTILINE | logonButtonTop
                | logonButtonLeftText | disabled,
            0, pixels(6, y, 119, y + 17), id);
        advance = 18;
        break;
    case 7:
    case 9: {
        // Both kinds get the page's own folder pointer, so they share one string. The page does
        // not own it, and it must outlive the controls.
        auto browse = type == 7 ? std::unique_ptr<DbEditWithBrowseButton>(new DbFileBrowseButton(m_browseFolder))
                                : std::unique_ptr<DbEditWithBrowseButton>(new DbFolderBrowseButton(m_browseFolder));
        makeLabelWindow(y + 2, id == 6 ? y + 30 : y + 20, disabled);
        // The path field and its button get the same id, so notifications from either reach the
        // same DbControl.
        HWND edit = makeWindow(u"Edit", CString(), WS_TABSTOP | ES_AUTOHSCROLL | disabled, WS_EX_CLIENTEDGE,
            pixels(110, y, 265, y + 14), id);
        if (edit)
            browse->pathEdit().SubclassWindow(edit);
        mainWindow = makeWindow(u"Button", CString(u"..."), WS_TABSTOP | BS_PUSHBUTTON | disabled, 0,
            pixels(266, y + 1, 279, y + 13), id);
        made = std::move(browse);
        advance = 23;
        break;
    }
    case 10:
    case 11:
        made = std::make_unique<DbActionButton>();
        // A button caption takes no colon, so the one makeLabel added is cut off again; the
        // mnemonic stays.
        mainWindow = makeWindow(u"Button", logonWithoutColon(label), WS_TABSTOP | BS_PUSHBUTTON | disabled, 0,
            pixels(6, y, 135, y + 14), id);
        advance = 24;
        break;
    default:
        makeLabelWindow(y + 2, y + 20, 0);
        return;
    }
    if (labelWindow)
        made->label().SubclassWindow(labelWindow);
    if (mainWindow)
        made->getWindow()->SubclassWindow(mainWindow);
    made->attach(this, property);
    std::vector<CString> choices;
    // The lambda returns a temporary ComPtr that lives until the whole call is finished, so the
    // raw pointer stays valid while the choices are read.
    DbControl::listValuesOf([&] {
        ComPtr<IQEProperty> values;
        (void)LogonPropertyAccess::findProperty(property, LogonPropInfo::ListValues, values.out(), false);
        return values;
    }().get(), choices);
    if (auto* list = dynamic_cast<DbListBox*>(made.get()))
        list->addChoices(choices);
    else if (auto* combo = dynamic_cast<DbComboBox*>(made.get()))
        combo->addChoices(choices);
    m_controls.push_back(std::move(made));
    // Rows follow each other by each type's height: an edit field, a combo box and an action
    // button start at 0, 21 and 44.
    m_nextRow += advance;
}

void DbLogonPage::clearControls()
{
    // Points into m_controls, so it must not outlast them; a focus message still waiting then
    // finds null and does nothing.
    m_focusAgain = nullptr;
    // A control may be clearing its own page from its notification: the
    // objects outlive the call, their windows do not.
    for (std::unique_ptr<DbControl>& made : m_controls) {
        made->destroyWindows();
        m_retired.push_back(std::move(made));
    }
    m_controls.clear();
    // The next build starts at the top, with all mnemonic letters free again.
    m_nextRow = 0;
    m_needsBuild = true;
    m_usedMnemonics.clear();
}

void DbLogonPage::refreshControls(bool focus)
{
    // This first pass gives the controls their values before the second pass calls
    // loadValue(true), so a request sent from there finds the whole page loaded.
    for (std::unique_ptr<DbControl>& made : m_controls) {
        if (made->property())
            made->loadValue(false);
    }
    if (!focus)
        return;
    DbControl* firstEligible = nullptr;
    DbControl* firstEmpty = nullptr;
    // Goes by index because loadValue(true) may clear and refill m_controls, which would
    // invalidate iterators. The pointer comparison is reliable because replaced controls are kept
    // in m_retired, so a new control cannot have the same address.
    for (size_t index = 0; index < m_controls.size(); ++index) {
        DbControl* made = m_controls[index].get();
        if (made->property())
            made->loadValue(true);
        // A request a control sent may have rebuilt the page.
        if (index >= m_controls.size() || m_controls[index].get() != made)
            return;
    }
    for (std::unique_ptr<DbControl>& made : m_controls) {
        CWnd* window = made->getWindow();
        // A control that failed to get a window, or is disabled, cannot take the focus.
        if (!window->m_hWnd || !window->IsWindowEnabled())
            continue;
        if (dynamic_cast<DbEditBox*>(made.get()) && (window->GetStyle() & ES_READONLY))
            continue;
        if (!firstEligible)
            firstEligible = made.get();
        CString text;
        made->getText(text);
        // The first empty control wins, so the user lands where input is missing. With the first
        // field filled and the second and third empty, the second is chosen; with all of them
        // filled, the first is.
        if (text.IsEmpty()) {
            firstEmpty = made.get();
            break;
        }
    }
    if (DbControl* chosen = firstEmpty ? firstEmpty : firstEligible) {
        chosen->setFocus();
        // The sheet gives a page's first control the focus once the page
        // is in front; the choice is made again after that.
        m_focusAgain = chosen;
        (void)PostMessage(logonPageFocusAgain);
    }
}

BOOL DbLogonPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != logonPageFocusAgain)
        return CSPropertyPageEx::OnWndMsg(message, wParam, lParam, result);
    // The pointer is taken once and used only if it still matches a control on the page, since the
    // page may have been rebuilt while the message waited.
    DbControl* chosen = std::exchange(m_focusAgain, nullptr);
    for (std::unique_ptr<DbControl>& made : m_controls) {
        if (made.get() == chosen)
            chosen->setFocus();
    }
    *result = 0;
    return TRUE;
}

void DbLogonPage::storeValues()
{
    for (std::unique_ptr<DbControl>& made : m_controls) {
        if (made->property())
            made->storeValue();
    }
}

// The caller's pointer is null when there is no sheet to ask, so callers must test it before use.
void DbLogonPage::sendRequest(ULONG requestCode, const CString& uiMessage, IQECollection** updateList)
{
    *updateList = nullptr;
    if (m_sheet)
        m_sheet->sendRequest(requestCode, uiMessage, updateList);
}

// Applies the updates in list order and stops at the first position that fails or is empty.
void DbLogonPage::processUpdates(IQECollection* updateList)
{
    for (LONG position = 0;; ++position) {
        ComPtr<IQEProperty> update;
        if (FAILED(LogonPropertyAccess::itemAt(updateList, position, update.out())) || !update)
            return;
        ComPtr<IQEProperty> typeItem;
        ComPtr<IQEProperty> valueItem;
        (void)LogonPropertyAccess::findProperty(update.get(), LogonPropInfo::UpdateMessageType, typeItem.out(), false);
        (void)LogonPropertyAccess::findProperty(update.get(), LogonPropInfo::UpdateToValue, valueItem.out(), false);
        // The match is on the property's name, not on its label, which makeLabel changes. If two
        // controls share a name, the first one gets the update.
        const CString target = LogonPropertyAccess::nameOf(update.get());
        DbControl* matched = nullptr;
        for (std::unique_ptr<DbControl>& made : m_controls) {
            if (made->property() && LogonPropertyAccess::nameOf(made->property()) == target) {
                matched = made.get();
                break;
            }
        }
        // The type and value items are null when the update lacks them, because the results of
        // both lookups are ignored.
        if (matched)
            matched->applyUpdate(typeItem.get(), valueItem.get());
        else if (m_sheet)
            m_sheet->processUpdates(updateList);
    }
}
