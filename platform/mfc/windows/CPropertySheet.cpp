/*
 * Runs a list of page objects inside one native property sheet, modal or modeless. Before the
 * window exists, the constructors and setters only fill m_psh, the caption and the page list; run
 * then copies the page structures, starts the sheet, and sheetCallback attaches the object to the
 * new frame. Once m_hWnd is set, calls such as AddPage, SetActivePage and SetTitle also send
 * messages to the sheet. Page indexes pass unchanged between m_pages and the sheet, so both must
 * hold the same pages in the same order.
 */
#include "platform/mfc/windows/CPropertySheet.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"
#include "platform/user/WindowState.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The sheet being made on this thread, which the layer's callback attaches to its frame.
thread_local CPropertySheet* sheetBeingMade = nullptr;

// A page made before the resource handle was set finds its template there.
PROPSHEETPAGEW pageStructure(const CPropertyPage& page)
{
    // Only the copy receives the handle; the page's own m_psp stays as it was.
    PROPSHEETPAGEW structure = page.m_psp;
    if (!structure.hInstance)
        structure.hInstance = AfxGetResourceHandle();
    return structure;
}

constexpr DWORD PSH_USEHBMWATERMARK = 0x00010000;
constexpr DWORD PSH_USEHBMHEADER = 0x00100000;

} // namespace

CPropertySheet::CPropertySheet()
{
    construct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
{
    if (const char16_t* caption = captionId ? AfxFindStringResource(captionId) : nullptr)
        m_strCaption = CString(caption);
    construct(parent, selectPage);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption)
{
    construct(parent, selectPage);
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette,
                               HBITMAP header)
    : CPropertySheet(captionId, parent, selectPage)
{
    // This has to follow the delegated constructor, which clears the whole of m_psh.
    constructExtended(watermark, palette, header);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette,
                               HBITMAP header)
    : CPropertySheet(caption, parent, selectPage)
{
    constructExtended(watermark, palette, header);
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

void CPropertySheet::construct(CWnd* parent, UINT selectPage)
{
    m_pParentWnd = parent;
    m_psh = PROPSHEETHEADERW();
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = selectPage;
}

void CPropertySheet::constructExtended(HBITMAP watermark, HPALETTE palette, HBITMAP header)
{
    m_bExtended = true;
    if (watermark) {
        m_psh.hbmWatermark = watermark;
        // The second flag tells the sheet that the field holds a bitmap handle and not a resource
        // name; the header bitmap below is marked the same way.
        m_psh.dwFlags |= PSH_WATERMARK | PSH_USEHBMWATERMARK;
    }
    m_psh.hplWatermark = palette;
    if (header) {
        m_psh.hbmHeader = header;
        m_psh.dwFlags |= PSH_HEADER | PSH_USEHBMHEADER;
    }
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    // With no window yet, listing the page is enough, because run builds the structures of all
    // listed pages.
    m_pages.push_back(page);
    if (!m_hWnd)
        return;
    PROPSHEETPAGEW structure = pageStructure(*page);
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&structure);
    if (!handle || !SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle))) {
        // A page handle the sheet did not take still belongs to the caller, and the list entry is
        // withdrawn so that the indexes go on matching the sheet's pages when the exception
        // leaves.
        DestroyPropertySheetPage(handle);
        m_pages.pop_back();
        AfxThrowMemoryException();
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    // A page that is not in the list gives -1, which the index form ignores.
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    // The same index serves the window and the list, so both removals belong together. The page
    // object itself is not deleted: the list does not own it.
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(index));
    m_pages.erase(m_pages.begin() + index);
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    // A start index past the pages counts as 0: with three pages and nStartPage 5 the answer is 0.
    // With no pages it is 0 too, and GetActivePage then returns null.
    if (!m_hWnd)
        return m_psh.nStartPage < m_pages.size() ? static_cast<int>(m_psh.nStartPage) : 0;
    // The sheet is asked for the window of the page in front, and then for the index of that
    // window.
    auto current = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    return static_cast<int>(SendMessage(PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(current)));
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!m_hWnd) {
        // The index is stored without a range check; GetActiveIndex deals with one that is too
        // large.
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    int index = GetPageIndex(page);
    return index >= 0 ? SetActivePage(index) : FALSE;
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    auto tab = m_hWnd ? reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)) : nullptr;
    if (!tab)
        return nullptr;
    // The wrapper is attached at the first request and kept; a later run of the sheet has a new
    // tab control, so the old attachment is given up before the new one is made.
    if (m_tabControl.m_hWnd != tab) {
        if (m_tabControl.m_hWnd)
            m_tabControl.UnsubclassWindow();
        if (!m_tabControl.SubclassWindow(tab))
            return nullptr;
    }
    return &m_tabControl;
}

