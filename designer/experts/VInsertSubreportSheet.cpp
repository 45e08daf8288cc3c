/*
 * Runs a two-tab dialog that picks or makes a subreport document and collects its links. The page
 * model owns the choice of document, the Link page works on that document, and the link references
 * carry the links by field name between showings of the Link tab. A tab change arrives through
 * OnWndMsg, which calls showLinkTab or showSubreportTab; OnOK settles the document, builds the
 * link command and leaves both for the take methods. What has not been taken when the sheet is
 * destroyed is let go there.
 */
#include "designer/experts/VInsertSubreportSheet.h"

#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/TabControl.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(VInsertSubreportSheet, VWizardPageDialog)

namespace {

constexpr int32_t insertSubreportTab = 0;
constexpr int32_t insertLinkTab = 1;

void insertSheetTab(HWND tabs, int at, UINT textId)
{
    CString text;
    (void)text.LoadString(textId);
    TCITEMW item;
    item.mask = TCIF_TEXT;
    // TCITEMW wants a writable pointer, but inserting a tab only reads the text. The send returns
    // after the tab has its copy, so the local string lives long enough.
    item.pszText = const_cast<LPWSTR>(text.GetString());
    ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

// Only the top left corner of the area is used; the page keeps its own size. HWND_TOP lifts it
// over the tab control.
void insertSheetPlace(HWND window, const RECT& area)
{
    ::SetWindowPos(window, HWND_TOP, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace

VInsertSubreportSheet::VInsertSubreportSheet(CWnd* parent, RDReportDocument& container)
    : VWizardPageDialog(TemplateId, parent), m_pageModel(container),
      m_page(m_pageModel, this), m_linkPage(this, true)
{
    m_linkPage.setContainerDefinition(container.getReportDefinition());
    m_pageModel.onReleased = [this](RDReportDocument* leaving) { resetLinks(leaving); };
}

VInsertSubreportSheet::~VInsertSubreportSheet()
{
    // However the sheet ended, what it opened and did not hand over leaves.
    m_pageModel.onReleased = nullptr;
    m_pageModel.releaseAll();
    // Null after takeLinkCommand, so a command that was handed over is not deleted here.
    delete m_linkCommand;
}

// Gives the document once: a second call, or one before a successful OK, gets null.
RDReportDocument* VInsertSubreportSheet::takeSubreport()
{
    RDReportDocument* chosen = m_chosen;
    m_chosen = nullptr;
    return chosen;
}

CSCommand* VInsertSubreportSheet::takeLinkCommand()
{
    CSCommand* command = m_linkCommand;
    m_linkCommand = nullptr;
    return command;
}

// The tab control's rectangle goes from screen to sheet coordinates, and TCM_ADJUSTRECT with FALSE
// then cuts it down to the part below the tabs.
RECT VInsertSubreportSheet::pageArea() const
{
    RECT area{};
    ::GetWindowRect(m_tabs, &area);
    ScreenToClient(&area);
    ::SendMessageW(m_tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

BOOL VInsertSubreportSheet::OnInitDialog()
{
    VWizardPageDialog::OnInitDialog();
    m_tabs = GetDlgItem(TabControl);
    insertSheetTab(m_tabs, insertSubreportTab, SubreportTabId);
    insertSheetTab(m_tabs, insertLinkTab, LinkTabId);
    // Below the pages, which lie over its page area.
    ::SetWindowPos(m_tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    m_page.onChanged = [this] { updateOkButton(); };
    if (!m_page.create()) {
        ShowError(ReportError(Status::MemoryFull), m_hWnd);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    insertSheetPlace(m_page.m_hWnd, pageArea());
    showSubreportTab();
    return FALSE;
}

void VInsertSubreportSheet::updateOkButton()
{
    ::EnableWindow(GetDlgItem(IDOK), m_pageModel.isComplete());
}

// Leaves the links alone unless the leaving document is the one the Link page works on, since
// references to another report's fields stay usable.
void VInsertSubreportSheet::resetLinks(RDReportDocument* leaving)
{
    if (!leaving || m_linkPage.getModel().getDocumentMode() != leaving)
        return;
    m_references.clear();
    m_linkPage.clearLinks();
}

bool VInsertSubreportSheet::showLinkTab()
{
    m_page.readControls();
    // False lets a new report pass that the wizard has not made yet; the null test below catches
    // it. The model opens the report during this check, so chosenDocument must come after it.
    if (!m_page.accept(m_pageModel.validate(false)))
        return false;
    RDReportDocument* chosen = m_pageModel.chosenDocument();
    if (!chosen) {
        // A new report's name is right, but the wizard made no report yet.
        return false;
    }
    // The stored names belong to the previous report's fields and must not be matched against this
    // one.
    if (m_linkPage.getModel().getDocumentMode() != chosen) {
        m_references.clear();
        m_linkPage.clearLinks();
    }
    if (m_linkPage.loadLinksFromReferences(chosen, m_references) != 0)
        ShowError(Status::MemoryFull, m_hWnd);
    ::ShowWindow(m_page.m_hWnd, SW_HIDE);
    if (!m_linkPage.m_hWnd && !m_linkPage.create())
        return false;
    insertSheetPlace(m_linkPage.m_hWnd, pageArea());
    ::ShowWindow(m_linkPage.m_hWnd, SW_SHOW);
    m_shownTab = insertLinkTab;
    return true;
}

void VInsertSubreportSheet::showSubreportTab()
{
    if (m_linkPage.m_hWnd) {
        // Must come before DestroyWindow: the next showLinkTab rebuilds the links from these
        // references.
        m_linkPage.storeLinksAsReferences(m_references);
        m_linkPage.DestroyWindow();
    }
    ::ShowWindow(m_page.m_hWnd, SW_SHOW);
    ::SendMessageW(m_tabs, TCM_SETCURSEL, insertSubreportTab, 0);
    m_shownTab = insertSubreportTab;
    updateOkButton();
}

BOOL VInsertSubreportSheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // lParam points to an NMHDR only for WM_NOTIFY; with other messages it must not be read as
    // one.
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (header && header->hwndFrom == m_tabs && header->code == TCN_SELCHANGE) {
        const auto chosen = static_cast<int32_t>(::SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0));
        if (chosen == insertLinkTab && m_shownTab != insertLinkTab) {
            // The control has already moved its selection when TCN_SELCHANGE arrives, so a refusal
            // has to set the old tab again.
            if (!showLinkTab())
                ::SendMessageW(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(m_shownTab), 0);
        } else if (chosen == insertSubreportTab && m_shownTab != insertSubreportTab) {
            showSubreportTab();
        }
        *result = 0;
        return TRUE;
    }
    return VWizardPageDialog::OnWndMsg(message, wParam, lParam, result);
}

void VInsertSubreportSheet::OnOK()
{
    m_page.readControls();
    // The window exists only while the Link tab is shown. Otherwise showSubreportTab has already
    // stored the links.
    if (m_linkPage.m_hWnd)
        m_linkPage.storeLinksAsReferences(m_references);
    RDReportDocument* chosen = nullptr;
    // A refusal keeps the sheet open with nothing handed over.
    if (!m_page.accept(m_pageModel.finish(chosen)) || !chosen)
        return;
    m_chosen = chosen;
    // The links were made for this document, by name.
    if (m_linkPage.getModel().getDocumentMode() == chosen) {
        if (m_linkPage.loadLinksFromReferences(chosen, m_references) == 0)
            m_linkCommand = m_linkPage.buildPageLinkCommand();
    }
    EndDialog(IDOK);
}

void VInsertSubreportSheet::OnCancel()
{
    m_pageModel.releaseAll();
    EndDialog(IDCANCEL);
}
