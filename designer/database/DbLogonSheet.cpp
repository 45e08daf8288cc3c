/*
 * Runs the logon wizard around one property description that the pages, the engine requests and
 * the final commit share. DoModal fetches it, readTabs makes pages of its tabs, and after Finish
 * commitProperties replaces the connection's logon properties with those the description then
 * holds. In between, sendRequest hands the engine that same description, and processUpdates
 * applies the tab-level answers through showPage and activatePage. The sheet owns its pages
 * whether or not they are inserted, so hiding a page neither destroys it nor shifts the indices of
 * the others.
 */
#include "designer/database/DbLogonSheet.h"

#include "designer/database/DbLogonAdvancePage.h"
#include "designer/database/DbLogonPage.h"
#include "designer/database/LogonPropertyAccess.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQELogonDescription.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "platform/com/Variant.h"
#include "platform/user/Cursors.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"

#include <new>
#include <utility>

namespace {

constexpr UINT logonSheetCaption = 20405;
constexpr UINT logonPageTemplate = 104;
constexpr UINT logonAdvancedTemplate = 105;
// Brings the page in front before a re-insertion back to front.
constexpr UINT logonSheetFrontAgain = WM_USER + 0x205;

CString logonSheetCaptionText()
{
    CString text;
    return text.LoadString(logonSheetCaption) ? text : CString(u"Logon Properties");
}

// Whether `tab` has the direct child `name`.
bool logonTabHas(IQEProperty* tab, const char16_t* name)
{
    ComPtr<IQEProperty> child;
    return SUCCEEDED(LogonPropertyAccess::findProperty(tab, name, child.out(), false));
}

} // namespace

DbLogonSheet::DbLogonSheet(IQEConnection* connection, const CString& browseFolder)
    : CSPropertySheetEx(logonSheetCaptionText()), m_connection(connection), m_browseFolder(browseFolder)
{
    // PSH_WIZARDHASFINISH keeps Finish beside Back and Next, so updateWizardButtons can offer all
    // three at once.
    m_psh.dwFlags &= ~(PSH_HASHELP | PSH_MODELESS);
    m_psh.dwFlags |= PSH_WIZARD97 | PSH_WIZARDHASFINISH | PSH_NOAPPLYNOW;
}

// Defined here because the header only forward declares the page types, and unique_ptr needs them
// complete to delete them.
DbLogonSheet::~DbLogonSheet() = default;

DbLogonPage* DbLogonSheet::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

CPropertyPage* DbLogonSheet::pageAt(int index) const
{
    // With three ordinary pages, 0 to 2 name them, 3 gives the advanced page or null when there is
    // none, and 4 or -1 gives null.
    if (index == pageCount())
        return m_advancedPage.get();
    return page(index);
}

bool DbLogonSheet::isInSheet(CPropertyPage* page) const
{
    return page && GetPageIndex(page) >= 0;
}

INT_PTR DbLogonSheet::DoModal()
{
    if (!m_connection)
        return DbLogonSheetUnavailable;
    auto logon = ComPtr<IQELogonDescription>::query(m_connection.get(), IID_IQELogonDescription);
    if (!logon)
        return DbLogonSheetUnavailable;
    if (const HRESULT result = logon->getLogonPropertyDescription(m_description.out()); FAILED(result))
        return result;
    if (!m_description)
        return DbLogonSheetUnavailable;
    CString caption;
    ComPtr<IQEProperty> captionItem;
    const HRESULT captionLookup =
        LogonPropertyAccess::itemNamed(m_description.get(), LogonPropInfo::DialogCaption, captionItem.out());
    if (SUCCEEDED(captionLookup))
        (void)LogonPropertyAccess::getStringValue(captionItem.get(), caption);
    if (captionLookup != DISP_E_BADINDEX && !readTabs(caption))
        return DbLogonSheetUnavailable;
    ComPtr<IQEProperty> activeItem;
    ULONG active = 0;
    // The value is unsigned, so the INT_MAX test must come before the cast, or a large number
    // would turn into a negative index. An absent or unreadable item leaves the starting page
    // alone, while a hidden page named here is inserted by activatePage.
    if (SUCCEEDED(LogonPropertyAccess::itemNamed(m_description.get(), LogonPropInfo::ActivePage, activeItem.out()))
        && SUCCEEDED(LogonPropertyAccess::getUIntValue(activeItem.get(), active)) && active <= INT_MAX)
        activatePage(static_cast<int>(active));
    const INT_PTR run = CSPropertySheetEx::DoModal();
    if (run == -1)
        return DbLogonSheetWindowFailed;
    // Only this path writes the properties back; after a cancel the connection's list is not
    // replaced.
    if (run == ID_WIZFINISH || run == IDOK) {
        commitProperties();
        return DbLogonSheetFinished;
    }
    return DbLogonSheetCancelled;
}

