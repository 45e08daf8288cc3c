/*
 * Keeps the progress dialog's state without drawing anything: the supervisor's numbers and string
 * ids become texts, stored by control id in one map. Each of these writes ends in setControlText,
 * which then calls the controlChanged hook for a derived class to show the result.
 */
#include "export/dialogs/RXExpProgDlg.h"

#include "export/RFReportRouter.h"

#include <cstdio>

RXExpProgDlg::RXExpProgDlg(RFReportRouter* router) : m_router(router) {}

void RXExpProgDlg::showStatus(uint32_t stringId)
{
    CString text;
    // An id that does not load clears the status line, so the previous step's message does not
    // linger.
    if (!text.LoadString(stringId))
        text.Empty();
    setStatusText(text);
}

void RXExpProgDlg::setTotal(uint32_t total)
{
    char count[16];
    std::snprintf(count, sizeof count, "%ld", static_cast<long>(total));
    setTotalRecordCount(CString::FromUtf8(count));
}

void RXExpProgDlg::setCurrent(uint32_t current)
{
    char count[16];
    std::snprintf(count, sizeof count, "%ld", static_cast<long>(current));
    setCurrentRecordCount(CString::FromUtf8(count));
}

void RXExpProgDlg::setPercent(uint32_t percent)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(percent));
    setPercentage(CString::FromUtf8(text));
}

void RXExpProgDlg::beginBusy()
{
    m_busy = true;
    m_cursor = Cursor::appStarting;
}

void RXExpProgDlg::endBusy()
{
    m_cursor = Cursor::arrow;
    m_busy = false;
}

void RXExpProgDlg::OnCancel()
{
    // Without a router, Cancel does nothing.
    if (m_router)
        (void)m_router->cancel(1);
}

CString RXExpProgDlg::controlText(int32_t id) const
{
    auto found = m_texts.find(id);
    return found == m_texts.end() ? CString() : found->second;
}

void RXExpProgDlg::controlChanged(int32_t) {}

void RXExpProgDlg::setControlText(int32_t id, const CString& text)
{
    // Store first: the hook reads the new text back through controlText.
    m_texts[id] = text;
    controlChanged(id);
}
