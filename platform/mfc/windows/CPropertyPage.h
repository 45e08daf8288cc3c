#pragma once
// The framework's property page: a dialog object whose window the sheet
// makes from the page structure m_psp (the 52-byte form, its lParam the
// object) when the page is first shown. The sheet's notifications reach the
// virtual handlers below; their answers go back to the sheet.
#include "platform/controls/PropertySheet.h"
#include "platform/mfc/windows/CDialog.h"

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // Completed later by Construct.
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    // The wizard form: also the header title and subtitle string ids (0: none).
    CPropertyPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId);

    // Fills the page structure: the template of the resource handle, the
    // caption (PSP_USETITLE) and header texts from the string ids when they
    // load.
    void Construct(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);

    UINT GetTemplateId() const { return m_nTemplateId; }
    // Marks the page changed (or not), which turns the sheet's Apply button on (or off).
    void SetModified(BOOL changed = TRUE);

    // TRUE lets the page become the current one; the default loads the
    // controls again from the members on every activation after the first.
    virtual BOOL OnSetActive();
    // FALSE keeps the page in front; the default saves the controls (UpdateData TRUE).
    virtual BOOL OnKillActive();
    // FALSE brings the page to front and keeps the sheet open; the default calls OnOK.
    virtual BOOL OnApply();
    // The default calls OnCancel.
    virtual void OnReset();
    // FALSE keeps the sheet open on Cancel.
    virtual BOOL OnQueryCancel();
    // 0: the previous or next page; -1: stay; else the template id of the page to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();
    // A page's OK and Cancel end nothing: the sheet ends itself.
    void OnOK() override {}
    void OnCancel() override {}

    PROPSHEETPAGEW m_psp;
    CString m_strCaption;
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static INT_PTR pageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nTemplateId = 0;
    bool m_bFirstSetActive = true;
};