bool DbLogonSheet::readTabs(const CString& caption)
{
    for (LONG position = 0;; ++position) {
        ComPtr<IQEProperty> tab;
        const HRESULT lookup = LogonPropertyAccess::itemAt(m_description.get(), position, tab.out());
        // Only DISP_E_BADINDEX ends the walk. Any other failure skips that one position, as does a
        // tab without children, which could carry no marker to tell its kind.
        if (lookup == DISP_E_BADINDEX)
            return true;
        ComPtr<IQECollection> children;
        LONG count = 0;
        if (FAILED(lookup) || FAILED(LogonPropertyAccess::childrenOf(tab.get(), children.out()))
            || FAILED(children->getCount(&count)) || count == 0)
            continue;
        const CString title = LogonPropertyAccess::labelOf(tab.get());
        BSTR described = nullptr;
        CString subtitle;
        if (SUCCEEDED(tab->getDescription(&described)) && described)
            subtitle = CString(std::u16string(described, SysStringLen(described)));
        // Outside the condition because SysFreeString accepts null, so a string handed out along
        // with a failure is freed too.
        SysFreeString(described);
        // The marker child decides the kind of page. Tab is tested first, so an item with both
        // markers becomes an ordinary page, and once an advanced page exists further advanced tabs
        // are passed over.
        if (logonTabHas(tab.get(), LogonPropInfo::Tab)) {
            auto made = std::unique_ptr<DbLogonPage>(new (std::nothrow) DbLogonPage(title, subtitle, &m_browseFolder));
            if (!made)
                return false;
            made->Construct(logonPageTemplate);
            made->setTitle(caption);
            made->attachTab(tab.get());
            made->setSheet(this);
            // Stored before showPage, which finds the page by its index. Hidden tabs are stored
            // too: if the second of three ordinary tabs is hidden, the third still has index 2.
            m_pages.push_back(std::move(made));
            ComPtr<IQEProperty> flag;
            // Starts as true, so a flag that cannot be read leaves the tab visible and only a
            // stored 0 hides it.
            short shown = -1;
            if (SUCCEEDED(LogonPropertyAccess::findProperty(tab.get(), LogonPropInfo::Tab, flag.out(), false)))
                (void)LogonPropertyAccess::getBoolValue(flag.get(), shown);
            if (shown != 0)
                showPage(pageCount() - 1, true);
        } else if (logonTabHas(tab.get(), LogonPropInfo::AdvanceTab) && !m_advancedPage) {
            m_advancedPage.reset(new (std::nothrow) DbLogonAdvancePage(title, subtitle));
            if (!m_advancedPage)
                return false;
            m_advancedPage->Construct(logonAdvancedTemplate);
            m_advancedPage->setTitle(caption);
            m_advancedPage->attachTab(tab.get());
            m_advancedPage->setSheet(this);
            // Added at once, even if ordinary tabs follow in the description; showPage moves it
            // behind each of those as they are inserted.
            AddPage(m_advancedPage.get());
        }
    }
}

