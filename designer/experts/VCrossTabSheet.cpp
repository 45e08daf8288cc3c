/*
 * Hosts three child pages under one tab control and passes a single CrossTabDescription between
 * them. A tab click reaches OnWndMsg and goes to changePage, which writes the current page through
 * applyCurrentPage, then refreshes the target and shows it, so OnOK has just the visible page left
 * to write. The sheet carries the style index between pages, because the Style page sets it and a
 * changed look on Customize Style overrides it. The pages need their report and description before
 * DoModal, since OnInitDialog already loads the first one.
 */
#include "designer/experts/VCrossTabSheet.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/TabControl.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <new>

IMPLEMENT_DYNAMIC(VCrossTabSheet, CSDialog)

namespace {

// Indexed by tab position, so the order has to match the Page enum: entry 0 labels CrossTabPage
// and entry 2 labels CustomizeStylePage.
constexpr UINT crossTabSheetTabTextIds[] = {18552, 18553, 18554};

} // namespace

VCrossTabSheet::VCrossTabSheet(CWnd* parent)
    : CSDialog(TemplateId, parent), m_crossTabPage(this), m_stylePage(this), m_layoutPage(this)
{
    m_stylePage.setDetached(0);
}

BOOL VCrossTabSheet::OnInitDialog()
{
    const BOOL result = CSDialog::OnInitDialog();
    HWND tabs = GetDlgItem(TabControlId);
    for (int i = 0; i < 3; ++i) {
        CString text;
        text.LoadString(crossTabSheetTabTextIds[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    ::GetWindowRect(tabs, &m_pageRect);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&m_pageRect.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&m_pageRect.right));
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&m_pageRect));
    // Just this page gets its window here; changePage creates the other two on their first visit.
    if (!m_crossTabPage.create()) {
        ShowError(Status::MemoryFull, GetParent() ? GetParent()->m_hWnd : nullptr);
        EndDialog(IDCANCEL);
        return result;
    }
    placePage(m_crossTabPage);
    ::SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    // m_currentPage is still -1, so changePage finds no page to write or hide and goes straight to
    // loading and showing this one.
    changePage(CrossTabPage);
    m_initialized = true;
    return result;
}

// SWP_NOSIZE makes the two zeros ignored, so a page keeps its own size and takes only the top-left
// corner of m_pageRect. HWND_TOP lifts it above the tab control it covers.
void VCrossTabSheet::placePage(CWnd& page)
{
    ::SetWindowPos(page.m_hWnd, HWND_TOP, m_pageRect.left, m_pageRect.top, 0, 0, SWP_NOSIZE);
}

// Gives null for -1, the state before the first page and after OK; changePage also uses the null
// to reject an unknown target.
CWnd* VCrossTabSheet::pageWindow(int page)
{
    switch (page) {
    case CrossTabPage:
        return &m_crossTabPage;
    case StylePage:
        return &m_stylePage;
    case CustomizeStylePage:
        return &m_layoutPage;
    default:
        return nullptr;
    }
}

bool VCrossTabSheet::applyCurrentPage()
{
    switch (m_currentPage) {
    case CrossTabPage:
        if (!m_crossTabPage.applyToDescription())
            return false;
        break;
    case StylePage:
        // A failed commit does not hold the user on the page. The first failure is kept for
        // getStyleStatus: results 0, 5, 7 over three visits leave 5.
        if (const uint32_t status = m_stylePage.commitStyle())
            m_styleStatus = m_styleStatus ? m_styleStatus : status;
        m_styleIndex = m_stylePage.getHostStyleIndex();
        break;
    case CustomizeStylePage: {
        bool changedLook = false;
        // The alias is committed first, and a refused alias skips applyToDescription altogether.
        const bool left = m_layoutPage.commitAlias() && m_layoutPage.applyToDescription(changedLook);
        if (!left) {
            ::SendMessageW(GetDlgItem(TabControlId), TCM_SETCURSEL, CustomizeStylePage, 0);
            return false;
        }
        if (changedLook)
            m_styleIndex = CustomStyle;
        break;
    }
    default:
        break;
    }
    return true;
}