INT_PTR CPropertySheet::DoModal()
{
    return run(false);
}

BOOL CPropertySheet::Create(CWnd* parent)
{
    if (parent)
        m_pParentWnd = parent;
    return run(true) ? TRUE : FALSE;
}

void CPropertySheet::SetWizardMode()
{
    // This only sets a flag that run hands over, so it must be called before DoModal or Create.
    m_psh.dwFlags |= m_bExtended ? PSH_WIZARD97 : PSH_WIZARD;
}

void CPropertySheet::SetWizardButtons(DWORD flags)
{
    if (m_hWnd)
        SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

BOOL CPropertySheet::PressButton(int button)
{
    return m_hWnd ? static_cast<BOOL>(SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button))) : FALSE;
}

void CPropertySheet::SetTitle(LPCWSTR text)
{
    // The text is stored even without a window, since run takes the caption from m_strCaption.
    m_strCaption = CString(text);
    if (m_hWnd)
        SendMessage(PSM_SETTITLEW, 0, reinterpret_cast<LPARAM>(m_strCaption.GetString()));
}

void CPropertySheet::SetFinishText(LPCWSTR text)
{
    if (m_hWnd)
        SendMessage(PSM_SETFINISHTEXTW, 0, reinterpret_cast<LPARAM>(text));
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

BOOL CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_COMMANDHELP)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    CPropertyPage* active = GetActivePage();
    *result = active && active->m_hWnd ? ::SendMessageW(active->m_hWnd, WM_COMMANDHELP, wParam, lParam) : 0;
    return TRUE;
}

INT_PTR CPropertySheet::run(bool modeless)
{
    // One object serves one window at a time. The refusal is 0 for Create, which turns it into
    // FALSE, and -1 for DoModal.
    if (m_hWnd)
        return modeless ? 0 : -1;
    // The structures are rebuilt on every run and all pushed before data() is taken below, because
    // a growing vector may move its elements.
    m_pageStructures.clear();
    for (CPropertyPage* page : m_pages)
        m_pageStructures.push_back(pageStructure(*page));
    m_psh.dwSize = sizeof(PROPSHEETHEADERW);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    // Clearing the flag for a modal run matters when the same object was modeless before.
    m_psh.dwFlags = modeless ? (m_psh.dwFlags | PSH_MODELESS) : (m_psh.dwFlags & ~PSH_MODELESS);
    m_psh.hwndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = static_cast<UINT>(m_pageStructures.size());
    m_psh.ppsp = m_pageStructures.data();
    m_psh.pfnCallback = &CPropertySheet::sheetCallback;
    // The callback receives no object pointer, so it finds the sheet through this thread's
    // variable. The previous value is put back afterwards, in case this sheet is started while
    // another is still being made.
    CPropertySheet* outer = sheetBeingMade;
    sheetBeingMade = this;
    INT_PTR result = PropertySheetW(&m_psh);
    sheetBeingMade = outer;
    // A modal sheet is finished when PropertySheetW returns; giving up a handle still attached
    // lets the object run again, which the test at the top would otherwise refuse.
    if (!modeless && m_hWnd)
        UnsubclassWindow();
    return result;
}

int CPropertySheet::sheetCallback(HWND sheet, UINT message, LPARAM)
{
    CPropertySheet* object = sheetBeingMade;
    if (message != PSCB_INITIALIZED || !object || !object->SubclassWindow(sheet))
        return 0;
    // The sheet is no longer being made once it is attached; clearing the variable before
    // OnInitDialog keeps a later callback from attaching this object again.
    sheetBeingMade = nullptr;
    object->OnInitDialog();
    return 0;
}