void DbLogonSheet::showPage(int index, bool show)
{
    CPropertyPage* chosen = pageAt(index);
    if (!chosen)
        return;
    DbLogonPage* ordinary = page(index);
    IQEProperty* tab = ordinary ? ordinary->tabItem() : m_advancedPage->tabItem();
    ComPtr<IQEProperty> flag;
    (void)LogonPropertyAccess::findProperty(tab, LogonPropInfo::Tab, flag.out(), false);
    // AddPage appends, so the order is restored by moving each later page to the end in turn. With
    // 0, 2, 3 in the sheet, showing 1 gives 0, 2, 3, 1, then 0, 3, 1, 2 and finally 0, 1, 2, 3.
    // Hidden pages are left out of the shuffle.
    if (show && !isInSheet(chosen)) {
        // The pages after it go out and in again; the one in front stays in front.
        CPropertyPage* front = GetActivePage();
        AddPage(static_cast<CSPropertyPageEx*>(chosen));
        (void)LogonPropertyAccess::setBoolValue(flag.get(), 1);
        for (int later = index + 1; later < pageCount(); ++later) {
            DbLogonPage* next = page(later);
            if (!isInSheet(next))
                continue;
            RemovePage(next);
            next->markForRebuild();
            AddPage(next);
        }
        // The advanced page stays last. When it is itself the page being shown, it has just been
        // appended and needs no move.
        if (ordinary && isInSheet(m_advancedPage.get())) {
            RemovePage(m_advancedPage.get());
            AddPage(m_advancedPage.get());
        }
        // Once the page that asked is done: its old window goes only then.
        if (m_hWnd && front && front != GetActivePage() && isInSheet(front)) {
            // Only remembered here; OnWndMsg makes the switch when the posted message arrives, and
            // checks again that the page is still in the sheet.
            m_frontAgain = front;
            (void)PostMessage(logonSheetFrontAgain);
        }
    } else if (!show && isInSheet(chosen)) {
        // This takes the page out of the sheet only. The object stays with its owner, so the same
        // index can show it again.
        RemovePage(chosen);
        if (ordinary)
            ordinary->markForRebuild();
        (void)LogonPropertyAccess::setBoolValue(flag.get(), 0);
    }
    // Inserting or removing a page changes both the count and the position that decide the
    // buttons.
    updateWizardButtons();
}

void DbLogonSheet::activatePage(int index)
{
    CPropertyPage* chosen = pageAt(index);
    if (!chosen)
        return;
    // A hidden page has to be in the sheet before it can be made active, so activating it also
    // shows it and sets its flag.
    if (!isInSheet(chosen))
        showPage(index, true);
    (void)SetActivePage(chosen);
}

void DbLogonSheet::updateWizardButtons()
{
    const int count = GetPageCount();
    const int active = GetActiveIndex();
    DWORD buttons = PSWIZB_FINISH;
    // Of three pages the first offers Next and Finish, the middle one all three, the last Back and
    // Finish. A single page offers Finish alone.
    if (count > 1 && active > 0)
        buttons |= PSWIZB_BACK;
    if (count > 1 && active < count - 1)
        buttons |= PSWIZB_NEXT;
    SetWizardButtons(buttons);
}

void DbLogonSheet::sendRequest(ULONG requestCode, const CString& uiMessage, IQECollection** updateList)
{
    *updateList = nullptr;
    auto logon = ComPtr<IQELogonDescription>::query(m_connection.get(), IID_IQELogonDescription);
    if (!logon)
        return;
    // The request runs synchronously, so the wait cursor stays up until the engine has answered
    // and the previous one is then put back.
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    VARIANT code;
    VariantInit(&code);
    code.vt = VT_I4;
    code.lVal = static_cast<LONG>(requestCode);
    (void)logon->handleLogonRequest(code, uiMessage.GetString(), m_description.get(), updateList);
    SetCursor(previous);
}

