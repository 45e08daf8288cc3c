#pragma once
// Sheets that may run as wizards (the logon sheet, and through the
// resizable classes the database expert and the report wizard): the dialog
// font substitution onto the frame and its pages, captions from the string
// table, Help as the caption's help button (a wizard's buttons then fill
// the row where Help was), and with substitution a page header of its own
// in a wizard.
#include "widgets/sheets/CDialogHeader.h"
#include "platform/mfc/windows/CPropertySheet.h"
#include "widgets/sheets/CSPropertyPageEx.h"

class CSPropertySheetEx : public CPropertySheet {
    DECLARE_DYNAMIC(CSPropertySheetEx)
public:
    CSPropertySheetEx(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr);
    CSPropertySheetEx(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr);
    ~CSPropertySheetEx() override;

    // Points the page's font at the sheet font and adds it; when the sheet's
    // window exists the page is made there at once (CMemoryException when
    // that fails).
    void AddPage(CSPropertyPageEx* page);
    // Hands the page's header texts to the page header, then moves the page
    // into the page rectangle and repaints the sheet.
    void repositionPage(CPropertyPage* page);
    void updatePageRect();
    void createSheetFont(const CString& faceName, int pointSize);
    // Wizards only: the header over the area above the top divider, with the
    // face and both heights of the point size.
    void setUpPageHeader(const CString& faceName, int pointSize);

    BOOL OnInitDialog() override;

    RECT m_pageRect;
    CFont m_sheetFont;
    CDialogHeader m_pageHeader;

protected:
    // SC_CONTEXTHELP as WM_COMMANDHELP.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
