#pragma once
// The framework's view: what shows a document and hears of its changes.
// There are no windows yet, so a view is a command target attached to its
// document's view list.
#include "platform/mfc/com/CCmdTarget.h"

class CDocument;

class CView : public CCmdTarget {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    // Leaves its document's view list.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The first update after the view is attached: OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The document changed; `sender` is the view that changed it, when one
    // did. The base does nothing.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // Ends the view, as destroying its window would: the base deletes it.
    virtual void DestroyView();
    // Asked before the document's views close; FALSE refuses.
    virtual BOOL OnCloseRequest();
    // Sends a message to the view's window and waits for its answer.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Set and cleared by the document's AddView and RemoveView.
    CDocument* m_pDocument = nullptr;

protected:
    // The window's answer to a message; the base answers 0, as the default
    // window procedure does for messages it does not know.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
};
