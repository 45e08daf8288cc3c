#pragma once
// The framework's property sheet: a window object over the layer's sheet
// (PropertySheet.h) that holds CPropertyPage objects. DoModal and Create
// build the sheet header m_psh from the pages; once the layer has made the
// frame and its start page, the object is attached to the frame and its
// OnInitDialog runs. The pages must live as long as the sheet's window.
#include "platform/mfc/windows/CPropertyPage.h"
#include "platform/mfc/windows/CTabCtrl.h"

#include <vector>

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    // The caption as a string id (empty when it does not load) or as a text,
    // the owner, and the index of the page to open first.
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    // The extended form: also the watermark and header bitmaps (PSH_WATERMARK,
    // PSH_HEADER when given) and the watermark's palette; SetWizardMode then
    // makes a PSH_WIZARD97 wizard.
    CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette = nullptr,
                   HBITMAP header = nullptr);
    CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette = nullptr,
                   HBITMAP header = nullptr);
    ~CPropertySheet() override;

    // Adds the page at the end; when the window exists the page is made
    // there at once (CMemoryException when the layer refuses it).
    void AddPage(CPropertyPage* page);
    // Takes the page out (and its window, when the sheet's exists).
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const;
    // Null for an index out of range.
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    // The page in front, or before the window exists the one to open first.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the window exists: the page to open first. After: shows it
    // (FALSE when the page in front refuses to go or there is no such page).
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    // The sheet's tab control; null before the window exists and for wizards.
    CTabCtrl* GetTabControl() const;

    // The result of the modal run: IDOK, IDCANCEL or ID_WIZFINISH; IDCANCEL
    // at once without an event source; -1 when the sheet cannot be made.
    virtual INT_PTR DoModal();
    // Makes the sheet modeless (shown); FALSE when it cannot be made.
    virtual BOOL Create(CWnd* parent = nullptr);
    void SetWizardMode();
    bool IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
    void SetWizardButtons(DWORD flags);
    BOOL PressButton(int button);
    void SetTitle(LPCWSTR text);
    void SetFinishText(LPCWSTR text);

    // Called once the frame and its start page are made, with the object attached.
    virtual BOOL OnInitDialog();

    PROPSHEETHEADERW m_psh;
    CString m_strCaption;

protected:
    // WM_COMMANDHELP goes on to the page in front (0 without one).
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void construct(CWnd* parent, UINT selectPage);
    void constructExtended(HBITMAP watermark, HPALETTE palette, HBITMAP header);
    // Fills m_psh and the page structures and runs the layer's sheet.
    INT_PTR run(bool modeless);
    static int sheetCallback(HWND sheet, UINT message, LPARAM lParam);

    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEW> m_pageStructures;
    CWnd* m_pParentWnd = nullptr;
    bool m_bExtended = false;
    mutable CTabCtrl m_tabControl;
};
