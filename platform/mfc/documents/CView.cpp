/*
 * Base behaviour for a view: it leaves its document's list when destroyed, ignores updates, agrees
 * to close and answers messages with 0.
 */
#include "platform/mfc/documents/CView.h"

#include "platform/mfc/documents/CDocument.h"

IMPLEMENT_DYNAMIC(CView, CCmdTarget)

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

void CView::DestroyView()
{
    // The view must have been made with new; no member may be touched afterwards.
    delete this;
}

BOOL CView::OnCloseRequest()
{
    return TRUE;
}

LRESULT CView::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

LRESULT CView::WindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}
