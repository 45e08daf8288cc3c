/*
 * Runs the whole link update without a screen and lets the number of failures choose the ending
 * button. A failed link does not stop the ones after it.
 */
#include "foundation/ole/CSOleUpdateDialog.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/documents/COleDocument.h"
#include "platform/user/MessageBox.h"

CSOleUpdateDialog::CSOleUpdateDialog(COleDocument* document, bool bindTest, bool updateLinks, bool updateEmbeddings)
    : m_linkInfo(document, bindTest, updateLinks, updateEmbeddings)
{
}

int CSOleUpdateDialog::DoModal()
{
    m_failed = 0;
    // When no link update was asked for, nothing is tried and the run ends as a success.
    if (!m_linkInfo.getUpdateLinks())
        return IDOK;
    const uint32_t count = m_linkInfo.getLinkCount();
    for (uint32_t link = 1; link <= count; ++link) {
        COleClientItem* item = m_linkInfo.getLink(link);
        if (!item || item->GetLinkUpdateOptions() != OLEUPDATE_ALWAYS)
            continue;
        const HRESULT result = m_linkInfo.UpdateLink(link);
        if (FAILED(result)) {
            ++m_failed;
            // The HRESULT is turned into an error only while none is current, so a reason already
            // set is kept.
            if (GetCurrentError().getCode() == 0)
                (void)ReportError(StatusFromOleResult(result));
        }
    }
    return m_failed ? IDABORT : IDOK;
}
