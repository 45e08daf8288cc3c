// What the document asks its user around opening and saving: the name for
// Save As and the update of automatic links after an open.
#include "foundation/document/CSDoc.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/document/LinkUpdateHost.h"
#include "platform/mfc/documents/CDocTemplate.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"

#include <string_view>

namespace {

// Longest part of the title that promptSaveAsName proposes as a file name, counted before the cut
// at a separator and without the extension.
constexpr size_t proposedTitleLength = 8;

} // namespace

void CSDoc::promptSaveAsName(CString& name, const CString& proposedName, UINT titleId)
{
    // A proposed name is taken as it is, without showing the dialog.
    if (!proposedName.IsEmpty()) {
        name = proposedName;
        return;
    }
    // Path, title and template come from the top-level document, also when a sub-document asks.
    CSDoc* top = getTopLevelDocument();
    std::u16string initial = top->m_strPathName.str();
    if (initial.empty()) {
        std::u16string_view title = top->m_strTitle.view();
        title = title.substr(0, proposedTitleLength);
        // The title is shortened first and cut second: "My Report" becomes "My Repor" and then
        // "My". A title that starts with one of these characters leaves just the extension.
        const size_t cut = title.find_first_of(u" .#%;/\\");
        if (cut != std::u16string_view::npos)
            title = title.substr(0, cut);
        initial = title;
        CString extension;
        if (top->m_pDocTemplate && top->m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt))
            initial += extension.str();
    }
    FileDialogRequest request;
    request.saving = true;
    request.fileName = initial;
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    CString title;
    if (title.LoadString(titleId))
        request.title = title.str();
    CString filter;
    CSStringArray filters;
    getFileFilter(filter, filters);
    request.filter = filter.str();
    std::u16string chosen;
    // An empty name tells the caller that the dialog gave no file.
    if (GetHostFileDialogSink()->showFileDialog(request, chosen))
        name = CString(std::move(chosen));
    else
        name.Empty();
}

bool CSDoc::hasAutomaticLinks()
{
    POSITION position = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(position)) {
        if (item->GetType() == OT_LINK && item->GetLinkUpdateOptions() == OLEUPDATE_ALWAYS)
            return true;
    }
    return false;
}

// TRUE lets the caller go on: there was nothing to update or the dialog ended with IDOK.
// Cancelling returns FALSE without a further question; other endings first offer the dialog for
// editing the links and then return FALSE too.
BOOL CSDoc::offerLinksOfThisDocument()
{
    if (!hasAutomaticLinks())
        return TRUE;
    ILinkUpdateHost* host = GetLinkUpdateHost();
    const int ended = host->runUpdateLinksDialog(*this);
    if (ended == IDOK)
        return TRUE;
    if (ended != IDCANCEL) {
        const CWinApp* application = AfxGetApp();
        const CString applicationName = application ? application->m_pszAppName : CString();
        if (host->promptLinkNotUpdated(applicationName) == IDC_PU_LINKS)
            host->runEditLinksDialog(*this);
    }
    return FALSE;
}

BOOL CSDoc::offerLinkUpdate()
{
    CSDoc* top = getTopLevelDocument();
    if (top->m_linksOffered)
        return TRUE;
    // Set before the dialog runs, and on the top-level document, so that the whole tree is offered
    // its links once, even if the user cancels.
    top->m_linksOffered = 1;
    if (!offerLinksOfThisDocument())
        return FALSE;
    // The first document whose offer returns FALSE ends the round; the children after it are not
    // asked.
    for (CSDoc* child : m_subDocuments) {
        if (!child->offerLinksOfThisDocument())
            return FALSE;
    }
    return TRUE;
}
