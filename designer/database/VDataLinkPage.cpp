/*
 * Keeps a visual linking control on a wizard page in step with the links the report holds.
 * createHost builds the control, loads it from the report, settles the link method and restores
 * the layout; OnKillActive goes the other way, writing links and layout back before the control
 * goes. The user's edits live in the control alone until then, so applyLinks and saveLayout must
 * run before deleteHost. The link method, its fallback flag and the pending flag belong to the
 * page and so outlast each control.
 */
#include "designer/database/VDataLinkPage.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/VLHostDialog.h"
#include "designer/experts/VWizardSheet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VDataLinkPage, VWizardPage)

namespace {

// Whether both tables of the link are top-level tables of the report.
bool joinsTopLevelTables(DBDataInterface& report, const DBDatabaseLink& link, uint32_t& status)
{
    DBDatabaseTable from(&report);
    DBDatabaseTable to(&report);
    DBDatabaseTable parent(&report);
    // The assignments keep a failing code in status. False with a status other than Ok therefore
    // means a lookup failed, while false with Ok means a table of the link has a parent.
    if ((status = link.getFromTable(from)) || (status = from.findParentTable(parent, false)))
        return false;
    if (parent.hasTable())
        return false;
    // parent is used a second time here; it holds no table at this point, or the check above would
    // have returned.
    if ((status = link.getToTable(to)) || (status = to.findParentTable(parent, false)))
        return false;
    return !parent.hasTable();
}

void showMemoLinkRemoved(HWND owner, const DBDatabaseLink& link)
{
    DBDatabaseField from;
    DBDatabaseField to;
    (void)link.getFromField(from);
    (void)link.getToField(to);
    CString caption;
    (void)caption.LoadString(VDataLinkPage::VisualLinkingCaption);
    const std::unique_ptr<char16_t[]> text
        = LoadFormattedMessage(VDataLinkPage::MemoLinkRemovedText, {from.getName(), to.getName()});
    (void)MessageBoxW(owner, text ? text.get() : u"", caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

VDataLinkPage::VDataLinkPage(VWizardSheet& sheet)
    : VWizardPage(sheet, TemplateId, CaptionId, 0, TemplateId, HeaderBitmapId)
{
}

VDataLinkPage::~VDataLinkPage() = default;

DBDataInterface* VDataLinkPage::data() const
{
    return getSheet().getDataInterface();
}

void VDataLinkPage::computeHostArea(int& height, int& top) const
{
    // A page 300 high leaves the host 258. Where the explanation text exists, top is replaced by
    // that text's bottom; otherwise it moves down by 50.
    height -= 42;
    HWND explanation = GetDlgItem(Explanation);
    if (!explanation) {
        top += 50;
        return;
    }
    // GetWindowRect answers in screen coordinates, so the rectangle is mapped as two points into
    // the page's client area, where the host is positioned.
    RECT rect;
    ::GetWindowRect(explanation, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    top = rect.bottom;
}

void VDataLinkPage::placeHost()
{
    if (!m_host || !m_host->m_hWnd)
        return;
    RECT page;
    ::GetClientRect(m_hWnd, &page);
    int height = page.bottom - page.top;
    int top = page.top;
    computeHostArea(height, top);
    // SetWindowPos sends no WM_SIZE when the size stays the same, so one is sent by hand
    // afterwards and the host lays itself out in either case.
    const int width = page.right - page.left;
    ::SetWindowPos(m_host->m_hWnd, nullptr, page.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(m_host->m_hWnd, WM_SIZE, 0, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height))));
}

void VDataLinkPage::decideLinkMethod(DBDataInterface& report)
{
    // -1 means undecided. Once set, the method is kept for later hosts, including one that
    // pressLink changed.
    if (m_linkMethod != -1)
        return;
    m_byNameArgument = 0;
    uint16_t readOnly = 0;
    if (report.getServerCapability(LinksAreReadOnly, readOnly, false) == Status::Ok && readOnly) {
        m_linkMethod = VLHostDialog::ByKey;
        m_fallBack = 0;
        return;
    }
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    // Option 0 gives by name with fallback 1, option 1 by key with fallback 0, and option 2, also
    // used when there are no options, by key with fallback 1.
    const int16_t option = options ? options->linkMethod : 2;
    m_linkMethod = option == 0 ? VLHostDialog::ByName : VLHostDialog::ByKey;
    m_fallBack = option == 1 ? 0 : 1;
}

bool VDataLinkPage::fillHost(DBDataInterface& report)
{
    const DBDatabaseTableList& tables = report.getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index)
        if (VWizardSheet::isTopLevelTable(report, index) && FAILED(m_host->addTable(*tables.getTable(index))))
            return false;
    const DBDatabaseLinkList& links = report.getLinks();
    for (int32_t index = 0; index < links.getSize(); ++index) {
        const DBDatabaseLink& link = *links.getLink(index);
        uint32_t status = Status::Ok;
        if (!joinsTopLevelTables(report, link, status)) {
            // Only a failed lookup ends the fill; a link that touches a table with a parent is
            // skipped.
            if (status != Status::Ok)
                return false;
            continue;
        }
        bool memoOrBlob = false;
        if (link.joinsMemoOrBlob(memoOrBlob))
            return false;
        // The link is just not handed to the host, so the message comes again on the next fill if
        // the report still has it.
        if (memoOrBlob)
            showMemoLinkRemoved(m_hWnd, link);
        else if (FAILED(m_host->addLink(link)))
            return false;
    }
    return true;
}

bool VDataLinkPage::createHost()
{
    DBDataInterface* report = data();
    if (!report)
        return false;
    m_host = std::make_unique<VLHostDialog>(this);
    if (!m_host->create()) {
        deleteHost();
        return false;
    }
    placeHost();
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    // fillHost runs only after initialize succeeded, and a failure of either takes the half-built
    // host down again.
    if (FAILED(m_host->initialize(report, options ? options->sortFieldNames : 0,
            options ? options->displayDBFieldBy : 0))
        || !fillHost(*report)) {
        deleteHost();
        return false;
    }
    // Decided only after the host was filled, so a failed build leaves the method open for the
    // next try.
    decideLinkMethod(*report);
    m_host->setLinkArguments(m_fallBack, m_byNameArgument);
    m_host->setLinkMethod(m_linkMethod);
    // Tables added since the page was last shown are linked once, when the
    // links leave them apart; while the options ask for none it stays due.
    if (m_autoLinkPending && (!options || options->doAutoSmartLinking)) {
        // The flag is spent even if the count below shows that no linking is needed.
        m_autoLinkPending = false;
        if (VWizardSheet::countLinkStartingPoints(*report) > 1) {
            m_host->pressLink();
            // With a fallback the host may have ended on the other method; the page takes it over
            // so the next host starts with it.
            if (m_fallBack)
                m_linkMethod = m_host->getLinkMethod();
        }
    }
    const CString& layout = report->getVisualLinkingLayout();
    if (layout.IsEmpty()
        || FAILED(m_host->setLayout(std::u16string_view(layout.GetString(), static_cast<size_t>(layout.GetLength())))))
        (void)m_host->autoArrange();
    (void)m_host->setStoredValue(report->getVisualLinkingValue());
    m_host->ShowWindow(SW_SHOW);
    return true;
}

void VDataLinkPage::deleteHost()
{
    // The page's layout refers to the host, so it is taken out while the object and its window
    // still exist.
    if (m_host && m_host->m_hWnd)
        getLayout().removeControl(m_host.get());
    m_host.reset();
}

uint32_t VDataLinkPage::applyLinks()
{
    DBDataInterface* report = data();
    LONG count = 0;
    // The count is read before the report's links are removed, so a host that cannot answer leaves
    // them untouched.
    if (!m_host || !report || FAILED(m_host->getLinkCount(&count)))
        return Status::Ok;
    if (const uint32_t status = report->removeTopLevelLinks(true))
        return status;
    for (LONG index = 0; index < count; ++index) {
        DBDatabaseField from;
        DBDatabaseField to;
        int32_t comparison = 0;
        int32_t joinType = 0;
        if (FAILED(m_host->getLink(*report, index, from, to, comparison, joinType)))
            continue;
        if (const uint32_t status = report->addLinkBetweenFields(from, to, comparison, joinType))
            return status;
    }
    return Status::Ok;
}

void VDataLinkPage::saveLayout()
{
    DBDataInterface* report = data();
    if (!m_host || !report)
        return;
    std::u16string layout;
    // A layout that cannot be read is stored as empty, which makes createHost arrange the tables
    // itself next time.
    if (FAILED(m_host->getLayout(layout)))
        layout.clear();
    report->setVisualLinkingLayout(CString(layout.c_str()));
    // Unlike the layout, a value that cannot be read leaves the report's earlier one in place.
    int16_t value = 0;
    if (SUCCEEDED(m_host->getStoredValue(&value)))
        report->setVisualLinkingValue(value);
}

BOOL VDataLinkPage::OnInitDialog()
{
    VWizardPage::OnInitDialog();
    if (createHost())
        (void)addControl(m_host.get(), 1.0, 1.0, 0.0, 0.0);
    return TRUE;
}

BOOL VDataLinkPage::OnSetActive()
{
    // A host from OnInitDialog may still be there. Its links are written first, because the new
    // host is filled from the report.
    if (m_host) {
        (void)applyLinks();
        deleteHost();
    }
    if (createHost())
        (void)addControl(m_host.get(), 1.0, 1.0, 0.0, 0.0);
    getSheet().linksShown();
    if (!VWizardPage::OnSetActive())
        return FALSE;
    placeHost();
    m_heading.apply(m_hWnd, Heading);
    return TRUE;
}

BOOL VDataLinkPage::OnKillActive()
{
    if (m_host) {
        // A failed write is shown but does not hold the user on the page; the layout is still
        // saved and the host deleted.
        if (const uint32_t status = applyLinks())
            (void)ShowError(status, m_hWnd);
        saveLayout();
        deleteHost();
    }
    return VWizardPage::OnKillActive();
}

BOOL VDataLinkPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // WM_DESTROY reaches the page before its child windows are destroyed, so deleteHost still
    // finds the host's window. No links are written here.
    if (message == WM_DESTROY && m_host)
        deleteHost();
    return VWizardPage::OnWndMsg(message, wParam, lParam, result);
}
