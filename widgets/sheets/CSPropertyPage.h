#pragma once
// The page of the designer's tabbed sheets (CSPropertySheet): it takes the
// sheet's font once and moves itself into the sheet's page area whenever it
// becomes the current page.
#include "platform/mfc/windows/CPropertyPage.h"

class CFont;

class CSPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CSPropertyPage)
public:
    explicit CSPropertyPage(UINT templateId, UINT captionId = 0);
    ~CSPropertyPage() override;

    // Puts the sheet font on the page (resizing it) once, when the font has a handle.
    void applyFont();
    BOOL OnSetActive() override;

    UINT m_templateId;
    int16_t m_fontApplied = FALSE;
    // The sheet's font, not owned; null until the page is added to a CSPropertySheet.
    CFont* m_font = nullptr;

protected:
    // A page window made again takes the font again.
    void PostNcDestroy() override;
};
