/*
 * Uses the OK button itself as the record of whether the expert may finish: enableFinish sets it
 * and isFinishEnabled reads it back.
 */
#include "designer/experts/VAnalysisExpertSheet.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VAnalysisExpertSheet, CSPropertySheet)

VAnalysisExpertSheet::VAnalysisExpertSheet(UINT captionId, CWnd* parent) : CSPropertySheet(captionId, parent) {}

void VAnalysisExpertSheet::enableFinish(bool flag)
{
    if (!m_hWnd)
        return;
    // The request is dropped, not remembered, so OK must be evaluated again after
    // setVisitedDataPage.
    if (m_newChart && !m_visitedDataPage)
        flag = false;
    if (HWND ok = GetDlgItem(IDOK))
        ::EnableWindow(ok, flag ? TRUE : FALSE);
}

bool VAnalysisExpertSheet::isFinishEnabled() const
{
    if (!m_hWnd)
        return true;
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    return ok && ::IsWindowEnabled(ok);
}