HRESULT DbLogonSheet::newProperty(IQEProperty** property)
{
    *property = nullptr;
    ComPtr<IQEEngine> engine;
    // A missing connection and an engine that cannot be had both end in E_UNEXPECTED; the status
    // of getEngine itself is not passed on. The caller's pointer is null in either case.
    if (!m_connection || FAILED(m_connection->getEngine(engine.out())) || !engine)
        return E_UNEXPECTED;
    return engine->newProperty(property);
}

void DbLogonSheet::processUpdates(IQECollection* updateList)
{
    for (LONG position = 0;; ++position) {
        ComPtr<IQEProperty> update;
        // Unlike readTabs, this stops at the first item that fails or is null, so updates behind
        // it are not applied.
        if (FAILED(LogonPropertyAccess::itemAt(updateList, position, update.out())) || !update)
            return;
        ComPtr<IQEProperty> typeItem;
        ComPtr<IQEProperty> valueItem;
        ULONG type = 0;
        // An update's own name is its target, and its children carry the type and the value. Both
        // children must be there, even for the types that never read the value.
        if (FAILED(LogonPropertyAccess::findProperty(update.get(), LogonPropInfo::UpdateMessageType, typeItem.out(),
                false))
            || FAILED(LogonPropertyAccess::findProperty(update.get(), LogonPropInfo::UpdateToValue, valueItem.out(),
                false))
            || FAILED(LogonPropertyAccess::getUIntValue(typeItem.get(), type)))
            continue;
        if (type != LogonUpdateShow && type != LogonUpdateEnable && type != LogonUpdateActivate
            && type != LogonUpdateRebuild)
            continue;
        const CString target = LogonPropertyAccess::nameOf(update.get());
        int found = -1;
        for (int index = 0; index < pageCount() && found < 0; ++index) {
            if (LogonPropertyAccess::nameOf(page(index)->tabItem()) == target)
                found = index;
        }
        // Ordinary pages are searched first, so they win a shared name; the page count then stands
        // for the advanced page, as in pageAt.
        if (found < 0 && m_advancedPage && LogonPropertyAccess::nameOf(m_advancedPage->tabItem()) == target)
            found = pageCount();
        if (found < 0)
            continue;
        if (type == LogonUpdateActivate) {
            activatePage(found);
        } else if (type == LogonUpdateRebuild) {
            IQEProperty* tab = nullptr;
            if (DbLogonPage* ordinary = page(found)) {
                // The controls or rows go first, and only then the TabProperties child that lists
                // the properties they were made from.
                ordinary->clearControls();
                tab = ordinary->tabItem();
            } else {
                m_advancedPage->clearRows();
                tab = m_advancedPage->tabItem();
            }
            (void)LogonPropertyAccess::removeChild(tab, LogonPropInfo::TabProperties);
        } else {
            short value = 0;
            // VARIANT_TRUE is -1, and any other value hides the page. A value that cannot be read
            // leaves the page as it is.
            if (SUCCEEDED(LogonPropertyAccess::getBoolValue(valueItem.get(), value)))
                showPage(found, value == -1);
        }
    }
}