bool VCrossTabSheet::changePage(int target)
{
    if (target == m_currentPage)
        return true;
    // Tested before applyCurrentPage, so an unknown target, such as the -1 TCM_GETCURSEL gives
    // without a selection, writes nothing and puts the tab back.
    if (!pageWindow(target)) {
        ::SendMessageW(GetDlgItem(TabControlId), TCM_SETCURSEL, static_cast<WPARAM>(m_currentPage), 0);
        return false;
    }
    if (!applyCurrentPage())
        return false;
    if (CWnd* page = pageWindow(m_currentPage); page && page->m_hWnd)
        page->ShowWindow(SW_HIDE);
    switch (target) {
    case CrossTabPage:
        m_crossTabPage.loadFromDescription();
        break;
    case StylePage:
        // Set on each entry, even before the window exists, because Customize Style may have
        // switched the index to 18 since the last visit.
        m_stylePage.setStyleIndex(m_styleIndex);
        if (!m_stylePage.m_hWnd && !m_stylePage.create())
            return false;
        break;
    default:
        m_layoutPage.setCustomized(m_styleIndex == CustomStyle);
        if (!m_layoutPage.m_hWnd) {
            if (!m_layoutPage.create())
                return false;
        } else {
            // An existing window still shows what it loaded earlier, so it is reread to pick up
            // groupings changed on the Cross-Tab page.
            m_layoutPage.loadFromDescription();
        }
        break;
    }
    m_currentPage = target;
    CWnd* page = pageWindow(target);
    placePage(*page);
    page->ShowWindow(SW_SHOW);
    return true;
}

void VCrossTabSheet::OnOK()
{
    // The pages left before were applied when they were left.
    if (!applyCurrentPage())
        return;
    // With no current page, a later applyCurrentPage does nothing, so the description is not
    // written twice.
    m_currentPage = -1;
    CSDialog::OnOK();
}

BOOL VCrossTabSheet::OnCmdMsg(UINT id, int code)
{
    if (id == HelpId && code == BN_CLICKED) {
        if (CWnd* page = pageWindow(m_currentPage))
            page->SendMessage(WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VCrossTabSheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    // TCN_SELCHANGE is sent after the tab control has moved its selection, so TCM_GETCURSEL
    // already gives the target page.
    if (header && header->idFrom == TabControlId && header->code == TCN_SELCHANGE) {
        changePage(static_cast<int>(::SendMessageW(GetDlgItem(TabControlId), TCM_GETCURSEL, 0, 0)));
        *result = 0;
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

std::unique_ptr<VCrossTabSheet> CreateCrossTabExpert(CWnd* parentWindow, RDReportDefinition& reportDefinition,
    CrossTabDescription& description, bool isExisting)
{
    std::unique_ptr<VCrossTabSheet> sheet(new (std::nothrow) VCrossTabSheet(parentWindow));
    if (!sheet)
        return nullptr;
    sheet->crossTabPage().setReportDefinition(&reportDefinition);
    sheet->stylePage().setReportDefinition(&reportDefinition);
    sheet->crossTabPage().setDescription(&description);
    sheet->stylePage().setDescription(&description);
    sheet->layoutPage().setDescription(&description);
    sheet->setExisting(isExisting);
    // An existing cross-tab keeps the member's default, CustomStyle (18).
    if (!isExisting)
        sheet->setStyleIndex(0);
    return sheet;
}

void RegisterCrossTabExpert()
{
    VDesignerEditorFactory::instance().registerCrossTabExpert(
        [](HWND, RDReportDefinition& definition, CrossTabDescription& description) {
            // A new cross-tab comes with an empty description.
            const bool existing = !description.rowGroups.empty() || !description.columnGroups.empty()
                || !description.summarizedFields.empty();
            std::unique_ptr<VCrossTabSheet> sheet = CreateCrossTabExpert(nullptr, definition, description, existing);
            if (!sheet)
                return IDCANCEL;
            const INT_PTR result = sheet->DoModal();
            // The dialog can close with OK and still count as cancelled here, when a style commit
            // failed along the way.
            return result == IDOK && sheet->getStyleStatus() == 0 ? IDOK : IDCANCEL;
        });
}
