#pragma once
// The designer's tabbed sheets (every format editor sheet, the section
// expert, the custom style sheets ...): never an Apply button, the dialog
// font substitution carried onto the frame the system built and onto each
// page, captions from the string table, Help as the caption's help button,
// and a start page chosen by its template id.
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CPropertySheet.h"
#include "widgets/sheets/CSPropertyPage.h"

class CSPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CSPropertySheet)
public:
    explicit CSPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CSPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CSPropertySheet() override;

    // Stores the flag and clears (TRUE) or sets (FALSE) PSH_NOAPPLYNOW.
    void setApplyButton(BOOL on);
    // Points the page's font at the sheet font, then adds it.
    void AddPage(CSPropertyPage* page);
    // Recomputes the page rectangle, moves the page there and repaints the sheet.
    void repositionPage(CPropertyPage* page);
    void updatePageRect();
    void createSheetFont(const CString& faceName, int pointSize);

    // Opens on the first page whose template id is the start page id (the
    // first page when none is), then runs the sheet.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    BOOL m_applyButton = FALSE;
    int m_buttonPlacement = 0;
    RECT m_pageRect;
    CFont m_sheetFont;
    UINT m_startPageId = 0;

protected:
    // The context menu only for OK, Cancel and Help; SC_CONTEXTHELP and
    // ID_HELP as WM_COMMANDHELP.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;
};