void DbLogonSheet::commitProperties()
{
    // Everything is gathered before the connection's list is touched, so the early returns up to
    // the clear leave that list as it was.
    ComPtr<IQECollection> properties;
    if (FAILED(m_connection->getLogonProperties(properties.out())) || !properties)
        return;
    // A tab hands back the properties it shows, each name once (the first
    // tab that shows it wins); the description's own items stay its own.
    std::vector<ComPtr<IQEProperty>> written;
    std::vector<CString> names;
    // If two tabs both show a property called Server, the one met first is kept and the second is
    // dropped, whatever its value. Nameless properties are dropped as well.
    const auto keep = [&](IQEProperty* property) {
        const CString name = LogonPropertyAccess::nameOf(property);
        if (name.IsEmpty() || name.view().starts_with(u"PropInfo_"))
            return;
        for (const CString& seen : names) {
            if (seen == name)
                return;
        }
        names.push_back(name);
        written.emplace_back(property);
    };
    LONG count = 0;
    if (FAILED(m_description->getCount(&count)))
        return;
    for (LONG position = 0; position < count; ++position) {
        ComPtr<IQEProperty> item;
        if (FAILED(LogonPropertyAccess::itemAt(m_description.get(), position, item.out())) || !item)
            continue;
        // An item with neither marker is not a tab but a property in its own right, so it is kept
        // directly.
        if (!logonTabHas(item.get(), LogonPropInfo::Tab) && !logonTabHas(item.get(), LogonPropInfo::AdvanceTab)) {
            keep(item.get());
            continue;
        }
        ComPtr<IQEProperty> holder;
        ComPtr<IQECollection> shown;
        // A tab without this child contributes nothing, for instance one whose properties a
        // rebuild removed and nothing has put back.
        if (FAILED(LogonPropertyAccess::findProperty(item.get(), LogonPropInfo::TabProperties, holder.out(), false))
            || FAILED(LogonPropertyAccess::childrenOf(holder.get(), shown.out())))
            continue;
        for (LONG inner = 0;; ++inner) {
            ComPtr<IQEProperty> property;
            const HRESULT lookup = LogonPropertyAccess::itemAt(shown.get(), inner, property.out());
            if (lookup == DISP_E_BADINDEX || FAILED(lookup))
                break;
            keep(property.get());
        }
    }
    // Adding without a successful clear would mix the old entries with the new ones.
    if (FAILED(properties->clear()))
        return;
    for (const ComPtr<IQEProperty>& property : written)
        (void)properties->add(property.get());
}

BOOL DbLogonSheet::OnInitDialog()
{
    HWND back = GetDlgItem(ID_WIZBACK);
    HWND next = GetDlgItem(ID_WIZNEXT);
    HWND finish = GetDlgItem(ID_WIZFINISH);
    HWND help = GetDlgItem(IDHELP);
    HWND cancel = GetDlgItem(IDCANCEL);
    if ((m_psh.dwFlags & PSH_WIZARDHASFINISH) && back && next && finish && help && cancel) {
        RECT nextRect;
        RECT finishRect;
        ::GetWindowRect(next, &nextRect);
        ::GetWindowRect(finish, &finishRect);
        // Next and Finish in the same place would cover each other. Back and Next move left by the
        // distance between the right edges of Help and Cancel, and Finish stays: with Help ending
        // at 500 and Cancel at 420, they move 80 pixels.
        if (EqualRect(&nextRect, &finishRect)) {
            RECT helpRect;
            RECT cancelRect;
            ::GetWindowRect(help, &helpRect);
            ::GetWindowRect(cancel, &cancelRect);
            const int shift = helpRect.right - cancelRect.right;
            for (HWND moved : {back, next}) {
                RECT place;
                ::GetWindowRect(moved, &place);
                // GetWindowRect gives screen coordinates, while MoveWindow expects those of the
                // sheet's client area. The shift is a difference, so it needs no conversion.
                MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
                ::MoveWindow(moved, place.left - shift, place.top, place.right - place.left,
                    place.bottom - place.top, TRUE);
            }
        }
    }
    const BOOL result = CSPropertySheetEx::OnInitDialog();
    updateWizardButtons();
    return result;
}

BOOL DbLogonSheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == logonSheetFrontAgain) {
        // Cleared before the switch, so a second posted message finds null and activates nothing.
        CPropertyPage* front = std::exchange(m_frontAgain, nullptr);
        if (isInSheet(front))
            (void)SetActivePage(front);
        updateWizardButtons();
        *result = 0;
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDHELP) {
        // Help goes to the page in front; without a page window the click still counts as handled,
        // with result 0.
        CPropertyPage* active = GetActivePage();
        *result = active && active->m_hWnd ? ::SendMessageW(active->m_hWnd, WM_COMMANDHELP, 0, 0) : 0;
        return TRUE;
    }
    return CSPropertySheetEx::OnWndMsg(message, wParam, lParam, result);
}
