#pragma once
// The page of sheets that may run as wizards (CSPropertySheetEx): it takes
// the sheet's font once (resizing itself only in a wizard), tells its
// subclasses so, and moves itself into the page area on activation.
#include "platform/mfc/windows/CPropertyPage.h"

class CFont;

class CSPropertyPageEx : public CPropertyPage {
    DECLARE_DYNAMIC(CSPropertyPageEx)
public:
    // The subclass completes the page with CPropertyPage::Construct.
    CSPropertyPageEx();
    // The wizard form.
    CSPropertyPageEx(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId);
    ~CSPropertyPageEx() override;

    // The page as a modeless dialog of its own; with substitution on, from a
    // copy of the template carrying the dialog font.
    BOOL Create(UINT templateId, CWnd* parent) override;
    BOOL Create(LPCWSTR templateName, CWnd* parent) override;

    void applyFont();
    BOOL OnSetActive() override;
    // Called after the sheet font was put on the page; nothing by default.
    virtual void onFontApplied();

    int16_t m_fontApplied = FALSE;
    // The sheet's font, not owned.
    CFont* m_font = nullptr;

protected:
    // A page window made again takes the font again.
    void PostNcDestroy() override;
};
